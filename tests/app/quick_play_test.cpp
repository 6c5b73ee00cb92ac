// The client's game without a window: the quick-play bar starts a match the way the menus do, the
// controls steer and boost the player's monster, the camera follows it and overlooks the arena in
// the menu, in process through ScriptHost and through the real binary with --headless --script.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "actor/player_controller.h"
#include "actor/virtual_joystick.h"
#include "app/save_notice.h"
#include "meta/end_menu_view.h"
#include "meta/main_menu_view.h"
#include "app/script_host.h"
#include "core/camera.h"
#include "core/follow_camera.h"
#include "core/game_manager.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/app_context.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/processes.h"
#include "support/test_world.h"
#include "world/game_world.h"

namespace mu {
namespace {

class QuickPlayTest : public ::testing::Test {
 protected:
  QuickPlayTest() {
    AppOptions o;
    o.dataDir = dir.str();
    o.seed = 11;
    o.seedGiven = true;
    started = host.Start(o, true);
    // Today's daily bonus is taken: the loading ends on the main menu.
    if (started) host.context->prefs->SetString("Last_PlayedTime", FormatDateEnUS(DateTime::Now()));
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) host.Frame(1.0 / 60.0);
  }
  GameManager& gm() { return *host.world->gameManager; }
  InGameUIManager& hud() { return *host.world->hud; }
  MenuUIManager& menus() { return *host.world->menus; }
  bool MainMenuShown() { return menus().mainMenuView->root->activeInHierarchy(); }
  bool EndMenuShown() { return menus().endMenuView->root->activeInHierarchy(); }
  // Play, then the mode (past the first-game tutorial).
  void ClickMode(GameManager::GameMode mode) {
    host.context->prefs->SetInt("FirstPlay", 1);
    menus().ClickPlayButton();
    menus().ClickGameModeButton(static_cast<int>(mode));
  }
  void LeaveExtraLife() {
    if (menus().IsMenuShown(MenuUIManager::MenuType::ExtraLifeMenu)) menus().ClickNoThanksButtonExtraLifeMenu();
  }
  bool InMatch() { return gm().currentGameState == GameManager::GameState::Game; }

  testing::TempDir dir;
  ScriptHost host;
  bool started = false;
};

TEST_F(QuickPlayTest, MainMenuShowsAfterLoadingAndAModeStartsWithTheCameraOnThePlayer) {
  ASSERT_TRUE(started);
  ASSERT_TRUE(host.world);
  Run(0.5);
  EXPECT_FALSE(MainMenuShown()) << "no main menu while loading";
  Run(host.world->LoadingSeconds() + 0.5);
  ASSERT_TRUE(MainMenuShown());
  EXPECT_FALSE(hud().root->activeSelf()) << "no match controls in the menu";

  // The menu overlooks the whole arena from above.
  Camera& cam = *host.world->mainCamera;
  EXPECT_TRUE(cam.orthographic);
  float halfH = 0.5f * (gm().areaRangeY[1] - gm().areaRangeY[0]);
  EXPECT_GE(cam.orthographicSize, halfH);
  EXPECT_NEAR(cam.transform.position().x, 0.5f * (gm().areaRangeX[0] + gm().areaRangeX[1]), 1e-3f);

  ClickMode(GameManager::GameMode::Tag);
  EXPECT_FALSE(MainMenuShown()) << "the main menu hides while connecting";
  for (int i = 0; i < 600 && !InMatch(); ++i) host.Frame(1.0 / 60.0);
  ASSERT_TRUE(InMatch());
  EXPECT_EQ(gm().currentGameMode, GameManager::GameMode::Tag);
  Run(0.5);
  ASSERT_TRUE(hud().root->activeSelf());
  PlayerController& p = *gm().playerInGame;
  EXPECT_FALSE(cam.orthographic);
  // The match camera has glided behind and above the player, at the distance its mass asks for,
  // tilted by the match angle, and the player is on screen.
  Run(1.0);
  const FollowCamera& rig = *host.world->followCamera;
  Vec3 at = p.transform.position(), c = cam.transform.position();
  EXPECT_NEAR(c.x, at.x, 0.5f);
  EXPECT_NEAR(c.y, at.y - rig.yOffset, 0.5f);
  EXPECT_NEAR(c.z, -rig.zOffset, 0.5f);
  float m = static_cast<float>(p.currentMass);
  EXPECT_NEAR(rig.zOffset, m / 40 + 62 - 0.0095f * m, 1e-3f);
  Vec3 onScreen = cam.WorldToViewportPoint(at, 16.f / 9.f);
  EXPECT_GT(onScreen.y, 0.4f);
  EXPECT_LT(onScreen.y, 0.8f);
  EXPECT_NEAR(onScreen.x, 0.5f, 0.02f);
  EXPECT_EQ(hud().scoreText->text, FormatN0(p.currentMass));

  // Boost and bomb: the monster's cool-downs start and the buttons' fills empty, then refill.
  hud().SetKeys({}, true, true);  // Space and B this frame
  Run(0.1);
  EXPECT_LT(hud().boostBackgroundImage->fillAmount, 0.5f);
  float bombBefore = hud().bombBackgroundImage->fillAmount;
  EXPECT_LT(bombBefore, 0.5f);
  Run(3.0);  // past the boost's 2.5 s; the bomb's 5 s are under way
  ASSERT_TRUE(hud().root->activeSelf());
  EXPECT_FLOAT_EQ(hud().boostBackgroundImage->fillAmount, 1.f);
  EXPECT_GT(hud().bombBackgroundImage->fillAmount, bombBefore + 0.3f);
}

TEST_F(QuickPlayTest, KeysAndTheFloatingJoystickSteerAndAFingerWinsOverTheKeys) {
  ASSERT_TRUE(started);
  Run(host.world->LoadingSeconds() + 0.5);
  ClickMode(GameManager::GameMode::FFA);
  for (int i = 0; i < 600 && !InMatch(); ++i) host.Frame(1.0 / 60.0);
  ASSERT_TRUE(InMatch());
  Run(0.2);
  VirtualJoystick& js = *hud().moveJoystick;
  hud().SetKeys({1, 1}, false, false);
  EXPECT_TRUE(js.isClicked);
  EXPECT_NEAR(js.InputDirection.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(js.InputDirection.z, std::sqrt(0.5f), 1e-4f);
  hud().SetKeys({}, false, false);
  EXPECT_FALSE(js.isClicked) << "releasing the keys releases the steering";
  EXPECT_EQ(js.InputDirection, (Vec3{}));

  // A finger holding the joystick is not overridden by a key.
  js.ShowAt({400, 400});
  js.Drag({500, 400});
  Vec3 fingerDirection = js.InputDirection;
  hud().SetKeys({0, -1}, false, false);
  EXPECT_EQ(js.InputDirection, fingerDirection);
  hud().SetKeys({}, false, false);
  EXPECT_TRUE(js.isClicked) << "the finger still holds it";
  js.OnDeath();

  // A touch in the left half shows the joystick under the finger; sliding on steers at once.
  UICanvas& canvas = *host.canvas;
  canvas.PointerDown(1, {420, 380});
  host.Frame(1.0 / 60.0);
  EXPECT_TRUE(js.isClicked);
  EXPECT_GT(js.bgImg->color.a, 0.f) << "the joystick shows while held";
  EXPECT_NEAR(js.canvasPivot().x, 420, 1);
  EXPECT_NEAR(js.canvasPivot().y, 380, 1);
  canvas.PointerMove(1, {520, 380});
  host.Frame(1.0 / 60.0);
  EXPECT_GT(js.InputDirection.x, 0.3f);
  EXPECT_NEAR(js.InputDirection.z, 0, 1e-3f);
  canvas.PointerUp(1, {520, 380});
  EXPECT_FALSE(js.isClicked);
  EXPECT_EQ(js.bgImg->color.a, 0.f);
  // The right half belongs to the buttons: no joystick there.
  canvas.PointerDown(2, {1500, 700});
  EXPECT_FALSE(js.isClicked);
  canvas.PointerUp(2, {1500, 700});
}

TEST_F(QuickPlayTest, AfterTheDeathPlayAgainRestartsTheModeAndHomeGoesBackToTheMainMenu) {
  ASSERT_TRUE(started);
  Run(host.world->LoadingSeconds() + 0.5);
  ClickMode(GameManager::GameMode::Teams);
  for (int i = 0; i < 600 && !InMatch(); ++i) host.Frame(1.0 / 60.0);
  ASSERT_TRUE(InMatch());
  Run(1.0);
  auto die = [&] {
    PlayerController& p = *gm().playerInGame;
    PlayerController* killer = gm().playerList[2];
    p.OnDeath(p.currentMass, p.currentMass, killer);
    Run(0.5);
    EXPECT_FALSE(hud().boostButton->interactable) << "no boost for a dead monster";
    EXPECT_FALSE(hud().pauseButton->interactable);
    Run(2.5);  // the dead camera shows the killer, then the HUD goes
    EXPECT_FALSE(hud().root->activeSelf()) << "no controls after the dead camera";
    for (int i = 0; i < 600 && !EndMenuShown(); ++i) {
      LeaveExtraLife();
      host.Frame(1.0 / 60.0);
    }
    ASSERT_TRUE(EndMenuShown());
    EXPECT_FALSE(MainMenuShown());
    // With nobody to follow the camera overlooks the arena.
    Run(0.1);
    EXPECT_TRUE(host.world->mainCamera->orthographic);
  };
  die();
  int startedAgain = gm().matchesStarted;
  menus().ClickPlayAgainButtonEndMenu();
  EXPECT_FALSE(EndMenuShown());
  for (int i = 0; i < 600 && gm().matchesStarted == startedAgain; ++i) host.Frame(1.0 / 60.0);
  ASSERT_EQ(gm().matchesStarted, startedAgain + 1);
  EXPECT_EQ(gm().currentGameMode, GameManager::GameMode::Teams);
  Run(1.0);
  ASSERT_TRUE(hud().root->activeSelf());

  die();
  menus().ClickHomeButtonEndMenu();
  Run(0.2);
  EXPECT_FALSE(InMatch());
  EXPECT_TRUE(MainMenuShown());
  EXPECT_FALSE(EndMenuShown());
}

// A profile that cannot be saved does not stop the game: a banner tells the player, over the menu
// and the match alike, and takes no touches.
TEST(QuickPlayNoticeTest, ABannerTellsThePlayerWhileTheProfileCannotBeSaved) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "blocker") << "a file where the data dir should be";
  struct Case {
    std::string dataDir;
    bool shown;
  } cases[] = {{(dir.path() / "fine").string(), false}, {(dir.path() / "blocker" / "munchora3d").string(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataDir);
    ScriptHost host;
    AppOptions o;
    o.dataDir = c.dataDir;
    o.seed = 3;
    o.seedGiven = true;
    ASSERT_TRUE(host.Start(o, true));
    EXPECT_EQ(host.context->prefs->SaveProblem().empty(), !c.shown);
    for (int i = 0; i < 30; ++i) host.Frame(1.0 / 60.0);
    EXPECT_EQ(host.notice->root->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_NE(host.notice->text->text.find("SAVED"), std::string::npos);
    // Taps go through it.
    EXPECT_FALSE(host.notice->text->raycastTarget);
    EXPECT_FALSE(dynamic_cast<UIImage*>(host.notice->root)->raycastTarget);
    // The game plays on: a match starts from the menus, with the banner still up.
    for (int i = 0; i < 600 && !host.world->menus->isLoadingDone; ++i) host.Frame(1.0 / 60.0);
    host.context->prefs->SetInt("FirstPlay", 1);
    host.world->menus->ClickPlayButton();
    host.world->menus->ClickGameModeButton(static_cast<int>(GameManager::GameMode::FFA));
    for (int i = 0; i < 600 && host.world->gameManager->currentGameState != GameManager::GameState::Game; ++i)
      host.Frame(1.0 / 60.0);
    EXPECT_EQ(host.world->gameManager->currentGameState, GameManager::GameState::Game);
    host.Frame(1.0 / 60.0);
    EXPECT_TRUE(host.notice->root->activeSelf());
  }
}

// The real program: a script waits for the main menu, taps play and a mode, closes the first-game
// tutorial and finds a match running.
TEST(QuickPlayBinaryTest, HeadlessScriptStartsAMatchFromTheMenus) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  testing::TempDir dir;
  auto run = [&](const std::string& script, std::string& err) {
    std::ofstream(dir.str() + "/s.txt") << script;
    std::string cmd = std::string(MUNCHORA_BINARY) + " --headless --seed 5 --data-dir " + dir.str() + " --script " +
                      dir.str() + "/s.txt 2>" + dir.str() + "/err.txt >/dev/null";
    int rc = std::system(cmd.c_str());
    std::ifstream e(dir.str() + "/err.txt");
    std::stringstream ss;
    ss << e.rdbuf();
    err = ss.str();
    return WEXITSTATUS(rc);
  };
  std::string err;
  std::string dump = dir.str() + "/dump.json";
  // The first launch opens the daily bonus; the app-open advert covers it until played to its end.
  ASSERT_EQ(run("waitfor Menus/SafeArea/DailyBonusMenu/ClaimButton 10\nwaitfor Advert 5\nadvert finish\nwait 0.5\n"
                "press Menus/SafeArea/DailyBonusMenu/ClaimButton\nwaitfor Menus/SafeArea/MainMenu/PlayButton 8\n"
                "wait 0.5\npress Menus/SafeArea/MainMenu/PlayButton\nwait 0.5\n"
                "press Menus/SafeArea/GameModeMenu/BattleRoyaleButton\nwait 0.5\n"
                "press Menus/Panels/TutorialPanel/CloseButton\nwait 4\ndump " + dump + "\n", err), 0) << err;
  std::ifstream f(dump);
  nlohmann::json doc = nlohmann::json::parse(f);
  EXPECT_EQ(doc["state"], "Game");
  // Inactive rects are listed with "active": false, their children not at all.
  auto shown = [&](const char* path) {
    for (const auto& w : doc["widgets"])
      if (w["path"] == path) return w.value("active", true);
    return false;
  };
  EXPECT_TRUE(shown("HUD/ScorePanel/ScoreText")) << "the match controls show";
  EXPECT_TRUE(shown("HUD/ButtonsPanel/BoostButton"));
  EXPECT_FALSE(shown("Menus")) << "the menus hide in a match";
  // Before the loading has finished the play button is not there to press.
  EXPECT_NE(run("wait 0.2\npress Menus/SafeArea/MainMenu/PlayButton\n", err), 0);
  EXPECT_NE(err.find("script:2: press"), std::string::npos) << err;
}

}  // namespace
}  // namespace mu
