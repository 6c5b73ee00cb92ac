// Two monsters touching: who eats whom, a ghost's drain and its sounds, and the filter the monsters
// apply before asking (mode, colours, both ghosts, one report per pair).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "support/heap_counter.h"
#include "actor/monster_fixture.h"
#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "platform/physics.h"
#include "platform/render_components.h"
#include "services/audio_manager.h"


namespace mu::testing {
namespace {

using SoundType = AudioManager::SoundType;

class EncountersTest : public MonsterWorld {
 protected:
  EncountersTest() { gm.eatingTolerance = 0.8f; }

  // A monster alive in the mode, unshielded, with the given mass, as a monster or a ghost.
  PlayerController& Alive(PlayerController& m, int mass, bool ghost = false) {
    StartLife(m);
    m.CancelInvoke("ShieldOff");
    m.isHaveShield = false;
    m.currentMass = m.maxScore = mass;
    if (ghost) m.ChangeCharacterType(CharacterType::Ghost);
    return m;
  }
  // Puts two monsters side by side, touching.
  void PlaceTouching(PlayerController& a, PlayerController& b, Vec2 at = {100, 100}) {
    a.transform.SetPosition({at.x, at.y, 0});
    b.transform.SetPosition({at.x + 1, at.y, 0});
  }
  int Sounds(SoundType t) const { return audio.soundCounts[static_cast<size_t>(t)]; }

  AudioManager audio;
};

TEST_F(EncountersTest, MonstersEatOnlyWhatIsClearlySmaller) {
  struct Case {
    int m1, m2;
    bool firstDies, secondDies;
  } cases[] = {
      {1000, 1000, false, false},   // equal masses: nothing
      {1000, 801, false, false},    // not below 0.8 x
      {1000, 799, false, true},
      {799, 1000, true, false},     // the lighter one dies whichever reports
      {60000, 29500, false, false}, // both at full size: nothing, however different
      {60000, 20000, false, true},  // one below full size can still be eaten
  };
  for (const Case& c : cases) {
    PlayerController& a = Alive(bot(5), c.m1);
    PlayerController& b = Alive(bot(2), c.m2);
    gm.currentPlayerSkill = SkillLevel::Normal;
    gm.CollisionBetweenPlayers(&a, &b);
    EXPECT_EQ(a.isDeath, c.firstDies) << c.m1 << " " << c.m2;
    EXPECT_EQ(b.isDeath, c.secondDies) << c.m1 << " " << c.m2;
    if (c.secondDies) {
      EXPECT_EQ(a.currentMass, c.m1 + c.m2 * 7 / 10);  // a bot's share at Normal
    }
  }
}

TEST_F(EncountersTest, AShieldOnEitherSideStopsEverything) {
  for (int shielded : {0, 1}) {
    PlayerController& a = Alive(bot(5), 1000, true);
    PlayerController& b = Alive(bot(2), 1000);
    (shielded ? b : a).isHaveShield = true;
    gm.CollisionBetweenPlayers(&a, &b);
    EXPECT_EQ(b.currentMass, 1000);
    EXPECT_FALSE(b.isDeath);
    EXPECT_EQ(a.absorbTimer, 0.f);
  }
}

TEST_F(EncountersTest, GhostDrainsEighteenPercentThenPausesForATenthOfASecond) {
  PlayerController& ghost = Alive(bot(2), 1000, true);
  PlayerController& other = Alive(bot(5), 1000);
  gm.CollisionBetweenPlayers(&other, &ghost);  // the ghost as player2 works the same way
  EXPECT_EQ(other.currentMass, 820);
  EXPECT_EQ(other.maxScore, 1000);  // the best mass stays
  EXPECT_EQ(ghost.currentMass, 1000);  // the ghost gains nothing
  EXPECT_FLOAT_EQ(ghost.absorbTimer, 0.1f);
  gm.CollisionBetweenPlayers(&other, &ghost);
  EXPECT_EQ(other.currentMass, 820);
  // The pause counts down in the ghost's own update.
  SetFrameTime(0.05f);
  ghost.CheckGhostTimer();
  gm.CollisionBetweenPlayers(&other, &ghost);
  EXPECT_EQ(other.currentMass, 820);
  ghost.CheckGhostTimer();
  EXPECT_EQ(ghost.absorbTimer, 0.f);
  // Drained to 820 it is now within the ghost's reach (below 0.8 x 1.1 x 1000): eaten.
  gm.CollisionBetweenPlayers(&other, &ghost);
  EXPECT_TRUE(other.isDeath);
  EXPECT_EQ(ghost.currentMass, 1000);
  // A monster of mass 3 loses nothing.
  PlayerController& tiny = Alive(bot(6), 3);
  ghost.absorbTimer = 0;
  gm.eatingTolerance = 0.001f;  // too big to be eaten, so it is drained
  gm.CollisionBetweenPlayers(&tiny, &ghost);
  EXPECT_EQ(tiny.currentMass, 3);
  EXPECT_FALSE(tiny.isDeath);
}

TEST_F(EncountersTest, GhostEatsMonstersBelowItsReachAndGainsABombButNoMass) {
  PlayerController& ghost = Alive(bot(5), 1000, true);
  PlayerController& near = Alive(bot(2), 881);  // 0.8 x 1.1 x 1000 = 880: drained, not eaten
  gm.CollisionBetweenPlayers(&ghost, &near);
  EXPECT_FALSE(near.isDeath);
  EXPECT_EQ(near.currentMass, 881 - 158);
  PlayerController& small = Alive(bot(3), 879);
  ghost.absorbTimer = 0;
  int bombs = ghost.bombCount;
  gm.CollisionBetweenPlayers(&ghost, &small);
  EXPECT_TRUE(small.isDeath);
  EXPECT_EQ(ghost.currentMass, 1000);
  EXPECT_EQ(ghost.bombCount, bombs + 1);
  // The player as a ghost killer still counts the kill.
  PlayerController& p = Alive(player(), 2000, true);
  PlayerController& prey = Alive(bot(1), 100);
  gm.CollisionBetweenPlayers(&prey, &p);
  EXPECT_TRUE(prey.isDeath);
  EXPECT_EQ(p.currentMass, 2000);
  EXPECT_EQ(p.totalKill, 1);
}

TEST_F(EncountersTest, DrainSoundsNameThePlayersSide) {
  struct Case {
    bool playerIsGhost, playerInvolved;
    int absorbPlayer, absorbAi;
  } cases[] = {{true, true, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    PlayerController& g = Alive(c.playerIsGhost ? player() : bot(4), 1000, true);
    PlayerController& o = Alive(c.playerInvolved && !c.playerIsGhost ? player() : bot(3), 1000);
    int ap = Sounds(SoundType::AbsorbPlayer), aa = Sounds(SoundType::AbsorbAI);
    gm.CollisionBetweenPlayers(&g, &o);
    EXPECT_EQ(o.currentMass, 820);
    EXPECT_EQ(Sounds(SoundType::AbsorbPlayer) - ap, c.absorbPlayer);
    EXPECT_EQ(Sounds(SoundType::AbsorbAI) - aa, c.absorbAi);
  }
}

// Through the physics: bodies touching after a step.
TEST_F(EncountersTest, TouchingMonstersMeetInFreeModesWhicheverHasTheHigherIndex) {
  for (GameMode mode : {GameMode::FFA, GameMode::BattleRoyale}) {
    for (bool bigHasHigherIndex : {true, false}) {
      gm.currentGameMode = mode;
      PlayerController& big = Alive(bigHasHigherIndex ? bot(5) : bot(1), 1000);
      PlayerController& small = Alive(bigHasHigherIndex ? bot(1) : bot(5), 500);
      PlaceTouching(big, small);
      StepFrames(3);
      EXPECT_TRUE(small.isDeath) << static_cast<int>(mode) << " " << bigHasHigherIndex;
      EXPECT_FALSE(big.isDeath);
      big.SetActive(false);
    }
  }
}

TEST_F(EncountersTest, EachTouchingPairIsDecidedOncePerPhysicsStep) {
  PlayerController& a = Alive(bot(5), 1000);
  PlayerController& b = Alive(bot(2), 1000);
  PlaceTouching(a, b);
  engine.AddHook(Phase::FixedUpdate, nullptr, [&] {
    a.rb->SetPosition({100, 100});
    b.rb->SetPosition({101, 100});
  });
  StepFrames(2);  // the first step starts the contact
  int64_t steps = engine.physics().stepCount(), decided = gm.encountersDecided;
  ASSERT_GT(decided, 0);
  StepSeconds(0.5);
  EXPECT_EQ(gm.encountersDecided - decided, engine.physics().stepCount() - steps);
  EXPECT_FALSE(a.isDeath || b.isDeath);
}

TEST_F(EncountersTest, AGhostKeepsDrainingWhileTheBodiesTouch) {
  PlayerController& ghost = Alive(bot(1), 1000, true);
  PlayerController& other = Alive(bot(5), 2000);
  engine.AddHook(Phase::Update, nullptr, [&] { ghost.CheckGhostTimer(); });
  PlaceTouching(ghost, other);
  // Keep them pressed together against the push-apart.
  engine.AddHook(Phase::FixedUpdate, nullptr, [&] {
    ghost.rb->SetPosition({100, 100});
    other.rb->SetPosition({101, 100});
  });
  StepSeconds(0.35);
  // A drain, then one every 0.1 s and a little (frame-rounded): 2000 -> 1640 -> 1345 -> 1103 -> ...
  EXPECT_TRUE(other.currentMass == 1345 || other.currentMass == 1103) << other.currentMass;
  EXPECT_EQ(other.maxScore, 2000);
  EXPECT_EQ(ghost.currentMass, 1000);
}

TEST_F(EncountersTest, SameColoursNeverEatEachOtherAndTheLighterBotTurnsAway) {
  struct Case {
    GameMode mode;
    bool sameColour;
  } cases[] = {{GameMode::Teams, true}, {GameMode::Teams, false}, {GameMode::Tag, true}, {GameMode::Tag, false}};
  for (const Case& c : cases) {
    gm.currentGameMode = c.mode;
    PlayerController& big = Alive(bot(5), 5000);
    PlayerController& small = Alive(bot(2), 100);
    big.currentTeamModeColor = TeamModeColor::Blue;
    small.currentTeamModeColor = c.sameColour ? TeamModeColor::Blue : TeamModeColor::Red;
    big.currentTagModeColor = TagModeColor::Green;
    small.currentTagModeColor = c.sameColour ? TagModeColor::Green : TagModeColor::Purple;
    int smallTurns = small.aiController->changePositionPatrolCount;
    int bigTurns = big.aiController->changePositionPatrolCount;
    PlaceTouching(big, small);
    StepFrames(3);
    EXPECT_EQ(small.isDeath, !c.sameColour) << static_cast<int>(c.mode);
    EXPECT_FALSE(big.isDeath);
    if (c.sameColour) {
      EXPECT_GT(small.aiController->changePositionPatrolCount, smallTurns);
    }
    EXPECT_EQ(big.aiController->changePositionPatrolCount, bigTurns);
    small.SetActive(false);
    big.SetActive(false);
  }
}

TEST_F(EncountersTest, TwoGhostsAndTheEndOfTheModeListMeetWithoutEffect) {
  PlayerController& a = Alive(bot(5), 1000, true);
  PlayerController& b = Alive(bot(2), 100, true);
  PlaceTouching(a, b);
  StepFrames(3);
  EXPECT_FALSE(b.isDeath);
  EXPECT_EQ(b.currentMass, 100);
  a.ChangeCharacterType(CharacterType::Circle);
  gm.currentGameMode = GameMode::Last;
  StepFrames(3);
  EXPECT_FALSE(b.isDeath);
}

TEST_F(EncountersTest, ABotEatenInTagByARedMonsterComesBackRed) {
  gm.currentGameMode = GameMode::Tag;
  bot(5).temporaryTagModeColor = TagModeColor::Red;
  bot(2).temporaryTagModeColor = TagModeColor::Blue;
  PlayerController& red = Alive(bot(5), 5000);
  PlayerController& blue = Alive(bot(2), 100);
  ASSERT_EQ(red.currentTagModeColor, TagModeColor::Red);
  PlaceTouching(red, blue);
  StepFrames(3);
  ASSERT_TRUE(blue.isDeath);
  red.SetActive(false);  // out of the way of the respawn
  StepSeconds(8.1);
  EXPECT_TRUE(blue.activeSelf());
  EXPECT_EQ(blue.currentTagModeColor, TagModeColor::Red);
  EXPECT_EQ(blue.currentColor, kRed);
}

TEST_F(EncountersTest, ScenerySendsAPatrollingBotBack) {
  PlayerController& b = Alive(bot(3), 500);
  SceneObject wall("Wall");
  wall.tag = "Block";
  wall.transform.SetPosition({200, 200, 0});
  engine.physics().AddBody(wall, Rigidbody::Type::Static).AddBox({2, 10});
  b.transform.SetPosition({201.5f, 200, 0});
  int turns = b.aiController->reversePatrolDirectionCount;
  StepFrames(3);
  EXPECT_EQ(b.aiController->reversePatrolDirectionCount, turns + 1);  // on the first touch only
}

// Eating food, a ghost draining and blinking, the shield blinking: nothing allocates once warm.
TEST_F(EncountersTest, EatingDrainingAndBlinkingDoNotAllocateAfterWarmUp) {
  if (!testing::HeapCounting()) GTEST_SKIP() << "allocation counting is not active in this build";

  FarmManager farm;
  Mesh& ghostMesh = *bot(1).ghostRenderer->mesh;
  Mesh& body = *player().monsterRenderer->mesh;
  gm.playerVertexShieldColor.ghostMeshColors.assign(ghostMesh.vertices.size(), Color32{255, 255, 255, 180});
  gm.playerVertexShieldColor.monsterMeshColors.assign(body.vertices.size(), Color32{255, 255, 255, 180});
  PlayerController& p = Alive(player(), 500);
  PlayerController& ghost = Alive(bot(1), 1000, true);
  PlayerController& other = Alive(bot(5), 20000);
  std::vector<std::unique_ptr<SceneObject>> foods;
  for (int i = 0; i < 16; ++i) {
    foods.push_back(std::make_unique<SceneObject>("AppleFood"));
    foods.back()->tag = "Food";
    engine.physics().AddBody(*foods.back(), Rigidbody::Type::Static).AddCircle(0.5f).SetTrigger(true);
  }
  engine.AddHook(Phase::Update, nullptr, [&] {
    if (ghost.currentCharacterType == CharacterType::Ghost) ghost.CheckGhostTimer();
  });
  engine.AddHook(Phase::FixedUpdate, nullptr, [&] {
    ghost.rb->SetPosition({100, 100});
    other.rb->SetPosition({101, 100});
    p.rb->SetPosition({-100, -100});
  });
  // One round: food on the player, the ghost in its last seconds on a big monster, a shield.
  auto round = [&] {
    for (auto& f : foods) {
      f->transform.SetPosition({-100.5f, -100, 0});
      f->SetActive(true);
    }
    farm.inActiveFoods.clear();
    other.currentMass = 20000;
    ghost.ghostTimer = 1.5f;
    ghost.isGhostEndAnim = false;
    p.SetShield(0.6f);
    StepSeconds(1);
  };
  round();
  round();
  long start = testing::HeapAllocations();
  int mass = p.currentMass;
  round();
  EXPECT_EQ(testing::HeapAllocations() - start, 0);
  EXPECT_GT(p.currentMass, mass);         // the round did eat
  EXPECT_LT(other.currentMass, 20000);     // and drain
  EXPECT_EQ(farm.inActiveFoods.size(), foods.size());
}

}  // namespace
}  // namespace mu::testing
