// The start-up order and the loading sequence.
#include "flows/game_flow.h"
#include "platform/device/notifications.h"
#include "core/farm_manager.h"
#include "core/update_manager.h"
#include "meta/menu_ui_manager.h"
#include "meta/quest_manager.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu::testing {
namespace {

using Menu = MenuUIManager::MenuType;

// The tests call StartUp themselves, so that each can first set up the preferences, notifications
// or network state it starts from.
class StartUp : public GameFlow {};

TEST_F(StartUp, StepsRunInTheDocumentedOrder) {
  prefs.SetInt("Music", 0);  // a setting the player changed survives the defaults
  world.StartUp();
  // The whole list is compared, so a missing, added or moved step fails. SetDefaultPrefs has to
  // come before AudioManager.Initialize, which reads the settings.
  const std::vector<std::string> expected = {
      "CheckGDPR",         "InitPlugins",           "SetDefaultPrefs",         "SpawnPlayer",
      "InitNotifications", "AudioManager.Initialize", "QuestManager.Initialize", "MenuUIManager.Initialize",
      "UpdateManager.Initialize", "Menu"};
  EXPECT_EQ(gm().startUpLog, expected);
  EXPECT_TRUE(gm().screenNeverSleeps);
  EXPECT_EQ(gm().targetFrameRate, 60);
  // The defaults existed before the audio manager read its settings.
  EXPECT_NE(world.audio->Source(AudioManager::SoundType::Click), nullptr);  // the voices exist
  // Music was set to 0 before start-up and stays off, while sound was not set and is on by its
  // default.
  EXPECT_FALSE(world.audio->isMusicEnabled);
  EXPECT_TRUE(world.audio->isSoundEnabled);
  EXPECT_EQ(prefs.GetString("UsedSkin"), "Skin0");
  // The advertising SDK was started with its privacy flags; it answers on the next frame.
  EXPECT_EQ(fakes.ads->calls, (std::vector<std::string>{"SetPrivacy", "Initialize"}));
  EXPECT_TRUE(fakes.ads->privacy().userConsent);
  EXPECT_FALSE(fakes.ads->privacy().doNotSell);
  EXPECT_FALSE(fakes.ads->privacy().childDirected);
  EXPECT_FALSE(fakes.ads->pauseGameOnShow);
  StepFrames(1);
  EXPECT_TRUE(world.ads->isInitialized);
  EXPECT_TRUE(world.quests->isInitialized);
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Menu);
  EXPECT_TRUE(world.mainCamera->orthographic);
}

TEST_F(StartUp, NotificationChannelIsRegisteredAndShownRemindersCleared) {
  LocalNotification old;
  old.id = 1001;
  old.channelId = "munchora3D_notification";
  old.title = "Daily Bonus";
  Notifications& n = *services->notifications;
  // Registers the same channel id with old texts and low importance, so the test shows that
  // start-up replaces an existing channel and not only that it adds one.
  n.RegisterChannel({"munchora3D_notification", "old", "old", NotificationImportance::Low});
  ASSERT_TRUE(n.Schedule(old));
  n.Update(0);  // due at once: displayed
  ASSERT_EQ(n.Displayed().size(), 1u);
  world.StartUp();
  EXPECT_TRUE(n.Displayed().empty());
  // Without this flag the loop would pass when the channel is missing, since it checks nothing
  // then.
  bool found = false;
  for (const NotificationChannel& c : n.Channels()) {
    if (c.id != "munchora3D_notification") continue;
    found = true;
    EXPECT_EQ(c.name, "Munchora3D Notification");
    EXPECT_EQ(c.description, "Munchora 3D Notifications");
    EXPECT_EQ(c.importance, NotificationImportance::High);
  }
  EXPECT_TRUE(found);
}

TEST_F(StartUp, MonstersAreCreatedOnceAndInactive) {
  world.StartUp();
  ASSERT_EQ(gm().playerList.size(), static_cast<size_t>(gm().playerCount));
  // Slot 0 is the human player and has no AI controller; the loop below expects one on all the
  // others, pointing back at its own monster.
  EXPECT_EQ(gm().playerInGame, gm().playerList[0]);
  EXPECT_EQ(gm().playerInGame->name, "Player");
  EXPECT_EQ(gm().playerInGame->aiController, nullptr);
  for (size_t i = 0; i < gm().playerList.size(); ++i) {
    PlayerController* p = gm().playerList[i];
    EXPECT_EQ(p->playerIndex, static_cast<int>(i));
    EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(p->parent(), world.playersParent.get());
    if (i == 0) continue;
    EXPECT_EQ(p->name, "AI");
    EXPECT_EQ(p->playerType, PlayerType::AI);
    ASSERT_NE(p->aiController, nullptr);
    EXPECT_EQ(p->aiController->playerController, p);
    EXPECT_LT(static_cast<int>(p->aiController->skillLevel), 3);
  }
  EXPECT_EQ(world.updateManager->playerCount, gm().playerCount);
  // Nothing is created during the matches that follow (the loading sequence makes the food field).
  world.RunSeconds(world.LoadingSeconds() + 0.1);
  // Read only once loading is over, since loading still creates objects. From here two matches in
  // different modes have to reuse what exists.
  uint64_t created = engine.ObjectsCreated();
  ASSERT_TRUE(world.PlayFromMenus(GameManager::GameMode::Tag));
  StepSeconds(3);
  BackToMenus();
  ASSERT_TRUE(world.PlayFromMenus(GameManager::GameMode::BattleRoyale));
  StepSeconds(3);
  EXPECT_EQ(engine.ObjectsCreated(), created);
}

TEST_F(StartUp, LoadingSequenceBuildsTheArenaThenShowsTheMainMenu) {
  // Set before StartUp, because the length of the loading screen depends on the network: 3 s
  // offline, 5 s online without an advert.
  SetOnline(false);
  world.StartUp();
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::LoadingMenu));
  // The steps add up to 0.95, 1.05, 2.9 and 3.05 s, which puts a check just before and just after
  // both the 1 s and the 3 s mark.
  StepSeconds(0.95);
  EXPECT_FALSE(world.farm->isSpawned);
  StepSeconds(0.1);
  EXPECT_TRUE(world.farm->isSpawned);  // after 1 s: meshes, colour tables, fonts, food
  EXPECT_FALSE(gm().playerVertexColors.empty());
  StepSeconds(1.85);
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::LoadingMenu));
  StepSeconds(0.15);  // offline: 1 s + 2 s
  EXPECT_FALSE(world.menus->IsMenuShown(Menu::LoadingMenu));
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::MainMenu));
  EXPECT_EQ(world.menus->CurrentMenuName(), "MainMenu");
  EXPECT_EQ(gm().afterConsentCalls, 1);  // no consent panel: the services go on at once
}

TEST_F(StartUp, OnlineWithoutAnAppOpenAdvertTheLoadingLastsFiveSeconds) {
  world.StartUp();
  // Still loading at 4.9 s, and in the main menu at 5.05 s.
  StepSeconds(4.9);
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::LoadingMenu));
  StepSeconds(0.15);
  EXPECT_TRUE(world.menus->IsMenuShown(Menu::MainMenu));
}

TEST_F(StartUp, NoNetworkAtTheConnectingScreenOpensTheErrorPanel) {
  Boot();
  // The network goes only after the game has booted, so the failure belongs to the connecting
  // screen and not to loading.
  SetOnline(false);
  world.menus->ClickPlayButton();
  world.menus->ClickGameModeButton(static_cast<int>(GameManager::GameMode::FFA));
  // The first game opens the tutorial; its close goes on to the connecting screen.
  ASSERT_TRUE(world.menus->isPlayingTutorial);
  world.menus->ClickExitButton(static_cast<int>(MenuUIManager::ExitType::TutorialPanel));
  // Gives the connecting screen time to give up; no match may have started by then.
  StepSeconds(3);
  EXPECT_EQ(gm().matchesStarted, 0);
  EXPECT_TRUE(world.menus->isErrorNetworkPanelShown);
}

}  // namespace
}  // namespace mu::testing
