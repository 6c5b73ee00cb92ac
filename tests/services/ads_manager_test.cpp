// The advertising flow over the scriptable SDK: the end-of-life cadence, interstitials that are not
// there, app-open adverts on a return, rewarded videos that pay only when watched to the end, the
// adverts switch, the frozen and silent game while an advert shows, retries and a failed start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/engine.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu {
namespace {

using Video = AdsManager::VideoAdType;

// Records the reports as "request:interstitial", "show:appopen" ...
class Reports : public AdsAnalytics {
 public:
  void GA_AdRequest(AdType t) override { Add("request", t); }
  void GA_AdFailed(AdType t) override { Add("failed", t); }
  void GA_AdShow(AdType t) override { Add("show", t); }
  void GA_AdClosed(AdType t) override { Add("closed", t); }
  void GA_AdError(AdType t) override { Add("error", t); }
  void GA_AdsInitFailed() override { list.push_back("init_failed"); }
  // Matches whole entries only, so the kind must be spelled out after the colon; "init_failed" is
  // the one entry that carries none.
  int Count(const std::string& what) const { return static_cast<int>(std::count(list.begin(), list.end(), what)); }
  std::vector<std::string> list;

 private:
  void Add(const char* what, AdType t) { list.push_back(std::string(what) + ":" + AdTypeName(t)); }
};

// Runs the real AdsManager against the fake kit inside an engine loop. A test makes an advert
// ready, calls the manager, lets frames pass, closes the advert through the kit and then reads the
// kit's call counts, the reports and the engine's time scale.
class AdsFlowTest : public ::testing::Test {
 protected:
  AdsFlowTest() {
    // With loads held, no advert becomes ready until a test calls Load or sdk.CompleteLoad, so
    // each test decides what is there.
    sdk.loadMode = {FakeAdsSdk::LoadMode::Hold, FakeAdsSdk::LoadMode::Hold, FakeAdsSdk::LoadMode::Hold};
    // The unscaled delta keeps the kit's clock going while an advert holds timeScale at 0; a
    // scaled one would be zero for as long as the advert shows.
    engine.AddHook(Phase::Update, nullptr, [this] { sdk.Update(engine.time.unscaledDeltaTime); }, -1000);
    audio.device = &device;
    ads.sdk = &sdk;
    ads.analytics = &reports;
    ads.audio = &audio;
    // remainingToShowAds starts at this value and goes back to it after an end-of-life
    // interstitial.
    ads.adsShowRange = 3;
    // These two lambdas read the fixture's fields at the moment of the call, so a test changes the
    // menu or the rate-us state by plain assignment.
    ads.currentMenuName = [this] { return menu; };
    ads.isShowingRateUs = [this] { return rateUs; };
    ads.Initialize();
    // The kit's answer to Initialize arrives in a frame, so by the time a test body starts, the
    // manager is initialized and its first loads are out.
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
  }
  void Step(double seconds) { engine.RunFor(seconds, 1.0 / 60.0); }
  void Load(AdUnit unit) { sdk.SetLoaded(unit, true); }
  // A life ends: the dead-camera sequence asks for the interstitial; a shown one is closed.
  bool Death(float timeAlive) {
    Load(AdUnit::Interstitial);
    // Comparing the count before and after tells whether this very call opened an advert; the show
    // is counted inside the call, before any frame runs.
    const int before = sdk.showCalls[static_cast<int>(AdUnit::Interstitial)];
    // The 30 s limit is applied here and the manager sees only the flag: 10 s passes false, 40 s
    // passes true.
    ads.CheckAdProperties(timeAlive >= 30.f);
    const bool shown = sdk.showCalls[static_cast<int>(AdUnit::Interstitial)] > before;
    Frames(2);
    // An advert left open would keep the game frozen into the next death, so a shown one is closed
    // and its closing given two frames.
    if (shown) {
      sdk.FinishAdvert(false);
      Frames(2);
    }
    return shown;
  }

  Engine engine;
  FakeAdsSdk sdk;
  Reports reports;
  SilentAudioDevice device;
  AudioManager audio;
  // Declared after the kit, the reports and the audio it points to, so it is destroyed before
  // them.
  AdsManager ads;
  std::string menu = "MainMenu";
  bool rateUs = false;
};

TEST_F(AdsFlowTest, StartUpSetsThePrivacyFlagsAndAsksForOneAdvertOfEachKind) {
  EXPECT_TRUE(ads.isInitialized);
  EXPECT_TRUE(sdk.privacy().userConsent);
  EXPECT_FALSE(sdk.privacy().doNotSell);
  EXPECT_FALSE(sdk.privacy().childDirected);
  // The whole log is compared, so an extra or reordered call fails too: the privacy flags go in
  // before Initialize, and the loads follow.
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"SetPrivacy", "Initialize", "Load:appopen", "Load:rewardedvideo",
                                                 "Load:interstitial"}));
  EXPECT_EQ(ads.remainingToShowAds, 3);
}

TEST_F(AdsFlowTest, ThreeShortLivesBetweenInterstitialsAndALongLifeShowsOneAtOnce) {
  std::vector<int> shownAfter;
  // The count runs 3, 2, 1, 0; the third death finds it used up, shows the advert and starts again
  // from 3, which gives deaths 3, 6 and 9.
  for (int death = 1; death <= 9; ++death)
    if (Death(10.f)) shownAfter.push_back(death);
  EXPECT_EQ(shownAfter, (std::vector<int>{3, 6, 9}));
  // The ninth death has just reset the count to 3, so this one leaves 2.
  Death(10.f);
  EXPECT_EQ(ads.remainingToShowAds, 2);
  EXPECT_TRUE(Death(40.f)) << "a 40 s life shows one at once";
  EXPECT_EQ(ads.remainingToShowAds, 3) << "and the count starts again";
  // Two refusals before the next advert prove that the count went back to the full 3, not to the 2
  // left before the long life.
  EXPECT_FALSE(Death(10.f));
  EXPECT_FALSE(Death(10.f));
  EXPECT_TRUE(Death(10.f));
}

TEST_F(AdsFlowTest, WithNoInterstitialLoadedTheFlowGoesOnAndTheNextShortLifeTriesAgain) {
  ads.CheckAdProperties(true);  // a 40 s life, nothing loaded
  EXPECT_FALSE(ads.isShowingInterstitialEnd) << "the dead-camera sequence need not wait";
  // A failed attempt does not restore the count. It stays at zero or below, which is what makes
  // the following short life due.
  EXPECT_LE(ads.remainingToShowAds, 0);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::Interstitial)], 0);
  EXPECT_EQ(reports.list.back(), "failed:interstitial");
  Load(AdUnit::Interstitial);
  ads.CheckAdProperties(false);  // the next life is short: due again at once
  EXPECT_TRUE(ads.isShowingInterstitialEnd);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::Interstitial)], 1);
  Frames(2);
  EXPECT_EQ(engine.time.timeScale, 0.f);
  sdk.FinishAdvert(false);
  Frames(2);
  EXPECT_FALSE(ads.isShowingInterstitialEnd);
  EXPECT_EQ(ads.remainingToShowAds, 3);
}

TEST_F(AdsFlowTest, AnAdvertOnScreenFreezesAndSilencesTheGameUntilItCloses) {
  Load(AdUnit::Interstitial);
  ads.CheckAdProperties(true);
  Frames(2);
  EXPECT_EQ(engine.time.timeScale, 0.f);
  EXPECT_TRUE(device.paused());
  EXPECT_TRUE(ads.isShowingAds);
  // Taken after the freeze has set in. At time scale 0 nothing is added, so the comparison below
  // can be exact.
  const float gameTime = engine.time.time;
  Step(3);
  EXPECT_EQ(engine.time.time, gameTime) << "game time stands still";
  sdk.FinishAdvert(false);
  Frames(2);
  EXPECT_EQ(engine.time.timeScale, 1.f);
  EXPECT_FALSE(device.paused());
  EXPECT_TRUE(ads.isShowingAds) << "still counts as showing for 1 s";
  // The two frames after closing plus 1.05 s come to about 1.08 s, just past the 1 s tail.
  Step(1.05);
  EXPECT_FALSE(ads.isShowingAds);
  // An advert that fails to open restores everything too and lets the flow go on.
  Load(AdUnit::Interstitial);
  // Here no closing will ever come, so the error itself has to undo the freeze and clear
  // isShowingInterstitialEnd, or the dead-camera sequence would go on waiting.
  sdk.failShow = true;
  ads.CheckAdProperties(true);
  Frames(2);
  EXPECT_EQ(engine.time.timeScale, 1.f);
  EXPECT_FALSE(device.paused());
  EXPECT_FALSE(ads.isShowingInterstitialEnd);
  EXPECT_EQ(reports.list.back(), "error:interstitial");
}

TEST_F(AdsFlowTest, AppOpenAdvertOnAReturnAfterMoreThanSixSecondsAway) {
  Load(AdUnit::AppOpen);
  // Without this line the first away() would be taken for the launch, and the 5 s case would pass
  // for the wrong reason.
  ads.OnApplicationPause(false);  // the resume of the launch itself
  // Leaves for the given time, comes back and tells whether the return opened an advert. A shown
  // one is closed and another loaded, so the next call finds one ready.
  auto away = [&](double seconds) {
    const int before = sdk.showCalls[static_cast<int>(AdUnit::AppOpen)];
    ads.OnApplicationPause(true);
    Step(seconds);
    ads.OnApplicationPause(false);
    const bool shown = sdk.showCalls[static_cast<int>(AdUnit::AppOpen)] > before;
    Frames(2);
    if (shown) {
      sdk.FinishAdvert(false);
      Frames(2);
      Load(AdUnit::AppOpen);
    }
    return shown;
  };
  EXPECT_FALSE(away(5)) << "5 s away";
  EXPECT_TRUE(away(7)) << "7 s away";
  // Waits out the 1 s tail of the advert just closed, which would otherwise block the next one.
  Step(1.1);
  // Away 7 s while an interstitial was on screen, which closed just before the return: none.
  Load(AdUnit::Interstitial);
  ads.CheckAdProperties(true);
  Frames(2);
  ASSERT_TRUE(sdk.IsShowing());
  ads.OnApplicationPause(true);
  // 6.6 s, two frames and 0.4 s make about 7.03 s away, above the six-second limit, while the
  // interstitial closed only about 0.43 s before the return. So the recent advert alone is the
  // reason for the refusal.
  Step(6.6);
  sdk.FinishAdvert(false);
  Frames(2);
  Step(0.4);
  ads.OnApplicationPause(false);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::AppOpen)], 1) << "an advert closed under 1 s ago";
  Step(1.1);
  EXPECT_TRUE(away(7));
  Step(1.1);
  // A refused return uses up no advert, so the one loaded by the last successful away() stays
  // ready through these cases.
  for (const char* m : {"ShopMenu", "RankingMenu"}) {
    menu = m;
    EXPECT_FALSE(away(7)) << m;
  }
  menu = "MainMenu";
  rateUs = true;
  EXPECT_FALSE(away(7)) << "the rate-us flow is showing";
  rateUs = false;
  // Showing again with both conditions lifted proves that the refusals came from them and not from
  // a missing advert.
  EXPECT_TRUE(away(7));
}

TEST_F(AdsFlowTest, TheFirstResumeAfterLaunchIsNoReturn) {
  Load(AdUnit::AppOpen);
  ads.OnApplicationPause(true);
  Step(10);
  ads.OnApplicationPause(false);
  // Ten seconds is long enough for an advert, yet this resume only clears pauseFirst; later
  // returns count as real ones.
  EXPECT_FALSE(ads.pauseFirst);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::AppOpen)], 0);
}

TEST_F(AdsFlowTest, ARewardedVideoPaysItsRequesterOnlyWhenWatchedToTheEnd) {
  int paid = 0, closed = 0;
  auto ask = [&](Video type) {
    // The first callback is the payment, the second is told that the video has closed, whether or
    // not it was watched to the end.
    ads.ShowRewardedVideoAds(type, 250, "", [&] { ++paid; }, [&] { ++closed; });
    Frames(2);
  };
  EXPECT_FALSE(ads.CheckRewardedVideo());
  ask(Video::DoubleCoin);  // none loaded: nothing shows, nothing is paid
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::RewardedVideo)], 0);
  // A request is reported even when nothing is loaded, followed by the failure.
  EXPECT_EQ(reports.list, (std::vector<std::string>{"request:rewardedvideo", "failed:rewardedvideo"}));
  EXPECT_EQ(paid, 0);

  Load(AdUnit::RewardedVideo);
  EXPECT_TRUE(ads.CheckRewardedVideo());
  ask(Video::StartBigger);
  EXPECT_EQ(ads.currentVideoAdType, Video::StartBigger);
  EXPECT_EQ(ads.currentVideoAdCoin, 250);
  EXPECT_EQ(engine.time.timeScale, 0.f);
  sdk.FinishAdvert(false);  // closed early
  Frames(2);
  EXPECT_EQ(paid, 0) << "closed before the end: no payment";
  EXPECT_EQ(closed, 1) << "the start-bigger offer is told it is no longer pending";
  EXPECT_EQ(engine.time.timeScale, 1.f);
  // One load from the start-up and one after the closing.
  EXPECT_EQ(sdk.loadCalls[static_cast<int>(AdUnit::RewardedVideo)], 2) << "the next one is asked for";

  Load(AdUnit::RewardedVideo);
  ask(Video::Skin);
  sdk.FinishAdvert(true);
  Frames(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(closed, 2);
  // Extra frames would bring out a payment repeated on a later update.
  Frames(5);
  EXPECT_EQ(paid, 1) << "paid once";
  // Two and not three: the first request found no video and never got as far as showing.
  EXPECT_EQ(reports.Count("show:rewardedvideo"), 2);
  EXPECT_EQ(reports.Count("closed:rewardedvideo"), 2);
}

TEST_F(AdsFlowTest, TheItemOfASkinRequestIsKeptUntilAnotherIsGiven) {
  Load(AdUnit::RewardedVideo);
  ads.ShowRewardedVideoAds(Video::Skin, 0, "Skin12", [] {});
  EXPECT_EQ(ads.currentSkinItem, "Skin12");
  Frames(2);
  sdk.FinishAdvert(true);
  Frames(2);
  Load(AdUnit::RewardedVideo);
  ads.ShowRewardedVideoAds(Video::SpinWheel, 0, "", [] {});
  EXPECT_EQ(ads.currentSkinItem, "Skin12");
}

TEST_F(AdsFlowTest, WithTheSwitchOffNoInterstitialsButRewardedAndAppOpenStillWork) {
  ads.isEnabledAds = false;
  Load(AdUnit::Interstitial);
  // The advert is loaded and the life is long, so only the switch can hold it back.
  EXPECT_FALSE(Death(40.f));
  EXPECT_FALSE(ads.isShowingInterstitialEnd);
  bool breakOver = false;
  // The callback runs inside the call, with no frame in between, so a caller waiting for the end
  // of the break is not held up.
  ads.ShowBreakTimeAds([&] { breakOver = true; });
  EXPECT_TRUE(breakOver) << "the break ends at once";
  EXPECT_EQ(reports.Count("request:interstitial"), 0);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::Interstitial)], 0);

  Load(AdUnit::RewardedVideo);
  int paid = 0;
  ads.ShowRewardedVideoAds(Video::Life, 0, "", [&] { ++paid; });
  Frames(2);
  sdk.FinishAdvert(true);
  Frames(2);
  EXPECT_EQ(paid, 1);
  Load(AdUnit::AppOpen);
  ads.ShowAppOpen();
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::AppOpen)], 1);
}

TEST_F(AdsFlowTest, TheBreakInterstitialEndsTheBreakWhenItCloses) {
  Load(AdUnit::Interstitial);
  int over = 0;
  ads.ShowBreakTimeAds([&] { ++over; });
  Frames(2);
  EXPECT_EQ(over, 0);
  EXPECT_EQ(ads.remainingToShowAds, 3) << "a break advert leaves the end-of-life count alone";
  sdk.FinishAdvert(false);
  Frames(2);
  EXPECT_EQ(over, 1);
  // Not loaded: at once.
  ads.ShowBreakTimeAds([&] { ++over; });
  EXPECT_EQ(over, 2);
}

TEST_F(AdsFlowTest, AFailedLoadIsTriedAgainTenSecondsLater) {
  // Answers the three loads still pending from the start-up with a failure.
  sdk.CompleteLoad(AdUnit::RewardedVideo, false);
  sdk.CompleteLoad(AdUnit::Interstitial, false);
  sdk.CompleteLoad(AdUnit::AppOpen, false);
  Frames(2);
  // Two frames and 9.8 s make about 9.83 s, short of the ten; the 0.3 s step below brings it to
  // about 10.13 s.
  Step(9.8);
  EXPECT_EQ(sdk.loadCalls[static_cast<int>(AdUnit::RewardedVideo)], 1);
  EXPECT_EQ(sdk.loadCalls[static_cast<int>(AdUnit::Interstitial)], 1);
  Step(0.3);
  EXPECT_EQ(sdk.loadCalls[static_cast<int>(AdUnit::RewardedVideo)], 2);
  EXPECT_EQ(sdk.loadCalls[static_cast<int>(AdUnit::Interstitial)], 2);
  EXPECT_EQ(sdk.loadCalls[static_cast<int>(AdUnit::AppOpen)], 1) << "app-open adverts wait for the next show";
}

TEST_F(AdsFlowTest, AppOpenLoadedIsRememberedAndTheStartAdvertComesAfterADelay) {
  EXPECT_FALSE(ads.isAppOpenAdsLoaded);
  sdk.CompleteLoad(AdUnit::AppOpen, true);
  Frames(1);
  EXPECT_TRUE(ads.isAppOpenAdsLoaded);
  ads.ShowAppOpenAdsOnStart();
  // Together with the 0.1 s step below this pins the delay between 0.75 and 0.85 s.
  Step(0.75);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::AppOpen)], 0);
  Step(0.1);
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::AppOpen)], 1);
  Frames(2);
  EXPECT_EQ(reports.list, (std::vector<std::string>{"request:appopen", "show:appopen"}));
}

// Set up by hand, because the fixture's constructor would already have started a working kit.
TEST(AdsFlowStart, AKitThatFailsToStartIsReportedAndOffersNoVideo) {
  Engine engine;
  FakeAdsSdk sdk;
  sdk.initSucceeds = false;
  engine.AddHook(Phase::Update, nullptr, [&] { sdk.Update(engine.time.unscaledDeltaTime); }, -1000);
  Reports reports;
  AdsManager ads;
  ads.sdk = &sdk;
  ads.analytics = &reports;
  ads.Initialize();
  EXPECT_FALSE(ads.isInitialized) << "not before the kit answers";
  engine.Frame(1.0 / 60.0);
  // The flag means that the kit has answered, not that it started well.
  EXPECT_TRUE(ads.isInitialized);
  EXPECT_EQ(reports.list, std::vector<std::string>{"init_failed"});
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"SetPrivacy", "Initialize"})) << "no advert is asked for";
}

TEST(AdsFlowStart, AKitThatNeverAnswersNeverOffersAVideo) {
  Engine engine;
  FakeAdsSdk sdk;
  sdk.holdInit = true;
  engine.AddHook(Phase::Update, nullptr, [&] { sdk.Update(engine.time.unscaledDeltaTime); }, -1000);
  AdsManager ads;
  ads.sdk = &sdk;
  ads.Initialize();
  // Half a minute without an answer: waiting alone never counts as initialized.
  engine.RunFor(30, 1.0 / 60.0);
  // The video is ready in the kit, so the refusals below rest on the missing answer alone.
  sdk.SetLoaded(AdUnit::RewardedVideo, true);
  EXPECT_FALSE(ads.isInitialized);
  EXPECT_FALSE(ads.CheckRewardedVideo());
  int paid = 0;
  ads.ShowRewardedVideoAds(AdsManager::VideoAdType::Life, 0, "", [&] { ++paid; });
  EXPECT_EQ(sdk.showCalls[static_cast<int>(AdUnit::RewardedVideo)], 0);
}

}  // namespace
}  // namespace mu
