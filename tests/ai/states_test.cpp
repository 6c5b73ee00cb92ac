// The three behaviour states: their transitions, patrol reversals, and the avoiding state's wall
// and corner handling.
#include <gtest/gtest.h>

#include "ai_world.h"

namespace mu::testing {
namespace {

class StatesTest : public AiWorld {
 protected:
  void SetUp() override {
    b = &Bot(1, 0, 0, 1000);
    patrol = Ai(*b).patrolState;
    attack = Ai(*b).attackState;
    avoid = Ai(*b).avoidingState;
  }
  AiController& ai() { return Ai(*b); }
  // Starts a flight from `threat` with the reaction delay already over.
  void FleeFrom(PlayerController& threat) {
    ai().followGO = &threat;
    ai().followGOBoundsUP = threat.boundUP;
    ai().followGOBoundsDown = threat.boundDown;
    ai().followGOBoundsLeft = threat.boundLeft;
    ai().followGOBoundsRight = threat.boundRight;
    ai().currentState->ToAvoidingState();
    avoid->startTime = 0;
  }
  PlayerController* b = nullptr;
  PatrolState* patrol = nullptr;
  AttackState* attack = nullptr;
  AvoidingState* avoid = nullptr;
};

TEST_F(StatesTest, TransitionsFollowTheTable) {
  auto schedule = [&] {
    ai().attackBoostTimer = ai().avoidBoostTimer = ai().avoidBombTimer = 3;
    ai().checkAttackBoostTimer = ai().checkAvoidBoostTimer = ai().checkAvoidBombTimer = true;
  };
  auto cleared = [&] {
    return ai().attackBoostTimer == 0 && ai().avoidBoostTimer == 0 && ai().avoidBombTimer == 0 &&
           !ai().checkAttackBoostTimer && !ai().checkAvoidBoostTimer && !ai().checkAvoidBombTimer;
  };
  ASSERT_EQ(ai().currentState, patrol);

  // patrol -> patrol: nothing, not even a new direction.
  Vec3 dir = patrol->randomMovementVector;
  float t = patrol->timer;
  ai().currentState->ToPatrolState();
  EXPECT_EQ(patrol->randomMovementVector, dir);
  EXPECT_EQ(patrol->timer, t);

  // patrol -> attack clears the delays.
  schedule();
  ai().currentState->ToAttackState();
  EXPECT_EQ(ai().currentState, attack);
  EXPECT_TRUE(cleared());

  // attack -> patrol picks a new direction for 2 to 6 s and keeps the delays.
  schedule();
  patrol->timer = 0.25f;
  ai().isChangePositionAI = true;
  ai().currentState->ToPatrolState();
  EXPECT_EQ(ai().currentState, patrol);
  EXPECT_GE(patrol->timer, 2);
  EXPECT_LE(patrol->timer, 6);
  EXPECT_EQ(patrol->timer, static_cast<int>(patrol->timer));
  EXPECT_FALSE(ai().isChangePositionAI);
  EXPECT_TRUE(ai().checkAttackBoostTimer);

  // patrol -> avoid: a short reaction delay, no substitution, delays cleared.
  avoid->isOverrideFollowGoX = avoid->isOverrideFollowGoY = true;
  ai().currentState->ToAvoidingState();
  EXPECT_EQ(ai().currentState, avoid);
  EXPECT_GE(avoid->startTime, 0);
  EXPECT_LE(avoid->startTime, 0.1f);
  EXPECT_FALSE(avoid->isOverrideFollowGoX || avoid->isOverrideFollowGoY);
  EXPECT_TRUE(cleared());

  // avoid -> avoid keeps the reaction delay running instead of restarting it.
  avoid->startTime = 0.042f;
  ai().currentState->ToAvoidingState();
  EXPECT_EQ(avoid->startTime, 0.042f);
  // ... also when the decision loop repeats its request.
  PlayerController& threat = Bot(2, 10, 0, 3000);
  ai().followGO = &threat;
  for (int i = 0; i < 5; ++i) ai().CheckFollowGO();
  EXPECT_EQ(avoid->startTime, 0.042f);

  // avoid -> attack clears the delays; attack -> avoid as well.
  schedule();
  ai().currentState->ToAttackState();
  EXPECT_EQ(ai().currentState, attack);
  EXPECT_TRUE(cleared());
  schedule();
  ai().currentState->ToAvoidingState();
  EXPECT_EQ(ai().currentState, avoid);
  EXPECT_TRUE(cleared());

  // avoid -> patrol: a new direction.
  patrol->timer = 0.25f;
  ai().currentState->ToPatrolState();
  EXPECT_EQ(ai().currentState, patrol);
  EXPECT_GE(patrol->timer, 2);
}

TEST_F(StatesTest, PatrolReversesOnEveryBlockButOnceOnAHeavierTeamMate) {
  patrol->randomMovementVector = {0.5f, -0.25f, 0};
  Vec3 dir = patrol->randomMovementVector;
  ai().ReversePatrolDirection();
  EXPECT_EQ(patrol->randomMovementVector, -dir);
  ai().ReversePatrolDirection();
  EXPECT_EQ(patrol->randomMovementVector, dir);

  ai().ChangePositionPatrol();
  EXPECT_EQ(patrol->randomMovementVector, -dir);
  EXPECT_EQ(patrol->timer, 2);
  EXPECT_TRUE(ai().isChangePositionAI);
  ai().ChangePositionPatrol();
  EXPECT_EQ(patrol->randomMovementVector, -dir);
  // Having just turned from a team mate, a block does not turn it back into the team mate either.
  ai().ReversePatrolDirection();
  EXPECT_EQ(patrol->randomMovementVector, -dir);

  // The next direction change allows the turn again.
  patrol->ChangePosition();
  dir = patrol->randomMovementVector;
  ai().ChangePositionPatrol();
  EXPECT_EQ(patrol->randomMovementVector, -dir);

  // Only a patrolling bot turns, and a bot in its corner state does not turn from team mates.
  patrol->ChangePosition();
  dir = patrol->randomMovementVector;
  ai().isCorner = true;
  ai().ChangePositionPatrol();
  EXPECT_EQ(patrol->randomMovementVector, dir);
  ai().isCorner = false;
  ai().currentState->ToAttackState();
  ai().ReversePatrolDirection();
  ai().ChangePositionPatrol();
  EXPECT_EQ(patrol->randomMovementVector, dir);
}

TEST_F(StatesTest, PatrolWalksItsDirectionAndChangesItWhenItsTimeIsUp) {
  patrol->randomMovementVector = {0.3f, -0.6f, 0};
  patrol->timer = 0.55f;
  ai().UpdateState();
  EXPECT_EQ(ai().moveVector, Vec3(0.3f, 0, -0.6f));
  for (int i = 0; i < 30; ++i) ai().UpdateState();
  EXPECT_EQ(patrol->randomMovementVector, Vec3(0.3f, -0.6f, 0));  // 0.55 s have not run out yet
  for (int i = 0; i < 5; ++i) ai().UpdateState();
  EXPECT_NE(patrol->randomMovementVector, Vec3(0.3f, -0.6f, 0));
  EXPECT_GE(patrol->timer, 2);
}

TEST_F(StatesTest, AttackSteersStraightAtTheTarget) {
  PlayerController& prey = Bot(2, 30, 40, 300);
  ai().followGO = &prey;
  ai().currentState->ToAttackState();
  ai().UpdateState();
  EXPECT_NEAR(ai().moveVector.x, 0.6f, 1e-5f);
  EXPECT_NEAR(ai().moveVector.z, 0.8f, 1e-5f);
  EXPECT_EQ(ai().moveVector.y, 0);
}

TEST_F(StatesTest, AvoidHesitatesThenFleesAwayFromTheThreat) {
  PlayerController& threat = Bot(2, -30, 40, 3000);
  FleeFrom(threat);
  avoid->startTime = 0.05f;
  ai().moveVector = {};
  ai().UpdateState();  // still hesitating
  EXPECT_EQ(ai().moveVector, Vec3());
  for (int i = 0; i < 3; ++i) ai().UpdateState();
  EXPECT_EQ(avoid->startTime, 0);
  // moveVector points at the threat; the bot moves along its negation.
  EXPECT_NEAR(ai().moveVector.x, -0.6f, 1e-5f);
  EXPECT_NEAR(ai().moveVector.z, 0.8f, 1e-5f);
}

TEST_F(StatesTest, ACornerEscapeSlidesAlongTheWallForOneAndAHalfSeconds) {
  // Arena +-400, bot mass 1000: the box shrinks by trunc(4.65 x 1.167) = 5, so the top right
  // corner zone starts at x, y > 389.
  struct Case {
    Vec3 previous;  // the steering vector before the corner
    Vec3 escape;    // moveVector in the corner (the bot moves along its negation)
  } cases[] = {
      {{0.6f, 0, 0.8f}, {1, 0, 0}},  // heading had a vertical part: slide left along the top wall
      {{1, 0, 0}, {0, 0, 1}},        // heading was horizontal: slide down along the right wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous.x);
    PlayerController& threat = Bot(2, 380, 385, 3000);
    Place(*b, 395, 395);
    FleeFrom(threat);
    avoid->cornerTime = 0;
    ai().moveVector = c.previous;
    ai().UpdateState();
    EXPECT_EQ(ai().moveVector, c.escape);
    EXPECT_FLOAT_EQ(avoid->cornerTime, 1.5f);

    // No re-aiming while the escape lasts, wherever the threat goes.
    Place(threat, 395, 300);
    for (int i = 0; i < 88; ++i) ai().UpdateState();
    EXPECT_EQ(ai().moveVector, c.escape);
    EXPECT_GT(avoid->cornerTime, 0);
    Place(*b, 0, 0);  // out of the corner: the next frames aim again
    for (int i = 0; i < 3; ++i) ai().UpdateState();
    EXPECT_EQ(avoid->cornerTime, 0);
    EXPECT_NEAR(ai().moveVector.x, 395 / std::sqrt(395.f * 395 + 300 * 300), 1e-4f);
    ai().currentState->ToPatrolState();
  }
}

TEST_F(StatesTest, ACornerEscapeMovesTheMonsterAwayFromTheSideWallAlongTheTopWall) {
  PlayerController& threat = Bot(2, 380, 385, 3000);
  Place(*b, 395, 395);
  FleeFrom(threat);
  avoid->cornerTime = 0;
  ai().moveVector = {0.6f, 0, 0.8f};
  uint64_t hook = engine.AddHook(Phase::Update, nullptr, [this] { ai().UpdateState(); });
  StepFrames(60);  // one second of the escape, with physics and the bot's own scans running
  engine.RemoveHook(hook);
  EXPECT_EQ(ai().currentState, avoid);
  EXPECT_EQ(ai().moveVector, Vec3(1, 0, 0));
  EXPECT_LT(b->Position2D().x, 393);              // slid left, away from the right wall
  EXPECT_NEAR(b->Position2D().y, 395, 0.5f);      // along the top wall
}

TEST_F(StatesTest, AtAWallTheBotFleesAlongItOrFromTheThreatsEdgeOnTheWallSide) {
  // Top wall (box top 395 - 6 = 389), threat below and to the left.
  PlayerController& threat = Bot(2, -10, 380, 3000);
  Place(*b, 0, 392);
  FleeFrom(threat);
  // The threat's top edge is lower than the bot's: flee along the wall only.
  threat.boundUP->SetPosition({-10, 383, 0});
  b->boundUP->SetPosition({0, 395, 0});
  ai().UpdateState();
  EXPECT_EQ(ai().moveVector, Vec3(-1, 0, 0));
  EXPECT_FALSE(avoid->isOverrideFollowGoY);

  // The threat reaches as high as the bot: from the next frame it flees from the threat's top edge.
  threat.boundUP->SetPosition({-10, 396, 0});
  ai().UpdateState();
  EXPECT_TRUE(avoid->isOverrideFollowGoY);
  EXPECT_EQ(avoid->overridedFollowGO, threat.boundUP->owner());
  EXPECT_EQ(avoid->overrideEndGO, threat.boundDown->owner());
  EXPECT_FLOAT_EQ(avoid->overridedAreaY, -395 + 6);
  Vec3 towardsEdge = ai().moveVector;
  Place(*b, 0, 388);  // off the wall band, so the flight follows the flee point freely
  ai().UpdateState();
  EXPECT_NEAR(ai().moveVector.x, Vec2(-10, 396 - 388).Normalized().x, 1e-5f);
  EXPECT_NE(ai().moveVector, towardsEdge);

  // The substitution ends once the bot is between the far side and the threat's bottom edge.
  threat.boundDown->SetPosition({-10, 300, 0});
  Place(*b, 0, 250);
  ai().UpdateState();
  EXPECT_FALSE(avoid->isOverrideFollowGoY);
}

TEST_F(StatesTest, InBattleRoyaleTheAvoidBoxFollowsANarrowerSafeArea) {
  PlayerController& threat = Bot(2, 80, 10, 3000);
  Place(*b, 95, 0);
  gm.battleRoyaleAreaRangeX = {-100, 100};
  gm.battleRoyaleAreaRangeY = {-100, 100};
  struct Case {
    GameMode mode;
    bool alongTheWall;
  } cases[] = {{GameMode::FFA, false}, {GameMode::BattleRoyale, true}};
  for (const Case& c : cases) {
    gm.currentGameMode = c.mode;
    FleeFrom(threat);
    ai().UpdateState();
    if (c.alongTheWall) {
      EXPECT_EQ(ai().moveVector, Vec3(0, 0, 1));  // the right wall of the safe area: flee along it
    } else {
      Vec2 u = Vec2(-15, 10).Normalized();
      EXPECT_NEAR(ai().moveVector.x, u.x, 1e-5f);
      EXPECT_NEAR(ai().moveVector.z, u.y, 1e-5f);
    }
    ai().currentState->ToPatrolState();
  }
}

}  // namespace
}  // namespace mu::testing
