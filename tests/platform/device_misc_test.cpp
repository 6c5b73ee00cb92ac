/*
 * Covers the queue that delays callbacks, then the video, web and haptics services and the two
 * bundles that gather all device services. Web, video and sign-in results arrive through Update,
 * so a test often starts a flag at the opposite of what it expects, makes its requests, steps time
 * and compares. The local bundle is driven through its interfaces and one shared Update; the fake
 * bundle also hands out typed pointers to its doubles, through which a test sets results and
 * triggers events.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/device/ads_sdk.h"
#include "platform/device/callback_queue.h"
#include "platform/device/device_services.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/device/fake_haptics.h"
#include "platform/device/fake_network_reachability.h"
#include "platform/device/fake_push_service.h"
#include "platform/device/fake_review_prompt.h"
#include "platform/device/fake_social_kit.h"
#include "platform/device/fake_video_player.h"
#include "platform/device/fake_web_request.h"
#include "platform/device/game_services.h"
#include "platform/device/local_ads_sdk.h"
#include "platform/device/local_haptics.h"
#include "platform/device/local_links.h"
#include "platform/device/local_video_player.h"
#include "platform/device/local_web_request.h"
#include "platform/device/network_reachability.h"
#include "support/test_world.h"

namespace mu {
namespace {

TEST(CallbackQueue, RunsDueCallbacksInTimeOrderAndDefersOnesPostedWhileRunning) {
  CallbackQueue q;
  std::string log;
  // Only x is due at time zero. In the second update y has been due since then, a is due at 0.2,
  // and b and c, both at 0.5, run in the order they were posted, which gives yabc.
  q.Post([&] { log += "b"; }, 0.5);
  q.Post([&] { log += "a"; }, 0.2);
  q.Post([&] { log += "c"; }, 0.5);
  q.Post([&] {
    log += "x";
    // Running y in the same pass would let a callback that reposts itself keep one Update going
    // forever.
    q.Post([&] { log += "y"; });   // posted while running: waits for the next update
  });
  q.Update(0);
  EXPECT_EQ(log, "x");
  q.Update(0.6);
  EXPECT_EQ(log, "xyabc");
  EXPECT_EQ(q.Pending(), 0u);
}

TEST(VideoClips, ClipFinishesAfterItsDurationInRealTime) {
  LocalVideoPlayer video({{"tutorial_move", 2.0}, {"tutorial_boost", 1.0}});
  std::vector<std::string> finished;
  video.SetOnFinished([&](const std::string& name) {
    finished.push_back(name);
    if (name == "tutorial_move") video.Play("tutorial_boost");   // chaining from the handler works
  });
  EXPECT_FALSE(video.Play("missing"));
  ASSERT_TRUE(video.Play("tutorial_move"));
  // 60 steps of 1/60 are one second of a two-second clip, hence the progress of 0.5.
  for (int i = 0; i < 60; ++i) video.Update(1.0 / 60);
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_NEAR(video.Progress(), 0.5f, 0.01f);
  // This brings the total to 121 steps, a little past two seconds; the spare step absorbs rounding
  // in the sum of 1/60.
  for (int i = 0; i < 61; ++i) video.Update(1.0 / 60);
  EXPECT_EQ(finished, std::vector<std::string>{"tutorial_move"});
  EXPECT_EQ(video.CurrentClip(), "tutorial_boost");
  video.Stop();
  for (int i = 0; i < 120; ++i) video.Update(1.0 / 60);
  EXPECT_EQ(finished.size(), 1u) << "a stopped clip does not report finishing";
  EXPECT_FALSE(video.IsPlaying());
  EXPECT_EQ(video.Progress(), 0);
}

TEST(WebRequests, AnswerFromTableOrFileOrFailNextUpdate) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "consent answer.txt") << "{\"required\": true}";
  LocalWebRequest web;
  // The body is the text false, but the request itself succeeds, so ok stays true.
  web.responses["https://consent.example/check"] = {true, 200, "false", ""};
  std::vector<WebResponse> answers;
  auto keep = [&](const WebResponse& r) { answers.push_back(r); };
  web.GetText("https://consent.example/check", keep);
  // The file name has a space, so the path in the URL must be percent-decoded before the file is
  // opened.
  web.GetText("file://" + (dir.path() / "consent%20answer.txt").string(), keep);
  web.GetText("file://" + (dir.path() / "missing.txt").string(), keep);
  web.GetText("https://elsewhere.example/", keep);
  EXPECT_TRUE(answers.empty()) << "never answered inside GetText";
  web.Update(0);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].text, "false");
  EXPECT_TRUE(answers[1].ok);
  EXPECT_NE(answers[1].text.find("true"), std::string::npos);
  EXPECT_FALSE(answers[2].ok);
  EXPECT_FALSE(answers[3].ok);
  EXPECT_FALSE(answers[3].error.empty());

  FakeWebRequest fake;
  // While held, the answer stays back however much time passes; after Release it still needs an
  // Update to arrive.
  fake.hold = true;
  fake.responses["u"] = {true, 200, "true", ""};
  bool ok = false;
  fake.GetText("u", [&](const WebResponse& r) { ok = r.ok; });
  fake.Update(1);
  EXPECT_FALSE(ok);
  fake.Release();
  fake.Update(0);
  EXPECT_TRUE(ok);
}

TEST(Haptics, LocalCountsAndForwardsToTheClientHookFakeRecords) {
  LocalHaptics h;
  std::vector<HapticPattern> rumbled;
  // Played before the hook is set: it is counted but not forwarded, so the count reaches 2 while
  // rumbled holds one HeavyImpact.
  h.Play(HapticPattern::HeavyImpact);
  h.player = [&](HapticPattern p) { rumbled.push_back(p); };
  h.Play(HapticPattern::HeavyImpact);
  h.Play(HapticPattern::Selection);
  EXPECT_EQ(h.Count(HapticPattern::HeavyImpact), 2);
  EXPECT_EQ(h.Count(HapticPattern::RigidImpact), 0);
  EXPECT_EQ(rumbled, (std::vector<HapticPattern>{HapticPattern::HeavyImpact, HapticPattern::Selection}));

  FakeHaptics f;
  f.Play(HapticPattern::RigidImpact);
  EXPECT_EQ(f.played, std::vector<HapticPattern>{HapticPattern::RigidImpact});
}

TEST(DeviceServicesBundle, LocalServicesWorkThroughTheirInterfacesAndOneUpdate) {
  testing::TempDir dir;
  DeviceServicesOptions o;
  o.reachable = false;
  o.videoClips = {{"clip", 1.0}};
  auto s = MakeLocalServices(dir.str(), o);
  ASSERT_TRUE(s->ads && s->gameAnalytics && s->appAnalytics && s->remoteConfig && s->gameServices &&
              s->notifications && s->haptics && s->links && s->web && s->video && s->network && s->review &&
              s->push && s->social);
  EXPECT_EQ(s->fakes.ads, nullptr);
  ASSERT_EQ(s->local.ads, s->ads.get());
  EXPECT_FALSE(s->network->IsReachable());
  EXPECT_TRUE(s->local.links->recordOnly) << "headless runs do not start a browser";

  // One advert and one sign-in, both driven only by the bundle's Update.
  bool initialised = false, loaded = false;
  SignInStatus signIn = SignInStatus::InternalError;
  std::string token;
  ReviewResult review = ReviewResult::Declined;
  // Latches, so an event of another type after Loaded does not clear the flag.
  s->ads->SetListener([&](const AdEvent& e) { loaded = loaded || e.type == AdEventType::Loaded; });
  s->ads->Initialize([&](bool ok, const std::string&) {
    initialised = ok;
    // Loading starts only once initialisation has answered, so the advert needs two answers in
    // turn within the five seconds stepped below.
    s->ads->Load(AdUnit::RewardedVideo);
  });
  s->gameServices->SignInSilently([&](SignInStatus st) { signIn = st; });
  s->push->Initialize({}, [&](const std::string& t) { token = t; });
  s->review->RequestReview([&](ReviewResult r) { review = r; });
  s->video->Play("clip");
  for (int i = 0; i < 5 * 60; ++i) s->Update(1.0 / 60);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(signIn, SignInStatus::Success);
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(review, ReviewResult::Launched);
  EXPECT_FALSE(s->video->IsPlaying());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "game_services.json"));
}

TEST(DeviceServicesBundle, FakeServicesHandOutTheirDoubles) {
  auto s = MakeFakeServices();
  ASSERT_TRUE(s->fakes.ads && s->fakes.gameAnalytics && s->fakes.appAnalytics && s->fakes.remoteConfig &&
              s->fakes.gameServices && s->fakes.notifications && s->fakes.haptics && s->fakes.links &&
              s->fakes.web && s->fakes.video && s->fakes.network && s->fakes.review && s->fakes.push &&
              s->fakes.social);
  // The upcast makes both sides AdsSdk pointers, so this checks that the double and the interface
  // are one object.
  EXPECT_EQ(static_cast<AdsSdk*>(s->fakes.ads), s->ads.get());
  EXPECT_EQ(s->local.ads, nullptr);

  s->fakes.network->reachable = false;
  EXPECT_FALSE(s->network->IsReachable());
  EXPECT_EQ(s->fakes.network->queries, 1);

  s->fakes.review->result = ReviewResult::Declined;
  ReviewResult review = ReviewResult::Launched;
  s->review->RequestReview([&](ReviewResult r) { review = r; });
  s->fakes.social->initSucceeds = false;
  bool socialOk = true;
  std::vector<bool> visible;
  s->social->Initialize([&](bool ok) { socialOk = ok; }, [&](bool v) { visible.push_back(v); });
  s->fakes.social->SetGameVisible(false);
  std::string opened;
  s->push->SetOnOpened([&](const std::string& p) { opened = p; });
  s->fakes.push->OpenNotification("daily");
  // The clip finishes before a handler is set, yet its name still arrives: the handler in place at
  // the time of the Update is the one called.
  s->fakes.video->Play("intro");
  s->fakes.video->Finish();
  std::string finished;
  s->video->SetOnFinished([&](const std::string& n) { finished = n; });
  s->Update(0);
  EXPECT_EQ(review, ReviewResult::Declined);
  EXPECT_FALSE(socialOk);
  EXPECT_EQ(visible, std::vector<bool>{false});
  EXPECT_EQ(opened, "daily");
  EXPECT_EQ(finished, "intro");
}

}  // namespace
}  // namespace mu
