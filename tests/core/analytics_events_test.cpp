// The analytics events of the game manager: the completion and best-score bands of a life, the
// counted unlocks, the once-per-installation game-mode event across restarts, and the advertising
// event names.
#include <string>
#include <vector>

#include "core/core_world.h"
#include "platform/device/fake_app_analytics.h"
#include "services/analytics_manager.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;

// Drives the game manager through its analytics calls and compares what the fake services
// recorded. Game events land in `fakes.gameAnalytics` and advertising events in
// `fakes.appAnalytics`, while counters and already-sent marks are read from `prefs`. Tests that
// check an exact list boot first and then clear the log, so that nothing recorded during start-up
// counts.
class AnalyticsEvents : public CoreWorld {
 protected:
  std::vector<std::string> Sent() const { return fakes.gameAnalytics->EventIds(); }
  // Needs at least one recorded event, since `back()` on an empty vector is undefined.
  const FakeGameAnalytics::Event& Last() const { return fakes.gameAnalytics->events.back(); }
};

// Both scores lie between 2500 and 5000. The first life sends the band and sets its key to 1; with
// the key set, 4000 in the same band adds only its completion.
TEST_F(AnalyticsEvents, AFirstLifeOf3000SendsItsCompletionAndTheBandALaterOneOnlyTheCompletion) {
  Boot();
  fakes.gameAnalytics->events.clear();
  gm().GA_LastScoreEvent(3000);
  ASSERT_EQ(fakes.gameAnalytics->events.size(), 2u);
  // This refers into the event list itself, so it must not be used after the `clear()` further
  // down.
  const FakeGameAnalytics::Event& done = fakes.gameAnalytics->events[0];
  EXPECT_EQ(done.type, "progression");
  EXPECT_EQ(done.status, ProgressionStatus::Complete);
  EXPECT_EQ(done.parts, (std::vector<std::string>{MUNCHORA_VERSION, "game"}));
  EXPECT_EQ(done.score, 3000);
  EXPECT_EQ(fakes.gameAnalytics->events[1].eventId, "MaxScore:2500");
  EXPECT_EQ(prefs.GetInt("GA_MaxScore_Stage1"), 1);
  fakes.gameAnalytics->events.clear();
  gm().GA_LastScoreEvent(4000);
  ASSERT_EQ(fakes.gameAnalytics->events.size(), 1u);
  EXPECT_EQ(Last().status, ProgressionStatus::Complete);
  EXPECT_EQ(Last().score, 4000);
}

// The borders are exclusive on both sides: 2501 to 4999 give band 2500, while 2500 and 5000
// themselves give no band and no key. The top band is checked up to 900000 without an upper
// border.
TEST_F(AnalyticsEvents, ScoresFallIntoBandsAndTheBordersIntoNone) {
  struct Case { int score; const char* band; const char* key; };
  const Case cases[] = {
      {0, nullptr, nullptr},        {2500, nullptr, nullptr}, {2501, "2500", "GA_MaxScore_Stage1"},
      {4999, "2500", "GA_MaxScore_Stage1"}, {5000, nullptr, nullptr}, {5001, "5000", "GA_MaxScore_Stage2"},
      {12500, nullptr, nullptr},    {12501, "12500", "GA_MaxScore_Stage3"}, {25000, nullptr, nullptr},
      {25001, "25000", "GA_MaxScore_Stage4"}, {900000, "25000", "GA_MaxScore_Stage4"},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that a key left from the previous score cannot pass for this one's.
    const char* key = nullptr;
    const char* band = GameManager::MaxScoreBand(c.score, &key);
    // Null becomes "none" before comparing, because a `std::string` cannot be built from a null
    // pointer.
    EXPECT_EQ(band ? std::string(band) : "none", c.band ? std::string(c.band) : "none") << c.score;
    EXPECT_EQ(key ? std::string(key) : "none", c.key ? std::string(c.key) : "none") << c.score;
  }
  // Exactly 5000 through the wrapper: the completion and nothing else.
  Boot();
  fakes.gameAnalytics->events.clear();
  gm().GA_LastScoreEvent(5000);
  EXPECT_EQ(Sent(), (std::vector<std::string>{std::string("complete:") + MUNCHORA_VERSION + ":game"}));
  EXPECT_EQ(prefs.GetInt("GA_MaxScore_Stage2"), 0);
}

TEST_F(AnalyticsEvents, CountedEventsSendTheNewCountAndKeepIt) {
  Boot();
  fakes.gameAnalytics->events.clear();
  for (int i = 0; i < 3; ++i) gm().CountUnlockedSkin();
  EXPECT_EQ(Sent().back(), "UnlockedSkinCount:3");
  EXPECT_EQ(prefs.GetInt("GA_SkinCounter"), 3);
  gm().CountUnlockedFont();
  EXPECT_EQ(Sent().back(), "UnlockedFontCount:1");
  // Seeding the stored counter shows that counting resumes from the saved value: 41 becomes 42,
  // both in the event and in the prefs.
  prefs.SetInt("GA_SpinWheelCounter", 41);
  gm().CountFreeSpin();
  EXPECT_EQ(Sent().back(), "FreeSpinWheelCount:42");
  EXPECT_EQ(prefs.GetInt("GA_SpinWheelCounter"), 42);
  gm().GA_PlayerLevelEvent("7");
  gm().GA_RateUsEvent();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"UnlockedSkinCount:1", "UnlockedSkinCount:2", "UnlockedSkinCount:3",
                                              "UnlockedFontCount:1", "FreeSpinWheelCount:42", "PlayerLevel:7", "RateUs"}));
}

TEST_F(AnalyticsEvents, AMatchStartSendsTheStartOfProgressionAndEndGameTheCompletion) {
  BootAndPlay(Mode::FFA);
  const auto ids = Sent();
  const std::string start = std::string("start:") + MUNCHORA_VERSION + ":game";
  // The log was not cleared after boot, so the start event is counted rather than the whole list
  // compared.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), start), 1);
  GameManager::EndGameInfo life;
  life.lastScore = 1800;
  life.timeAlive = 12.f;
  gm().EndGame(life);
  EXPECT_EQ(Sent().back(), std::string("complete:") + MUNCHORA_VERSION + ":game");
  EXPECT_EQ(Last().score, 1800);
}

TEST_F(AnalyticsEvents, AdvertisingStepsAreNamedEventsWithTheAdvertKind) {
  Boot();
  fakes.appAnalytics->events.clear();
  // With no rewarded video loaded, the call records the request and then the failed show.
  world.ads->ShowRewardedVideoAds(AdsManager::VideoAdType::Life, 0, "", [] {});  // none loaded
  // Loaded before the show call, so this advert runs the full course of request, show and closed.
  fakes.ads->SetLoaded(AdUnit::AppOpen, true);
  world.ads->ShowAppOpen();
  StepFrames(2);
  fakes.ads->FinishAdvert(false);
  StepFrames(2);
  gm().GA_AdError(AdType::interstitial);
  gm().GA_AdsInitFailed();
  EXPECT_EQ(fakes.appAnalytics->Names(),
            (std::vector<std::string>{"ad_request_rewardedvideo", "ad_failed_show_rewardedvideo", "ad_request_appopen",
                                      "ad_show_appopen", "ad_closed_appopen", "ad_show_error_interstitial",
                                      "ad_sdk_init_failed"}));
  // The advert kind is carried in the event name alone, so no event may have parameters.
  for (const auto& e : fakes.appAnalytics->events) EXPECT_TRUE(e.params.empty()) << e.name;
}

// GameMode:Tag once per installation: a second run of the game on the same profile sends none.
TEST(AnalyticsRestart, TheFirstTagMatchEverSendsGameModeTagAndARestartedGameDoesNot) {
  TempDir dir;
  // Declared outside the loop so that its stored values outlive each run; the engine, services and
  // world are built anew every time, which is what makes the second pass a restart.
  PlayerPrefs profile(dir.str());
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    auto services = MakeFakeServices();
    DeviceServices* s = services.get();
    // The hook holds a plain pointer to the services and a reference to the engine, so both must
    // live as long as frames are stepped.
    engine.AddHook(Phase::Update, nullptr, [&] { s->Update(engine.time.unscaledDeltaTime); }, -1000);
    MatchWorld world(engine, profile, DefaultDataDir(), s);
    std::string error;
    ASSERT_TRUE(world.Load(error)) << error;
    world.StartUp();
    world.RunSeconds(1.0);
    world.StartMatch(Mode::Tag);
    const auto ids = s->fakes.gameAnalytics->EventIds();
    // Run 0 finds no mark in the profile and sends the event once; run 1 finds the mark left by
    // run 0 and sends none.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "GameMode:Tag"), run == 0 ? 1 : 0) << "run " << run;
  }
  EXPECT_EQ(profile.GetInt("GA_GameMode_TAG"), 1);
}

}  // namespace
}  // namespace mu::testing
