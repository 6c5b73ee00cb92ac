// Battle royale: the safe area's stages and shrink, the unsafe region around it, the centre
// trigger's penalty bookkeeping, the alive count, places and the closing of the arena.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/battle_royale_arena.h"
#include "core/battle_royale_center_collider.h"
#include "core/core_world.h"
#include "core/match_events.h"
#include "core/scene_config.h"
#include "platform/format.h"
#include "platform/physics.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;
using Sound = AudioManager::SoundType;

class BattleRoyale : public CoreWorld {
 protected:
  // Boots and starts a battle royale as the mode menu does, with the given stage table.
  void Play(std::vector<GameManager::SafeArea> stages, float moveSpeed) {
    if (gm().startUpLog.empty()) Boot();
    gm().safeAreaStages = std::move(stages);
    gm().safeAreaMoveSpeed = moveSpeed;
    world.StartMatch(Mode::BattleRoyale);
    ASSERT_TRUE(gm().isStartedBattleRoyale);
  }

  // A battle royale whose one stage shrinks the area at once to 240 units (inside the arena's
  // walls wherever the pivot lies), with the bots frozen and the player out of their reach.
  void ShrinkAtOnce() {
    Play({{0, {0.1f, 0.1f, 1}}}, 1.f);
    gm().isFreezeAI = true;
    player().invincible = true;
    StepFrames(10);
    ASSERT_TRUE(gm().isLastSafeAreaStage);
  }

  BattleRoyaleArena& arena() { return *gm().battleRoyaleArena; }
  Bounds2 SafeBounds() { return arena().safeAreaCollider->bounds(); }
  float ArenaWidth() { return static_cast<float>(gm().areaRangeX[1] - gm().areaRangeX[0]); }
  // The pivot point in world units.
  Vec2 PivotWorld() { return gm().safeAreaPivotTransform->position().xy(); }
  int Sounds(Sound s) { return world.audio->soundCounts[static_cast<size_t>(s)]; }

  // Whether the unsafe region covers the point.
  bool UnSafeAt(Vec2 p) {
    return engine.physics().OverlapCircleAll(p, 0.01f, gm().unSafeAreaLayerMask, hits_) > 0;
  }
  // Kills bots until `alive` monsters are left (the player's included when it lives).
  void KillBotsDownTo(int alive) {
    for (PlayerController* p : gm().playerList)
      if (gm().alivePlayersCount > alive && p->playerType == PlayerType::AI && p->activeSelf()) p->TakingDamage(nullptr);
    ASSERT_EQ(gm().alivePlayersCount, alive);
  }
  int ActiveMonsters() {
    int n = 0;
    for (PlayerController* p : gm().playerList) n += p->activeSelf() ? 1 : 0;
    return n;
  }

  std::vector<Collider*> hits_;
};

TEST_F(BattleRoyale, StageZeroShrinksThirtySecondsAfterTheStartAndSoundsOnlyForALivingPlayer) {
  for (bool playerAlive : {true, false}) {
    SCOPED_TRACE(playerAlive ? "player alive" : "player dead");
    MatchEvents events(&engine.time);
    events.Install();
    Play({{30, {0.14f, 0.14f, 1}}, {10, {0.1f, 0.1f, 1}}}, 0.01f);
    EXPECT_EQ(gm().currentSafeAreaStage, 0);
    EXPECT_EQ(events.counts.safeAreaStages, 1);
    player().invincible = true;
    if (!playerAlive) player().TakingDamage(nullptr);
    gm().isFreezeAI = true;
    int before = Sounds(Sound::AreaShrink);

    StepSeconds(29.9);
    EXPECT_FALSE(gm().isMovingSafeArea);
    EXPECT_NEAR(gm().currentSafeAreaTimer, 0.1f, 0.03f);
    EXPECT_FLOAT_EQ(gm().safeAreaPivotTransform->localScale().x, 0.18f);
    EXPECT_EQ(events.counts.safeAreaShrinks, 0);
    StepSeconds(0.2);
    EXPECT_TRUE(gm().isMovingSafeArea);
    EXPECT_LT(gm().safeAreaPivotTransform->localScale().x, 0.18f);
    EXPECT_EQ(gm().currentSafeAreaTimer, 0.f);
    EXPECT_EQ(events.counts.safeAreaShrinks, 1);
    EXPECT_EQ(Sounds(Sound::AreaShrink) - before, playerAlive ? 1 : 0);
    // The shrink steps along the line in scale space: 0.04 x sqrt(2) / 0.01 = 5.7 s, then stage 1's
    // countdown starts, without a sound.
    StepSeconds(5.7);
    EXPECT_EQ(gm().currentSafeAreaStage, 1);
    EXPECT_FALSE(gm().isMovingSafeArea);
    EXPECT_EQ(Sounds(Sound::AreaShrink) - before, playerAlive ? 1 : 0);

    gm().ChangeGameState(GameManager::GameState::Menu);  // the end menu's home button
    BackToMenus();
  }
}

TEST_F(BattleRoyale, StagesRunInOrderAndAfterTheLastTheAreaStaysFixed) {
  std::string path = dataDir.str() + "/events.jsonl";
  {
    MatchEvents events(&engine.time);
    ASSERT_TRUE(events.Open(path));
    events.Install();
    Play({{1, {0.16f, 0.16f, 1}}, {2, {0.15f, 0.15f, 1}}}, 0.05f);
    player().invincible = true;
    gm().isFreezeAI = true;
    StepSeconds(4.0);
    // Stage 0 shrank for 0.4 s, stage 1 counted 2 s and shrank 0.2 s: all done.
    ASSERT_TRUE(gm().isLastSafeAreaStage);
    EXPECT_EQ(gm().currentSafeAreaStage, 2);
    EXPECT_FALSE(gm().isMovingSafeArea);
    Vec3 scale = gm().safeAreaPivotTransform->localScale();
    EXPECT_FLOAT_EQ(scale.x, 0.15f);
    Bounds2 b = SafeBounds();
    auto rangeX = gm().battleRoyaleAreaRangeX;
    float timer = gm().currentSafeAreaTimer;

    StepSeconds(20.0);
    EXPECT_TRUE(gm().isLastSafeAreaStage);
    EXPECT_FALSE(gm().isMovingSafeArea);
    EXPECT_EQ(gm().safeAreaPivotTransform->localScale(), scale);
    EXPECT_EQ(SafeBounds().min, b.min);
    EXPECT_EQ(SafeBounds().max, b.max);
    EXPECT_EQ(gm().battleRoyaleAreaRangeX, rangeX);
    EXPECT_EQ(gm().currentSafeAreaTimer, timer);  // no countdown runs
    EXPECT_EQ(events.counts.safeAreaStages, 2);
    EXPECT_EQ(events.counts.safeAreaShrinks, 2);
  }
  // The stream names the stages in order: countdown, shrink, countdown, shrink.
  std::ifstream in(path);
  std::vector<std::string> order;
  for (std::string line; std::getline(in, line);) {
    for (const char* type : {"safe_area_stage", "safe_area_shrink"})
      if (line.find(std::string("\"type\":\"") + type + "\"") != std::string::npos) {
        size_t at = line.find("\"stage\":");
        ASSERT_NE(at, std::string::npos) << line;
        order.push_back(std::string(type) + " " + line.substr(at + 8, 1));
      }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"safe_area_stage 0", "safe_area_shrink 0", "safe_area_stage 1",
                                             "safe_area_shrink 1"}));
}

TEST_F(BattleRoyale, TheAreaFollowsItsPivotAndTheUnsafeRegionFramesIt) {
  Play({{0, {0.10f, 0.10f, 1}}, {0, {0.02f, 0.02f, 1}}}, 0.02f);
  gm().isFreezeAI = true;
  const float k0 = gm().safeAreaStartSize;
  const float w = ArenaWidth();
  const Vec2 centre{0, 0};  // the shipped arena is centred on the origin
  // The pivot was drawn in [-0.35, 0.35] of the arena and stays there.
  EXPECT_LE(std::fabs(gm().battleRoyalePivotX), 0.35f);
  EXPECT_LE(std::fabs(gm().battleRoyalePivotY), 0.35f);
  EXPECT_EQ(hud.battleRoyaleMapPivotX, gm().battleRoyalePivotX);
  EXPECT_EQ(hud.battleRoyaleMapPivotY, gm().battleRoyalePivotY);
  const Vec2 pivot = PivotWorld();
  EXPECT_NEAR(pivot.x, gm().battleRoyalePivotX * w, 1e-3f);

  // Sampled through both shrinks: size 6k and centre pivot + (centre - pivot) k / k0, in arena units.
  int samples = 0;
  for (int frame = 0; frame < 60 * 14 && !gm().isLastSafeAreaStage; frame += 20, StepFrames(20)) {
    float k = gm().safeAreaPivotTransform->localScale().x;
    Bounds2 b = SafeBounds();
    SCOPED_TRACE("k = " + std::to_string(k));
    EXPECT_NEAR(b.size().x, 6 * k * w, 1e-2f);
    EXPECT_NEAR(b.size().y, 6 * k * w, 1e-2f);
    Vec2 expect = pivot + (centre - pivot) * (k / k0);
    EXPECT_NEAR(b.center().x, expect.x, 1e-2f);
    EXPECT_NEAR(b.center().y, expect.y, 1e-2f);
    // The unsafe region covers everything outside the area up to past the arena, nothing inside.
    Vec2 lo = b.min, hi = b.max, c = b.center();
    EXPECT_FALSE(UnSafeAt(c));
    EXPECT_FALSE(UnSafeAt({lo.x + 0.5f, lo.y + 0.5f}));
    EXPECT_FALSE(UnSafeAt({hi.x - 0.5f, hi.y - 0.5f}));
    for (Vec2 out : {Vec2{lo.x - 0.5f, c.y}, Vec2{hi.x + 0.5f, c.y}, Vec2{c.x, lo.y - 0.5f}, Vec2{c.x, hi.y + 0.5f},
                     Vec2{lo.x - 0.5f, lo.y - 0.5f}, Vec2{hi.x + 0.5f, hi.y + 0.5f}, Vec2{-w * 0.5f, w * 0.5f},
                     Vec2{w * 0.5f, -w * 0.5f}})
      if (out.x < lo.x || out.x > hi.x || out.y < lo.y || out.y > hi.y) {
        EXPECT_TRUE(UnSafeAt(out)) << out.x << ", " << out.y;
      }
    ++samples;
  }
  EXPECT_TRUE(gm().isLastSafeAreaStage);
  EXPECT_GT(samples, 10);
  EXPECT_NEAR(gm().safeAreaPivotTransform->localScale().x, 0.02f, 1e-6f);

  // The outline shows the stage's area at once: its trigger has the size of the coming area.
  Bounds2 next = arena().nextSafeAreaCollider->bounds();
  EXPECT_NEAR(next.size().x, 6 * 0.02f * w, 1e-2f);
  EXPECT_TRUE(arena().nextSafeArea->CompareTag("NextSafeArea"));
  EXPECT_GE(hud.battleRoyaleMapSizeChecks, 2);
}

TEST_F(BattleRoyale, ThePlayableRangeKeepsTenUnitsInsideTheAreaWhileItShrinks) {
  Play({{1, {0.05f, 0.05f, 1}}}, 0.02f);
  gm().isFreezeAI = true;
  // The start copies the arena's range; 0.2 s later it follows the area (432 units wide here).
  EXPECT_EQ(gm().battleRoyaleAreaRangeX, gm().areaRangeX);
  StepSeconds(0.25);
  const float half = 3 * gm().safeAreaStartSize * ArenaWidth();
  EXPECT_EQ(gm().battleRoyaleAreaRangeX[0], RoundHalfToEven(-half + 10));
  EXPECT_EQ(gm().battleRoyaleAreaRangeX[1], RoundHalfToEven(half - 10));

  int checked = 0;
  while (gm().isMovingSafeArea || !gm().isLastSafeAreaStage) {
    Bounds2 b = SafeBounds();  // the range of a shrinking frame comes from the area before its step
    bool moving = gm().isMovingSafeArea;
    StepFrames(1);
    if (!moving || !gm().isMovingSafeArea) continue;
    ASSERT_EQ(gm().battleRoyaleAreaRangeX[0], RoundHalfToEven(b.min.x + 10));
    ASSERT_EQ(gm().battleRoyaleAreaRangeX[1], RoundHalfToEven(b.max.x - 10));
    ASSERT_EQ(gm().battleRoyaleAreaRangeY[0], RoundHalfToEven(b.min.y + 10));
    ASSERT_EQ(gm().battleRoyaleAreaRangeY[1], RoundHalfToEven(b.max.y - 10));
    ++checked;
    ASSERT_LT(checked, 60 * 60);
  }
  EXPECT_GT(checked, 100);
  // At the end: 6 x 0.05 x 400 = 120 units wide, a range 100 wide.
  EXPECT_NEAR(gm().battleRoyaleAreaRangeX[1] - gm().battleRoyaleAreaRangeX[0], 100, 1);
}

TEST_F(BattleRoyale, OutAndBackBeforeTheFirstLossCostsNothingAndLeavingResetsTheCount) {
  ShrinkAtOnce();
  // The player alone in the arena: no food, no bot to eat or be eaten by.
  world.farm->SetActive(false);
  for (PlayerController* b : gm().playerList)
    if (b->playerType == PlayerType::AI) b->SetActive(false);
  PlayerController& p = player();
  const Bounds2 area = SafeBounds();
  const Vec2 c = area.center();
  const Vec3 in{area.max.x - 5, c.y, 0}, out{area.max.x + 5, c.y, 0};
  const Vec3 corner{area.max.x + 5, area.min.y - 5, 0}, below{c.x, area.min.y - 5, 0};
  p.transform.SetPosition(in);
  StepSeconds(1.0);
  const int mass = p.currentMass;
  ASSERT_TRUE(p.isBattleRoyaleSafe);

  p.transform.SetPosition(out);
  StepSeconds(0.5);
  EXPECT_FALSE(p.isBattleRoyaleSafe);
  EXPECT_EQ(p.currentUnSafeAreaCount, 0);
  p.transform.SetPosition(in);
  StepFrames(3);
  EXPECT_TRUE(p.isBattleRoyaleSafe);
  EXPECT_FLOAT_EQ(p.unSafeAreaTimer, 0.8f);
  StepSeconds(2.0);
  EXPECT_EQ(p.currentMass, mass);
  EXPECT_EQ(p.currentUnSafeAreaCount, 0);

  // Out long enough for one loss, then round the corner from one side of the frame to the next:
  // still outside, the count goes on.
  p.transform.SetPosition(out);
  StepSeconds(1.0);
  ASSERT_EQ(p.currentUnSafeAreaCount, 1);
  EXPECT_EQ(p.currentMass, mass - mass * 30 / 100);
  p.transform.SetPosition(corner);
  StepFrames(2);
  p.transform.SetPosition(below);
  StepFrames(2);
  EXPECT_FALSE(p.isBattleRoyaleSafe);
  EXPECT_GE(p.currentUnSafeAreaCount, 1);

  // Back in: the count is cleared and the next loss waits the full grace again.
  p.transform.SetPosition(in);
  StepFrames(3);
  EXPECT_TRUE(p.isBattleRoyaleSafe);
  EXPECT_EQ(p.currentUnSafeAreaCount, 0);
  p.transform.SetPosition(out);
  int kept = p.currentMass;
  StepSeconds(0.7);
  EXPECT_EQ(p.currentMass, kept);
  EXPECT_EQ(p.currentUnSafeAreaCount, 0);
  StepSeconds(0.2);
  EXPECT_EQ(p.currentUnSafeAreaCount, 1);
}

TEST_F(BattleRoyale, ABotEnteringTheUnsafeRegionIsToldToTurnAway) {
  ShrinkAtOnce();
  PlayerController& bot = *gm().playerList[1];
  const Bounds2 area = SafeBounds();
  bot.transform.SetPosition({area.center().x, area.center().y, 0});
  StepFrames(3);
  ASSERT_TRUE(bot.isBattleRoyaleSafe);
  int turns = bot.aiController->reversePatrolDirectionCount;
  bot.transform.SetPosition({area.center().x, area.max.y + 5, 0});
  StepFrames(3);
  EXPECT_FALSE(bot.isBattleRoyaleSafe);
  EXPECT_EQ(bot.aiController->reversePatrolDirectionCount, turns + 1);
}

TEST_F(BattleRoyale, TheLastSurvivorDiesOneAndAHalfSecondsAfterTheClosingAndThePlayerFinishesFirst) {
  MatchEvents events(&engine.time);
  events.Install();
  Play({{600, {0.1f, 0.1f, 1}}}, 0.01f);
  player().invincible = true;
  KillBotsDownTo(3);
  EXPECT_EQ(hud.battleRoyaleAlivePlayersShown, 3);
  StepFrames(2);
  EXPECT_TRUE(gm().isStartedBattleRoyale);
  EXPECT_FALSE(gm().IsInvoking("CloseBattleRoyaleArena"));

  KillBotsDownTo(1);
  StepFrames(1);
  EXPECT_FALSE(gm().isStartedBattleRoyale);
  EXPECT_TRUE(gm().IsInvoking("CloseBattleRoyaleArena"));
  EXPECT_EQ(events.counts.arenaClosings, 1);
  StepSeconds(1.4);
  ASSERT_TRUE(player().activeSelf());
  StepSeconds(0.15);
  EXPECT_FALSE(player().activeSelf());
  EXPECT_EQ(gm().lastBattleRoyalePos, 1);
  EXPECT_EQ(gm().alivePlayersCount, 0);
  EXPECT_EQ(ActiveMonsters(), 0);
  EXPECT_EQ(events.counts.arenaClosings, 1);  // the closing starts once
}

TEST_F(BattleRoyale, APlayerDyingWithFourOthersAliveFinishesFifthAndTheBotsPlayOnToTheClosing) {
  Play({{600, {0.1f, 0.1f, 1}}}, 0.01f);
  KillBotsDownTo(5);
  player().TakingDamage(nullptr);
  EXPECT_EQ(gm().lastBattleRoyalePos, 5);
  EXPECT_EQ(gm().alivePlayersCount, 4);
  StepSeconds(3.0);  // the end menu is up, the bots play on
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Game);
  EXPECT_TRUE(gm().isStartedBattleRoyale);
  KillBotsDownTo(1);
  StepSeconds(1.6);
  EXPECT_EQ(ActiveMonsters(), 0);
  EXPECT_EQ(gm().lastBattleRoyalePos, 5);  // the player's place stays
}

TEST_F(BattleRoyale, ANewSetUpStopsAWaitingClosing) {
  for (Mode next : {Mode::BattleRoyale, Mode::FFA}) {
    SCOPED_TRACE(GameManager::GameModeCommandName(next));
    Play({{600, {0.1f, 0.1f, 1}}}, 0.01f);
    player().invincible = true;
    KillBotsDownTo(1);
    StepFrames(1);
    ASSERT_TRUE(gm().IsInvoking("CloseBattleRoyaleArena"));
    // The arena is set up again before the closing comes.
    gm().currentGameMode = next;
    gm().ChangeGameMode();
    StepSeconds(2.0);
    EXPECT_TRUE(player().activeSelf());
    EXPECT_EQ(ActiveMonsters(), gm().playerCount);
    if (next == Mode::BattleRoyale) { EXPECT_EQ(gm().alivePlayersCount, gm().playerCount); }
    gm().ChangeGameState(GameManager::GameState::Menu);  // the end menu's home button
    BackToMenus();
  }
}

TEST_F(BattleRoyale, AStageTooSmallForAPlayableRangeIsRefusedWithItsKey) {
  std::ifstream in(DefaultDataDir() + "/scene.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = text.find("\"size\"", text.find("\"safeAreaStages\""));
  ASSERT_NE(at, std::string::npos);
  // 6 x 0.008 x 400 = 19.2 units: no room for 10 units on each side.
  text.replace(at, text.find(']', at) + 1 - at, "\"size\": [0.008, 0.008, 1]");
  std::string path = dataDir.str() + "/scene.json";
  std::ofstream(path) << text;
  GameManager probe("Probe");
  SceneCameraSettings camera;
  std::string error;
  EXPECT_FALSE(LoadSceneConfig(path, probe, camera, error));
  EXPECT_NE(error.find("safeAreaStages[0].size: expected an area wider than the 20 units"), std::string::npos) << error;
}

}  // namespace
}  // namespace mu::testing
