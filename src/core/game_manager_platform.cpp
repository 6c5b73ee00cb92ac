// The game manager's dealings with the platform services: the consent check, the social kit and
// the push service, the daily-bonus and spin-wheel reminders, leaderboard sign-in and the store's
// in-app review. A missing service (bare tests) or a failed one changes nothing and stops nothing.
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "platform/device/game_services.h"
#include "platform/device/notifications.h"
#include "platform/device/push_service.h"
#include "platform/device/review_prompt.h"
#include "platform/device/social_kit.h"
#include "platform/device/web_request.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace mu {

namespace {
constexpr const char* kChannelId = "munchora3D_notification";
constexpr const char* kSmallIcon = "small_icon";
constexpr const char* kLargeIcon = "large_icon";
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;

struct Reminder {
  const char* title;
  const char* text;
  int64_t after[3];
  int count;
};
const Reminder kDailyBonus{"\xF0\x9F\x8E\x81 Daily Bonus \xF0\x9F\x8E\x81", "Collect free coins now!", {kDay, 2 * kDay, 5 * kDay}, 3};
const Reminder kSpinWheel{"\xF0\x9F\x8D\x80 You're Lucky \xF0\x9F\x8D\x80", "Spin the wheel now! Win big prizes!",
                          {8 * kHour, 75 * kHour, 0}, 2};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Consent, social kit, push

void GameManager::RequestConsentRequirement() {
  if (!webRequest || consentConfigUrl.empty()) {
    if (debugEnabled) LogDebug("GameManager", "consent requirement not asked: no web request or address");
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  webRequest->GetText(consentConfigUrl, [this, alive](const WebResponse& r) {
    if (alive.expired()) return;
    // A failed request leaves the question unasked, as an answer without "true" does.
    if (r.ok && r.text.find("true") != std::string::npos) menus->isShowGDRP = true;
    if (debugEnabled) LogDebug("GameManager", "consent requirement: {} ({})", r.ok ? r.text : r.error, r.status);
  });
}

void GameManager::InitSocialKit() {
  if (!socialKit) return;
  if (socialKit->IsInitialized()) {
    socialKit->ActivateApp();
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  socialKit->Initialize(
      [this, alive](bool ok) {
        if (alive.expired()) return;
        if (ok)
          socialKit->ActivateApp();
        else if (debugEnabled)
          LogDebug("GameManager", "social kit failed to initialise");
      },
      [this, alive](bool gameVisible) {
        if (alive.expired()) return;
        // The kit's own screen covers the game: the game stands still until it is shown again.
        isSocialKitCoveringGame = !gameVisible;
        engine().time.timeScale = gameVisible ? 1.f : 0.f;
      });
}

void GameManager::InitPushService() {
  if (!pushService) return;
  PushConfig c;
  c.appId = pushAppId;
  c.promptForPermission = false;
  c.openLinksInApp = false;
  c.showInForeground = true;
  pushService->SetOnOpened([](const std::string&) {});
  pushService->Initialize(c, [](const std::string&) {});
}

// ---------------------------------------------------------------------------------------------
// Reminders

void GameManager::SetLocalNotification(LocalNotifType type) {
  CancelLocalNotification(type);
  if (!notifications) return;
  bool daily = type == LocalNotifType::DailyBonus;
  const Reminder& r = daily ? kDailyBonus : kSpinWheel;
  const std::vector<int32_t>& ids = daily ? dailyBonusNotificationIDs : spinWheelNotificationIDs;
  int64_t now = notifications->NowSeconds();
  for (int i = 0; i < r.count && i < static_cast<int>(ids.size()); ++i) {
    LocalNotification n;
    n.id = ids[i];
    n.channelId = kChannelId;
    n.title = r.title;
    n.text = r.text;
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.fireAt = now + r.after[i];
    if (!notifications->Schedule(n) && debugEnabled) LogDebug("GameManager", "reminder {} not scheduled", n.id);
  }
}

void GameManager::CancelLocalNotification(LocalNotifType type) {
  if (!notifications) return;
  const std::vector<int32_t>& ids =
      type == LocalNotifType::DailyBonus ? dailyBonusNotificationIDs : spinWheelNotificationIDs;
  for (int32_t id : ids) notifications->Cancel(id);
}

// ---------------------------------------------------------------------------------------------
// Leaderboard sign-in

void GameManager::InitGameServices(int pRankingButtonIndex, std::function<void(bool)> pFailMethod) {
  rankingButtonIndex = pRankingButtonIndex;
  signInFailCallback = std::move(pFailMethod);
  if (!gameServices) {
    ProcessAuthentication(SignInStatus::NotAvailable);
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  gameServices->SignInSilently([this, alive](SignInStatus s) {
    if (!alive.expired()) ProcessAuthentication(s);
  });
}

void GameManager::InitGameServicesManually() {
  if (!gameServices) return;
  std::weak_ptr<int> alive = lifetime_;
  gameServices->SignInInteractive([this, alive](SignInStatus s) {
    if (!alive.expired()) ProcessAuthentication(s);
  });
}

void GameManager::ProcessAuthentication(SignInStatus status) {
  // Signed in: the boards get the profile's figures at once (the matches played signed out too).
  if (status == SignInStatus::Success) ReportScoresLeaderboard();
  if (!signInFailCallback) return;  // the silent sign-in: nothing more either way
  if (status == SignInStatus::Success) {
    menus->ClickPanelButtonRankingMenu(rankingButtonIndex);
    return;
  }
  // Copied first: the callback may start another sign-in that replaces the stored one.
  std::function<void(bool)> fail = signInFailCallback;
  fail(true);
  if (isCanAttemptManualSignIn) {
    isCanAttemptManualSignIn = false;
    InitGameServicesManually();
  }
}

// ---------------------------------------------------------------------------------------------
// In-app review

void GameManager::RequestAndroidReview() {
  if (!reviewPrompt || isReviewFlowRunning) return;
  isReviewFlowRunning = true;
  std::weak_ptr<int> alive = lifetime_;
  reviewPrompt->RequestReview([this, alive](ReviewResult result) {
    if (alive.expired()) return;
    isReviewFlowRunning = false;
    if (result == ReviewResult::Launched)
      Invoke("LaunchedAndroidInAppReview", 2.f, [this] { LaunchedAndroidInAppReview(); });
  });
}

void GameManager::LaunchedAndroidInAppReview() { SetPrefInt("PopupRated", 1); }

}  // namespace mu
