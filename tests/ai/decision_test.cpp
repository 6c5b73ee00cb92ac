// The state decisions of CheckFollowGO, the boost and bomb delays they schedule and CheckTimer.
#include <gtest/gtest.h>

#include <set>

#include "platform/scheduler.h"

#include "ai_world.h"

namespace mu::testing {
namespace {

// Checks how a bot turns the rival or item it is aiming at into one of its states, and when the
// boosts and bombs that go with that choice fire. Face sets up bot 1 and its target bot 2, a test
// may then bend a flag, mass or character type, and CheckFollowGO is called by hand to pick the
// state and schedule delays. CheckTimer, also called by hand, stands for one frame of counting
// those delays down. Only the corner case steps the engine; elsewhere no scan gets a chance to
// replace the target Face chose.
class DecisionTest : public AiWorld {
 protected:
  // Bot 1 at the origin with `mass` facing bot 2 at distance 10 with `rivalMass`, targeted.
  void Face(int mass, int rivalMass, SkillLevel skill = SkillLevel::Normal) {
    b = &Bot(1, 0, 0, mass, skill);
    o = &Bot(2, 10, 0, rivalMass);
    Ai(*b).followGO = o;
    Ai(*b).ClearDelays();  // delays outlive a life; start each case without any
  }
  // Valid only after Face, which fills both pointers; they are null until then.
  AiController& ai() { return Ai(*b); }
  PlayerController* b = nullptr;
  PlayerController* o = nullptr;
};

TEST_F(DecisionTest, MassesDecideBetweenFleeingChasingAndIgnoring) {
  // tolerance 0.8, bot mass 1000: threats above 1250, prey below 800, worth chasing from 240,
  // worth a boost above 352.
  enum Want { Patrol, Attack, Avoid };
  // The masses come in pairs around each limit: 1300 and 1240 around 1250, 810 and 790 around 800,
  // 353 and 351 around 352, 241 and 239 around 240. A shifted limit therefore fails in the row
  // next to it.
  struct Case {
    int rivalMass;
    Want want;
    bool attackBoost;
  } cases[] = {
      {1300, Avoid, false}, {1240, Patrol, false}, {1000, Patrol, false}, {810, Patrol, false},
      {790, Attack, true},  {353, Attack, true},   {351, Attack, false},  {241, Attack, false},
      {239, Patrol, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rivalMass);
    Face(1000, c.rivalMass);
    // Without this flag on the brain no boost is scheduled, whatever the masses. The monster has a
    // flag of the same name, which tells whether it can boost at the moment.
    ai().isCanBoost = true;
    ai().CheckFollowGO();
    EXPECT_EQ(ai().IsPatrolling(), c.want == Patrol);
    EXPECT_EQ(ai().IsAttacking(), c.want == Attack);
    EXPECT_EQ(ai().IsAvoiding(), c.want == Avoid);
    EXPECT_EQ(ai().checkAttackBoostTimer, c.attackBoost);
    EXPECT_EQ(ai().checkAvoidBoostTimer, c.want == Avoid);  // a flight is covered by a boost
  }
}

TEST_F(DecisionTest, TheCornerStatePatrolsInsteadOfFleeingOrChasingForTwoSeconds) {
  Face(1000, 3000);
  ai().ChangeCornerState();
  EXPECT_TRUE(ai().isCorner);
  EXPECT_TRUE(engine.scheduler().IsInvoking(&ai(), "CornerStateFalse"));
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsPatrolling());
  // 500 lies between 240 and 800, so outside the corner state this rival would be chased, just as
  // 3000 would be fled.
  o->currentMass = 500;
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsPatrolling());

  // 1.9 s and then 2.1 s in total bracket the two seconds.
  StepSeconds(1.9);
  EXPECT_TRUE(ai().isCorner);
  StepSeconds(0.2);
  EXPECT_FALSE(ai().isCorner);
  ai().followGO = o;  // the scans ran meanwhile; aim again
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsAttacking());
}

TEST_F(DecisionTest, GhostBotsNearTheEndOfTheirGhostTimeActBySkill) {
  // Beginner keeps attacking to the end; Normal flees in the last minGhostTime; Professional flees
  // only from a heavier rival.
  enum Want { Attack, Avoid };
  struct Case {
    SkillLevel skill;
    int rivalMass;
    float ghostTimeLeft;
    Want want;
  } cases[] = {
      {SkillLevel::Beginner, 3000, 5, Attack},     {SkillLevel::Normal, 3000, 5, Attack},
      {SkillLevel::Professional, 3000, 5, Attack}, {SkillLevel::Beginner, 3000, 1.5f, Attack},
      {SkillLevel::Beginner, 3000, 0.1f, Attack},  {SkillLevel::Normal, 3000, 1.5f, Avoid},
      {SkillLevel::Normal, 500, 1.5f, Avoid},      {SkillLevel::Professional, 3000, 1.5f, Avoid},
      {SkillLevel::Professional, 500, 1.5f, Attack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.skill) << " " << c.rivalMass << " " << c.ghostTimeLeft);
    Face(1000, c.rivalMass, c.skill);
    b->ChangeCharacterType(CharacterType::Ghost);
    b->ghostTimer = c.ghostTimeLeft;
    // The times left, 5 and 1.5, are chosen to fall on either side of this limit; with another
    // setting the table would no longer test it.
    ASSERT_EQ(b->config().minGhostTime, 2);
    ai().CheckFollowGO();
    EXPECT_EQ(ai().IsAttacking(), c.want == Attack);
    EXPECT_EQ(ai().IsAvoiding(), c.want == Avoid);
    b->ChangeCharacterType(CharacterType::Circle);
  }
}

// By mass alone a rival of 100 against 5000 would be ignored, so the flight can only come from its
// being a ghost.
TEST_F(DecisionTest, ARivalGhostIsFledWithABombOrWithoutBombsABoost) {
  Face(5000, 100);
  o->ChangeCharacterType(CharacterType::Ghost);
  ai().isCanBoost = true;
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsAvoiding());
  EXPECT_TRUE(ai().checkAvoidBombTimer);
  EXPECT_FALSE(ai().checkAvoidBoostTimer);

  // Clears the bomb delay of the first check, which would otherwise still be set when the bomb
  // flag is tested below.
  ai().ClearDelays();
  b->bombCount = 0;
  ai().CheckFollowGO();
  EXPECT_FALSE(ai().checkAvoidBombTimer);
  EXPECT_TRUE(ai().checkAvoidBoostTimer);

  // Out of reach: the bot still flees, but nothing is scheduled.
  ai().ClearDelays();
  ai().isCanBoost = false;
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsAvoiding());
  EXPECT_FALSE(ai().checkAvoidBoostTimer);

  // Two ghosts leave each other alone.
  b->ChangeCharacterType(CharacterType::Ghost);
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsPatrolling());
}

TEST_F(DecisionTest, DelaysAreWholeSecondsFromTheSkillsRange) {
  // The upper bounds are exclusive: 2 to 6 means delays of 2, 3, 4 or 5 seconds.
  struct Case {
    SkillLevel skill;
    int attackLo, attackHi, fleeLo, fleeHi, ghostBombLo, ghostBombHi, ghostBoostLo, ghostBoostHi;
  } cases[] = {
      {SkillLevel::Professional, 1, 3, 1, 4, 1, 4, 1, 3},
      {SkillLevel::Normal, 2, 6, 2, 5, 2, 5, 2, 5},
      {SkillLevel::Beginner, 3, 7, 3, 6, 3, 6, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.skill));
    std::set<float> attack, flee, ghostBomb, ghostBoost;
    // The sets must match exactly, so every value has to turn up. If four values are drawn evenly,
    // the chance of missing one in 60 rounds is about one in eight million.
    for (int i = 0; i < 60; ++i) {
      Face(1000, 500, c.skill);
      ai().isCanBoost = true;
      ai().CheckFollowGO();
      attack.insert(ai().attackBoostTimer);
      o->currentMass = 3000;
      ai().CheckFollowGO();
      flee.insert(ai().avoidBoostTimer);
      ai().currentState->ToPatrolState();
      o->ChangeCharacterType(CharacterType::Ghost);
      ai().CheckFollowGO();
      ghostBomb.insert(ai().avoidBombTimer);
      ai().currentState->ToPatrolState();
      // Later rounds must draw bomb delays again, so the new life Face starts has to bring the
      // bombs back.
      b->bombCount = 0;
      ai().CheckFollowGO();
      // Both kinds of flight share this timer. A Professional draws up to 3 against a heavier
      // rival but only 1 or 2 against a ghost, so a leftover 3 would spoil this set.
      ghostBoost.insert(ai().avoidBoostTimer);
      o->ChangeCharacterType(CharacterType::Circle);
    }
    auto range = [](int lo, int hi) {
      std::set<float> s;
      for (int v = lo; v < hi; ++v) s.insert(static_cast<float>(v));
      return s;
    };
    EXPECT_EQ(attack, range(c.attackLo, c.attackHi));
    EXPECT_EQ(flee, range(c.fleeLo, c.fleeHi));
    EXPECT_EQ(ghostBomb, range(c.ghostBombLo, c.ghostBombHi));
    EXPECT_EQ(ghostBoost, range(c.ghostBoostLo, c.ghostBoostHi));
  }
}

TEST_F(DecisionTest, ASkillOutsideTheThreeLevelsFiresAtOnce) {
  Face(1000, 500, SkillLevel::Last);
  ai().isCanBoost = true;
  b->isCanBoost = true;
  ai().CheckFollowGO();
  ASSERT_TRUE(ai().IsAttacking());
  EXPECT_TRUE(ai().checkAttackBoostTimer);
  // No range applies to this skill, so the delay is set but stays at zero and the first CheckTimer
  // ends it.
  EXPECT_EQ(ai().attackBoostTimer, 0);
  ai().CheckTimer();
  EXPECT_FALSE(ai().checkAttackBoostTimer);
  EXPECT_FALSE(b->isCanBoost);  // boosted in the first frame
}

TEST_F(DecisionTest, DelaysRunOnlyWhileChasingOrFleeingARivalInReach) {
  Face(1000, 500);
  ai().isCanBoost = true;
  ai().CheckFollowGO();
  ASSERT_TRUE(ai().IsAttacking());
  // Replaces the random delay with a known one; 120 calls, about two seconds, would run it out if
  // it were not frozen.
  ai().attackBoostTimer = 1;
  ai().checkAttackBoostTimer = true;

  // Frozen without a rival in reach.
  ai().isCanBoost = false;
  for (int i = 0; i < 120; ++i) ai().CheckTimer();
  EXPECT_FLOAT_EQ(ai().attackBoostTimer, 1);

  // Frozen while patrolling (going to patrol keeps the delay).
  ai().isCanBoost = true;
  ai().currentState->ToPatrolState();
  for (int i = 0; i < 120; ++i) ai().CheckTimer();
  EXPECT_FLOAT_EQ(ai().attackBoostTimer, 1);
  EXPECT_TRUE(ai().checkAttackBoostTimer);

  // Running while attacking: after one second the boost fires and the delay is over.
  ai().currentState = ai().attackState;
  b->isCanBoost = true;
  b->boostTimer = 0;
  // At about 1/60 s a frame, 59 calls fall just short of one second and 61 pass it, leaving room
  // for float rounding.
  for (int i = 0; i < 59; ++i) ai().CheckTimer();
  EXPECT_TRUE(ai().checkAttackBoostTimer);
  EXPECT_TRUE(b->isCanBoost);
  for (int i = 0; i < 2; ++i) ai().CheckTimer();
  EXPECT_FALSE(ai().checkAttackBoostTimer);
  EXPECT_EQ(ai().attackBoostTimer, 0);
  EXPECT_FALSE(b->isCanBoost);  // the monster boosted and its cool-down runs
  EXPECT_GT(b->boostTimer, 0);

  // A bomb delay throws the bomb.
  ai().avoidBombTimer = 0.5f;
  ai().checkAvoidBombTimer = true;
  int bombs = b->bombCount;
  for (int i = 0; i < 31; ++i) ai().CheckTimer();
  EXPECT_FALSE(ai().checkAvoidBombTimer);
  EXPECT_EQ(b->bombCount, bombs - 1);
}

TEST_F(DecisionTest, AvoidOtherTimerHoldsOffFleeingAndCountsDown) {
  Face(1000, 3000);
  ai().avoidOtherTimer = 0.5f;
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsPatrolling());
  // Unlike the boost delays, this timer runs while the bot patrols. It must stop at exactly zero,
  // not below.
  for (int i = 0; i < 31; ++i) ai().CheckTimer();
  EXPECT_EQ(ai().avoidOtherTimer, 0);
  ai().CheckFollowGO();
  EXPECT_TRUE(ai().IsAvoiding());
}

TEST_F(DecisionTest, TargetsThatAreGoneOrFoodDecideTheStateWhateverTheMasses) {
  // A dead rival is dropped.
  Face(1000, 500);
  ai().CheckFollowGO();
  ASSERT_TRUE(ai().IsAttacking());
  o->SetActive(false);
  ai().CheckFollowGO();
  EXPECT_EQ(ai().followGO, nullptr);
  EXPECT_TRUE(ai().IsPatrolling());

  // Food and bonuses are chased.
  for (SceneObject* item : {&MegaFood(5, 5), &GhostBonus(-5, 5)}) {
    // Back to patrol first, so that the attack state left by the previous item cannot pass for a
    // new decision.
    ai().currentState->ToPatrolState();
    ai().followGO = item;
    ai().CheckFollowGO();
    EXPECT_TRUE(ai().IsAttacking()) << item->tag;
  }
}

TEST_F(DecisionTest, TheLastSafeAreaStageMakesAnySizeDifferenceDecide) {
  gm.currentGameMode = GameMode::BattleRoyale;
  gm.isLastSafeAreaStage = true;
  struct Case {
    int rivalMass;
    // The usual margins no longer count: 1001 is fled although below 1250, 999 is chased although
    // above 800, and 100 is chased with a boost although below 240. Only an equal mass is left
    // alone.
    bool attack, avoid;
  } cases[] = {{1001, false, true}, {999, true, false}, {1000, false, false}, {100, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rivalMass);
    Face(1000, c.rivalMass);
    ai().isCanBoost = true;
    ai().CheckFollowGO();
    EXPECT_EQ(ai().IsAttacking(), c.attack);
    EXPECT_EQ(ai().IsAvoiding(), c.avoid);
    EXPECT_EQ(ai().checkAttackBoostTimer, c.attack);
  }
}

}  // namespace
}  // namespace mu::testing
