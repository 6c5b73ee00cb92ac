/*
 * Runs the game's flow from start-up through each match to the end menu, with its state reachable
 * through GameManager::instance. StartUp writes the default preferences, creates the monsters
 * inactive and opens the menu. StartGame keeps the current arena or has ChangeGameMode set up the
 * bots afresh, then dresses and places the player. EndGame saves the player's result and starts
 * the death camera routine, which ends in the extra-life or the end menu; RestartGame puts the
 * saved result back. Preferences carry skill, XP and one-time event flags between matches.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actor/bomb.h"
#include "actor/death_particle.h"
#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/battle_royale_arena.h"
#include "core/battle_royale_center_collider.h"
#include "core/camera.h"
#include "core/catalogue.h"
#include "services/default_prefs.h"
#include "core/farm_manager.h"
#include "core/follow_camera.h"
#include "core/match_events.h"
#include "core/nick_name_list.h"
#include "core/update_manager.h"
#include "platform/device/notifications.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/parse_number.h"
#include "platform/prefs.h"
#include "platform/render_components.h"
#include "platform/scheduler.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"


namespace mu {

GameManager* GameManager::instance = nullptr;

GameManager::GameManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  // The first manager built becomes the shared instance. A later one leaves it alone, and the
  // destructor clears it only when it is that instance.
  if (!instance) instance = this;
  updateHook_ = engine().AddHook(Phase::Update, this, [this] { Update(); });
}

// The hook, timers and routines all run code on this object, so they are removed before its
// members go.
GameManager::~GameManager() {
  engine().RemoveHook(updateHook_);
  CancelInvoke();
  StopAllRoutines();
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GameManager::Awake() {
  screenNeverSleeps = true;
  targetFrameRate = 60;
}

// The order matters: Initialize writes the default preferences and creates the monsters before any
// manager starts, and audio is initialized before ChangeGameState asks it for the menu music.
// startUpLog records the sequence.
void GameManager::StartUp() {
  CheckGDPR();
  InitPlugins();
  Initialize();
  // Each step is recorded only when it ran: a manager that is not wired has nothing to start.
  if (AudioManager::instance) {
    AudioManager::instance->Initialize();
    startUpLog.push_back("AudioManager.Initialize");
  }
  // An unwired quests or menus points at a placeholder object rather than null, which is why the
  // test compares addresses and why other methods call menus without a check.
  if (quests != &noQuests_) {
    quests->Initialize();
    startUpLog.push_back("QuestManager.Initialize");
  }
  if (menus != &noMenus_) {
    menus->Initialize();
    startUpLog.push_back("MenuUIManager.Initialize");
  }
  if (UpdateManager::instance) {
    UpdateManager::instance->Initialize();
    startUpLog.push_back("UpdateManager.Initialize");
  }
  ChangeGameState(GameState::Menu);
  SetMainCameraOrthographic(GameState::Menu);
  SetMainCameraPosition(GameState::Menu);
  startUpLog.push_back("Menu");
}

void GameManager::Initialize() {
  // The defaults go first because GetPlayerLevel below reads the stored XP.
  SetDefaultPrefs();
  SpawnPlayer();
  lastPlayerLevel = GetPlayerLevel();
  InitNotifications();
}

void GameManager::SetDefaultPrefs() {
  startUpLog.push_back("SetDefaultPrefs");
  if (prefs) WriteDefaultPrefs(*prefs);
}

void GameManager::CheckGDPR() {
  startUpLog.push_back("CheckGDPR");
  // Consent is requested only with a connection; offline, the start goes on without asking.
  if (GetPrefInt("GDPR") != 1 && CheckInternetConnection()) RequestConsentRequirement();
}

void GameManager::InitPlugins() {
  startUpLog.push_back("InitPlugins");
  if (AdsManager::instance) AdsManager::instance->InitAds();
  if (AnalyticsManager::instance) AnalyticsManager::instance->Initialize();
  InitSocialKit();
  InitPushService();
}

void GameManager::InitPluginsAfterConsent() {
  ++afterConsentCalls;
  InitGameServices(0, nullptr);  // the silent sign-in
  if (AdsManager::instance) AdsManager::instance->ShowAppOpenAdAtStart();
}

void GameManager::InitNotifications() {
  startUpLog.push_back("InitNotifications");
  if (!notifications) return;
  notifications->RegisterChannel({"munchora3D_notification", "Munchora3D Notification", "Munchora 3D Notifications",
                                  NotificationImportance::High});
  // Reminders still shown from an earlier run are cleared once the game is open.
  notifications->RemoveDisplayed();
}

// ---------------------------------------------------------------------------------------------
// Match lifecycle

void GameManager::SpawnPlayer() {
  startUpLog.push_back("SpawnPlayer");
  if (!playerList.empty()) return;  // the monsters exist once per run
  // Static, so the reference handed to the monsters stays valid after this call returns.
  static const MonsterConfig kDefaults{};
  const MonsterConfig& config = monsterTemplate ? *monsterTemplate : kDefaults;
  for (int i = 0; i < playerCount; ++i) {
    // Index 0 is the human player and all others are bots. Each bot also gets an AiController. The
    // unique_ptrs in ownedMonsters_ and ownedBrains_ hold the objects, while playerList,
    // playerInGame and aiController are plain pointers to them.
    bool isPlayer = i == 0;
    auto monster = std::make_unique<PlayerController>(config, isPlayer ? "Player" : "AI", playersParent);
    PlayerController* p = monster.get();
    if (isPlayer) {
      p->playerType = PlayerType::Player;
      playerInGame = p;
    } else {
      p->playerType = PlayerType::AI;
      auto brain = std::make_unique<AiController>("AiController", p);
      brain->playerController = p;
      // Only a starting level. SetUpBot draws a new one from the player's own skill when a mode is
      // set up.
      brain->skillLevel = static_cast<SkillLevel>(engine().random.Range(0, 3));
      p->aiController = brain.get();
      ownedBrains_.push_back(std::move(brain));
    }
    p->playerIndex = i;
    AttachBattleRoyaleCenterCollider(p);
    p->SetEyeMaskMaterialPropertyBlock();
    playerList.push_back(p);
    // Monsters wait inactive until SetUpBot wakes a bot or InitPlayerInGame wakes the player.
    p->SetActive(false);
    ownedMonsters_.push_back(std::move(monster));
  }
  ReserveSharedParents();
}

void GameManager::ReserveSharedParents() {
  // Thrown bombs and playing death bursts leave their monster for these parents, at most one of
  // each monster at a time. Parking every bomb and burst there once sizes the parents' lists of
  // children (a list keeps its room), so a throw or a death in a match allocates nothing. Both are
  // inactive here and go straight back with their local values untouched.
  for (SceneObject* shared : {bombsParent, deathParticlesParent}) {
    if (!shared) continue;
    std::vector<std::pair<SceneObject*, Transform*>> parked;  // each part and its monster's parent
    for (PlayerController* p : playerList) {
      SceneObject* part = shared == bombsParent ? static_cast<SceneObject*>(p->myBomb) : p->deathParticle;
      if (!part || part->activeSelf() || !part->parent()) continue;
      parked.emplace_back(part, &part->parent()->transform);
      part->transform.SetParent(&shared->transform, false);
    }
    // Parts go home only after all of them are parked. Returned one by one, the shared parent
    // would hold a single child at a time and its list would not grow to full size.
    for (auto [part, home] : parked) part->transform.SetParent(home, false);
  }
}

void GameManager::StartGame() {
  ++matchesStarted;
  ChangeGameState(GameState::Game);
  // The mode chosen in the menu takes effect here, before the match event, the arena decision and
  // the bot set-up, which all read currentGameMode.
  currentGameMode = newGameMode;
  if (MatchEvents* ev = MatchEvents::instance) ev->MatchStart(GameModeCommandName(currentGameMode));
  // Must come before the arena decision, since the bots' levels are drawn from currentPlayerSkill.
  CheckPlayerSkill();
  isStartedBattleRoyale = false;
  isClosingArena = false;
  isBreakTime = false;
  isFreezeAI = false;

  menus->SetShown(false);
  hud->SetShown(true);
  hud->Initialize();
  if (FarmManager::instance) FarmManager::instance->Initialize();

  SetMainCameraOrthographic(GameState::Game);
  SetMainCameraPosition(GameState::Game);

  // The arena decision: rejoin the same arena while the count allows, else set it up afresh.
  if (isChangingMode) {
    joinSameServerCount = 0;
    ChangeGameMode();
  } else {
    // Setting lastGameMode to Last forces the mismatch tested next, so a used-up arena is set up
    // again. With a maximum of 3, the first match sets the arena up at count 0, the next three
    // rejoin it and raise the count to 3, and the fifth sets it up afresh. Rejoining in Tag leaves
    // the count as it is.
    if (joinSameServerCount >= joinSameServerMaxCount) lastGameMode = GameMode::Last;
    if (lastGameMode != currentGameMode) {
      joinSameServerCount = 0;
      ChangeGameMode();
    } else if (currentGameMode != GameMode::Tag) {
      ++joinSameServerCount;
    }
  }
  isChangingMode = false;
  lastGameMode = currentGameMode;

  InitPlayerInGame();

  // Applied after InitPlayerInGame, so the player's Initialize cannot overwrite the mass, and
  // cleared at once so the bonus serves one match.
  if (isStartBigger && playerInGame) {
    playerInGame->currentMass = startBiggerMass;
    playerInGame->CheckInfo();
    isStartBigger = false;
  }
  // Asked at each match start until a usable remote value has been taken.
  if (!isMaxBreakTimeSetted) CheckMaxBreakTime();
  GA_StartLevel();
  lastPlayerLevel = GetPlayerLevel();

  isCheckingInternetConnection = false;
  // A match started again before the end menu cancelled them must not run the checks twice.
  CancelInvoke("CheckInternetConnectionInGame");
  CancelInvoke("CheckPlayersSort");
  InvokeRepeating("CheckInternetConnectionInGame", 5.f, 5.f, [this] { CheckInternetConnectionInGame(); });
  InvokeRepeating("CheckPlayersSort", 0.5f, 0.5f, [this] { CheckPlayersSort(); });
  if (debugEnabled)
    LogDebug("GameManager", "match {} in {} (arena count {})", matchesStarted, GameModeAnalyticsName(currentGameMode),
             joinSameServerCount);
}

// Continues the match after a death. Unlike StartGame it leaves the arena, the bots and the rejoin
// count alone, and gives the player back the five values EndGame saved. They are written after
// InitPlayerInGame so that its Initialize does not replace them, and CheckInfo then runs on the
// restored mass.
void GameManager::RestartGame() {
  ChangeGameState(GameState::Game);
  menus->SetShown(false);
  hud->SetShown(true);
  hud->Initialize();
  SetMainCameraOrthographic(GameState::Game);
  SetMainCameraPosition(GameState::Game);
  InitPlayerInGame();
  if (PlayerController* p = playerInGame) {
    p->currentMass = lastPlayerMass;
    p->totalKill = lastPlayerTotalKill;
    p->bombCount = lastPlayerBombCount;
    p->maxScore = lastPlayerMaxScore;
    p->timeAlive = lastPlayerTimeAlive;
    p->CheckInfo();
  }
  // Cleared last, after hud->Initialize. IsShowExtraLifePanel requires this flag, so while it
  // stays false the next death leads to the end menu.
  hud->isLife = false;
}

void GameManager::EndGame(const EndGameInfo& info) {
  // Saved before the routine starts: IsShowExtraLifePanel reads the mass later, and RestartGame
  // reads the mass, kills, bombs, score and time alive.
  lastPlayerMaxScore = info.lastScore;
  lastPlayerMass = info.lastMass;
  lastPlayerTotalKill = info.totalKills;
  lastPlayerBombCount = info.bombCount;
  lastPlayerTimeAlive = info.timeAlive;
  lastBattleRoyalePos = info.battleRoyalePos;
  RecordEndReason(info);
  if (MatchEvents* ev = MatchEvents::instance)
    ev->MatchEnd(currentGameMode == GameMode::BattleRoyale ? info.battleRoyalePos : info.lastLeaderBoardRank,
                 info.lastScore);
  ++deadCameraAnimations;
  // The routine runs on after EndGame returns, so it takes its two values by copy instead of a
  // reference to info.
  StartRoutine(DeadCameraAnimation(info.timeAlive, info.killerAI));
  GA_LastScoreEvent(info.lastScore);
}

Routine GameManager::DeadCameraAnimation(float timeAlive, PlayerController* killerAI) {
  isDeadCameraAnimationRunning = true;
  // Remembered before the first wait, because following the killer moves the camera; the position
  // is put back before the menu opens.
  Vec3 cameraPosition = mainCamera ? mainCamera->transform.position() : Vec3{};
  co_await WaitSeconds(0.3f);
  if (killerAI && followCamera) {
    followCamera->target = killerAI;
    killerAI->CheckCameraSize();
  }
  co_await WaitSeconds(2.f);
  AdsManager* ads = AdsManager::instance;
  if (ads) ads->CheckAdProperties(timeAlive >= 30.f);
  int counter = 0;
  // Holds the menu back while the end advertisement is showing, for at most 10 waits of 0.3 s,
  // that is 3 s. The cap keeps an advertisement that never reports its end from blocking the menu.
  // Without an ads manager the loop is skipped.
  while (ads && ads->IsEndInterstitialShowing() && counter < 10) {
    co_await WaitSeconds(0.3f);
    ++counter;
  }
  if (followCamera) followCamera->target = nullptr;
  if (mainCamera) mainCamera->transform.SetPosition(cameraPosition);
  hud->EndGame();
  hud->SetShown(false);
  menus->SetShown(true);
  SetMainCameraOrthographic(GameState::Menu);
  // Cleared before either menu opens, so the menu code already sees the animation as finished.
  isDeadCameraAnimationRunning = false;
  if (IsShowExtraLifePanel()) {
    menus->ShowExtraLifeMenu();
  } else {
    menus->CheckEndMenu(timeAlive);
  }
}

// Decides whether a death may be undone by watching a video. Tag and battle royale refuse
// outright; otherwise the extra life must be unused, the arena not closing, the player not
// leaving, the saved mass below 7500 and a rewarded video available. A mass of 7499 qualifies and
// 7500 does not.
bool GameManager::IsShowExtraLifePanel() const {
  if (currentGameMode == GameMode::Tag || currentGameMode == GameMode::BattleRoyale) return false;
  const AdsManager* ads = AdsManager::instance;
  return hud->isLife && !isClosingArena && !hud->isExit && lastPlayerMass < 7500 && ads &&
         ads->CheckRewardedVideo();
}

void GameManager::ChangeGameState(GameState state) {
  // The state changes even when there is no audio manager; only the music switch is skipped.
  currentGameState = state;
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  if (state == GameState::Game) {
    if (audio->isMusicEnabled) audio->PlayInGameMusic();
    audio->StopMenuMusic();
  } else {
    audio->PlayMenuMusic();
    audio->StopInGameMusic();
  }
}

void GameManager::SetMainCameraOrthographic(GameState state) {
  if (mainCamera) mainCamera->orthographic = state == GameState::Menu;
}

// For a match only the tilt is set here, and InitPlayerInGame moves the camera over the player.
// For the menu the camera is turned straight and moved to x = 2000, y = 0, keeping its depth.
void GameManager::SetMainCameraPosition(GameState state) {
  if (!mainCamera) return;
  if (state == GameState::Game) {
    float angleX = followCamera ? followCamera->inGameAngleX : 0.f;
    mainCamera->transform.SetRotation(Quat::Euler(angleX, 0, 0));
  } else {
    mainCamera->transform.SetRotation(Quat::Identity());
    Vec3 p = mainCamera->transform.position();
    mainCamera->transform.SetPosition({2000.f, 0.f, p.z});
  }
}

void GameManager::InitPlayerInGame() {
  PlayerController* p = playerInGame;
  if (!p) return;
  if (followCamera) followCamera->target = p;
  p->SetActive(true);
  if (playerVertexTransparentMaterial) playerVertexTransparentMaterial->color.a = 1.f;

  // Without a preference store the names fall back to Skin0 and Font0. A name the catalogue does
  // not know ends up there too, through the look-ups below. If even the default entry is absent,
  // the monster keeps what it wears.
  std::string skinName = prefs ? prefs->GetString("UsedSkin") : "Skin0";
  std::string fontName = prefs ? prefs->GetString("UsedFont") : "Font0";
  const ItemData* skin = GetSkinData(skinName);
  if (!skin) {
    // A broken profile: wear the default skin rather than none.
    LogWarn("GameManager", "used skin '{}' is not in the catalogue; wearing Skin0", skinName);
    skin = GetSkinData("Skin0");
  }
  const ItemData* font = GetFontData(fontName);
  if (!font) {
    LogWarn("GameManager", "used font '{}' is not in the catalogue; using Font0", fontName);
    font = GetFontData("Font0");
  }
  if (skin) p->ChangeSkin(skin->itemSkinSprite, GetSkinType(skin->itemName), skin->eyeMask);
  if (font) p->ChangeNickNameFont(font->itemFontValue);
  p->Initialize();
  // Read after Initialize so that the camera centres on the position the player has then. Only x
  // and y change; z holds the camera's distance.
  if (mainCamera) {
    Vec3 at = p->transform.position();
    Vec3 cam = mainCamera->transform.position();
    mainCamera->transform.SetPosition({at.x, at.y, cam.z});
  }
}

void GameManager::CloseArena() {
  isClosingArena = true;
  // Filling the count makes the next StartGame set up a fresh arena instead of rejoining this one.
  joinSameServerCount = joinSameServerMaxCount;
  if (MatchEvents* ev = MatchEvents::instance)
    ev->ArenaClosing(currentGameMode == GameMode::BattleRoyale ? "last_survivor" : "crowded");
  hud->CloseArena();
}

void GameManager::ClosingArena() {
  // Damage with a null attacker: the closing arena hits every active monster and no one is
  // credited as the source.
  for (PlayerController* p : playerList)
    if (p->activeSelf()) p->TakingDamage(nullptr);
}

void GameManager::SetBreakTimeOn() { isBreakTime = true; }

// Ends the break with a short grace period. Every active monster is shielded for 1.2 s while
// isFreezeAI is held for 1 s, so the shields outlast the freeze by 0.2 s.
void GameManager::SetBreakTimeOff() {
  if (playerInGame) playerInGame->currentBreakTime = 0;
  isBreakTime = false;
  isFreezeAI = true;
  for (PlayerController* p : playerList)
    if (p->activeSelf()) p->SetShield(1.2f);
  Invoke("BreakTimeAI", 1.f, [this] { BreakTimeAI(); });
}

void GameManager::BreakTimeAI() { isFreezeAI = false; }

void GameManager::CheckMaxBreakTime() {
  AnalyticsManager* analytics = AnalyticsManager::instance;
  if (!analytics || !analytics->IsRemoteConfigReady()) return;
  std::string text = analytics->GetRemoteValue("MaxBreakTime", "200");
  float value = 0;
  // Written as !(value >= 0) so that NaN, which fails every comparison, is refused along with
  // negatives; isfinite then refuses infinity. "150" is taken, while "-5" or "abc" keeps the
  // configured time and leaves isMaxBreakTimeSetted false.
  if (!ParseFloat(text, value) || !(value >= 0) || !std::isfinite(value)) {
    // Not a usable number: keep the configured break time and ask again at the next match.
    LogWarn("GameManager", "remote MaxBreakTime '{}' is not a number of seconds; keeping {}", text, maxBreakTime);
    return;
  }
  maxBreakTime = value;
  isMaxBreakTimeSetted = true;
}

// With no reachability function installed the device counts as connected.
bool GameManager::CheckInternetConnection() const { return isNetworkReachable ? isNetworkReachable() : true; }

// Runs every 5 s in a match and gives a lost connection 15 s to return. If the loss is noticed at
// 20 s, the timer fires at 35 s; the checks at 25 and 30 s return early because the flag is set,
// so only one timer is pending.
void GameManager::CheckInternetConnectionInGame() {
  if (CheckInternetConnection() || isCheckingInternetConnection) return;
  isCheckingInternetConnection = true;
  Invoke("FailedConnectionEndGame", 15.f, [this] { FailedConnectionEndGame(); });
}

void GameManager::FailedConnectionEndGame() {
  // Tests again when the grace period ends, so a connection that has come back costs the player
  // nothing.
  if (!CheckInternetConnection()) ConnectionLost();
  isCheckingInternetConnection = false;
}

void GameManager::ConnectionLost() {
  // Only a player alive in a running match is hit; a loss noticed in the menu does nothing.
  if (playerInGame && playerInGame->activeSelf() && currentGameState == GameState::Game) {
    // The cause is named before the damage, so it is already in place if the hit is fatal.
    MatchEvents::NextDeathCause(DeathCause::Connection);
    playerInGame->TakingDamage(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Ranking

namespace {
// Equal masses are ordered by list index (the lighter-first list puts the higher index first, so
// that the descending list is its exact reverse), so every standard library sorts the same way.
bool LighterFirst(const PlayerController* a, const PlayerController* b) {
  if (a->currentMass != b->currentMass) return a->currentMass < b->currentMass;
  // With monsters 2 and 5 at equal mass, this puts 5 before 2 and HeavierFirst puts 2 before 5. No
  // two monsters share an index, so the order is total and the result does not depend on how
  // std::sort treats ties.
  return a->playerIndex > b->playerIndex;
}
bool HeavierFirst(const PlayerController* a, const PlayerController* b) {
  if (a->currentMass != b->currentMass) return a->currentMass > b->currentMass;
  return a->playerIndex < b->playerIndex;
}
}  // namespace

// Sorts in place: the list keeps its storage, so the repeating sort allocates nothing.
void GameManager::CheckPlayersSort() {
  // Lightest first, so the leader is at the back, where CheckFirstPlayer takes it.
  sortedPlayerList.assign(playerList.begin(), playerList.end());
  std::sort(sortedPlayerList.begin(), sortedPlayerList.end(), LighterFirst);
}

std::vector<PlayerController*> GameManager::GetSortedPlayerList(bool pDescending) const {
  std::vector<PlayerController*> list = playerList;
  std::sort(list.begin(), list.end(), pDescending ? HeavierFirst : LighterFirst);
  return list;
}

void GameManager::CheckFirstPlayer() {
  // Works on the order left by the last CheckPlayersSort, which a match refreshes every 0.5 s.
  // Before the first sort the list is empty and the isFirst marks stay as they are. Otherwise the
  // loop also clears the previous leader's mark.
  if (sortedPlayerList.empty()) return;
  PlayerController* leader = sortedPlayerList.back();
  for (PlayerController* p : playerList) p->isFirst = p == leader;
}

// Gives 15% of the heaviest monster's mass, kept between 1000 and 5000. The mass is first capped
// at that monster's maxMass. Below that cap, 20000 gives 3000, while 4000 gives 600 and is raised
// to 1000. It searches playerList itself, so it does not depend on the last sort.
int GameManager::GetFirstPlayerScore() const {
  if (playerList.empty()) return 1000;
  const PlayerController* top = *std::max_element(playerList.begin(), playerList.end(), LighterFirst);
  int m = std::min(top->currentMass, top->config().maxMass);
  int s = RoundHalfToEven(static_cast<double>(m) * 0.15);
  return std::clamp(s, 1000, 5000);
}

// ---------------------------------------------------------------------------------------------
// Mode set-up

void GameManager::ChangeGameMode() {
  // Last is a marker and not a playable mode, so it sets nothing up and is not counted in
  // arenaSetups.
  if (currentGameMode == GameMode::Last) return;
  ++arenaSetups;
  switch (currentGameMode) {
    case GameMode::FFA:
      if (battleRoyaleObjects) battleRoyaleObjects->SetActive(false);
      hud->InitScoreBoard();
      for (PlayerController* p : playerList)
        if (p->playerType == PlayerType::AI) SetUpBot(p);
      break;
    case GameMode::Teams: {
      if (battleRoyaleObjects) battleRoyaleObjects->SetActive(false);
      hud->InitScoreBoard();
      int half = playerCount / 2;
      bool firstHalfBlue = engine().random.Value() > 0.5f;
      for (size_t i = 0; i < playerList.size(); ++i) {
        PlayerController* p = playerList[i];
        bool firstHalf = static_cast<int>(i) < half;
        // One draw decides which half is blue. If firstHalfBlue is true, the first half compares
        // equal and gets Blue, and the second gets Red; if false, they swap. The player is at
        // index 0, so the draw also picks the player's team. With 25 monsters half is 12, and the
        // second team has 13.
        p->currentTeamModeColor = firstHalf != firstHalfBlue ? TeamModeColor::Red : TeamModeColor::Blue;
        if (p->playerType == PlayerType::AI) SetUpBot(p);
      }
      break;
    }
    case GameMode::Tag: {
      if (battleRoyaleObjects) battleRoyaleObjects->SetActive(false);
      hud->InitScoreBoard();
      // Places per colour: 24 monsters over 4 colours give 6. The inner max prevents division by
      // zero, and the outer one keeps at least one place when there are fewer monsters than
      // colours.
      int capacity = std::max(1, playerCount / std::max(1, tagModeColorCount));
      std::vector<TagModeColor> open = {TagModeColor::Blue, TagModeColor::Red, TagModeColor::Green, TagModeColor::Purple};
      std::array<int, 4> counts{};
      for (PlayerController* p : playerList) {
        if (open.empty()) {
          // The loader rejects a configuration without room for every monster; never draw from nothing.
          LogError("GameManager", "tag colours are full ({} per colour, {} monsters)", capacity, playerList.size());
          // The counts are kept when the colours reopen, so each colour takes one more monster and
          // closes again. That spreads the extra monsters evenly.
          open = {TagModeColor::Blue, TagModeColor::Red, TagModeColor::Green, TagModeColor::Purple};
        }
        int k = engine().random.Range(0, static_cast<int>(open.size()));
        TagModeColor c = open[k];
        p->temporaryTagModeColor = c;
        // k is a position in the shrinking list of open colours, while counts is indexed by the
        // colour's own value. With a capacity of 6, the sixth monster of a colour removes it from
        // the draw.
        if (++counts[static_cast<size_t>(c)] >= capacity) open.erase(open.begin() + k);
        if (p->playerType == PlayerType::AI) SetUpBot(p);
      }
      break;
    }
    case GameMode::BattleRoyale:
      // A closing timer still pending from an earlier battle royale must not fire in the new one.
      CancelInvoke("CloseBattleRoyaleArena");
      if (battleRoyaleObjects) battleRoyaleObjects->SetActive(true);
      for (PlayerController* p : playerList)
        if (p->playerType == PlayerType::AI) SetUpBot(p);
      StartBattleRoyale();
      break;
    case GameMode::Last:
      return;
  }
  const char* key = GameModePrefsKey(currentGameMode);
  // The stored flag limits the event to the first set-up of each mode for a profile.
  if (GetPrefInt(key) == 0) {
    GA_GameModeEvent(GameModeAnalyticsName(currentGameMode));
    SetPrefInt(key, 1);
  }
}

// Gives a bot a new identity for a fresh arena. The name changes while it is inactive, and the
// skin, font and skill are chosen before Initialize. The mass is drawn last so that Initialize
// cannot reset it.
void GameManager::SetUpBot(PlayerController* bot) {
  bool battleRoyale = currentGameMode == GameMode::BattleRoyale;
  bot->SetActive(false);
  ChangeAiNickname(bot);
  bot->SetActive(true);
  const ItemData* skin = CheckAIRandomSkin(bot);
  // Bots 1 to 14 draw a new font at each set-up; those with a higher index keep the one
  // InitNickNameFonts gave them.
  if (bot->playerIndex <= 14) ChangeAINicknameFont(bot);
  if (battleRoyale) {
    SetBattleRoyaleAISkill(bot);
  } else {
    SetAISkill(bot);
  }
  bot->Initialize();
  // Only a bot wearing a Country skin passes on its entry's flag; all others, and a bot without an
  // entry, pass -1.
  bot->ChangeFlag(skin && bot->currentSkinType == SkinType::Country ? skin->flagIndex : -1);
  SetRandomAiInfo(bot, battleRoyale ? 200 : 2000);
}

// The battle-royale start, the safe area and the closing: battle_royale.cpp.

// ---------------------------------------------------------------------------------------------
// Bot identities and skill levels

void GameManager::ChangeAiNickname(PlayerController* aiPlayer) {
  Random& rng = engine().random;
  const std::vector<std::string>& names = NickNameList::nameList();
  // About 85% of the bots get a listed name and the rest a blank one. An empty list makes every
  // name blank, which also avoids indexing into nothing.
  if (rng.Value() > 0.15f && !names.empty()) {
    aiPlayer->playerName = names[rng.Range(0, static_cast<int>(names.size()))];
  } else {
    aiPlayer->playerName.assign(1, ' ');  // a blank name (assign: GCC 12 warns falsely on = " ")
  }
}

// Turns a draw from 0 to 1 into a skin type. Each band includes its lower bound, so 0.26 is
// Glasses. The shares are Classic 26%, Glasses 19%, Moving 18%, Premium 12%, Special 8%, Mask 8%,
// Country 5% and Elite 4%.
SkinType GameManager::SkinTypeForDraw(float v) {
  if (v > 0.f && v < 0.26f) return SkinType::Classic;
  if (v >= 0.26f && v < 0.45f) return SkinType::Glasses;
  if (v >= 0.45f && v < 0.63f) return SkinType::Moving;
  if (v >= 0.63f && v < 0.75f) return SkinType::Premium;
  if (v >= 0.75f && v < 0.83f) return SkinType::Special;
  if (v >= 0.83f && v < 0.91f) return SkinType::Mask;
  if (v >= 0.91f && v < 0.96f) return SkinType::Country;
  return SkinType::Elite;  // 0.96 and above, and exactly 0
}

const ItemData* GameManager::CheckAIRandomSkin(PlayerController* pAI) {
  if (!catalogue) return nullptr;
  Random& rng = engine().random;
  SkinType type = SkinType::Classic;
  const ItemData* entry = nullptr;
  // 15% of the bots wear the first Classic skin; the others use a second draw for the type and a
  // third for the entry. Elite therefore comes to 0.85 × 4%, or 3.4% of all bots.
  if (rng.Value() <= 0.15f) {
    entry = catalogue->SkinEntry(SkinType::Classic, 0);
  } else {
    type = SkinTypeForDraw(rng.Value());
    int n = catalogue->SkinCount(type);
    entry = catalogue->SkinEntry(type, rng.Range(0, n));
  }
  // Without an entry the bot keeps its current skin, and the null result tells SetUpBot that there
  // is no flag.
  if (entry) pAI->ChangeSkin(entry->itemSkinSprite, type, entry->eyeMask);
  return entry;
}

void GameManager::ChangeAINicknameFont(PlayerController* pAI) {
  if (!catalogue || catalogue->FontCount() == 0) return;
  Random& rng = engine().random;
  // 65% draw from all fonts, the first included, and 35% take the first one directly.
  int index = rng.Value() > 0.35f ? rng.Range(0, catalogue->FontCount()) : 0;
  pAI->ChangeNickNameFont(catalogue->FontEntry(index)->itemFontValue);
}

void GameManager::InitNickNameFonts() {
  // Every monster gets a font; the player's is replaced by the stored one when a match starts.
  // The name labels face the main camera through the renderer's world-space text.
  for (PlayerController* p : playerList) ChangeAINicknameFont(p);
}

void GameManager::SetAISkill(PlayerController* ai) {
  if (!ai->aiController) return;
  // One draw places the bot around the player's level. For a Beginner the shares are 60% Beginner,
  // 30% Normal and 10% Professional; for a Normal player 45, 42 and 13%. For a Professional the
  // order turns round: 60% Professional, 28% Normal and 12% Beginner.
  float v = engine().random.Value();
  SkillLevel s = SkillLevel::Beginner;
  switch (currentPlayerSkill) {
    case SkillLevel::Beginner:
      s = (v > 0 && v < 0.6f) ? SkillLevel::Beginner : (v > 0.6f && v < 0.9f) ? SkillLevel::Normal : SkillLevel::Professional;
      break;
    case SkillLevel::Normal:
      s = (v > 0 && v < 0.45f) ? SkillLevel::Beginner : (v > 0.45f && v < 0.87f) ? SkillLevel::Normal : SkillLevel::Professional;
      break;
    case SkillLevel::Professional:
      s = (v > 0 && v < 0.6f) ? SkillLevel::Professional : (v > 0.6f && v < 0.88f) ? SkillLevel::Normal : SkillLevel::Beginner;
      break;
    default:
      s = SkillLevel::Beginner;
      break;
  }
  ai->aiController->skillLevel = s;
}

void GameManager::SetBattleRoyaleAISkill(PlayerController* ai) {
  if (!ai->aiController) return;
  float v = engine().random.Value();
  // The draw is Beginner below lo, Normal between lo and hi, and Professional above. A Beginner
  // player meets 30, 45 and 25%, a Normal one 20, 45 and 35%, and a Professional 15, 40 and 45%.
  // Beginners and Normals thus face more Professional bots here than under SetAISkill.
  float lo = 0, hi = 0;
  switch (currentPlayerSkill) {
    case SkillLevel::Beginner: lo = 0.3f; hi = 0.75f; break;
    case SkillLevel::Normal: lo = 0.2f; hi = 0.65f; break;
    case SkillLevel::Professional: lo = 0.15f; hi = 0.55f; break;
    default: return;  // the bot keeps its level
  }
  ai->aiController->skillLevel = (v > 0 && v < lo) ? SkillLevel::Beginner
                                 : (v > lo && v < hi) ? SkillLevel::Normal
                                                      : SkillLevel::Professional;
}

void GameManager::SetRandomAiInfo(PlayerController* aiPlayer, int maxValue) {
  aiPlayer->currentMass = engine().random.Range(0, maxValue);
  aiPlayer->CheckInfo();
}

namespace {
const char* SkillName(GameManager::SkillLevel s) {
  switch (s) {
    case GameManager::SkillLevel::Beginner: return "Beginner";
    case GameManager::SkillLevel::Normal: return "Normal";
    case GameManager::SkillLevel::Professional: return "Professional";
    default: return nullptr;
  }
}
}  // namespace

void GameManager::CheckPlayerSkill() {
  // The stored number is cast unchecked. One outside the three levels has no name, so no event is
  // sent, and SetAISkill then treats the player as facing Beginner bots only.
  currentPlayerSkill = static_cast<SkillLevel>(GetPrefInt("PlayerSkill"));
  const char* skillName = SkillName(currentPlayerSkill);
  if (!skillName) return;
  std::string flag = std::string("GA_PlayerSkill_") + skillName;
  if (GetPrefInt(flag) == 0) {
    GA_PlayerSkillEvent(skillName);
    SetPrefInt(flag, 1);
  }
}

void GameManager::CheckLast5ScoreSum() {
  int score = lastPlayerMaxScore;
  // A score of 200 or less changes neither the sum nor the play count, so a very short match does
  // not affect the skill level.
  if (score <= 200) return;
  if (currentGameMode == GameMode::BattleRoyale) {
    // Battle-royale scores count 1.75 times, so 1000 becomes 1750. The scaled score is written
    // back to lastPlayerMaxScore, so this must run once per result: a second call would scale it
    // again.
    score = RoundHalfToEven(static_cast<double>(score) * 1.75);
    lastPlayerMaxScore = score;
  }
  // The sum is the player's to edit: a huge one saturates rather than wrapping round.
  const int64_t sum = static_cast<int64_t>(GetPrefInt("Last5ScoreSum")) + score;
  SetPrefInt("Last5ScoreSum", static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max())));
  CheckSkillPlayCount();
}

// Fixes the level and opens a new measuring period, with the sum at zero and three matches to
// count down.
void GameManager::DecideSkill(SkillLevel level) {
  currentPlayerSkill = level;
  SetPrefInt("Last5ScoreSum", 0);
  SetPrefInt("SkillPlayCount", 3);
  SetPrefInt("PlayerSkill", static_cast<int>(level));
}

// Rates the player from the running score sum. Above 24003 Professional is given at once;
// otherwise the count runs down first. From a count of 3, three matches take it to 0 and the
// fourth decides: four scores of 1500 sum to 6000 and give Beginner, four of 2500 sum to 10000 and
// give Normal.
void GameManager::CheckSkillPlayCount() {
  int sum = GetPrefInt("Last5ScoreSum");
  int count = GetPrefInt("SkillPlayCount");
  if (sum > 24003) {
    DecideSkill(SkillLevel::Professional);
    return;
  }
  bool normalBand = sum >= 8004 && sum <= 23999;
  // A Beginner who reaches the Normal band moves up without waiting for the countdown. While
  // matches remain, the sum is kept and the period goes on; at zero, DecideSkill closes it.
  if (normalBand && currentPlayerSkill == SkillLevel::Beginner) {
    currentPlayerSkill = SkillLevel::Normal;
    SetPrefInt("PlayerSkill", static_cast<int>(SkillLevel::Normal));
    if (count > 0) {
      SetPrefInt("SkillPlayCount", count - 1);
    } else {
      DecideSkill(SkillLevel::Normal);
    }
    return;
  }
  if (count > 0) {
    SetPrefInt("SkillPlayCount", count - 1);
    return;
  }
  // 8000 to 8003 falls between the bands; it counts as Normal (the sum reached 8000).
  if (sum < 8000) {
    DecideSkill(SkillLevel::Beginner);
  } else if (sum <= 23999) {
    DecideSkill(SkillLevel::Normal);
  } else {
    // Reached only by sums of 24000 to 24003, since higher ones returned at the top.
    DecideSkill(SkillLevel::Professional);
  }
}

// ---------------------------------------------------------------------------------------------
// Look-ups and colour tables

PlayerController* GameManager::GetPlayerController(const SceneObject* obj) const {
  for (PlayerController* p : playerList)
    if (static_cast<const SceneObject*>(p) == obj) return p;
  return nullptr;
}

const ItemData* GameManager::GetSkinData(const std::string& pSkinName) const {
  return catalogue ? catalogue->FindSkin(pSkinName) : nullptr;
}

const ItemData* GameManager::GetFontData(const std::string& pFontName) const {
  return catalogue ? catalogue->FindFont(pFontName) : nullptr;
}

SkinType GameManager::GetSkinType(const std::string& skinName) {
  static const std::pair<const char*, SkinType> kWords[] = {
      {"Moving", SkinType::Moving}, {"Premium", SkinType::Premium}, {"Glasses", SkinType::Glasses},
      {"Special", SkinType::Special}, {"Mask", SkinType::Mask},      {"Elite", SkinType::Elite},
      {"Country", SkinType::Country}};
  // The word may stand anywhere in the name, and the first match in table order wins. A name with
  // none of them, such as Skin0, is Classic.
  for (const auto& [word, type] : kWords)
    if (skinName.find(word) != std::string::npos) return type;
  return SkinType::Classic;
}

FontType GameManager::GetFontType(const std::string&) { return FontType::Classic; }

// Needs the monsters from SpawnPlayer. The meshes are created first because InitPlayerVertexColors
// reads their vertex counts.
void GameManager::BuildArena() {
  CreatePlayerMeshes();
  InitPlayerVertexColors();
  InitNickNameFonts();
  if (FarmManager::instance) FarmManager::instance->SpawnFoods();
}

void GameManager::CreatePlayerMeshes() {
  for (PlayerController* p : playerList) p->CreateMesh();
}

void GameManager::InitPlayerVertexColors() {
  // The counts of the player's own meshes: every monster is a copy of the same shapes.
  PlayerController* p = playerInGame ? playerInGame : (playerList.empty() ? nullptr : playerList[0]);
  // A count whose renderer or mesh is absent keeps its earlier value.
  if (p && p->monsterRenderer && p->monsterRenderer->mesh)
    monsterMeshVertexCount = static_cast<int>(p->monsterRenderer->mesh->vertices.size());
  if (p && p->ghostRenderer && p->ghostRenderer->mesh)
    ghostMeshVertexCount = static_cast<int>(p->ghostRenderer->mesh->vertices.size());
  auto solid = [this](Color32 c) {
    PlayerVertexColorData d;
    // One colour per vertex. The max guards the cast, since a negative count turned into size_t
    // would ask for an enormous array.
    d.monsterMeshColors.assign(static_cast<size_t>(std::max(0, monsterMeshVertexCount)), c);
    d.ghostMeshColors.assign(static_cast<size_t>(std::max(0, ghostMeshVertexCount)), c);
    return d;
  };
  // Emptied first, so a repeated call rebuilds the tables in step with playerColors instead of
  // appending to them.
  playerVertexColors.clear();
  for (Color32 c : playerColors) playerVertexColors.push_back(solid(c));
  playerVertexEliteColors.clear();
  for (Color32 c : playerEliteColors) playerVertexEliteColors.push_back(solid(c));
  playerVertexShieldColor = solid(shieldColor);
}

Color GameManager::GetPremiumParticleColor(Color c) {
  // Green is raised and also sets the alpha: the greener the colour, the fainter the particle. For
  // g = 0.5 the new green is 0.7 and the alpha is (1 - 0.3) × 0.13 = 0.091.
  float g = c.g + 0.2f;
  return {c.r, g, c.b, (1.f - (g - 0.4f)) * 0.13f};
}

Color GameManager::GetSpecialParticleColor(Color c) {
  // The same formula with a smaller lift and a stronger alpha: g = 0.5 gives 0.618 and (1 - 0.218)
  // × 0.55, about 0.43.
  float g = c.g + 0.118f;
  return {c.r, g, c.b, (1.f - (g - 0.4f)) * 0.55f};
}

// ---------------------------------------------------------------------------------------------
// Results and helpers

int GameManager::GetPlayerLevel() const {
  // Searches from the top for the highest threshold reached, which relies on levelXPValues rising.
  // With 0, 100 and 300, an XP of 150 gives level 1. Entry 0 is not compared, so a lower XP or an
  // empty table gives level 0.
  int xp = GetPrefInt("XP");
  for (int i = static_cast<int>(levelXPValues.size()) - 1; i >= 1; --i)
    if (xp >= levelXPValues[i]) return i;
  return 0;
}

const char* GameManager::GameModeAnalyticsName(GameMode mode) {
  switch (mode) {
    case GameMode::FFA: return "FFA";
    case GameMode::Teams: return "Team";
    case GameMode::Tag: return "Tag";
    case GameMode::BattleRoyale: return "BattleRoyale";
    default: return "";
  }
}

// These keys are stored in the player's profile. Changing one would make its flag read as unset,
// and the first-play event would be sent again.
const char* GameManager::GameModePrefsKey(GameMode mode) {
  switch (mode) {
    case GameMode::FFA: return "GA_GameMode_FFA";
    case GameMode::Teams: return "GA_GameMode_TEAM";
    case GameMode::Tag: return "GA_GameMode_TAG";
    case GameMode::BattleRoyale: return "GA_GameMode_BATTLEROYALE";
    default: return "";
  }
}

const char* GameManager::GameModeCommandName(GameMode mode) {
  switch (mode) {
    case GameMode::FFA: return "ffa";
    case GameMode::Teams: return "teams";
    case GameMode::Tag: return "tag";
    case GameMode::BattleRoyale: return "br";
    default: return "";
  }
}

int GameManager::GetPrefInt(const std::string& key, int fallback) const {
  // The fallback covers both an absent store and an absent key, so callers need no check of their
  // own.
  if (!prefs) return fallback;
  return prefs->HasKey(key) ? prefs->GetInt(key) : fallback;
}

void GameManager::SetPrefInt(const std::string& key, int value) {
  // Without a store the write is dropped, and a later GetPrefInt returns its fallback.
  if (prefs) prefs->SetInt(key, value);
}

}  // namespace mu
