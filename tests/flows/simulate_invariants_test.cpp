// The invariants a headless match checks every frame: quiet on a running match, and each kind of
// fault is caught and described.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "actor/player_controller.h"
#include "app/simulate_invariants.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "core/match_events.h"
#include "platform/config.h"
#include "platform/physics_body.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;

// Fixture with a whole game world on the test engine. The shared checker gets its baseline only in
// Play, so a test has to call Play before it calls Check on it.
class Invariants : public TestWorld {
 protected:
  Invariants() : TestWorld(31), world(engine, prefs, DefaultDataDir(), services.get()) {}

  // A match in the mode, a few seconds in, with the loaded state taken.
  void Play(Mode mode) {
    std::string error;
    ASSERT_TRUE(world.Load(error)) << error;
    world.StartUp();
    world.RunSeconds(world.LoadingSeconds() + 0.05);
    ASSERT_TRUE(world.PlayFromMenus(mode));
    // Taken after loading, because the checker compares the scene objects with this state; an
    // earlier baseline would report what loading itself creates as a fault.
    checks.Baseline(engine);
    StepSeconds(3.0);
  }
  PlayerController& Bot(int i) { return *world.gameManager->playerList[static_cast<size_t>(i)]; }

  GameWorld world;
  SimulateInvariants checks;
};

TEST_F(Invariants, ARunningMatchHoldsThemAll) {
  ASSERT_NO_FATAL_FAILURE(Play(Mode::BattleRoyale));
  for (int i = 0; i < 600; ++i) {
    StepFrames(1);
    checks.Check(engine, *world.gameManager, i);
  }
  EXPECT_EQ(checks.violations, 0) << (checks.described.empty() ? "" : checks.described.front());
}

TEST_F(Invariants, EachFaultIsCaughtAndDescribed) {
  ASSERT_NO_FATAL_FAILURE(Play(Mode::BattleRoyale));
  GameManager& gm = *world.gameManager;
  struct Case {
    const char* name;
    std::function<void()> fault;
    std::function<void()> undo;
    const char* words;
  };
  Vec3 kept = Bot(3).transform.position();
  // Declared outside the lambdas so that the extra object lives from the fault through Check until
  // the undo deletes it.
  std::unique_ptr<SceneObject> late;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Case> cases = {
      {"negative mass", [&] { Bot(2).currentMass = -1; }, [&] { Bot(2).currentMass = 100; }, "mass -1"},
      {"outside the arena", [&] { Bot(3).transform.SetPosition({gm.areaRangeX[1] + 50.f, 0, 0}); },
       [&] { Bot(3).transform.SetPosition(kept); }, "outside the arena"},
      {"alive count", [&] { gm.alivePlayersCount += 1; }, [&] { gm.alivePlayersCount -= 1; }, "counts"},
      {"object made after loading", [&] { late = std::make_unique<SceneObject>("Late"); }, [&] { late.reset(); },
       "scene objects changed"},
      // Last: a body at a NaN place does not come back.
      {"not a number", [&] { Bot(4).transform.SetPosition({nan, 0, 0}); }, [] {}, "monster 4 at (nan"},
  };
  for (const Case& c : cases) {
    // A fresh checker per case starts without violations, so front() describes this fault and not
    // an earlier one. The baseline comes before the fault, or the late object would belong to the
    // loaded state.
    SimulateInvariants one;
    one.Baseline(engine);
    c.fault();
    // No frame is stepped between the fault and the check, so the game cannot move or correct the
    // broken value first.
    one.Check(engine, gm, 1.0);
    EXPECT_GE(one.violations, 1) << c.name;
    ASSERT_FALSE(one.described.empty()) << c.name;
    EXPECT_NE(one.described.front().find(c.words), std::string::npos) << c.name << ": " << one.described.front();
    c.undo();
  }
}

TEST_F(Invariants, OnlyTheFirstFewAreDescribed) {
  ASSERT_NO_FATAL_FAILURE(Play(Mode::FFA));
  Bot(2).currentMass = -5;
  // One standing fault counts once per call: 20 checks give 20 violations, while the descriptions
  // stop at kDescribed.
  for (int i = 0; i < 20; ++i) checks.Check(engine, *world.gameManager, i);
  EXPECT_EQ(checks.violations, 20);
  EXPECT_EQ(checks.described.size(), SimulateInvariants::kDescribed);
}

// With a recorder installed but no file open, the game's event calls only count.
TEST_F(Invariants, RecorderWithoutAFileOnlyCounts) {
  // Installed before Play so that the start of the match is counted too.
  MatchEvents events(&engine.time);
  events.Install();
  ASSERT_NO_FATAL_FAILURE(Play(Mode::FFA));
  EXPECT_EQ(events.counts.matchStarts, 1);
  EXPECT_FALSE(events.IsOpen());
  PlayerController& victim = Bot(5);
  victim.isHaveShield = false;
  // The first seconds of play may already have counted kills, so the bite is measured as a
  // difference: one kill plus one death makes two events.
  MatchEvents::Counts before = events.counts;
  victim.TakingDamage(&Bot(6));
  EXPECT_EQ(events.counts.kills, before.kills + 1);
  EXPECT_EQ(events.counts.deaths, before.deaths + 1);
  EXPECT_EQ(events.counts.events, before.events + 2);
}

}  // namespace
}  // namespace mu::testing
