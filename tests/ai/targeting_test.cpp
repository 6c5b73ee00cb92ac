// What a bot chooses as its target in the patrol and attack states, and whether it may boost.
#include <gtest/gtest.h>

#include "ai_world.h"

namespace mu::testing {
namespace {

class TargetingTest : public AiWorld {};

TEST_F(TargetingTest, NeverTargetsATeamMateOrItsOwnTagColour) {
  struct Case {
    GameMode mode;
    bool sameColourMate;  // a second rival of the enemy colour is placed further away
  } cases[] = {{GameMode::Teams, true}, {GameMode::Tag, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    gm.currentGameMode = c.mode;
    PlayerController& b = Bot(1, 0, 0, 1000);
    PlayerController& mate = Bot(2, 8, 0, 500);     // edible and near, but a team mate
    PlayerController& enemy = Bot(3, 30, 0, 500);   // edible, further away
    b.currentTeamModeColor = mate.currentTeamModeColor = TeamModeColor::Blue;
    enemy.currentTeamModeColor = TeamModeColor::Red;
    b.currentTagModeColor = mate.currentTagModeColor = TagModeColor::Green;
    enemy.currentTagModeColor = TagModeColor::Purple;
    mate.currentMass = 700;  // heavier than the enemy: it would come first if it counted

    Ai(b).GetClosestObject();
    EXPECT_EQ(Ai(b).followGO, &enemy);

    // With only the team mate around there is nothing to chase.
    enemy.SetActive(false);
    Ai(b).GetClosestObject();
    EXPECT_EQ(Ai(b).followGO, nullptr);
    EXPECT_TRUE(Ai(b).IsPatrolling());
    enemy.SetActive(true);
  }
  // In free-for-all the same colours mean nothing: the heaviest edible one is the target.
  gm.currentGameMode = GameMode::FFA;
  Ai(bot(1)).GetClosestObject();
  EXPECT_EQ(Ai(bot(1)).followGO, &bot(2));
}

TEST_F(TargetingTest, BattleRoyaleHuntsEveryOtherMonsterAndNoModeAfterItAnyone) {
  // Battle royale is every monster for itself (its last-stage and safe-area rules hunt rivals).
  struct Case {
    GameMode mode;
    bool targets;
  } cases[] = {{GameMode::BattleRoyale, true}, {GameMode::Last, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    gm.currentGameMode = c.mode;
    PlayerController& b = Bot(1, 0, 0, 1000);
    PlayerController& prey = Bot(2, 10, 0, 500);
    Ai(b).followGO = nullptr;
    Ai(b).GetClosestObject();
    EXPECT_EQ(Ai(b).followGO, c.targets ? &prey : nullptr);
  }
}

TEST_F(TargetingTest, TwoMonstersAtMaximumSizeIgnoreEachOther) {
  // A ghost bot takes the heaviest rival whatever its size, unless both are as big as can be.
  PlayerController& b = Bot(1, 0, 0, 30000);
  PlayerController& r = Bot(2, 60, 0, 30000);
  b.ChangeCharacterType(CharacterType::Ghost);
  ASSERT_EQ(b.GetCellSize(), b.GetMaxCellSize());
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, nullptr);

  r.currentMass = 29000;  // just below the largest size
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, &r);

  // A rival ghost at the largest size is ignored by a monster at the largest size as well.
  b.ChangeCharacterType(CharacterType::Circle);
  r.currentMass = 30000;
  r.ChangeCharacterType(CharacterType::Ghost);
  Ai(b).followGO = nullptr;
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, nullptr);
}

TEST_F(TargetingTest, MegaFoodAgainstAnEdibleRivalByTwiceTheSquaredDistance) {
  // Mega food at distance 10: the rival at 14 wins (2 x 100 >= 196), at 15 the food (200 < 225).
  struct Case {
    float rivalDistance;
    bool rivalWins;
  } cases[] = {{14, true}, {15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rivalDistance);
    PlayerController& b = Bot(1, 0, 0, 1000);
    PlayerController& r = Bot(2, c.rivalDistance, 0, 500);
    SceneObject& food = MegaFood(0, 10);
    Ai(b).GetClosestObject();
    EXPECT_EQ(Ai(b).followGO, c.rivalWins ? static_cast<SceneObject*>(&r) : &food);
    food.SetActive(false);
  }
}

TEST_F(TargetingTest, AGhostBotChasesRivalsAndLeavesFood) {
  PlayerController& b = Bot(1, 0, 0, 1000);
  b.ChangeCharacterType(CharacterType::Ghost);
  PlayerController& r = Bot(2, 30, 0, 5000);  // a monster could neither eat it nor run from food to it
  MegaFood(0, 5);
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, &r);

  r.SetActive(false);
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, nullptr);  // food alone is nothing for a ghost
  EXPECT_TRUE(Ai(b).IsPatrolling());
}

TEST_F(TargetingTest, AMonsterBotWatchesTheHeaviestRivalOrTheNearestGhost) {
  PlayerController& b = Bot(1, 0, 0, 1000);
  PlayerController& heavy = Bot(2, 20, 0, 4000);   // can eat the bot
  PlayerController& small = Bot(3, 5, 0, 300);     // edible, nearer
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, &heavy);  // the heaviest rival comes first

  // A rival of about the same mass is neither prey nor threat: no rival target at all.
  heavy.currentMass = 1100;
  small.currentMass = 1000;
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, nullptr);

  // Ghosts come before everyone, the nearest of them.
  PlayerController& farGhost = Bot(4, 40, 0, 200);
  PlayerController& nearGhost = Bot(5, -25, 0, 200);
  farGhost.ChangeCharacterType(CharacterType::Ghost);
  nearGhost.ChangeCharacterType(CharacterType::Ghost);
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, &nearGhost);
}

TEST_F(TargetingTest, AProfessionalPrefersAGhostBonusToMegaFood) {
  struct Case {
    SkillLevel skill;
    bool takesBonus;
  } cases[] = {{SkillLevel::Professional, true}, {SkillLevel::Normal, false}, {SkillLevel::Beginner, false}};
  SceneObject& food = MegaFood(0, 5);
  SceneObject& bonus = GhostBonus(0, -25);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.skill));
    PlayerController& b = Bot(1, 0, 0, 1000, c.skill);
    Ai(b).GetClosestObject();
    EXPECT_EQ(Ai(b).followGO, c.takesBonus ? &bonus : &food);
  }
  // A rival the professional chases stays the target over the bonus.
  PlayerController& b = Bot(1, 0, 0, 1000, SkillLevel::Professional);
  PlayerController& prey = Bot(2, 6, 0, 500);
  Ai(b).GetClosestObject();
  EXPECT_EQ(Ai(b).followGO, &prey);
  EXPECT_EQ(Ai(b).followGOBoundsUP, prey.boundUP);  // a monster target brings its edge markers
  EXPECT_EQ(Ai(b).followGOBoundsRight, prey.boundRight);
}

TEST_F(TargetingTest, BoostsAreAllowedOnlyForARivalWithinTheSkillsReach) {
  // Base radius 9c + 35; Beginner may boost within 0.97 of it, Professional within 0.77.
  struct Case {
    SkillLevel skill;
    float share;  // rival distance as a share of the base radius
    bool canBoost;
  } cases[] = {
      {SkillLevel::Beginner, 0.9f, true},      {SkillLevel::Normal, 0.9f, false},
      {SkillLevel::Normal, 0.8f, true},        {SkillLevel::Professional, 0.8f, false},
      {SkillLevel::Professional, 0.7f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.skill) << " at " << c.share);
    PlayerController& b = Bot(1, 0, 0, 1000, c.skill);
    PlayerController& r = Bot(2, 0, 0, 500);
    float radius = Ai(b).ScanRadius();
    // The body collider reaches a little towards the bot; place its near edge at the share.
    Place(r, c.share * radius + r.thisCollider->radius(), 0);
    Ai(b).GetClosestObject();
    ASSERT_EQ(Ai(b).followGO, &r);
    EXPECT_EQ(Ai(b).isCanBoost, c.canBoost);
  }
  // A fleeing bot keeps its threat in view out to 1.3 of the radius, and may boost only within the
  // skill's flee reach (Normal: 0.88).
  struct FleeCase {
    float share;
    bool canBoost;
  } flees[] = {{0.8f, true}, {0.95f, false}, {1.2f, false}};
  for (const FleeCase& c : flees) {
    SCOPED_TRACE(::testing::Message() << "fleeing at " << c.share);
    PlayerController& b = Bot(1, 0, 0, 500);
    PlayerController& threat = Bot(2, 0, 0, 2000);
    Place(threat, c.share * Ai(b).ScanRadius() + threat.thisCollider->radius(), 0);
    Ai(b).followGO = &threat;
    Ai(b).currentState = Ai(b).avoidingState;
    Ai(b).isCanBoost = !c.canBoost;
    Ai(b).GetClosestObject();
    ASSERT_EQ(Ai(b).currentState, Ai(b).avoidingState);
    ASSERT_EQ(Ai(b).followGO, &threat);
    EXPECT_EQ(Ai(b).isCanBoost, c.canBoost);
  }
  // A food target never allows a boost.
  PlayerController& b = Bot(1, 0, 0, 1000);
  bot(2).SetActive(false);
  MegaFood(3, 0);
  Ai(b).isCanBoost = true;
  Ai(b).GetClosestObject();
  EXPECT_FALSE(Ai(b).isCanBoost);
}

}  // namespace
}  // namespace mu::testing
