// The whole loop after a match, in the game as it is wired: a match through the menus, the
// player eaten, the end menu with its statistics and rewards, the XP counted, the level-ups paid
// and continued, play again; a second match left through the exit panel, the end menu, home. Quests
// complete on the HUD's banner in a match and on the menus' banner in the menus.
#include "flows/game_flow.h"
#include "meta/end_menu.h"
#include "meta/level_up_menu.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;
using Menu = MenuUIManager::MenuType;
using Banner = QuestManager::BannerPlace;

class EndOfMatchFlow : public GameFlow {
 protected:
  EndMenu& end() { return *world.menus->endMenu; }
  LevelUpMenu& levelUp() { return *world.menus->levelUpMenu; }

  // Steps until the end menu's buttons show, pressing continue on every level-up on the way.
  void UntilEndButtons() {
    for (int i = 0; i < 60 * 30 && !(world.menus->IsMenuShown(Menu::EndMenu) && end().buttonsPanelShown); ++i) {
      if (world.menus->IsMenuShown(Menu::LevelUPMenu) && levelUp().continueButtonShown) {
        levelUp().ClickContinueButtonLevelUPMenu();
        ++continues;
      }
      StepFrames(1);
    }
    ASSERT_TRUE(world.menus->IsMenuShown(Menu::EndMenu));
    ASSERT_TRUE(end().buttonsPanelShown);
  }

  std::vector<std::pair<Banner, std::string>> banners;
  int continues = 0;
};

TEST_F(EndOfMatchFlow, DeathEndMenuLevelUpPlayAgainThenExitAndHome) {
  // Slot 1 one game away from "play 8 games"; slot 2 one coin away from "earn 9000 coins".
  prefs.SetInt("QuestSlot1", 1);
  prefs.SetInt("Slot1QuestValue1", 7);
  prefs.SetInt("QuestSlot2", 2);
  prefs.SetInt("Slot2QuestValue2", 8999);
  auto wired = world.quests->showBanner;  // the game's own banners, recorded on the way
  world.quests->showBanner = [this, wired](Banner b, const std::string& text) {
    banners.emplace_back(b, text);
    wired(b, text);
  };
  BootAndPlay(Mode::FFA);
  ASSERT_EQ(world.quests->currentQuests[1].questType, QuestType::PlayGame);
  EXPECT_TRUE(world.quests->currentQuests[1].isCompleted) << "the match start counts as a game";
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].first, Banner::Hud) << "completed in a match: the HUD's banner";
  EXPECT_EQ(banners[0].second, "PLAY 8 GAMES");
  EXPECT_TRUE(world.hud->questCompletedNotification->activeSelf());
  EXPECT_EQ(world.hud->questCompletedNotificationText->text, "PLAY 8 GAMES");

  // The first match: eaten by a bot after a good life.
  StepSeconds(4.0);
  PlayerController& p = player();
  PlayerController* killer = gm().playerList[2];
  killer->playerName = "Chomper";
  p.maxScore = 6000;
  p.totalKill = 1;
  const int levelBefore = gm().GetPlayerLevel();
  p.Death(p.maxScore, 900, killer);
  for (int i = 0; i < 600 && !world.menus->IsMenuShown(Menu::EndMenu); ++i) StepFrames(1);
  ASSERT_TRUE(world.menus->IsMenuShown(Menu::EndMenu)) << "no video ready: no extra-life offer";
  EXPECT_EQ(end().endTextEndMenu, "EATEN BY Chomper!");
  EXPECT_EQ(end().highestScoreValueTextEndMenu, "6.000");
  EXPECT_EQ(end().totalKillsValueTextEndMenu, "1");
  EXPECT_TRUE(end().newRecordTextShown);
  const GameManager::MatchRewards paid = gm().lastRewards;
  EXPECT_GT(paid.coins, 1250);
  EXPECT_EQ(prefs.GetInt("XP"), paid.xp);
  EXPECT_EQ(prefs.GetInt("BestScore"), 6000);
  EXPECT_EQ(prefs.GetInt("TotalKills"), 1);
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[1].first, Banner::Menu) << "completed in the menus: the menus' banner";
  EXPECT_EQ(banners[1].second, "EARN 9000 COINS");
  EXPECT_TRUE(end().questButtonNotificationShown);

  UntilEndButtons();
  const int levelsGained = gm().GetPlayerLevel() - levelBefore;
  ASSERT_GE(levelsGained, 1) << "6000 points, a kill and the time alive pass the first threshold";
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(static_cast<int>(levelUp().paidLevels.size()), levelsGained);
  EXPECT_EQ(gm().lastPlayerLevel, gm().GetPlayerLevel());
  int levelCoins = 0, levelGems = 0;
  for (int v : levelUp().paidLevels) {
    levelCoins += 70 * v;
    levelGems += v;
  }
  EXPECT_EQ(prefs.GetInt("Coin"), paid.coins + levelCoins);
  EXPECT_EQ(prefs.GetInt("Gem"), levelGems);
  EXPECT_EQ(prefs.GetInt("Trophy"), paid.trophies);

  // Play again, then leave the second match through the exit panel.
  int started = gm().matchesStarted;
  world.menus->ClickPlayAgainButtonEndMenu();
  for (int i = 0; i < 600 && gm().matchesStarted == started; ++i) StepFrames(1);
  ASSERT_EQ(gm().matchesStarted, started + 1);
  EXPECT_FALSE(end().playerStatisticPanelShown);
  StepSeconds(3.0);
  world.hud->ClickPauseButton();  // the exit panel
  world.hud->ClickExitPanelAnswer(true);
  EXPECT_FALSE(player().activeSelf());
  for (int i = 0; i < 600 && !world.menus->IsMenuShown(Menu::EndMenu); ++i) StepFrames(1);
  ASSERT_TRUE(world.menus->IsMenuShown(Menu::EndMenu));
  EXPECT_EQ(end().endTextEndMenu, "YOU LEFT THE MATCH");
  EXPECT_FALSE(end().newRecordTextShown);
  EXPECT_EQ(gm().statisticPanelsCalculated, 2);
  UntilEndButtons();
  world.menus->ClickHomeButtonEndMenu();
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Menu);
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::MainMenu));
  EXPECT_FALSE(end().playerStatisticPanelShown);
}

}  // namespace
}  // namespace mu::testing
