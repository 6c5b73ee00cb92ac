#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/fake_ads_sdk.h"
#include "platform/device/local_ads_sdk.h"

namespace mu {
namespace {

// Turns an event into text such as "rewardedvideo:opened", so that whole sequences can be compared
// as lists with readable failures.
std::string Describe(const AdEvent& e) { return std::string(AdUnitName(e.unit)) + ":" + AdEventName(e.type); }

// A local SDK, initialised, whose events are collected as "unit:event" texts.
class LocalAdsTest : public ::testing::Test {
 protected:
  // The listener is set before Initialize and captures the fixture, which owns the SDK. The reward
  // amount is kept apart because the event text does not carry it.
  void SetUpSdk(LocalAdsConfig c) {
    sdk = std::make_unique<LocalAdsSdk>(c);
    sdk->SetListener([this](const AdEvent& e) {
      events.push_back(Describe(e));
      if (e.type == AdEventType::EarnedReward) rewardAmount = e.rewardAmount;
    });
    bool initOk = false;
    sdk->Initialize([&](bool ok, const std::string&) { initOk = ok; });
    // The extra 0.01 s makes sure at least one update runs even when the delay is 0, since the
    // answer arrives during an update.
    Step(c.initDelay + 0.01);
    ASSERT_TRUE(initOk);
  }
  void SetUp() override {
    LocalAdsConfig c;
    // These arrays are indexed by AdUnit: interstitial, rewarded video, app open. A rewarded video
    // thus loads in 2 s, lasts 15 s and can be closed after 5 s.
    c.loadDelay = {1.0, 2.0, 0.5};
    c.duration = {5, 15, 3};
    c.closeAfter = {5, 5, 1};
    SetUpSdk(c);
  }
  // Real time in steps of 1/60 s.
  void Step(double seconds) {
    // The small margin keeps rounding in the running sum from adding a step: Step(2) makes 120
    // updates. Anything short of a full frame is rounded up, so Step(0.01) still makes one.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) sdk->Update(1.0 / 60);
  }
  void LoadNow(AdUnit unit) {
    sdk->Load(unit);
    Step(sdk->config.loadDelay[static_cast<int>(unit)] + 0.05);
    ASSERT_TRUE(sdk->IsLoaded(unit));
    // Clears everything collected so far, not just the loaded event, so a test's list starts with
    // what follows its last LoadNow.
    events.clear();
  }

  std::unique_ptr<LocalAdsSdk> sdk;
  std::vector<std::string> events;
  int rewardAmount = 0;
};

TEST_F(LocalAdsTest, LoadCompletesAfterItsDelayAndOnlyDuringUpdate) {
  sdk->Load(AdUnit::RewardedVideo);
  EXPECT_TRUE(events.empty());
  Step(1.9);
  EXPECT_FALSE(sdk->IsLoaded(AdUnit::RewardedVideo));
  EXPECT_TRUE(events.empty());
  // 1.9 s plus 0.2 s crosses the 2 s load delay.
  Step(0.2);
  EXPECT_TRUE(sdk->IsLoaded(AdUnit::RewardedVideo));
  EXPECT_EQ(events, std::vector<std::string>{"rewardedvideo:loaded"});
  // A second request for a loaded unit answers again instead of staying silent.
  sdk->Load(AdUnit::RewardedVideo);
  // An update of zero seconds delivers waiting answers without moving any countdown.
  sdk->Update(0);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(LocalAdsTest, RewardedVideoWatchedToTheEndEarnsBeforeItCloses) {
  sdk->config.autoCloseAfterEnd = 0.5;
  LoadNow(AdUnit::RewardedVideo);
  sdk->Show(AdUnit::RewardedVideo);
  EXPECT_FALSE(sdk->IsLoaded(AdUnit::RewardedVideo)) << "a shown advert is used up";
  EXPECT_TRUE(events.empty()) << "opened arrives during the next update, not inside Show";
  sdk->Update(1.0 / 60);
  EXPECT_EQ(events, std::vector<std::string>{"rewardedvideo:opened"});

  Step(3);
  AdScreenState s = sdk->ScreenState();
  ASSERT_TRUE(s.visible);
  EXPECT_EQ(s.unit, AdUnit::RewardedVideo);
  // About 3.02 s have been played out of 15, which leaves 11.98, within the tolerance.
  EXPECT_NEAR(s.secondsLeft, 12, 0.05);
  EXPECT_FALSE(s.canClose);
  Step(3);
  EXPECT_TRUE(sdk->ScreenState().canClose) << "skip is offered after closeAfter";
  EXPECT_FALSE(sdk->ScreenState().rewardEarned);

  // Brings the advert to about 15.12 s: past its end at 15, but before the auto-close at 15.5.
  Step(9.1);
  s = sdk->ScreenState();
  ASSERT_TRUE(s.visible) << "auto-close waits half a second after the end";
  EXPECT_EQ(s.secondsLeft, 0);
  EXPECT_TRUE(s.rewardEarned);
  EXPECT_FALSE(s.closeLosesReward);
  // Now at about 15.72 s, beyond the half second of waiting, so the advert closes by itself.
  Step(0.6);
  EXPECT_FALSE(sdk->IsShowing());
  EXPECT_EQ(events, (std::vector<std::string>{"rewardedvideo:opened", "rewardedvideo:earned_reward",
                                              "rewardedvideo:closed"}));
  EXPECT_EQ(rewardAmount, 1);
}

TEST_F(LocalAdsTest, RewardedVideoClosedEarlyPaysNothing) {
  LoadNow(AdUnit::RewardedVideo);
  sdk->Show(AdUnit::RewardedVideo);
  Step(2);
  EXPECT_FALSE(sdk->CloseAdvert()) << "no skip before closeAfter";
  Step(4);
  // After 6 s of 15 closing is allowed, but the reward is not yet earned.
  EXPECT_TRUE(sdk->ScreenState().closeLosesReward) << "the button is a skip";
  EXPECT_TRUE(sdk->CloseAdvert());
  EXPECT_FALSE(sdk->IsShowing());
  // Runs well past the advert's full length to show that no reward arrives late.
  Step(20);
  EXPECT_EQ(events, (std::vector<std::string>{"rewardedvideo:opened", "rewardedvideo:closed"}));
}

TEST_F(LocalAdsTest, WithoutAutoCloseTheAdvertWaitsForThePlayer) {
  LoadNow(AdUnit::Interstitial);
  sdk->Show(AdUnit::Interstitial);
  Step(4.5);
  EXPECT_FALSE(sdk->ScreenState().canClose) << "an interstitial closes only after its countdown";
  // Far longer than the 5 s duration: with no auto-close set, the advert stays until CloseAdvert
  // is called.
  Step(60);
  ASSERT_TRUE(sdk->IsShowing());
  EXPECT_TRUE(sdk->ScreenState().canClose);
  EXPECT_FALSE(sdk->ScreenState().rewardEarned);
  EXPECT_TRUE(sdk->CloseAdvert());
  sdk->Update(0);
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial:opened", "interstitial:closed"}));
}

TEST_F(LocalAdsTest, ShowFailuresAnswerOpenFailed) {
  // The answer to this show is not in the list below, because the LoadNow calls that follow clear
  // the events. The single open_failed there belongs to the second attempt.
  sdk->Show(AdUnit::AppOpen);   // nothing loaded
  LoadNow(AdUnit::Interstitial);
  LoadNow(AdUnit::AppOpen);
  sdk->Show(AdUnit::Interstitial);
  sdk->Show(AdUnit::AppOpen);   // another advert is on screen
  sdk->Update(0);
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial:opened", "appopen:open_failed"}));
  EXPECT_TRUE(sdk->IsLoaded(AdUnit::AppOpen)) << "a refused show keeps the advert";
}

TEST_F(LocalAdsTest, NoFillFailsTheLoadAndTheListenerMayRetryFromItsHandler) {
  // Index 1 is the rewarded video; a fill rate of 0 makes each of its loads fail.
  sdk->config.fillRate[1] = 0;
  int failures = 0;
  sdk->SetListener([&](const AdEvent& e) {
    events.push_back(Describe(e));
    // Calls Load from inside the handler. The count goes 1, 2, 3 and the third failure stops the
    // retries, which gives three events; at 2 s per load they fit in the 10 s below.
    if (e.type == AdEventType::LoadFailed && ++failures < 3) sdk->Load(e.unit);
  });
  sdk->Load(AdUnit::RewardedVideo);
  Step(10);
  EXPECT_EQ(events, (std::vector<std::string>{"rewardedvideo:load_failed", "rewardedvideo:load_failed",
                                              "rewardedvideo:load_failed"}));
  EXPECT_FALSE(sdk->IsLoaded(AdUnit::RewardedVideo));
}

TEST(LocalAds, FillRateIsSeededAndLoadsBeforeInitialisationFail) {
  // Plays 200 loads with one seed and returns a text of '1' for filled and '0' for failed, so two
  // runs can be compared as strings.
  auto outcomes = [](uint64_t seed) {
    LocalAdsConfig c;
    c.seed = seed;
    c.initDelay = 0;
    c.loadDelay = {0, 0, 0};
    c.fillRate = {0.5f, 0.5f, 0.5f};
    LocalAdsSdk sdk(c);
    std::string out;
    sdk.SetListener([&](const AdEvent& e) {
      if (e.type == AdEventType::Loaded || e.type == AdEventType::LoadFailed) out += e.type == AdEventType::Loaded ? '1' : '0';
    });
    sdk.Load(AdUnit::Interstitial);
    sdk.Update(0);
    EXPECT_EQ(out, "0") << "not initialised yet";
    // Drops the failure from before initialisation, so that the text holds just the 200 loads of
    // the loop.
    out.clear();
    sdk.Initialize({});
    sdk.Update(0);
    // Lets CloseAdvert succeed straight away; with a countdown the advert would stay on screen and
    // block the next show.
    sdk.config.closeAfter[0] = 0;
    for (int i = 0; i < 200; ++i) {
      sdk.Load(AdUnit::Interstitial);
      sdk.Update(0);
      // A failed load leaves nothing to use up, so the next round can ask again at once.
      if (!sdk.IsLoaded(AdUnit::Interstitial)) continue;
      // Use the advert up so that the next load is a new one.
      sdk.Show(AdUnit::Interstitial);
      sdk.Update(0);
      sdk.CloseAdvert();
    }
    EXPECT_EQ(out.size(), 200u);
    return out;
  };
  const std::string a = outcomes(7);
  EXPECT_EQ(a, outcomes(7));
  EXPECT_NE(a, outcomes(8));
  // About 100 of 200 are expected at a rate of one half. The wide band of 60 to 140 checks the
  // rate without depending on the exact sequence.
  const auto filled = std::count(a.begin(), a.end(), '1');
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
}

TEST(FakeAds, ScriptsLoadsShowsAndRecordsCalls) {
  FakeAdsSdk sdk;
  std::vector<std::string> events;
  sdk.SetListener([&](const AdEvent& e) { events.push_back(Describe(e)); });
  sdk.holdInit = true;
  bool initialised = false;
  sdk.Initialize([&](bool ok, const std::string&) { initialised = ok; });
  sdk.Update(0);
  EXPECT_FALSE(initialised);
  // With holdInit set, updates alone do not answer; the test decides when and how initialisation
  // ends.
  sdk.CompleteInit(true);
  sdk.Update(0);
  EXPECT_TRUE(initialised);

  // Interstitial loads fail and rewarded loads wait for CompleteLoad. App open keeps the default
  // mode and loads at the next update, which is why its event comes before the rewarded one.
  sdk.loadMode[0] = FakeAdsSdk::LoadMode::Fail;
  sdk.loadMode[1] = FakeAdsSdk::LoadMode::Hold;
  sdk.Load(AdUnit::Interstitial);
  sdk.Load(AdUnit::RewardedVideo);
  sdk.Load(AdUnit::AppOpen);
  sdk.Update(0);
  EXPECT_TRUE(sdk.HasPendingLoad(AdUnit::RewardedVideo));
  sdk.CompleteLoad(AdUnit::RewardedVideo, true);
  sdk.Update(0);
  EXPECT_TRUE(sdk.IsLoaded(AdUnit::RewardedVideo));

  sdk.Show(AdUnit::RewardedVideo);
  sdk.Update(0);
  EXPECT_TRUE(sdk.IsShowing());
  EXPECT_TRUE(sdk.FinishAdvert(true));
  sdk.Update(0);

  // From here a show runs through opened, earned and closed without a call to FinishAdvert.
  sdk.autoFinish = true;
  // Puts an advert in place without a request, so the recorded calls hold one Load:rewardedvideo
  // but two shows.
  sdk.SetLoaded(AdUnit::RewardedVideo, true);
  sdk.Show(AdUnit::RewardedVideo);
  sdk.Update(0);
  // The app open advert was loaded earlier, so its open_failed comes from this switch and not from
  // a missing advert.
  sdk.failShow = true;
  sdk.Show(AdUnit::AppOpen);
  sdk.Update(0);

  EXPECT_EQ(events, (std::vector<std::string>{
                        "interstitial:load_failed", "appopen:loaded", "rewardedvideo:loaded", "rewardedvideo:opened",
                        "rewardedvideo:earned_reward", "rewardedvideo:closed", "rewardedvideo:opened",
                        "rewardedvideo:earned_reward", "rewardedvideo:closed", "appopen:open_failed"}));
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Initialize", "Load:interstitial", "Load:rewardedvideo",
                                                 "Load:appopen", "Show:rewardedvideo", "Show:rewardedvideo",
                                                 "Show:appopen"}));
  EXPECT_EQ(sdk.showCalls[1], 2);
  EXPECT_EQ(sdk.delivered.size(), events.size());
}

}  // namespace
}  // namespace mu
