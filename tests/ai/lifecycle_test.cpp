// The brain's life: its two scans on repeating timers, the fleeing scan with its side-step, the
// battle-royale safe-area rules and the tuning file.
#include <gtest/gtest.h>

#include <fstream>

#include "ai_world.h"
#include "platform/config.h"
#include "platform/scheduler.h"

namespace mu::testing {
namespace {

class LifecycleTest : public AiWorld {
 protected:
  Scheduler& scheduler() { return engine.scheduler(); }
};

TEST_F(LifecycleTest, EachLifeRunsBothScansByNameUntilDeath) {
  PlayerController& b = Bot(1, 0, 0, 1000);
  AiController& ai = Ai(b);
  EXPECT_EQ(ai.currentState, ai.patrolState);
  EXPECT_FLOAT_EQ(scheduler().TimeLeft(&ai, "GetClosestObject"), 0.25f);
  EXPECT_FLOAT_EQ(scheduler().TimeLeft(&ai, "CheckFollowGO"), 0.15f);

  // A second Initialize (a new match over a living bot) does not run the scans twice.
  size_t pending = scheduler().PendingCount();
  ai.Initialize();
  EXPECT_EQ(scheduler().PendingCount(), pending);

  // The scans run on their own: the bot finds its prey and goes for it.
  PlayerController& prey = Bot(2, 12, 0, 500);
  StepSeconds(0.3);
  EXPECT_EQ(ai.followGO, &prey);
  EXPECT_EQ(ai.currentState, ai.attackState);

  // The states are made once and kept from life to life.
  PatrolState* patrol = ai.patrolState;
  b.OnDeath(0, 0, nullptr);
  EXPECT_FALSE(scheduler().IsInvoking(&ai, "GetClosestObject"));
  EXPECT_FALSE(scheduler().IsInvoking(&ai, "CheckFollowGO"));
  StartLife(b);
  EXPECT_EQ(ai.patrolState, patrol);
  EXPECT_EQ(ai.currentState, ai.patrolState);
  EXPECT_TRUE(scheduler().IsInvoking(&ai, "GetClosestObject"));
}

TEST_F(LifecycleTest, AFleeingBotSideStepsASecondThreatAheadAndPatrolsWhenTheThreatIsGone) {
  PlayerController& b = Bot(1, 0, 0, 1000);
  PlayerController& threat = Bot(2, -20, 0, 3000);
  AiController& ai = Ai(b);
  ai.followGO = &threat;
  ai.CheckFollowGO();
  ASSERT_EQ(ai.currentState, ai.avoidingState);
  ai.moveVector = {-1, 0, 0};  // aimed at the threat

  // A second, nearer threat in the same direction.
  PlayerController& second = Bot(3, -10, 1, 3000);
  ai.GetClosestObject();
  EXPECT_EQ(ai.followGO, &threat);  // the target stays
  EXPECT_EQ(ai.currentState, ai.patrolState);
  EXPECT_EQ(ai.moveVector, Vec3(-0.45f, 0, -0.55f));
  EXPECT_EQ(ai.patrolState->randomMovementVector, Vec3(-0.45f, -0.55f, 0));
  EXPECT_FLOAT_EQ(ai.patrolState->timer, 1.5f);
  EXPECT_FLOAT_EQ(ai.avoidOtherTimer, 1);
  // For that second the decision loop does not flee again.
  ai.CheckFollowGO();
  EXPECT_EQ(ai.currentState, ai.patrolState);

  // A second threat off to the side is no reason to side-step.
  ai.avoidOtherTimer = 0;
  ai.CheckFollowGO();
  ASSERT_EQ(ai.currentState, ai.avoidingState);
  ai.moveVector = {-1, 0, 0};
  Place(second, 0, -12);
  ai.GetClosestObject();
  EXPECT_EQ(ai.currentState, ai.avoidingState);

  // The threat out of sight (beyond 1.3 x the scan radius): back to patrol, target dropped.
  Place(threat, -1.3f * ai.ScanRadius() - 5, 0);
  ai.GetClosestObject();
  EXPECT_EQ(ai.followGO, nullptr);
  EXPECT_EQ(ai.currentState, ai.patrolState);
}

TEST_F(LifecycleTest, BattleRoyaleSendsBotsNearTheUnsafeAreaToTheSafeAreaCentre) {
  SceneObject& centre = SafeAreaPivot(50, 50);
  PlayerController& b = Bot(1, 0, 0, 1000);
  AiController& ai = Ai(b);
  SceneObject& unsafe = UnSafeArea(-40, 0, 40, 40);  // its edge 20 from the bot

  // Outside battle royale the unsafe area means nothing.
  EXPECT_TRUE(ai.IsAiInBattleRoyaleSafeArea());
  gm.currentGameMode = GameMode::BattleRoyale;
  // The check reaches (7c + 35) x 0.4 = 17.3: the edge at 20 is out of reach.
  EXPECT_TRUE(ai.IsAiInBattleRoyaleSafeArea());
  unsafe.transform.SetPosition({-37, 0, 0});
  EXPECT_FALSE(ai.IsAiInBattleRoyaleSafeArea());
  EXPECT_EQ(ai.followGO, &centre);
  EXPECT_EQ(ai.currentState, ai.attackState);
  // The last stage checks only a tenth of the distance.
  gm.isLastSafeAreaStage = true;
  EXPECT_TRUE(ai.IsAiInBattleRoyaleSafeArea());
  gm.isLastSafeAreaStage = false;

  // The target scan gives way to the walk; the walk steers at the centre.
  PlayerController& prey = Bot(2, 10, 0, 500);
  ai.GetClosestObject();
  EXPECT_EQ(ai.followGO, &centre);
  ai.UpdateState();
  EXPECT_NEAR(ai.moveVector.x, std::sqrt(0.5f), 1e-5f);

  // Inside the coming safe area the walk ends.
  b.isBattleRoyaleNextSafe = true;
  ai.CheckFollowGO();
  EXPECT_EQ(ai.currentState, ai.patrolState);

  // While the area moves, a patrolling bot outside the coming area heads for it; one inside it
  // that still walks there patrols once the unsafe area is out of reach.
  b.isBattleRoyaleNextSafe = false;
  ai.CheckBattleRoyaleSafeArea();
  EXPECT_EQ(ai.currentState, ai.attackState);
  b.isBattleRoyaleNextSafe = true;
  ai.CheckBattleRoyaleSafeArea();
  EXPECT_EQ(ai.currentState, ai.attackState);  // the unsafe area is still near
  unsafe.SetActive(false);
  ai.CheckBattleRoyaleSafeArea();
  EXPECT_EQ(ai.currentState, ai.patrolState);

  // Small prey is not worth staying outside a moving safe area for.
  ai.followGO = nullptr;
  gm.isMovingSafeArea = true;
  b.isBattleRoyaleNextSafe = false;
  prey.currentMass = 200;  // below 0.8 x 0.3 x 1000
  ai.GetClosestObject();
  EXPECT_EQ(ai.followGO, &centre);
  prey.currentMass = 300;
  ai.followGO = nullptr;
  ai.currentState->ToPatrolState();
  ai.GetClosestObject();
  EXPECT_EQ(ai.followGO, &prey);
}

TEST_F(LifecycleTest, ScansOfAMonsterThatIsNotInTheArenaDoNothing) {
  PlayerController& b = Bot(1, 0, 0, 1000);
  Bot(2, 10, 0, 500);
  b.SetActive(false);  // taken out between matches without a death
  StepSeconds(0.5);
  EXPECT_EQ(Ai(b).followGO, nullptr);
  EXPECT_EQ(Ai(b).currentState, Ai(b).patrolState);
}

TEST(AiSettingsTest, TheShippedTuningMatchesTheDefaultsAndBadFilesAreNamed) {
  AiSettings loaded;
  loaded.skills[0].huntBoostReach = 0;
  std::string error;
  ASSERT_TRUE(LoadAiSettings(DataPath(DefaultDataDir(), "ai.json"), loaded, error)) << error;
  AiSettings defaults;
  EXPECT_EQ(loaded.getClosestObjectPeriod, defaults.getClosestObjectPeriod);
  EXPECT_EQ(loaded.checkFollowGOPeriod, defaults.checkFollowGOPeriod);
  EXPECT_EQ(loaded.cornerStateTime, defaults.cornerStateTime);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loaded.skills[i].huntBoostReach, defaults.skills[i].huntBoostReach);
    EXPECT_EQ(loaded.skills[i].fleeBoostReach, defaults.skills[i].fleeBoostReach);
    EXPECT_EQ(loaded.skills[i].attackBoostDelay.maxExclusive, defaults.skills[i].attackBoostDelay.maxExclusive);
    EXPECT_EQ(loaded.skills[i].ghostDefenceBombDelay.min, defaults.skills[i].ghostDefenceBombDelay.min);
  }

  TempDir dir;
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"{", "ai.json"},
      {R"({"getClosestObjectPeriod": 0.25})", "checkFollowGOPeriod"},
      {R"({"getClosestObjectPeriod": 0, "checkFollowGOPeriod": 0.15})", "getClosestObjectPeriod"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = (dir.path() / "ai.json").string();
    std::ofstream(path) << c.text;
    AiSettings s;
    s.sideStepTime = 9;
    std::string e;
    EXPECT_FALSE(LoadAiSettings(path, s, e));
    EXPECT_NE(e.find("ai.json"), std::string::npos) << e;
    EXPECT_NE(e.find(c.mentions), std::string::npos) << e;
    EXPECT_EQ(s.sideStepTime, 9);  // left as it was
  }
  // A delay range that cannot give a value.
  std::string text = R"({"getClosestObjectPeriod": 0.25, "checkFollowGOPeriod": 0.15, "cornerStateTime": 2,
    "sideStepTime": 1.5, "avoidOtherTime": 1, "debugEnabled": false, "skills": {)";
  for (const char* name : {"Beginner", "Normal", "Professional"}) {
    std::string delay = std::string(name) == "Normal" ? "[3, 3]" : "[1, 3]";
    text += std::string(name == std::string("Beginner") ? "" : ",") + "\"" + name +
            R"(": {"huntBoostReach": 0.9, "fleeBoostReach": 0.9, "attackBoostDelay": )" + delay +
            R"(, "fleeBoostDelay": [1, 3], "ghostDefenceBoostDelay": [1, 3], "ghostDefenceBombDelay": [1, 3]})";
  }
  text += "}}";
  std::string path = (dir.path() / "ai.json").string();
  std::ofstream(path) << text;
  AiSettings s;
  std::string e;
  EXPECT_FALSE(LoadAiSettings(path, s, e));
  EXPECT_NE(e.find("skills.Normal.attackBoostDelay"), std::string::npos) << e;
}

}  // namespace
}  // namespace mu::testing
