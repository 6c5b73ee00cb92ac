#pragma once
// A test fixture that builds the real match on the test engine: every match manager and monster
// from the shipped data, on the test's profile and device doubles, with recording stand-ins for the
// HUD, the menus and the quests behind the game manager's seams. Matches start the way the mode
// menu starts them, without any screen.
#include <gtest/gtest.h>

#include <string>

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/camera.h"
#include "core/farm_manager.h"
#include "core/follow_camera.h"
#include "core/game_manager.h"
#include "core/match_world.h"
#include "core/update_manager.h"
#include "platform/config.h"
#include "platform/device/fake_network_reachability.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "support/match_doubles.h"
#include "support/test_world.h"

namespace mu::testing {

class CoreWorld : public TestWorld {
 protected:
  explicit CoreWorld(uint64_t seed = 12345) : TestWorld(seed), world(engine, prefs, DefaultDataDir(), services.get()) {
    world.gameManager->hud = &hud;
    world.gameManager->menus = &menus;
    world.gameManager->quests = &quests;
    hud.alivePlayers = [this] { return world.gameManager->alivePlayersCount; };
  }
  ~CoreWorld() override { world.gameManager->UnwireScreens(); }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.Load(error)) << error;
  }

  // Start-up into the menus, then what the loading sequence does for the match: after 1 s the
  // arena is built, and the after-consent services start when the main menu would show.
  void Boot() {
    world.StartUp();
    world.RunSeconds(1.0);
    gm().BuildArena();
    world.RunSeconds(world.LoadingSeconds() - 1.0 + 0.05);
    gm().InitPluginsAfterConsent();
  }

  // Boots and starts a match in `mode` as the mode menu does.
  void BootAndPlay(GameManager::GameMode mode) {
    Boot();
    world.StartMatch(mode);
  }

  // The menus come back as at the end of the dead-camera sequence, without a death.
  void BackToMenus() {
    hud.SetShown(false);
    menus.SetShown(true);
  }

  GameManager& gm() { return *world.gameManager; }
  PlayerController& player() { return *world.gameManager->playerInGame; }

  // The device's network switch (the reachability double).
  void SetOnline(bool on) { fakes.network->reachable = on; }

  MatchWorld world;
  RecordingHud hud;
  RecordingMenus menus;
  RecordingQuests quests;
};

}  // namespace mu::testing
