// The game manager and the platform services: reminders, the consent check, leaderboard sign-in,
// the in-app review, the social kit and the push service, on the device doubles.
#include <algorithm>

#include "core/core_world.h"
#include "platform/device/fake_game_services.h"
#include "platform/device/fake_notifications.h"
#include "platform/device/fake_push_service.h"
#include "platform/device/fake_review_prompt.h"
#include "platform/device/fake_social_kit.h"
#include "platform/device/fake_web_request.h"

namespace mu::testing {
namespace {

using NotifType = GameManager::LocalNotifType;

class PlatformServices : public CoreWorld {
 protected:
  std::vector<LocalNotification> Scheduled() {
    std::vector<LocalNotification> v = fakes.notifications->Scheduled();
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return v;
  }
};

TEST_F(PlatformServices, RemindersReplaceTheirOwnTypeOnly) {
  const int64_t hour = 3600, day = 24 * hour;
  FakeNotifications& n = *fakes.notifications;
  gm().InitNotifications();  // the channel, as start-up registers it
  gm().SetLocalNotification(NotifType::SpinWheel);
  n.now += 3 * hour;
  gm().SetLocalNotification(NotifType::DailyBonus);
  n.now += 5 * hour;
  gm().SetLocalNotification(NotifType::DailyBonus);  // a second claim: only its three stay

  std::vector<LocalNotification> v = Scheduled();
  ASSERT_EQ(v.size(), 5u);
  struct Want {
    int id;
    int64_t at;
    const char* title;
  } want[] = {{1001, n.now + day, "\xF0\x9F\x8E\x81 Daily Bonus \xF0\x9F\x8E\x81"},
              {1002, n.now + 2 * day, "\xF0\x9F\x8E\x81 Daily Bonus \xF0\x9F\x8E\x81"},
              {1003, n.now + 5 * day, "\xF0\x9F\x8E\x81 Daily Bonus \xF0\x9F\x8E\x81"},
              // The free spin came 8 hours earlier: its two are untouched by the daily bonus.
              {2001, n.now - 8 * hour + 8 * hour, "\xF0\x9F\x8D\x80 You're Lucky \xF0\x9F\x8D\x80"},
              {2002, n.now - 8 * hour + 75 * hour, "\xF0\x9F\x8D\x80 You're Lucky \xF0\x9F\x8D\x80"}};
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].id, want[i].id);
    EXPECT_EQ(v[i].fireAt, want[i].at) << v[i].id;
    EXPECT_EQ(v[i].title, want[i].title);
    EXPECT_EQ(v[i].channelId, "munchora3D_notification");
    EXPECT_EQ(v[i].smallIcon, "small_icon");
    EXPECT_EQ(v[i].largeIcon, "large_icon");
  }
  EXPECT_EQ(v[0].text, "Collect free coins now!");
  EXPECT_EQ(v[3].text, "Spin the wheel now! Win big prizes!");

  // A free spin later: its two move to 8 h and 75 h from then, the daily bonus's three stay.
  n.now += 2 * hour;
  gm().SetLocalNotification(NotifType::SpinWheel);
  std::vector<LocalNotification> after = Scheduled();
  ASSERT_EQ(after.size(), 5u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(after[i].fireAt, v[i].fireAt) << after[i].id;
  EXPECT_EQ(after[3].fireAt, n.now + 8 * hour);
  EXPECT_EQ(after[4].fireAt, n.now + 75 * hour);
}

TEST_F(PlatformServices, TheConsentQuestionIsAskedOnlyWhenTheServiceSaysSo) {
  const std::string url = gm().consentConfigUrl;
  ASSERT_FALSE(url.empty());
  struct Case {
    const char* name;
    bool online;
    int gdpr;  // -1: not stored
    bool answered;
    const char* answer;
    bool asked, shown;
  } cases[] = {
      {"required", true, -1, true, "{\"required\": true}", true, true},
      {"not required", true, 0, true, "false", true, false},
      {"request fails", true, -1, false, "", true, false},
      {"already consented", true, 1, true, "true", false, false},
      {"offline", false, -1, true, "true", false, false},
  };
  for (const Case& c : cases) {
    fakes.web->requested.clear();
    fakes.web->responses.clear();
    if (c.answered) {
      WebResponse r;
      r.ok = true;
      r.status = 200;
      r.text = c.answer;
      fakes.web->responses[url] = r;
    }
    if (c.gdpr >= 0) prefs.SetInt("GDPR", c.gdpr); else prefs.DeleteKey("GDPR");
    SetOnline(c.online);
    menus.isShowGDRP = false;
    gm().CheckGDPR();
    StepFrames(2);
    EXPECT_EQ(fakes.web->requested.size(), c.asked ? 1u : 0u) << c.name;
    EXPECT_EQ(menus.isShowGDRP, c.shown) << c.name;
  }
}

TEST_F(PlatformServices, ARankingSignInThatFailsTriesOneManualSignInPerRun) {
  FakeGameServices& g = *fakes.gameServices;
  g.silentResult = SignInStatus::Canceled;
  g.interactiveResult = SignInStatus::Canceled;
  int failures = 0;
  auto fail = [&](bool v) { failures += v ? 1 : 0; };

  gm().InitGameServices(1, fail);
  StepFrames(3);
  EXPECT_EQ(failures, 2);  // the automatic attempt, then the one manual attempt
  EXPECT_EQ(std::count(g.calls.begin(), g.calls.end(), "SignInInteractive"), 1);
  EXPECT_FALSE(gm().isCanAttemptManualSignIn);

  gm().InitGameServices(2, fail);  // later in the same run: no second manual attempt
  StepFrames(3);
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(std::count(g.calls.begin(), g.calls.end(), "SignInInteractive"), 1);
  EXPECT_TRUE(menus.rankingPanels.empty());

  // Success opens the tab that asked.
  g.silentResult = SignInStatus::Success;
  gm().InitGameServices(2, fail);
  StepFrames(3);
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(menus.rankingPanels, std::vector<int>{2});
}

TEST_F(PlatformServices, TheSilentSignInAfterConsentAsksNothingMoreEitherWay) {
  FakeGameServices& g = *fakes.gameServices;
  g.silentResult = SignInStatus::NotAvailable;
  gm().InitPluginsAfterConsent();
  StepFrames(3);
  EXPECT_EQ(std::count(g.calls.begin(), g.calls.end(), "SignInSilently"), 1);
  EXPECT_EQ(std::count(g.calls.begin(), g.calls.end(), "SignInInteractive"), 0);
  EXPECT_TRUE(gm().isCanAttemptManualSignIn);
  EXPECT_TRUE(menus.rankingPanels.empty());
}

TEST_F(PlatformServices, ALaunchedReviewStopsTheRatingPromptsTwoSecondsLater) {
  for (ReviewResult result : {ReviewResult::Declined, ReviewResult::Launched}) {
    prefs.SetInt("PopupRated", 0);
    fakes.review->result = result;
    gm().RequestAndroidReview();
    gm().RequestAndroidReview();  // a flow already running is not asked twice
    StepSeconds(1.9);
    EXPECT_EQ(prefs.GetInt("PopupRated"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(prefs.GetInt("PopupRated"), result == ReviewResult::Launched ? 1 : 0);
  }
  EXPECT_EQ(fakes.review->requests, 2);
}

TEST_F(PlatformServices, StartUpInitialisesTheSocialKitAndThePushService) {
  world.StartUp();
  StepFrames(2);
  EXPECT_EQ(fakes.social->initCalls, 1);
  EXPECT_EQ(fakes.social->activations, 1);
  EXPECT_EQ(fakes.push->initCalls, 1);
  EXPECT_EQ(fakes.push->config.appId, gm().pushAppId);
  EXPECT_FALSE(fakes.push->config.promptForPermission);
  EXPECT_FALSE(fakes.push->config.openLinksInApp);
  EXPECT_TRUE(fakes.push->config.showInForeground);
  // The kit's own screen covers the game: the game stands still until it shows again.
  fakes.social->SetGameVisible(false);
  StepFrames(1);
  EXPECT_EQ(engine.time.timeScale, 0.f);
  fakes.social->SetGameVisible(true);
  StepFrames(1);
  EXPECT_EQ(engine.time.timeScale, 1.f);
}

}  // namespace
}  // namespace mu::testing
