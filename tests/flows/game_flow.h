#pragma once
// A test fixture that builds the whole game on the test engine: every manager, screen and monster
// from the shipped data, on the test's profile and device doubles; matches start through the menus.
#include <gtest/gtest.h>

#include <string>

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/camera.h"
#include "core/farm_manager.h"
#include "core/follow_camera.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "core/update_manager.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "meta/quest_manager.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "platform/config.h"
#include "platform/format.h"
#include "platform/device/fake_network_reachability.h"
#include "platform/prefs.h"
#include "platform/device/fake_ads_sdk.h"
#include "support/test_world.h"

namespace mu::testing {

class GameFlow : public TestWorld {
 protected:
  explicit GameFlow(uint64_t seed = 12345) : TestWorld(seed), world(engine, prefs, DefaultDataDir(), services.get()) {}

  void SetUp() override {
    // Today's daily bonus is taken: start-up ends on the main menu (the daily-bonus tests clear it).
    prefs.SetString("Last_PlayedTime", FormatDateEnUS(DateTime::Now()));
    std::string error;
    ASSERT_TRUE(world.Load(error)) << error;
  }

  // Start-up into the menus, then the loading sequence up to the main menu.
  void Boot() {
    world.StartUp();
    world.RunSeconds(world.LoadingSeconds() + 0.05);
  }

  // Boots and starts a match in `mode` through the menus.
  void BootAndPlay(GameManager::GameMode mode) {
    Boot();
    ASSERT_TRUE(world.PlayFromMenus(mode));
  }

  // The menus come back as at the end of the dead-camera sequence, without a death.
  void BackToMenus() {
    world.hud->SetActive(false);
    world.menus->SetActive(true);
  }

  // A rewarded video loaded on the advertising double, or none.
  void SetRewardedVideoReady(bool ready) { fakes.ads->SetLoaded(AdUnit::RewardedVideo, ready); }
  // Ends the video on screen (watched to its end or closed early), lets the flow answer, and has
  // the next video loaded at once.
  void FinishVideo(bool watched) {
    ASSERT_TRUE(fakes.ads->FinishAdvert(watched));
    StepFrames(3);
    fakes.ads->SetLoaded(AdUnit::RewardedVideo, true);
  }

  GameManager& gm() { return *world.gameManager; }
  PlayerController& player() { return *world.gameManager->playerInGame; }

  // The device's network switch (the reachability double).
  void SetOnline(bool on) { fakes.network->reachable = on; }

  GameWorld world;
};

}  // namespace mu::testing
