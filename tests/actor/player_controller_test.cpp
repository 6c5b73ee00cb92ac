/*
 * Drives a monster's controller through whole lives and checks what it leaves in its own fields,
 * its scene objects and the shared game manager, HUD, preferences and quest records. A typical
 * test sets the mode, skin or stored nickname first, calls StartLife, which reads them and resets
 * the monster, and only then overrides single fields for the case at hand. Timed calls such as the
 * respawn are reached with StepSeconds, while per-frame methods are called directly after
 * SetFrameTime has fixed the frame length. Monsters are reused inside a test, so state carries
 * from one case to the next unless StartLife or the case resets it.
 */
#include "actor/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actor/bomb.h"
#include "actor/death_particle.h"
#include "actor/monster_art.h"
#include "actor/monster_config.h"
#include "core/catalogue.h"
#include "core/farm_manager.h"
#include "monster_fixture.h"
#include "platform/config.h"
#include "platform/physics.h"
#include "platform/render_components.h"
#include "platform/render_particles.h"
#include "platform/scheduler.h"

namespace mu::testing {
namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own. gtest builds a
// new fixture object for each TEST_F.
class PlayerControllerTest : public MonsterWorld {};

TEST_F(PlayerControllerTest, ConstructionTakesTheConfigAndBuildsABodyPerMonster) {
  // An assertion that stops the test, because the loop below would pass without checking anything
  // on an empty list.
  ASSERT_EQ(gm.playerList.size(), 8u);
  for (PlayerController* m : gm.playerList) {
    EXPECT_TRUE(m->isHaveShield) << m->playerIndex;
    EXPECT_FALSE(m->activeSelf());  // waits for a match
    EXPECT_EQ(m->config().sizeMultiplier, config.sizeMultiplier);
    EXPECT_EQ(m->config().maxMass, config.maxMass);
    EXPECT_EQ(m->config().minMass, config.minMass);
    EXPECT_EQ(m->config().defaultPlayerSize, config.defaultPlayerSize);
    // Holds for the player as well at this point: its faster turn of 8 is set only when a life
    // starts.
    EXPECT_EQ(m->rotationSpeed, config.botRotationSpeed);
    EXPECT_EQ(m->tag, "Player");
    // The pointers are dereferenced below, so a null one has to end the test here instead of
    // crashing it.
    ASSERT_NE(m->rb, nullptr);
    ASSERT_NE(m->thisCollider, nullptr);
    ASSERT_NE(m->bombCollider, nullptr);
    EXPECT_EQ(m->rb, engine.physics().FindBody(*m));
    EXPECT_FLOAT_EQ(m->thisCollider->radius(), config.bodyRadius * config.defaultPlayerSize.x);
    // The body collides as a solid while the bomb collider only reports overlaps, and its own tag
    // tells it apart from the "Player" body.
    EXPECT_FALSE(m->thisCollider->isTrigger());
    EXPECT_TRUE(m->bombCollider->isTrigger());
    EXPECT_EQ(m->bombCollider->tag(), "Bomb");
    EXPECT_TRUE(m->monsterGO->activeSelf());
    EXPECT_FALSE(m->ghostGO->activeSelf());
    EXPECT_FALSE(m->myBomb->activeSelf());
    EXPECT_NE(m->monsterRenderer->mesh, m->ghostRenderer->mesh);
  }
  // Each monster owns its mesh copies, so painting one never repaints another.
  EXPECT_NE(bot(1).monsterRenderer->mesh, bot(2).monsterRenderer->mesh);
}

TEST_F(PlayerControllerTest, CellSizeGrowsByMassAndStopsAtTheMaximum) {
  // sizeMultiplier 1500, maxMass 30000: 0.5 + mass / 1500, at most 20.
  struct Case {
    // Mass 1 catches an integer division, which would give 0 instead of 1 / 1500. The cap is met
    // exactly at 29250, since 29250 / 1500 + 0.5 = 20, so 29251 and 100000 must both stay there.
    int mass;
    float cell;
  } cases[] = {{0, 0.5f}, {1, 0.5f + 1 / 1500.f}, {750, 1.0f}, {1500, 1.5f}, {29250, 20.f}, {29251, 20.f}, {100000, 20.f}};
  PlayerController& m = bot(1);
  for (const Case& c : cases) {
    // Setting the field is enough and no life is needed, because the cell size is worked out from
    // the current mass at each call.
    m.currentMass = c.mass;
    EXPECT_NEAR(m.GetCellSize(), c.cell, 1e-5f) << "mass " << c.mass;
  }
  EXPECT_FLOAT_EQ(m.GetMaxCellSize(), 20.f);
  // A tiny multiplier would give a cell below 0.5 at mass 0 without the floor.
  m.config().sizeMultiplier = 0.1f;
  m.currentMass = 0;
  EXPECT_FLOAT_EQ(m.GetCellSize(), 0.5f);
}

TEST_F(PlayerControllerTest, ScaleApproachesTheCellSizeMoreSlowlyAsItNears) {
  PlayerController& m = bot(1);
  StartLife(m);
  // The target is 1.0 away on each axis, which gives the first frame a long way to go and so the
  // high speed checked below.
  m.currentMass = 1500;  // cell size 1.5, the scale starts at 0.5
  SetFrameTime(1.f / 60.f);
  m.CheckPlayerSize();
  EXPECT_FLOAT_EQ(m.cellSizeLerpSpeed, 15.f);
  // The scale moves as a vector by dt x speed in length: a third of that squared per axis.
  float step = (1.f / 60.f) * 15.f / std::sqrt(3.f);
  // One frame covers 15 / 60 = 0.25 in length, about 0.144 per axis, so x goes from 0.5 to about
  // 0.644.
  EXPECT_NEAR(m.characterTransform->localScale().x, 0.5f + step, 1e-5f);

  // The first frame's step is the bound for the second, and each later step becomes the bound for
  // the one after it. A constant speed would fail the strict comparison, and an overshoot would
  // fail the positive one.
  float last = step;
  for (int i = 0; i < 10; ++i) {
    float before = m.characterTransform->localScale().x;
    m.CheckPlayerSize();
    float moved = m.characterTransform->localScale().x - before;
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, last);
    last = moved;
  }
  // 600 frames of 1/60 s are ten seconds of growth, enough to settle within the tolerance although
  // the steps keep shrinking.
  for (int i = 0; i < 600; ++i) m.CheckPlayerSize();
  Vec3 s = m.characterTransform->localScale();
  EXPECT_NEAR(s.x, 1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(s.x, s.y);
  EXPECT_FLOAT_EQ(s.x, s.z);
  // The edge markers' parent and the collider radius have to follow the drawn scale, or the
  // monster would touch things at a different size from the one shown.
  EXPECT_EQ(m.boundsParent->localScale(), s);
  EXPECT_FLOAT_EQ(m.thisCollider->radius(), config.bodyRadius * s.x);
  // The multiplier falls as mass rises: 5 - 0.00029 x 1500 = 4.565.
  EXPECT_FLOAT_EQ(m.eatParticleMultiplier, 5.f - 0.00029f * 1500);
  // The edge markers follow: the right one sits at circleBoundsPosX times the scale.
  EXPECT_NEAR(m.boundRight->position().x - m.transform.position().x, config.circleBoundsPosX * s.x, 1e-3f);
}

TEST_F(PlayerControllerTest, TheShadowKeepsItsSizeAgainstTheBodyAtEveryMass) {
  // The shadow is 2.6 x the cell size on the floor, the body the cell size: their ratio holds from
  // the smallest monster to the largest (a shadow under the scaled character took the cell twice).
  PlayerController& m = bot(1);
  StartLife(m);
  SetFrameTime(1.f / 60.f);
  float ratio0 = 0;
  // The monster is not reset between masses, so it grows from one size to the next. Each size then
  // gets 900 frames, 15 s, to settle before it is measured.
  for (int mass : {0, 1500, 7000, 29250}) {
    m.currentMass = mass;
    m.CheckInfo();
    for (int i = 0; i < 900; ++i) m.CheckPlayerSize();
    float body = m.characterTransform->lossyScale().x;
    float shadow = m.shadowGO->transform.lossyScale().x;
    EXPECT_NEAR(shadow, 2.6f * m.GetCellSize(), 1e-3f) << "mass " << mass;
    // Zero marks that no ratio has been taken yet, so the smallest mass sets the reference for the
    // others.
    if (ratio0 == 0) ratio0 = shadow / body;
    EXPECT_NEAR(shadow / body, ratio0, 1e-3f) << "mass " << mass;
    // It lies under the body, offset a little by the cell size, not left behind at a big one.
    Vec3 d = m.shadowGO->transform.position() - m.transform.position();
    // Only x and y count, because the shadow lies on the floor and its z differs from the body's
    // by design.
    EXPECT_LT(std::hypot(d.x, d.y), 0.3f * body) << "mass " << mass;
  }
}

TEST_F(PlayerControllerTest, SpeedFollowsMassWithTheBotHandicapAppliedAfterTheFloor) {
  struct Case {
    // A straight line through 120 at mass 0 and 99 at mass 1000 would reach -90 at 10000, where
    // the floor holds 55 instead. The player's rows carry no skill factor. A Professional bot is
    // slightly faster than the player, Normal and Beginner bots are slower, and Last leaves the
    // speed alone.
    bool bot;
    GameMode mode;
    SkillLevel skill;
    int mass;
    float speed;
  } cases[] = {
      {false, GameMode::FFA, SkillLevel::Professional, 0, 120.f},
      {false, GameMode::FFA, SkillLevel::Beginner, 1000, 99.f},
      {false, GameMode::FFA, SkillLevel::Beginner, 10000, 55.f},  // floor
      {true, GameMode::FFA, SkillLevel::Professional, 1000, 99.f * 1.018f},
      {true, GameMode::BattleRoyale, SkillLevel::Professional, 1000, 99.f * 1.022f},
      {true, GameMode::Teams, SkillLevel::Normal, 1000, 99.f * 0.96f},
      {true, GameMode::BattleRoyale, SkillLevel::Normal, 1000, 99.f * 0.97f},
      {true, GameMode::Tag, SkillLevel::Beginner, 1000, 99.f * 0.93f},
      {true, GameMode::BattleRoyale, SkillLevel::Beginner, 1000, 99.f * 0.95f},
      {true, GameMode::FFA, SkillLevel::Last, 1000, 99.f},
      {true, GameMode::FFA, SkillLevel::Beginner, 10000, 55.f * 0.93f},  // below the floor
  };
  for (const Case& c : cases) {
    PlayerController& m = c.bot ? bot(1) : player();
    gm.currentGameMode = c.mode;
    gm.currentPlayerSkill = c.skill;
    // No life is started here, and the refresh leaves a dead monster's speed untouched, as the end
    // of this test shows, so the flag must be cleared by hand.
    m.isDeath = false;
    m.currentMass = c.mass;
    m.CheckInfo();
    m.CheckInfo();  // a second refresh must not compound the handicap
    EXPECT_NEAR(m.currentMovementSpeed, c.speed, 1e-3f) << "bot " << c.bot << " mass " << c.mass;
  }
  // Dead: the speed stays 0 whatever the mass does.
  PlayerController& m = bot(1);
  m.isDeath = true;
  m.currentMovementSpeed = 0;
  // A living monster this light would move at more than 100, so a speed of 0 afterwards can only
  // come from the death flag.
  m.currentMass = 10;
  m.CheckInfo();
  EXPECT_EQ(m.currentMovementSpeed, 0.f);
}

TEST_F(PlayerControllerTest, InitializeStartsAFreshLife) {
  // The nickname has to be stored before StartLife, which copies it into the player's name and
  // label.
  prefs.SetString("PlayerNickname", "Munchkin");
  PlayerController& p = player();
  // These fields are set to values that a fresh life must not have, so the checks after StartLife
  // prove a reset and not just untouched defaults.
  p.isDeath = p.isGhostEndAnim = p.isSlowMove = true;
  p.isFirst = true;
  p.isCanBoost = p.isCanThrowBomb = false;
  p.currentMass = 5000;
  p.totalKill = 4;
  p.bombCount = 0;
  p.timeAlive = p.currentBreakTime = p.absorbTimer = p.boostTimer = p.bombTimer = 9;
  p.currentUnSafeAreaCount = 2;
  p.isGhostOutline = true;
  p.ghostOutlineTimer = 3;
  p.canChangeRank = false;
  p.characterTransform->SetLocalScale({7, 7, 7});
  StartLife(p);

  EXPECT_FALSE(p.isDeath || p.isGhostEndAnim || p.isSlowMove || p.isFirst || p.isGhostOutline);
  EXPECT_TRUE(p.isCanBoost && p.isCanThrowBomb && p.isHaveShield && p.canChangeRank && p.isInfoCanvasEnabled);
  EXPECT_TRUE(p.isBattleRoyaleSafe);
  EXPECT_FALSE(p.isBattleRoyaleNextSafe);
  // The player starts at exactly minMass, unlike bots in free-for-all, whose starting mass is
  // drawn at random.
  EXPECT_EQ(p.currentMass, config.minMass);
  EXPECT_EQ(p.totalKill, 0);
  EXPECT_EQ(p.bombCount, 3);
  // One sum covers the five timers that were all set to 9 above. A single one left alone would
  // make it 9.
  EXPECT_EQ(p.timeAlive + p.currentBreakTime + p.absorbTimer + p.boostTimer + p.bombTimer, 0.f);
  EXPECT_FLOAT_EQ(p.unSafeAreaTimer, 0.8f);
  EXPECT_EQ(p.currentUnSafeAreaCount, 0);
  EXPECT_EQ(p.currentFoodVisibleStage, 1.f);
  EXPECT_EQ(p.ghostOutlineTimer, 0.f);
  // Both ranks start at the last place. A lower number is better, so the first real rank can only
  // equal or improve the best one.
  EXPECT_EQ(p.lastLeaderBoardRank, gm.playerCount);
  EXPECT_EQ(p.highestLeaderBoardRank, gm.playerCount);
  EXPECT_EQ(p.characterTransform->localScale(), config.defaultPlayerSize);
  EXPECT_EQ(p.currentCharacterType, CharacterType::Circle);
  EXPECT_FALSE(p.crownGO->activeSelf());
  EXPECT_TRUE(p.shadowGO->activeSelf());
  EXPECT_FALSE(p.battleRoyaleCenterColliderGO->activeSelf());
  EXPECT_TRUE(p.thisCollider->enabled());
  EXPECT_FALSE(p.thisTrailRenderer->emitting());

  // The player: its stored nickname, a fast turn and a 1.5 s shield.
  EXPECT_EQ(p.playerName, "Munchkin");
  EXPECT_EQ(p.nickNameText->text, "Munchkin");
  EXPECT_FALSE(p.flagGO->activeSelf());
  EXPECT_EQ(p.rotationSpeed, 8.f);
  Vec3 pos = p.transform.position();
  EXPECT_EQ(pos.z, 0.f);
  // Spawn points have whole coordinates at least 4 inside the arena, with the upper end excluded:
  // a range of -30 to 30 gives -26 to 25.
  EXPECT_EQ(pos.x, std::floor(pos.x));
  EXPECT_GE(pos.x, gm.areaRangeX[0] + 4);
  EXPECT_LT(pos.x, gm.areaRangeX[1] - 4);
  EXPECT_GE(pos.y, gm.areaRangeY[0] + 4);
  EXPECT_LT(pos.y, gm.areaRangeY[1] - 4);
  // Checked at 1.4 s and again at 1.6 s, so a shield that ends too early and one that lasts too
  // long both fail.
  StepSeconds(1.4);
  EXPECT_TRUE(p.isHaveShield);
  StepSeconds(0.2);
  EXPECT_FALSE(p.isHaveShield);
}

TEST_F(PlayerControllerTest, BotLivesStartWithAShortShieldAndANameLaterByIndex) {
  PlayerController& b = bot(5);
  // The new name and the stale label differ on purpose, which makes the moment of the label change
  // visible.
  b.playerName = "Glynydd";
  b.nickNameText->text = "old";
  StartLife(b);
  EXPECT_TRUE(b.flagGO->activeSelf());
  EXPECT_TRUE(b.infoCanvas->owner()->activeSelf());
  EXPECT_EQ(b.rotationSpeed, config.botRotationSpeed);
  // This repeating check belongs to the player alone, and its death cancels it.
  EXPECT_FALSE(b.IsInvoking("CheckBehindObjects"));
  EXPECT_EQ(b.nickNameText->text, "old");  // the label changes 5 x 0.08 s later
  // At 0.25 s the shield is already gone but the label is not due until 0.4 s. The next step ends
  // at 0.45 s, just past it.
  StepSeconds(0.25);
  EXPECT_FALSE(b.isHaveShield);
  EXPECT_EQ(b.nickNameText->text, "old");
  StepSeconds(0.2);
  EXPECT_EQ(b.nickNameText->text, "Glynydd");
}

TEST_F(PlayerControllerTest, BlankNicknamesHideTheNamePlateForTheLife) {
  struct Case {
    const char* name;
    bool shown;
  } cases[] = {{"", false}, {" ", false}, {"   ", false}, {"  ", true}, {"Zippy", true}};
  for (const Case& c : cases) {
    // The same bot serves all cases, so the later names also prove that a plate hidden in one life
    // is shown again in the next.
    PlayerController& b = bot(2);
    b.playerName = c.name;
    StartLife(b);
    EXPECT_EQ(b.infoCanvas->owner()->activeSelf(), c.shown) << "'" << c.name << "'";
    EXPECT_EQ(b.isInfoCanvasEnabled, c.shown) << "'" << c.name << "'";
  }
}

TEST_F(PlayerControllerTest, ThePlayerWithoutANicknameStillHasANamePlate) {
  // Replaces only the label and inherits the remaining HUD behaviour. It shows that the fallback
  // name comes from the HUD and is not fixed in the controller.
  struct LabelHud : testing::RecordingHud {
    std::string OwnNameLabel() const override { return "TOI"; }
  } localised;
  struct Case {
    const char* nickname;
    MatchHud* hud;
    const char* label;
  } cases[] = {{"", &hud, "YOU"}, {"   ", &hud, "YOU"}, {"", &localised, "TOI"}, {"Munchkin", &localised, "Munchkin"}};
  for (const Case& c : cases) {
    // Nickname and HUD are both set before StartLife, because the label is chosen while the life
    // is being set up.
    prefs.SetString("PlayerNickname", c.nickname);
    gm.hud = c.hud;
    PlayerController& p = player();
    StartLife(p);
    EXPECT_TRUE(p.infoCanvas->owner()->activeSelf()) << "'" << c.nickname << "'";
    EXPECT_TRUE(p.isInfoCanvasEnabled) << "'" << c.nickname << "'";
    EXPECT_EQ(p.nickNameText->text, c.label) << "'" << c.nickname << "'";
    EXPECT_EQ(p.playerName, c.nickname);  // the profile's nickname itself stays as it is
  }
  // The other HUD is a local of this test, so the manager must point at the fixture's HUD again
  // before that object goes out of scope.
  gm.hud = &hud;
}

TEST_F(PlayerControllerTest, SpawnPointsKeepClearOfEveryMonster) {
  // Lives start one after another, so each monster has to keep clear of the ones already placed.
  for (PlayerController* m : gm.playerList) StartLife(*m);
  for (PlayerController* a : gm.playerList)
    for (PlayerController* b : gm.playerList)
      if (a != b) {
        float d = Vec2::Distance(a->Position2D(), b->Position2D());
        // The free distance is measured to the edge of the other body, not to its centre. Both
        // orders of a pair are checked, so the larger of the two radii is the one that counts.
        EXPECT_GE(d, PlayerController::kSpawnFreeRadius + b->thisCollider->radius())
            << a->playerIndex << " and " << b->playerIndex;
      }
}

TEST_F(PlayerControllerTest, SpawnSearchInAFullArenaTakesTheFarthestTriedPoint) {
  // An arena of 60 x 60 with bots in it has no point 40 away from every monster. In the second
  // case the centre bot's body is switched off: the spawn query does not meet it, so a point
  // nearest to it is measured from the nearest of the monsters the query does meet.
  for (bool centreBodyOff : {false, true}) {
    SCOPED_TRACE(centreBodyOff ? "centre body off" : "every body on");
    gm.areaRangeX = {-30, 30};
    gm.areaRangeY = {-30, 30};
    Vec2 spots[] = {{-20, -20}, {20, 20}, {-20, 20}, {20, -20}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
      bot(i + 1).SetActive(true);
      bot(i + 1).transform.SetPosition({spots[i].x, spots[i].y, 0});
    }
    // Set in both passes, because the bots are reused and the switch must not depend on what the
    // previous pass left.
    bot(5).thisCollider->SetEnabled(!centreBodyOff);
    // Replay the search's draws to find the best of the tried points.
    Random replay = engine.random;
    // The copy draws from the same state without advancing the engine's generator, so StartLife
    // meets the same points. This holds only while set-up draws nothing at random before the spawn
    // search.
    Vec2 best{};
    // Starts at the lowest float rather than 0, since a point inside a body has a negative
    // distance to its edge.
    float bestDistance = -std::numeric_limits<float>::max();
    for (int i = 0; i < PlayerController::kMaxSpawnTries; ++i) {
      // Values in braces are evaluated left to right, so x is drawn before y, and swapping them
      // would break the replay. The 26 is the arena's 30 less the margin of 4.
      Vec2 p{static_cast<float>(replay.Range(-26, 26)), static_cast<float>(replay.Range(-26, 26))};
      float nearest = std::numeric_limits<float>::max();
      // The centre bot is number 5, so leaving out the last index matches what the spawn query
      // meets when that body is off.
      for (int k = 1; k <= (centreBodyOff ? 4 : 5); ++k)
        nearest = std::min(nearest, Vec2::Distance(p, bot(k).Position2D()) - bot(k).thisCollider->radius());
      // A strict comparison keeps the first of equally good points. Whole coordinates and evenly
      // placed bots make ties likely, so the order of preference matters.
      if (nearest > bestDistance) {
        bestDistance = nearest;
        best = p;
      }
    }
    StartLife(player());
    EXPECT_EQ(player().Position2D(), best);
  }
}

TEST_F(PlayerControllerTest, ColourAndStartingMassFollowTheMode) {
  // Free-for-all: a colour of the table and a mass below the leader's score.
  gm.currentGameMode = GameMode::FFA;
  int cap = gm.GetFirstPlayerScore();
  // The colour and mass are random draws, so 20 lives spread over the seven bots are checked
  // instead of one.
  for (int life = 0; life < 20; ++life) {
    PlayerController& b = bot(1 + life % 7);
    StartLife(b);
    EXPECT_NE(std::find(gm.playerColors.begin(), gm.playerColors.end(), b.currentColor), gm.playerColors.end());
    EXPECT_LT(b.currentMass, cap);
    EXPECT_GE(b.currentMass, 0);
  }
  // Teams: the side's colour.
  gm.currentGameMode = GameMode::Teams;
  // The side is chosen before the life starts, because StartLife turns it into the body colour.
  bot(1).currentTeamModeColor = TeamModeColor::Red;
  player().currentTeamModeColor = TeamModeColor::Blue;
  StartLife(bot(1));
  StartLife(player());
  EXPECT_EQ(bot(1).currentColor, kRed);
  EXPECT_EQ(player().currentColor, kBlue);
  // Tag: the colour picked for this life, and a mass below 1500.
  gm.currentGameMode = GameMode::Tag;
  // The two arrays run in parallel: the tag at an index must give the body colour at the same
  // index.
  TagModeColor tags[] = {TagModeColor::Blue, TagModeColor::Red, TagModeColor::Green, TagModeColor::Purple};
  Color32 tagColors[] = {kBlue, kRed, kGreen, kPurple};
  for (int i = 0; i < 4; ++i) {
    PlayerController& b = bot(2 + i);
    // The temporary colour is the pending choice. It becomes the current tag colour only when a
    // life starts.
    b.temporaryTagModeColor = tags[i];
    StartLife(b);
    EXPECT_EQ(b.currentTagModeColor, tags[i]);
    EXPECT_EQ(b.currentColor, tagColors[i]);
    EXPECT_LT(b.currentMass, 1500);
  }
  // Battle royale: the bot keeps minMass and the centre trigger is on.
  gm.currentGameMode = GameMode::BattleRoyale;
  StartLife(bot(6));
  EXPECT_EQ(bot(6).currentMass, config.minMass);
  EXPECT_TRUE(bot(6).battleRoyaleCenterColliderGO->activeSelf());
}

TEST_F(PlayerControllerTest, ThePlayerWearsTheColourSavedForItsSkin) {
  gm.currentGameMode = GameMode::FFA;
  // The key is the skin's name followed by "Color", so the skin "Skin3" reads "Skin3Color".
  prefs.SetColor("Skin3Color", kGreen.ToColor());
  prefs.SetColor("Mask2Color", kPurple.ToColor());
  player().ChangeSkin(Sprite{"Skin3"}, SkinType::Classic, false);
  StartLife(player());
  EXPECT_EQ(player().currentColor, kGreen);
  // With the eye-mask renderer the skin is named by the mask's texture.
  player().ChangeSkin(Sprite{"Mask2"}, SkinType::Mask, true);
  // Changing the mode along with the skin shows that the saved colour is used in battle royale
  // too.
  gm.currentGameMode = GameMode::BattleRoyale;
  StartLife(player());
  EXPECT_EQ(player().GetSkinName(), "Mask2");
  EXPECT_EQ(player().currentColor, kPurple);
  EXPECT_EQ(player().currentMass, config.minMass);
}

TEST_F(PlayerControllerTest, DeadBotComesBackAfterEightSecondsOnce) {
  PlayerController& b = bot(3);
  StartLife(b);
  StepSeconds(0.5);  // shield off
  b.TakingDamage(nullptr);
  EXPECT_TRUE(b.isDeath);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(b.currentMovementSpeed, 0.f);
  EXPECT_FALSE(b.thisCollider->enabled());
  EXPECT_TRUE(b.IsInvoking("AiSpawnAgain"));
  StepSeconds(4);
  b.TakingDamage(nullptr);  // a second kill in the same life does nothing
  // A second kill that scheduled the respawn again would leave 8 s here instead of 4.
  EXPECT_NEAR(engine.scheduler().TimeLeft(&b, "AiSpawnAgain"), 4.f, 0.05f);
  // This reaches 7.9 s after the death and the next step 8.1 s, so the two checks close in on the
  // 8 s delay from both sides.
  StepSeconds(3.9);
  EXPECT_FALSE(b.activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(b.isDeath);
  EXPECT_TRUE(b.thisCollider->enabled());
  EXPECT_FALSE(b.IsInvoking("AiSpawnAgain"));
}

TEST_F(PlayerControllerTest, DeadBotsStayDeadInBattleRoyaleAndWhileTheArenaCloses) {
  // Battle royale: no respawn at all.
  gm.currentGameMode = GameMode::BattleRoyale;
  StartLife(bot(1));
  bot(1).isHaveShield = false;
  bot(1).TakingDamage(nullptr);
  EXPECT_FALSE(bot(1).IsInvoking("AiSpawnAgain"));
  // Closing arena: none scheduled, and one scheduled before the closing does not bring it back.
  gm.currentGameMode = GameMode::FFA;
  StartLife(bot(2));
  StartLife(bot(3));
  bot(2).TakingDamage(nullptr);
  // Raised between the two deaths: bot 2 already has a respawn pending, while bot 3 dies with the
  // arena closing and must not get one.
  gm.isClosingArena = true;
  bot(3).TakingDamage(nullptr);
  EXPECT_FALSE(bot(3).IsInvoking("AiSpawnAgain"));
  // Nine seconds pass the 8 s delay, so bot 2's pending respawn has come due and must have had no
  // effect.
  StepSeconds(9);
  EXPECT_FALSE(bot(2).activeSelf());
  EXPECT_FALSE(bot(3).activeSelf());
}

TEST_F(PlayerControllerTest, ANewLifeCancelsAPendingRespawn) {
  PlayerController& b = bot(4);
  StartLife(b);
  // A death without a killer goes through although the life has only just begun and its shield is
  // still up. The shield counts against an eater, as the test on being eaten shows.
  b.TakingDamage(nullptr);
  ASSERT_TRUE(b.IsInvoking("AiSpawnAgain"));
  StartLife(b);  // a new match set the bot up before its respawn
  EXPECT_FALSE(b.IsInvoking("AiSpawnAgain"));
  // The bot is already active again, so a late respawn would not show in its active state. It
  // would show as a new spawn position.
  Vec2 where = b.Position2D();
  StepSeconds(9);
  EXPECT_EQ(b.Position2D(), where);  // not placed again by a late respawn
}

TEST_F(PlayerControllerTest, PlayerDeathEndsTheMatchOnceWithItsLastValues) {
  PlayerController& p = player();
  StartLife(p);
  // The five values all differ, so a result copied from the wrong field is noticed.
  p.currentMass = 1234;
  p.maxScore = 2000;
  p.totalKill = 2;
  p.bombCount = 1;
  p.timeAlive = 33.5f;
  hud.isBreakTimePanelShown = true;
  gm.isBreakTime = true;
  p.TakingDamage(nullptr);
  EXPECT_EQ(gm.lastPlayerMaxScore, 2000);
  EXPECT_EQ(gm.lastPlayerMass, 1234);
  EXPECT_EQ(gm.lastPlayerTotalKill, 2);
  EXPECT_EQ(gm.lastPlayerBombCount, 1);
  EXPECT_FLOAT_EQ(gm.lastPlayerTimeAlive, 33.5f);
  EXPECT_EQ(gm.deadCameraAnimations, 1);
  // The manager kept 1234 while the player's own mass is now 0, so the results have to be stored
  // before the mass is cleared.
  EXPECT_EQ(p.currentMass, 0);
  EXPECT_FALSE(p.activeSelf());
  EXPECT_FALSE(hud.isPauseButtonInteractable);
  EXPECT_FALSE(hud.isBreakTimePanelShown);  // a break in progress ends with the life
  EXPECT_FALSE(gm.isBreakTime);
  EXPECT_FALSE(p.IsInvoking("CheckBehindObjects"));
  EXPECT_FALSE(p.IsInvoking("CheckGhostOverlap"));
  EXPECT_FALSE(p.IsInvoking("AiSpawnAgain"));
  p.TakingDamage(nullptr);
  EXPECT_EQ(gm.deadCameraAnimations, 1);
}

TEST_F(PlayerControllerTest, DeathBurstStaysWhereTheMonsterDiedThenGoesBack) {
  SceneObject deathParent("DeathParticles");
  gm.deathParticlesParent = &deathParent;
  PlayerController& b = bot(1);
  StartLife(b);
  b.TakingDamage(nullptr);
  EXPECT_EQ(b.deathParticle->parent(), &deathParent);
  // The dead monster is switched off, and a child of an inactive object is inactive as well. The
  // burst can play only because it has been moved under another parent.
  EXPECT_TRUE(b.deathParticle->activeInHierarchy());
  // Ends well before the 8 s respawn, so the return of the burst does not depend on a new life.
  StepSeconds(3.2);
  EXPECT_EQ(b.deathParticle->parent(), b.characterTransform->owner());
  EXPECT_FALSE(b.deathParticle->activeSelf());
  EXPECT_EQ(b.deathParticle->transform.localScale(), Vec3(8, 8, 8));
}

TEST_F(PlayerControllerTest, CrownShowsOnlyOnAnOpaqueLeaderOutsideBattleRoyale) {
  PlayerController& p = player();
  StartLife(p);
  // The rows change one condition at a time from the shown case. An alpha of 0.99 already hides
  // the crown, so only full opacity counts.
  struct Case {
    bool first;
    float eyeAlpha, maskAlpha;
    bool shown;
  } cases[] = {{true, 1, 1, true}, {false, 1, 1, false}, {true, 0.5f, 1, false}, {true, 1, 0.99f, false}};
  for (const Case& c : cases) {
    p.isFirst = c.first;
    p.eyeRenderer->color.a = c.eyeAlpha;
    p.eyeMaskMaterialPropertyBlock.color.a = c.maskAlpha;
    p.CheckCrown();
    EXPECT_EQ(p.crownGO->activeSelf(), c.shown) << c.first << " " << c.eyeAlpha << " " << c.maskAlpha;
  }
  // The frame update wears it in free modes, never in battle royale.
  p.eyeRenderer->color.a = 1;
  p.eyeMaskMaterialPropertyBlock.color.a = 1;
  p.isFirst = true;
  SetFrameTime();
  p.UpdateMe();
  EXPECT_TRUE(p.crownGO->activeSelf());
  gm.currentGameMode = GameMode::BattleRoyale;
  StartLife(p);
  // Set again because StartLife has just cleared it. Without this the crown would be hidden for
  // lack of the lead and the mode would go untested.
  p.isFirst = true;
  p.UpdateMe();
  EXPECT_FALSE(p.crownGO->activeSelf());
}

// The shipped crown placement, on a monster and on a ghost, small and big, at every heading: the
// crown stays put over the body's centre across the screen, leans the same way, points up and
// rests on the head (its foot just inside the dome, neither floating nor buried).
TEST_F(PlayerControllerTest, CrownSitsOnTheHeadTheSameWayWhateverTheHeading) {
  MonsterConfig shipped;
  std::string error;
  ASSERT_TRUE(LoadMonsterConfig(DataPath(DefaultDataDir(), "monster.json"), shipped, error)) << error;
  PlayerController& p = player();
  StartLife(p);
  // Only the crown placement is taken from the shipped data. The body keeps the fixture's sizes.
  p.config().crownMonsterTransformValues = shipped.crownMonsterTransformValues;
  p.config().crownGhostTransformValues = shipped.crownGhostTransformValues;
  // Away from the origin, so a crown placed in world space instead of relative to the monster is
  // noticed.
  p.transform.SetPosition({30, -20, 0});
  p.isFirst = true;
  const Mesh& crown = *p.crownRenderer->mesh;
  Vec3 lo = crown.vertices[0], hi = lo;
  for (const Vec3& v : crown.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // The centre of the bounding box stands for the whole crown, because the mesh need not be
  // centred on its own origin.
  const Vec3 middle = (lo + hi) * 0.5f;
  const float domeTop = monster_art::kDomeHeight * p.config().bodyRadius;
  for (bool ghost : {false, true}) {
    p.ChangeCharacterType(ghost ? CharacterType::Ghost : CharacterType::Circle);
    const MeshRenderer& body = ghost ? *p.ghostRenderer : *p.monsterRenderer;
    for (float cell : {0.5f, 7.f}) {
      p.characterTransform->SetLocalScale({cell, cell, cell});
      Vec3 first{};
      for (int heading = 0; heading < 360; heading += 30) {
        p.characterTransform->SetLocalRotation(Quat::Euler(0, 0, static_cast<float>(heading)));
        p.CheckCrown();
        ASSERT_TRUE(p.crownGO->activeInHierarchy());
        std::string where = std::string(ghost ? "ghost" : "monster") + " cell " + std::to_string(cell) +
                            " heading " + std::to_string(heading);
        const Transform& t = p.crownGO->transform;
        // Dividing by the cell size lets one set of limits serve both the 0.5 and the 7 monster.
        Vec3 rel = (t.TransformPoint(middle) - p.transform.position()) * (1.f / cell);
        // Heading 0 is the reference, and the other eleven headings must give the same offset from
        // the body.
        if (heading == 0) first = rel;
        EXPECT_NEAR(rel.x, 0, 1e-3f) << where;  // centred across the screen
        EXPECT_NEAR((rel - first).Length(), 0, 1e-3f) << where;
        EXPECT_GT(rel.y, 0.2f) << where;  // leant towards the top of the screen, over the head
        float highest = std::numeric_limits<float>::max();  // up is -z
        for (const Vec3& v : crown.vertices) highest = std::min(highest, t.TransformPoint(v).z);
        EXPECT_LT(highest / cell, -domeTop) << where;  // the points rise over the top of the head
        // The difference of two transformed points leaves only the direction of the crown's axis,
        // as the position cancels out.
        Vec3 axis = t.TransformPoint({0, 0, -1}) - t.TransformPoint({0, 0, 0});
        EXPECT_LT(axis.z, 0) << where;  // the points look up
        // The foot's centre against the body's surface straight above it.
        Vec3 foot = t.TransformPoint({0, 0, -monster_art::kCrownSeat});
        // Looks for the highest body vertex, the smallest z, within 0.4 cell sizes of the foot
        // seen from above: 0.2 for the small monster and 2.8 for the big one.
        float surface = std::numeric_limits<float>::max();
        for (const Vec3& v : body.mesh->vertices) {
          Vec3 w = body.owner->transform.TransformPoint(v);
          float dx = w.x - foot.x, dy = w.y - foot.y;
          if (dx * dx + dy * dy < 0.4f * 0.4f * cell * cell) surface = std::min(surface, w.z);
        }
        // Also catches an empty search: with no vertex near the foot the value would still be the
        // largest float, and the depth below would mean nothing.
        ASSERT_LT(surface, 0.f) << where;
        // Positive means inside the head, as up is -z. With a cell size of 1, a foot at -1.0 under
        // a surface at -1.2 is sunk by 0.2.
        float sunk = (foot.z - surface) / cell;
        // The foot leans with the crown: its near side stands some 0.8 higher than its centre.
        EXPECT_GE(sunk, 0.f) << where;
        EXPECT_LE(sunk, 0.6f) << where;
      }
    }
  }
}

TEST_F(PlayerControllerTest, RankKeepsTheBestOfTheLifeUntilItEnds) {
  PlayerController& p = player();
  StartLife(p);
  p.ChangeRank(5);
  // A worse rank updates the current one but leaves the best at 5. Only the 2 that follows
  // replaces it.
  p.ChangeRank(9);
  EXPECT_EQ(p.currentRank, 9);
  EXPECT_EQ(p.highestLeaderBoardRank, 5);
  p.ChangeRank(2);
  EXPECT_EQ(p.highestLeaderBoardRank, 2);
  int before = quests.Calls(QuestType::ReachPlace);
  // The rank is frozen as it is on a dead monster. A better place must then change neither rank
  // nor report to the quests.
  p.canChangeRank = false;
  p.ChangeRank(1);
  EXPECT_EQ(p.currentRank, 2);
  EXPECT_EQ(p.highestLeaderBoardRank, 2);
  EXPECT_EQ(quests.Calls(QuestType::ReachPlace), before);
}

TEST_F(PlayerControllerTest, GhostAndBackSwapBodiesAndEdgeMarkers) {
  PlayerController& b = bot(1);
  StartLife(b);
  b.ChangeCharacterType(CharacterType::Ghost);
  EXPECT_EQ(b.currentCharacterType, CharacterType::Ghost);
  EXPECT_FALSE(b.monsterGO->activeSelf());
  EXPECT_TRUE(b.ghostGO->activeSelf());
  EXPECT_EQ(b.ghostTimer, config.ghostTime);
  EXPECT_EQ(b.boundLeft->localPosition(), Vec3(-config.ghostBoundsPosX, 0, 0));
  EXPECT_EQ(b.boundRight->localPosition(), Vec3(config.ghostBoundsPosX, 0, 0));
  EXPECT_EQ(b.GetCurrentBodyRenderer(), b.ghostRenderer);
  // One pair of eyes serves both bodies and is moved to the parent that belongs to the current
  // one.
  EXPECT_EQ(b.eyeGO->parent(), b.eyeGhostParent->owner());
  EXPECT_TRUE(b.thisCollider->enabled());
  // Slow movement and faded eyes are put on the ghost by hand, so the change back has something to
  // clear.
  b.isSlowMove = true;
  b.slowMoveTimer = 2;
  b.eyeRenderer->color.a = 0.3f;
  b.ChangeCharacterType(CharacterType::Circle);
  EXPECT_TRUE(b.monsterGO->activeSelf());
  EXPECT_FALSE(b.ghostGO->activeSelf());
  EXPECT_FALSE(b.isSlowMove);
  EXPECT_EQ(b.slowMoveTimer, 0.f);
  EXPECT_EQ(b.eyeRenderer->color.a, 1.f);
  EXPECT_EQ(b.currentMaterialType, PlayerVertexMaterialType::PlayerVertex);
  EXPECT_EQ(b.boundRight->localPosition(), Vec3(config.circleBoundsPosX, 0, 0));
  EXPECT_EQ(b.eyeGO->parent(), b.eyeMonsterParent->owner());
}

TEST_F(PlayerControllerTest, BreakTimeWarnsForFiveSecondsThenStopsTheMatch) {
  PlayerController& p = player();
  StartLife(p);
  gm.maxBreakTime = 10;
  ads.isEnabledAds = true;
  SetFrameTime(0.1f);
  // The frame time is added before the limit is compared: 3.0 + 0.1 leaves 10 - 3.1 = 6.9.
  p.currentBreakTime = 3.f;  // 6.9 s left after this frame: no warning yet
  p.UpdateMe();
  EXPECT_FALSE(hud.isBreakTimeNotificationShown);
  p.currentBreakTime = 6.4f;  // 3.5 s left: the warning counts 4.5
  p.UpdateMe();
  EXPECT_TRUE(hud.isBreakTimeNotificationShown);
  // The value shown is one more than the time left: 10 - 6.5 + 1 = 4.5.
  EXPECT_NEAR(hud.breakTimeNotificationValue, 4.5f, 1e-4f);
  // One more frame brings it to 10.05, just past the limit of 10.
  p.currentBreakTime = 9.95f;
  p.UpdateMe();
  EXPECT_TRUE(hud.isBreakTimePanelShown);
  EXPECT_TRUE(gm.isBreakTime);
  // Never in battle royale, nor without adverts.
  hud.HideBreakTimePanel();
  gm.isBreakTime = false;
  for (auto [mode, adsOn] : {std::pair{GameMode::BattleRoyale, true}, std::pair{GameMode::FFA, false}}) {
    gm.currentGameMode = mode;
    ads.isEnabledAds = adsOn;
    // Twice the limit, so only the mode in the first case and the disabled adverts in the second
    // can hold the panel back.
    p.currentBreakTime = 20;
    p.UpdateMe();
    EXPECT_FALSE(hud.isBreakTimePanelShown);
    EXPECT_FALSE(gm.isBreakTime);
  }
}

TEST_F(PlayerControllerTest, PlayerUpdateCountsTimeAliveAndBotsCountTheirOutline) {
  PlayerController& p = player();
  StartLife(p);
  gm.maxBreakTime = 0;
  SetFrameTime(0.25f);
  p.UpdateMe();
  p.UpdateMe();
  EXPECT_FLOAT_EQ(p.timeAlive, 0.5f);
  EXPECT_FLOAT_EQ(p.currentBreakTime, 0.5f);
  PlayerController& b = bot(1);
  StartLife(b);
  b.isGhostOutline = true;
  b.ghostOutlineTimer = 0.4f;
  b.UpdateMe();
  EXPECT_FLOAT_EQ(b.ghostOutlineTimer, 0.15f);
  EXPECT_TRUE(b.isGhostOutline);
  b.UpdateMe();
  // Another 0.25 would take 0.15 to -0.1. The timer stops at exactly 0 and the outline flag ends
  // with it.
  EXPECT_EQ(b.ghostOutlineTimer, 0.f);
  EXPECT_FALSE(b.isGhostOutline);
}

TEST_F(PlayerControllerTest, EliteBotsWearTheirSkinsFixedColourInFreeModesOnly) {
  Catalogue catalogue;
  std::string error;
  ASSERT_TRUE(catalogue.Load(DataPath(DefaultDataDir(), "catalogue.json"), error)) << error;
  gm.catalogue = &catalogue;
  const ItemData* elite = catalogue.SkinEntry(SkinType::Elite, 1);
  ASSERT_NE(elite, nullptr);
  gm.playerEliteColors = {kElite, Color32{200, 200, 210, 255}, Color32{180, 110, 50, 255}, kElite, kElite, kElite};
  // Checked before the table is indexed below, since the index comes from the data file and the
  // table from this test.
  ASSERT_LT(elite->itemColorIndex, static_cast<int>(gm.playerEliteColors.size()));
  PlayerController& b = bot(1);
  b.ChangeSkin(elite->itemSkinSprite, SkinType::Elite, elite->eyeMask);
  for (GameMode mode : {GameMode::FFA, GameMode::BattleRoyale}) {
    gm.currentGameMode = mode;
    StartLife(b);
    EXPECT_EQ(b.currentColor, gm.playerEliteColors[elite->itemColorIndex]);
  }
  gm.currentGameMode = GameMode::Teams;
  // The skin is still the elite one, so the red body shows that the side's colour wins over it in
  // teams.
  b.currentTeamModeColor = TeamModeColor::Red;
  StartLife(b);
  EXPECT_EQ(b.currentColor, kRed);
}

TEST_F(PlayerControllerTest, FoodVisibilityStageFollowsThePlayersShareOfMaxMass) {
  // Has to exist before the refresh, which writes the visibility factor into it even though
  // nothing here hands it to the player.
  FarmManager farm;
  PlayerController& p = player();
  StartLife(p);
  // maxMass 30000: stages change inside the open bands only.
  struct Step {
    int mass;
    float stage;
    float factor;
  } steps[] = {{10000, 1, 1}, {15500, 2, 1.8f}, {18000, 2, 1.8f}, {20000, 3, 3},
               {24000, 3, 3},  // exactly on the edge: kept
               {25000, 4, 4.5f}, {3000, 1, 1}};
  // The order of the steps matters, because a mass on an edge keeps the stage reached before it:
  // 24000 is 0.8 of the maximum and stays at 3 only because 20000 came first. The last step falls
  // from stage 4 straight to 1.
  for (const Step& st : steps) {
    p.currentMass = st.mass;
    p.CheckInfo();
    EXPECT_EQ(p.currentFoodVisibleStage, st.stage) << st.mass;
    EXPECT_FLOAT_EQ(farm.foodVisibleMultiplier, st.factor) << st.mass;
  }
}

TEST_F(PlayerControllerTest, SkinParticlesBelongToTheirSkinTypesAndPremiumReplaysEveryFourSeconds) {
  struct Case {
    SkinType type;
    bool premium, special, country;
  } cases[] = {{SkinType::Classic, false, false, false}, {SkinType::Premium, true, false, false},
               {SkinType::Special, false, true, false}, {SkinType::Country, false, false, true}};
  PlayerController& b = bot(1);
  // One bot goes through all the types, so the effect of the previous skin must also be switched
  // off.
  for (const Case& c : cases) {
    b.ChangeSkin(Sprite{"Skin"}, c.type, false);
    StartLife(b);
    EXPECT_EQ(b.premiumParticleGO->activeSelf(), c.premium);
    EXPECT_EQ(b.specialParticleGO->activeSelf(), c.special);
    EXPECT_EQ(b.countryParticleGO->activeSelf(), c.country);
  }
  b.ChangeSkin(Sprite{"SkinPremium1"}, SkinType::Premium, false);
  StartLife(b);
  EXPECT_EQ(b.premiumParticleTimer, 2.f);
  SetFrameTime(0.5f);
  // Three calls make 1.5 s of the first wait of 2 s, so nothing plays yet. The fourth call
  // completes it and reloads the timer with the longer wait of 4 s.
  for (int i = 0; i < 3; ++i) b.CheckSkinType();
  EXPECT_FALSE(b.premiumParticle->isEmitting());
  b.CheckSkinType();  // 2 s
  EXPECT_TRUE(b.premiumParticle->IsPlaying());
  EXPECT_EQ(b.premiumParticleTimer, 4.f);
}

TEST_F(PlayerControllerTest, BeingEatenPaysTheKillerAndEndsTheLife) {
  struct Case {
    GameMode mode;
    SkillLevel skill;
    bool killerIsPlayer, killerIsGhost;
    int gain;
  } cases[] = {
      {GameMode::FFA, SkillLevel::Normal, false, false, 700},
      {GameMode::FFA, SkillLevel::Professional, false, false, 780},
      {GameMode::BattleRoyale, SkillLevel::Professional, false, false, 770},
      {GameMode::FFA, SkillLevel::Beginner, true, false, 700},
      {GameMode::BattleRoyale, SkillLevel::Beginner, true, false, 650},
      {GameMode::Teams, SkillLevel::Normal, true, true, 0},  // a ghost gains nothing
      {GameMode::FFA, SkillLevel::Last, false, false, 0},
  };
  for (const Case& c : cases) {
    gm.currentGameMode = c.mode;
    PlayerController& victim = bot(2);
    PlayerController& killer = c.killerIsPlayer ? player() : bot(3);
    StartLife(victim);
    StartLife(killer);
    gm.currentPlayerSkill = c.skill;  // after the set-up, which draws masses
    // Removed by hand, because the life has just begun and no time passes in this loop.
    victim.isHaveShield = false;
    victim.currentMass = 1000;
    victim.maxScore = 1200;
    killer.currentMass = 5000;
    killer.currentCharacterType = c.killerIsGhost ? CharacterType::Ghost : CharacterType::Circle;
    int bombs = killer.bombCount, kills = killer.totalKill;
    victim.TakingDamage(&killer);
    EXPECT_TRUE(victim.isDeath);
    EXPECT_EQ(victim.currentMass, 0);
    EXPECT_EQ(victim.maxScore, 0);
    EXPECT_FALSE(victim.canChangeRank);
    // The gain is a share of the victim's mass of 1000, so 0.78 of it gives 780. The share depends
    // on skill, mode and whether the killer is the player.
    EXPECT_EQ(killer.currentMass, 5000 + c.gain) << static_cast<int>(c.skill) << " " << c.killerIsPlayer;
    // The bomb is paid even to a ghost that gains no mass, while kills are counted only for the
    // player.
    EXPECT_EQ(killer.bombCount, bombs + 1);
    EXPECT_EQ(killer.totalKill, kills + (c.killerIsPlayer ? 1 : 0));
  }
  // A shield saves the victim; an invincible player is never eaten.
  gm.currentGameMode = GameMode::FFA;
  StartLife(bot(4));
  bot(4).TakingDamage(&bot(3));
  EXPECT_FALSE(bot(4).isDeath);
  StartLife(player());
  // The shield is taken away so that invincibility alone has to keep the player alive.
  player().isHaveShield = false;
  player().invincible = true;
  player().TakingDamage(&bot(3));
  EXPECT_FALSE(player().isDeath);
  // In tag the victim comes back in its eater's colour.
  gm.currentGameMode = GameMode::Tag;
  bot(5).temporaryTagModeColor = TagModeColor::Blue;
  bot(6).temporaryTagModeColor = TagModeColor::Red;
  StartLife(bot(5));
  StartLife(bot(6));
  bot(5).isHaveShield = false;
  bot(5).TakingDamage(&bot(6));
  // The colour is handed over at the moment of death but only as the pending one. The body takes
  // it when the respawn starts the next life.
  EXPECT_EQ(bot(5).temporaryTagModeColor, TagModeColor::Red);
  StepSeconds(8.1);
  EXPECT_TRUE(bot(5).activeSelf());
  EXPECT_EQ(bot(5).currentColor, kRed);
}

}  // namespace
}  // namespace mu::testing
