#pragma once
// A small arena for monster tests: a game manager with eight monsters (the player's and seven
// bots), recording stand-ins for the HUD and the quests behind the match's seams, the advert
// manager, and an in-memory profile.
#include <string>

#include "actor/monster_config.h"
#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/prefs.h"
#include "platform/device/fake_ads_sdk.h"
#include "services/ads_manager.h"
#include "support/match_doubles.h"
#include "support/test_world.h"

namespace mu::testing {

class MonsterWorld : public TestWorld {
 protected:
  using GameMode = GameManager::GameMode;
  using SkillLevel = GameManager::SkillLevel;

  static constexpr Color32 kRed{230, 40, 40, 255};
  static constexpr Color32 kBlue{40, 90, 230, 255};
  static constexpr Color32 kGreen{40, 200, 80, 255};
  static constexpr Color32 kPurple{150, 60, 200, 255};
  static constexpr Color32 kYellow{250, 210, 40, 255};
  static constexpr Color32 kElite{20, 20, 20, 255};

  MonsterWorld() {
    gm.playerCount = 8;
    gm.areaRangeX = {-400, 400};
    gm.areaRangeY = {-400, 400};
    gm.playerLayerMask = 1u << PlayerController::kPlayerLayer;
    gm.playerColors = {kYellow, kRed, kBlue, kGreen, kPurple};
    gm.playerEliteColors = {kElite};
    gm.teamModeBlueColor = kBlue;
    gm.teamModeRedColor = kRed;
    gm.tagModeBlueColor = kBlue;
    gm.tagModeRedColor = kRed;
    gm.tagModeGreenColor = kGreen;
    gm.tagModePurpleColor = kPurple;
    gm.prefs = &prefs;
    gm.hud = &hud;
    gm.quests = &quests;
    gm.monsterTemplate = &config;
    gm.currentGameMode = GameMode::FFA;
    gm.SpawnPlayer();
  }

  PlayerController& player() { return *gm.playerInGame; }
  PlayerController& bot(int i) { return *gm.playerList.at(i); }
  // A new life, the way a match or a respawn starts one.
  void StartLife(PlayerController& m) {
    m.SetActive(true);
    m.Initialize();
  }
  // One frame's time without running the whole frame (for per-frame operations called directly).
  void SetFrameTime(float dt = 1.f / 60.f) { engine.time.deltaTime = dt; }

  // The advertising flow over the device double, with a rewarded video loaded or not.
  void SetRewardedVideoReady(bool ready) {
    if (!ads.sdk) {
      ads.sdk = services->ads.get();
      ads.Initialize();
      StepFrames(2);
    }
    fakes.ads->SetLoaded(AdUnit::RewardedVideo, ready);
  }

  MonsterConfig config;
  PlayerPrefs prefs;
  RecordingHud hud;
  RecordingQuests quests;
  AdsManager ads;
  GameManager gm;
};

}  // namespace mu::testing
