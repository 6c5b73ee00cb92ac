// The whole game, headless with a fixed seed: start-up in the documented order, a match in each
// mode through the menus, the player's monster dies, EndGame records the match and the menus return.
#include <gtest/gtest.h>

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "services/ads_manager.h"
#include "platform/config.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;
using Menu = MenuUIManager::MenuType;

class MatchFlow : public TestWorld, public ::testing::WithParamInterface<Mode> {
 protected:
  MatchFlow() : TestWorld(777), world(engine, prefs, DefaultDataDir(), services.get()) {}
  GameWorld world;
};

TEST_P(MatchFlow, StartUpMatchDeathAndEndMenu) {
  const Mode mode = GetParam();
  std::string error;
  ASSERT_TRUE(world.Load(error)) << error;
  GameManager& gm = *world.gameManager;

  world.StartUp();
  ASSERT_EQ(gm.startUpLog.front(), "CheckGDPR");
  ASSERT_EQ(gm.startUpLog.back(), "Menu");
  world.RunSeconds(world.LoadingSeconds() + 0.05);
  // A fresh profile: the first launch opens the daily bonus; its claim leads to the main menu.
  ASSERT_TRUE(world.menus->IsMenuShown(Menu::DailyBonusMenu));
  world.menus->ClickClaimButtonDailyBonusMenu();
  ASSERT_TRUE(world.menus->IsMenuShown(Menu::MainMenu));

  ASSERT_TRUE(world.PlayFromMenus(mode));
  EXPECT_EQ(gm.currentGameMode, mode);
  EXPECT_EQ(gm.currentGameState, GameManager::GameState::Game);
  EXPECT_EQ(gm.arenaSetups, 1);
  int active = 0;
  for (PlayerController* p : gm.playerList) active += p->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, gm.playerCount);

  StepSeconds(4.0);  // the start shield is long over
  PlayerController& player = *gm.playerInGame;
  ASSERT_TRUE(player.activeSelf());
  EXPECT_GT(player.timeAlive, 3.5f);
  EXPECT_FALSE(gm.sortedPlayerList.empty());

  // The match so far, as the player's monster carries it at the moment of death.
  player.currentMass = 1234;
  player.maxScore = 2345;
  player.totalKill = 3;
  player.bombCount = 5;
  const float timeAlive = player.timeAlive;
  const int alive = gm.alivePlayersCount;
  player.TakingDamage(nullptr);
  EXPECT_FALSE(player.activeSelf());

  EXPECT_EQ(gm.lastPlayerMaxScore, 2345);
  EXPECT_EQ(gm.lastPlayerMass, 1234);
  EXPECT_EQ(gm.lastPlayerTotalKill, 3);
  EXPECT_EQ(gm.lastPlayerBombCount, 5);
  EXPECT_FLOAT_EQ(gm.lastPlayerTimeAlive, timeAlive);
  if (mode == Mode::BattleRoyale) { EXPECT_EQ(gm.lastBattleRoyalePos, alive); }
  EXPECT_EQ(gm.deadCameraAnimations, 1);

  StepSeconds(2.5);  // the dead-camera sequence
  EXPECT_FALSE(world.hud->activeSelf());
  EXPECT_TRUE(world.menus->activeSelf());
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::EndMenu));
  EXPECT_EQ(gm.currentGameState, GameManager::GameState::Game);  // the bots play on behind the menu

  // The next match from the end menu rejoins the arena (battle royale sets it up again).
  ASSERT_TRUE(world.PlayAgain());
  EXPECT_EQ(gm.arenaSetups, mode == Mode::BattleRoyale ? 2 : 1);
  EXPECT_TRUE(gm.playerInGame->activeSelf());

  world.menus->ClickHomeButtonEndMenu();
  EXPECT_EQ(gm.currentGameState, GameManager::GameState::Menu);
}

// An extra life through the offer: the match goes on with the monster as it was, and the second
// death of the match goes straight to the end menu.
TEST_F(MatchFlow, ExtraLifeThenTheEndMenu) {
  std::string error;
  ASSERT_TRUE(world.Load(error)) << error;
  GameManager& gm = *world.gameManager;
  world.StartUp();
  world.RunSeconds(world.LoadingSeconds() + 0.05);
  ASSERT_TRUE(world.PlayFromMenus(Mode::Teams));
  fakes.ads->SetLoaded(AdUnit::RewardedVideo, true);
  StepSeconds(3.0);
  PlayerController& player = *gm.playerInGame;
  player.currentMass = 3000;
  player.maxScore = 3100;
  player.totalKill = 2;
  player.TakingDamage(nullptr);
  StepSeconds(2.5);
  ASSERT_TRUE(world.menus->IsMenuShown(Menu::ExtraLifeMenu));
  // The offer's video, watched to its end, pays the menus' handler.
  MenuUIManager* menus = world.menus.get();
  world.ads->ShowRewardedVideoAds(AdsManager::VideoAdType::Life, 0, "", [menus] { menus->SuccessExtraLifeVideoAds(); });
  StepFrames(2);
  ASSERT_TRUE(fakes.ads->IsShowing());
  EXPECT_FALSE(player.activeSelf());
  fakes.ads->FinishAdvert(true);
  StepFrames(2);
  EXPECT_FALSE(fakes.ads->IsShowing());
  EXPECT_EQ(engine.time.timeScale, 1.f);
  EXPECT_TRUE(player.activeSelf());
  EXPECT_EQ(player.currentMass, 3000);
  EXPECT_EQ(player.maxScore, 3100);
  EXPECT_EQ(player.totalKill, 2);
  EXPECT_EQ(gm.arenaSetups, 1);
  EXPECT_TRUE(world.hud->activeSelf());
  EXPECT_FALSE(world.menus->activeSelf());

  StepSeconds(3.0);
  player.TakingDamage(nullptr);
  StepSeconds(2.5);
  EXPECT_FALSE(world.menus->IsMenuShown(Menu::ExtraLifeMenu));
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::EndMenu));
  EXPECT_EQ(gm.deadCameraAnimations, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, MatchFlow,
                         ::testing::Values(Mode::FFA, Mode::Teams, Mode::Tag, Mode::BattleRoyale),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                           return std::string(GameManager::GameModeCommandName(p.param));
                         });

// The same seed gives the same arena twice.
TEST(MatchFlowDeterminism, SameSeedSameArena) {
  auto run = [] {
    Engine engine(EngineConfig{.seed = 99});
    PlayerPrefs prefs;
    GameWorld world(engine, prefs, DefaultDataDir());
    std::string error;
    EXPECT_TRUE(world.Load(error)) << error;
    world.StartUp();
    world.RunSeconds(world.LoadingSeconds() + 0.05);
    EXPECT_TRUE(world.PlayFromMenus(Mode::Tag));
    world.RunSeconds(3);
    std::string trace;
    for (PlayerController* p : world.gameManager->playerList) {
      Vec3 at = p->transform.position();
      trace += p->playerName + "|" + std::to_string(p->currentMass) + "|" + std::to_string(int(p->temporaryTagModeColor)) +
               "|" + std::to_string(at.x) + "," + std::to_string(at.y) + ";";
    }
    return trace;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace mu::testing
