// Eating food, mega food and ghost bonuses, bombs slowing ghosts, the ghost period and its blink,
// the shield blink, and the battle-royale penalty.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actor/bomb.h"
#include "actor/player_controller.h"
#include "core/farm_manager.h"
#include "monster_fixture.h"
#include "platform/physics.h"
#include "platform/render_components.h"
#include "services/audio_manager.h"

namespace mu::testing {
namespace {

using SoundType = AudioManager::SoundType;

// Something lying in the arena: an object with a trigger circle of its own.
struct Item {
  // Adding a body to the engine's physics lets real contacts reach the item when frames are
  // stepped. Because the circle is a trigger, a monster can overlap the item without being pushed
  // away by it.
  Item(Engine& engine, const std::string& name, const std::string& tag, Vec2 at) : object(name) {
    object.tag = tag;
    object.transform.SetPosition({at.x, at.y, 0});
    Rigidbody& body = engine.physics().AddBody(object, Rigidbody::Type::Static);
    collider = &body.AddCircle(0.5f);
    collider->SetTrigger(true);
  }
  SceneObject object;
  Collider* collider = nullptr;
};

// Tests here work in two ways. Most call the trigger handlers directly through Touch, so the
// result can be read on the next line and positions play no part. The others step frames and let
// the physics or the per-frame timers do the work, which is needed wherever contacts or times are
// checked.
class EatingTest : public MonsterWorld {
 protected:
  EatingTest() {
    farm.appleFoodColor = Color{1, 0, 0, 1};
    audio.Initialize();
  }

  // A monster alive in the mode, unshielded, with the given mass.
  PlayerController& Alive(PlayerController& m, GameMode mode, int mass) {
    // A new life brings its own shield, which would turn ghost bonuses away. Clearing the flag is
    // not enough: the pending ShieldOff is cancelled too, or it could fire later and end a shield
    // that the test has set itself. Mass and best score start equal, so a gain shows in both.
    gm.currentGameMode = mode;
    StartLife(m);
    m.CancelInvoke("ShieldOff");
    m.isHaveShield = false;
    m.currentMass = m.maxScore = mass;
    return m;
  }
  // The item lives on the heap, so the address of its object stays the same for as long as the
  // caller keeps the pointer. The checks of the return queue compare that address.
  std::unique_ptr<Item> Put(const std::string& name, const std::string& tag, Vec2 at = {300, 300}) {
    return std::make_unique<Item>(engine, name, tag, at);
  }
  void Touch(PlayerController& m, Item& item) { m.OnTriggerEnter(*m.thisCollider, *item.collider); }
  // The counts add up over the whole test, including all rows of a table, so a check inside a loop
  // has to compare with a value taken beforehand.
  int Sounds(SoundType t) const { return audio.soundCounts[static_cast<size_t>(t)]; }
  int Quests(QuestType t) const { return quests.progressCalls[static_cast<size_t>(t)]; }

  FarmManager farm;
  AudioManager audio;
};

// Rows come in pairs on both sides of a limit, which shows that the limit itself belongs to the
// heavier band: in FFA a player of 299 gains 4 and ends at 303, while one of 300 gains 3 and also
// ends at 303. In battle royale the skill moves the limits for the player, and for a bot it also
// sets the gain.
TEST_F(EatingTest, FoodGainFollowsModeSkillEaterAndMassBands) {
  struct Case {
    GameMode mode;
    SkillLevel skill;
    bool player;
    int mass, gain;
  } cases[] = {
      {GameMode::FFA, SkillLevel::Normal, true, 299, 4},
      {GameMode::FFA, SkillLevel::Normal, true, 300, 3},
      {GameMode::FFA, SkillLevel::Normal, true, 749, 3},
      {GameMode::FFA, SkillLevel::Normal, true, 750, 2},
      {GameMode::Teams, SkillLevel::Last, true, 1500, 1},  // outside battle royale the skill plays no part
      {GameMode::FFA, SkillLevel::Normal, false, 749, 2},
      {GameMode::Tag, SkillLevel::Normal, false, 750, 1},
      {GameMode::BattleRoyale, SkillLevel::Professional, true, 249, 3},
      {GameMode::BattleRoyale, SkillLevel::Professional, true, 250, 2},
      {GameMode::BattleRoyale, SkillLevel::Professional, true, 750, 1},
      {GameMode::BattleRoyale, SkillLevel::Normal, true, 999, 2},
      {GameMode::BattleRoyale, SkillLevel::Normal, true, 1000, 1},
      {GameMode::BattleRoyale, SkillLevel::Beginner, true, 1499, 2},
      {GameMode::BattleRoyale, SkillLevel::Beginner, true, 1500, 1},
      {GameMode::BattleRoyale, SkillLevel::Professional, false, 5000, 3},
      {GameMode::BattleRoyale, SkillLevel::Normal, false, 499, 3},
      {GameMode::BattleRoyale, SkillLevel::Normal, false, 500, 2},
      {GameMode::BattleRoyale, SkillLevel::Beginner, false, 100, 2},
      {GameMode::BattleRoyale, SkillLevel::Last, true, 100, 0},
  };
  for (const Case& c : cases) {
    // The same player and bot serve many rows, so the mass is set afresh each time; otherwise the
    // gains of earlier rows would carry a monster into another band.
    PlayerController& m = Alive(c.player ? player() : bot(1), c.mode, c.mass);
    gm.currentPlayerSkill = c.skill;
    auto food = Put("AppleFood", "Food");
    Touch(m, *food);
    EXPECT_EQ(m.currentMass, c.mass + c.gain) << static_cast<int>(c.mode) << " skill " << static_cast<int>(c.skill)
                                              << (c.player ? " player " : " bot ") << c.mass;
    EXPECT_FALSE(food->object.activeSelf());
  }
}

// The contacts come from the physics here, not from Touch. Both foods near the player lie half a
// unit from its centre and the third is far outside its reach, so it shows that eating depends on
// contact.
TEST_F(EatingTest, FoodTouchingTheBodyIsEatenAfterTheStepAndQueuedForReturn) {
  PlayerController& p = Alive(player(), GameMode::FFA, 300);
  p.transform.SetPosition({50, 50, 0});
  auto apple = Put("AppleFood", "Food", {50.5f, 50});
  auto hidden = Put("InVisibleFood", "InvisibleFood", {49.5f, 50});
  auto far = Put("AppleFood", "Food", {80, 80});
  StepFrames(3);
  // The order of the two contacts does not matter to the sum: 300 and 303 both lie in the band
  // that gains 3.
  EXPECT_EQ(p.currentMass, 306);  // 3 + 3 at the band of 300
  EXPECT_EQ(p.maxScore, 306);
  EXPECT_FALSE(apple->object.activeSelf());
  EXPECT_FALSE(hidden->object.activeSelf());
  EXPECT_TRUE(far->object.activeSelf());
  ASSERT_EQ(farm.inActiveFoods.size(), 2u);  // both, in the order the contacts began
  // Searching the queue keeps the check independent of which contact was handled first.
  EXPECT_NE(std::find(farm.inActiveFoods.begin(), farm.inActiveFoods.end(), &apple->object), farm.inActiveFoods.end());
  EXPECT_NE(std::find(farm.inActiveFoods.begin(), farm.inActiveFoods.end(), &hidden->object), farm.inActiveFoods.end());
  // Only the visible food is heard and counted.
  EXPECT_EQ(Sounds(SoundType::EatFood), 1);
  EXPECT_EQ(Quests(QuestType::EatFruit), 1);
}

// The first touch deactivates the food and queues it. The second must find it inactive and stop
// there, or one food would pay two monsters and enter the queue twice.
TEST_F(EatingTest, BotsEatSilentlyAndFoodIsEatenOnce) {
  PlayerController& b = Alive(bot(2), GameMode::FFA, 100);
  PlayerController& c = Alive(bot(3), GameMode::FFA, 100);
  auto food = Put("PearFood", "Food");
  Touch(b, *food);
  Touch(c, *food);  // already gone
  EXPECT_EQ(b.currentMass, 102);
  EXPECT_EQ(c.currentMass, 100);
  EXPECT_EQ(farm.inActiveFoods.size(), 1u);
  EXPECT_EQ(Sounds(SoundType::EatFood), 0);
  EXPECT_EQ(Quests(QuestType::EatFruit), 0);
}

TEST_F(EatingTest, GhostsLeaveFoodAndMegaFoodInPlace) {
  PlayerController& p = Alive(player(), GameMode::FFA, 500);
  p.ChangeCharacterType(CharacterType::Ghost);
  auto food = Put("AppleFood", "Food");
  auto mega = Put("MegaFood", "MegaFood");
  Touch(p, *food);
  Touch(p, *mega);
  EXPECT_EQ(p.currentMass, 500);
  EXPECT_TRUE(food->object.activeSelf());
  EXPECT_TRUE(mega->object.activeSelf());
  EXPECT_TRUE(farm.inActiveFoods.empty());
}

// The gain follows the skill for players, and for a professional in FFA also the mass, with 1750
// already in the lower step. Bots get 300 whatever the skill, even at the level where a player
// gets 0.
TEST_F(EatingTest, MegaFoodGainBySkillModeAndMass) {
  struct Case {
    GameMode mode;
    SkillLevel skill;
    bool player;
    int mass, gain;
  } cases[] = {
      {GameMode::FFA, SkillLevel::Professional, true, 1749, 400},
      {GameMode::FFA, SkillLevel::Professional, true, 1750, 300},
      {GameMode::FFA, SkillLevel::Normal, true, 100, 500},
      {GameMode::FFA, SkillLevel::Beginner, true, 100, 600},
      {GameMode::BattleRoyale, SkillLevel::Professional, true, 100, 300},
      {GameMode::BattleRoyale, SkillLevel::Normal, true, 100, 350},
      {GameMode::BattleRoyale, SkillLevel::Beginner, true, 100, 450},
      {GameMode::FFA, SkillLevel::Last, true, 100, 0},
      {GameMode::FFA, SkillLevel::Beginner, false, 100, 300},
      {GameMode::FFA, SkillLevel::Last, false, 100, 300},
  };
  for (const Case& c : cases) {
    PlayerController& m = Alive(c.player ? player() : bot(1), c.mode, c.mass);
    gm.currentPlayerSkill = c.skill;
    auto mega = Put("MegaFood", "MegaFood");
    Touch(m, *mega);
    EXPECT_EQ(m.currentMass, c.mass + c.gain) << static_cast<int>(c.skill) << " " << c.mass;
    EXPECT_FALSE(mega->object.activeSelf());
  }
  EXPECT_TRUE(farm.inActiveFoods.empty());  // mega food comes back by its own timer
  // Eight of the ten rows use the player, and each is heard and counted, including the one that
  // gains 0. The two bot rows add nothing.
  EXPECT_EQ(Sounds(SoundType::EatMegaFood), 8);
  EXPECT_EQ(Quests(QuestType::EatJunkFood), 8);
}

TEST_F(EatingTest, GhostBonusTurnsAMonsterIntoAGhostUnlessShielded) {
  PlayerController& p = Alive(player(), GameMode::FFA, 500);
  auto bonus = Put("GhostBonus", "GhostBonus");
  p.isHaveShield = true;
  Touch(p, *bonus);
  EXPECT_TRUE(bonus->object.activeSelf());  // a shielded monster leaves it in place
  EXPECT_EQ(p.currentCharacterType, CharacterType::Circle);

  p.isHaveShield = false;
  Touch(p, *bonus);
  EXPECT_FALSE(bonus->object.activeSelf());
  EXPECT_EQ(p.currentCharacterType, CharacterType::Ghost);
  // The change of type loads the full period into the timer. That is why the 4 set below can
  // reveal a restart: a second start would put the full period back.
  EXPECT_EQ(p.ghostTimer, p.config().ghostTime);
  EXPECT_EQ(Sounds(SoundType::EatGhostFood), 1);
  EXPECT_EQ(Quests(QuestType::CollectGhostBonus), 1);

  // A ghost only takes a bonus away: its period does not start again.
  p.ghostTimer = 4;
  auto second = Put("GhostBonus", "GhostBonus");
  Touch(p, *second);
  EXPECT_FALSE(second->object.activeSelf());
  EXPECT_EQ(p.ghostTimer, 4.f);
  EXPECT_EQ(Sounds(SoundType::EatGhostFood), 1);
}

TEST_F(EatingTest, BombsSlowEnemyGhostsOnly) {
  struct Case {
    GameMode mode;
    bool ownBomb, sameColour, slowed;
  } cases[] = {
      {GameMode::FFA, true, false, false},  // the player's own bomb never slows the player's ghost
      {GameMode::FFA, false, false, true},
      {GameMode::BattleRoyale, false, true, true},
      {GameMode::Teams, false, true, false},
      {GameMode::Teams, false, false, true},
      {GameMode::Tag, false, true, false},
      {GameMode::Tag, false, false, true},
  };
  for (const Case& c : cases) {
    // Some rows that expect no slow come straight after one that left the ghost slowed, so the old
    // slow has to be cleared by the time of the next touch.
    PlayerController& g = Alive(player(), c.mode, 500);
    PlayerController& thrower = c.ownBomb ? g : Alive(bot(1), c.mode, 500);
    // No bomb is thrown here, so its owner is filled in by hand, as ThrowBomb would do. The
    // handler needs the owner to tell an own or a friendly bomb from an enemy's.
    thrower.myBomb->player = &thrower;
    g.currentTeamModeColor = TeamModeColor::Blue;
    g.currentTagModeColor = TagModeColor::Green;
    if (&thrower != &g) {
      thrower.currentTeamModeColor = c.sameColour ? TeamModeColor::Blue : TeamModeColor::Red;
      thrower.currentTagModeColor = c.sameColour ? TagModeColor::Green : TagModeColor::Purple;
    }
    g.ChangeCharacterType(CharacterType::Ghost);
    thrower.myBomb->SetActive(true);
    g.OnTriggerEnter(*g.thisCollider, *thrower.bombCollider);
    EXPECT_EQ(g.isSlowMove, c.slowed) << static_cast<int>(c.mode) << " own " << c.ownBomb << " same " << c.sameColour;
    EXPECT_FLOAT_EQ(g.slowMoveTimer, c.slowed ? 3.2f : 0.f);
    thrower.myBomb->SetActive(false);
  }
  // A monster is never slowed; a bomb of the player slowing a bot's ghost counts for the quest.
  PlayerController& p = Alive(player(), GameMode::FFA, 500);
  PlayerController& b = Alive(bot(2), GameMode::FFA, 500);
  p.myBomb->player = &p;
  p.myBomb->SetActive(true);
  // The same bomb touches the same bot twice, first as a monster and then as a ghost, so the type
  // alone decides the different results.
  b.OnTriggerEnter(*b.thisCollider, *p.bombCollider);
  EXPECT_FALSE(b.isSlowMove);
  b.ChangeCharacterType(CharacterType::Ghost);
  b.OnTriggerEnter(*b.thisCollider, *p.bombCollider);
  EXPECT_TRUE(b.isSlowMove);
  // The table above adds nothing to this count, since the player was the slowed ghost there and
  // not the one slowing another's. The touch on the bot as a monster does not count either.
  EXPECT_EQ(Quests(QuestType::GhostSlow), 1);
}

TEST_F(EatingTest, NextSafeAreaFlagFollowsTheBodyInAndOut) {
  PlayerController& b = Alive(bot(1), GameMode::BattleRoyale, 500);
  auto area = Put("NextSafeArea", "NextSafeArea");
  b.OnTriggerEnter(*b.thisCollider, *area->collider);
  EXPECT_TRUE(b.isBattleRoyaleNextSafe);
  b.OnTriggerExit(*b.thisCollider, *area->collider);
  EXPECT_FALSE(b.isBattleRoyaleNextSafe);
}

TEST_F(EatingTest, GhostPeriodPausesDrainsWearsOffTheSlowAndBlinksAtTheEnd) {
  PlayerController& p = Alive(player(), GameMode::FFA, 500);
  // The two colours differ, so looking at the first vertex is enough to tell whether the mesh is
  // painted. The shield list needs one entry for each vertex of the mesh it replaces.
  Color32 own{10, 200, 30, 255}, shield{255, 255, 255, 180};
  Mesh& ghostMesh = *p.ghostRenderer->mesh;
  ghostMesh.SetColor(own);
  gm.playerVertexShieldColor.ghostMeshColors.assign(ghostMesh.vertices.size(), shield);
  // Runs the ghost timer alone on every frame, without the rest of UpdateMe. The condition stops
  // the calls once the period has ended.
  engine.AddHook(Phase::Update, nullptr, [&] {
    if (p.currentCharacterType == CharacterType::Ghost) p.CheckGhostTimer();
  });
  // Both values must be set before the change of type, which copies the period into the timer.
  // With 3 s in all and a blink for the last 1 s, the blink is due 2 s in.
  p.config().ghostTime = 3;
  p.config().minGhostTime = 1;
  p.ChangeCharacterType(CharacterType::Ghost);
  p.absorbTimer = 0.1f;
  p.isSlowMove = true;
  p.slowMoveTimer = 0.5f;

  // The absorb timer of 0.1 s has run out by 0.12 s, while the slow of 0.5 s still holds. The next
  // step reaches 0.52 s, just past its end.
  StepSeconds(0.12);
  EXPECT_EQ(p.absorbTimer, 0.f);
  EXPECT_TRUE(p.isSlowMove);
  StepSeconds(0.4);
  EXPECT_FALSE(p.isSlowMove);
  EXPECT_EQ(p.slowMoveTimer, 0.f);

  // No blink before the last second; then the ghost flashes the shield colours every 0.24 s.
  StepSeconds(1.4);  // 1.92 s in
  EXPECT_FALSE(p.isGhostEndAnim);
  EXPECT_EQ(ghostMesh.colors.front(), own);
  StepSeconds(0.1);  // 2.02 s: blink started
  EXPECT_TRUE(p.isGhostEndAnim);
  int painted = 0, frames = 0;
  // The cap of 120 frames, or 2 s, makes the test fail instead of hanging if the ghost never turns
  // back. The loop starts at about 2.02 s, so some 59 frames are expected, with about half of them
  // painted.
  while (p.currentCharacterType == CharacterType::Ghost && frames < 120) {
    StepFrames(1);
    ++frames;
    if (ghostMesh.colors.front() == shield) ++painted;
  }
  EXPECT_NEAR(frames / 60.0, 1.0, 0.05);  // turns back at 3 s
  EXPECT_GT(painted, 20);                 // about half of the last second
  EXPECT_LT(painted, 40);
  EXPECT_FALSE(p.isGhostEndAnim);
  EXPECT_EQ(p.ghostTimer, 0.f);
  // A blink that was under way when the ghost turned back still runs to its end. The wait of 0.3 s
  // is longer than one blink of 0.24 s.
  StepSeconds(0.3);  // the last blink restores the ghost's own colours
  EXPECT_EQ(ghostMesh.colors.front(), own);
}

TEST_F(EatingTest, DyingInTheMiddleOfABlinkLeavesTheBodiesInTheirOwnColours) {
  PlayerController& p = Alive(player(), GameMode::FFA, 500);
  // Without this wait the spawn blink could still write to the body mesh after the test has given
  // it its colours.
  StepSeconds(0.3);  // the spawn blink is over
  Color32 own{10, 200, 30, 255}, shield{255, 255, 255, 180};
  Mesh& ghostMesh = *p.ghostRenderer->mesh;
  Mesh& body = *p.monsterRenderer->mesh;
  ghostMesh.SetColor(own);
  body.SetColor(own);
  gm.playerVertexShieldColor.ghostMeshColors.assign(ghostMesh.vertices.size(), shield);
  gm.playerVertexShieldColor.monsterMeshColors.assign(body.vertices.size(), shield);
  p.SetShield(5);
  p.ChangeCharacterType(CharacterType::Ghost);
  // Puts the timer straight into the blinking stretch, so a single call starts the blink. No frame
  // runs in between, so the frame time that the call subtracts is set by hand.
  p.ghostTimer = 0.5f;
  SetFrameTime();
  p.CheckGhostTimer();
  ASSERT_TRUE(p.isGhostEndAnim);
  StepSeconds(0.15);  // both blinks in their painted half
  // Both meshes must be painted at this moment, or the checks after the death would pass without
  // anything having been restored. No frame is stepped after the damage, so the restoring has to
  // happen within that call.
  ASSERT_EQ(ghostMesh.colors.front(), shield);
  ASSERT_EQ(body.colors.front(), shield);
  p.TakingDamage(nullptr);
  EXPECT_EQ(ghostMesh.colors.front(), own);
  EXPECT_EQ(body.colors.front(), own);
}

TEST_F(EatingTest, TurningBackClearsTheSlow) {
  PlayerController& b = Alive(bot(1), GameMode::FFA, 500);
  b.ChangeCharacterType(CharacterType::Ghost);
  b.isSlowMove = true;
  b.slowMoveTimer = 3;
  // An empty timer makes the next check end the period at once, while the slow still has 3 s to
  // run. The slow must therefore be cleared by the turning back and not by its own timer.
  b.ghostTimer = 0;
  SetFrameTime();
  b.CheckGhostTimer();
  EXPECT_EQ(b.currentCharacterType, CharacterType::Circle);
  EXPECT_FALSE(b.isSlowMove);
  EXPECT_EQ(b.slowMoveTimer, 0.f);
}

TEST_F(EatingTest, PlayerShieldBlinksUntilItEndsAndLeavesTheBodyColours) {
  PlayerController& p = Alive(player(), GameMode::FFA, 500);
  StepSeconds(0.3);  // the spawn blink ends with the shield already off
  Color32 own{200, 40, 40, 255}, shield{255, 255, 255, 180};
  Mesh& body = *p.monsterRenderer->mesh;
  body.SetColor(own);
  gm.playerVertexShieldColor.monsterMeshColors.assign(body.vertices.size(), shield);

  p.SetShield(1.2f);
  EXPECT_TRUE(p.isHaveShield);
  // At 0.15 s the body wears the shield colours, so the second shield starts on a painted mesh. If
  // it took those colours for the body's own, the real ones would be lost.
  StepSeconds(0.15);
  // A second shield half a blink later: the body must still come back in its own colours.
  p.SetShield(1.2f);
  int painted = 0;
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    if (body.colors.front() == shield) ++painted;
  }
  EXPECT_GT(painted, 20);
  // The first shield was due to end at 1.2 s and the second at 0.15 + 1.2 = 1.35 s. At 1.25 s the
  // shield is already off, so a second SetShield does not prolong the first.
  StepSeconds(0.1);  // 1.25 s: the first ShieldOff ended it
  EXPECT_FALSE(p.isHaveShield);
  StepSeconds(1.5);
  EXPECT_EQ(body.colors.front(), own);
  EXPECT_FALSE(p.isHaveShield);

  // A bot's shield protects without blinking.
  PlayerController& b = Alive(bot(1), GameMode::FFA, 500);
  Mesh& botBody = *b.monsterRenderer->mesh;
  botBody.SetColor(own);
  b.SetShield(1.f);
  // Each of the 40 frames is checked, since a short flash could slip between checks further apart.
  // They cover about 0.67 s, well inside the shield's 1 s.
  for (int i = 0; i < 40; ++i) {
    StepFrames(1);
    EXPECT_EQ(botBody.colors.front(), own);
  }
}

TEST_F(EatingTest, BattleRoyaleOutsideTheSafeAreaCostsThirtyPercentThreeTimesThenTheLife) {
  for (bool isPlayer : {false, true}) {
    PlayerController& m = Alive(isPlayer ? player() : bot(1), GameMode::BattleRoyale, 1000);
    ASSERT_EQ(m.config().maxUnSafeAreaCount, 3);
    int absorbSounds = Sounds(SoundType::AbsorbAI);
    m.isBattleRoyaleSafe = false;  // the centre just left the safe area
    std::vector<int> hitFrames, masses;
    int lastMass = m.currentMass;
    // UpdateMe is called directly with a fixed frame time, so frame numbers translate exactly into
    // seconds. The limit of 200 leaves room after the expected death at about frame 139.
    for (int frame = 1; frame <= 200 && !m.isDeath; ++frame) {
      SetFrameTime();
      m.UpdateMe();
      if (m.currentMass != lastMass) {
        hitFrames.push_back(frame);
        masses.push_back(m.currentMass);
        lastMass = m.currentMass;
      }
    }
    ASSERT_TRUE(m.isDeath);
    ASSERT_EQ(hitFrames.size(), 4u);  // three losses, then death (mass 0)
    // Each loss leaves 70 percent: 1000 becomes 700, then 490, then 343. The fourth hit is the
    // death, which sets the mass to 0.
    EXPECT_EQ(masses, (std::vector<int>{700, 490, 343, 0}));
    // At 60 frames a second, 0.8 s is 48 frames, and the two frames of slack absorb rounding in
    // the timer. The later hits follow 30 frames apart, which is 0.5 s.
    EXPECT_GT(hitFrames[0], 48);  // not before 0.8 s outside
    EXPECT_LE(hitFrames[0], 50);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(hitFrames[i] - hitFrames[i - 1], 30, 1) << i;
    EXPECT_EQ(m.maxScore, 0);
    EXPECT_EQ(Sounds(SoundType::AbsorbAI) - absorbSounds, isPlayer ? 3 : 0);
  }
}

// Two seconds pass, far more than the 0.8 s of grace, yet the timer still holds all of it. Time
// spent inside the safe area does not use up the grace.
TEST_F(EatingTest, BattleRoyalePenaltyWaitsWhileSafe) {
  PlayerController& b = Alive(bot(1), GameMode::BattleRoyale, 1000);
  for (int i = 0; i < 120; ++i) {
    SetFrameTime();
    b.UpdateMe();
  }
  EXPECT_EQ(b.currentMass, 1000);
  EXPECT_FLOAT_EQ(b.unSafeAreaTimer, 0.8f);
}

// At this skill the share is 55 percent. Masses of 30 and 10 give 16.5 and 5.5, exact halves that
// go to the even neighbours 16 and 6; rounding halves up would give 17 for the first. A victim of
// mass 0 pays no mass, but the kill, the bomb and the notification still count.
TEST_F(EatingTest, KillsArePaidOnceWithTheShareRoundedHalfToEven) {
  gm.currentPlayerSkill = SkillLevel::Professional;
  struct Case {
    int victimMass, gain;
  } cases[] = {{30, 16}, {10, 6}, {1000, 550}, {0, 0}};  // 16.5 -> 16, 5.5 -> 6
  for (const Case& c : cases) {
    PlayerController& p = Alive(player(), GameMode::FFA, 5000);
    PlayerController& v = Alive(bot(1), GameMode::FFA, c.victimMass);
    v.playerName = "Munchy";
    gm.currentPlayerSkill = SkillLevel::Professional;
    // Both values are taken after the new life has begun and before the kill, so each row checks a
    // difference of one. The kill total is compared with a plain 1, which relies on a new life
    // starting it from zero.
    int bombs = p.bombCount, notes = hud.customNotificationCount;
    v.TakingDamage(&p);
    v.TakingDamage(&p);  // a second eating in the same step pays nothing more
    EXPECT_EQ(p.currentMass, 5000 + c.gain) << c.victimMass;
    EXPECT_EQ(p.bombCount, bombs + 1);
    EXPECT_EQ(p.totalKill, 1);
    EXPECT_EQ(hud.customNotificationCount, notes + 1);
    EXPECT_EQ(hud.lastNotificationType, MatchHud::NotificationType::KillNotification);
    EXPECT_EQ(hud.lastNotificationName, "Munchy");
    EXPECT_EQ(hud.lastNotificationColor, TagModeColor::Red);
  }
}

}  // namespace
}  // namespace mu::testing
