// --simulate: boots the game headless in the start-up order, starts a match in the chosen mode the
// way the connecting screen does, runs the given simulated seconds and prints a JSON summary.
//
// The run plays on after the player's death the way the game does: the bots keep playing. With
// --autopilot a bot brain steers the player's monster, and with --matches N the end menu's
// play-again button starts the next match until N have started. A break is answered at once the
// way the continue button does once its advert has closed. Every frame is timed (wall clock, the
// whole frame) and checked against the invariants of a running match.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "actor/player_controller.h"
#include "app/modes.h"
#include "app/simulate_autopilot.h"
#include "app/simulate_invariants.h"
#include "app/simulate_setup.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "core/match_events.h"
#include "hud/in_game_ui_manager.h"
#include "meta/end_menu.h"
#include "meta/level_up_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/quest_manager.h"
#include "services/ads_manager.h"
#include "platform/app_context.h"
#include "platform/device/app_analytics.h"
#include "platform/device/device_services.h"
#include "platform/device/game_analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace mu {

namespace {

using Clock = std::chrono::steady_clock;

// The mode named on the command line (ffa, teams, tag, br).
GameManager::GameMode ParseMode(const std::string& name) {
  for (auto m : {GameManager::GameMode::FFA, GameManager::GameMode::Teams, GameManager::GameMode::Tag,
                 GameManager::GameMode::BattleRoyale})
    if (name == GameManager::GameModeCommandName(m)) return m;
  return GameManager::GameMode::Last;
}

// The value at fraction q of the sorted frame times (nearest rank).
double Percentile(std::vector<float>& ms, double q) {
  if (ms.empty()) return 0;
  size_t k = std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())));
  std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(k), ms.end());
  return ms[k];
}

// The menus and panels a player answers between frames: the continue button of a break (its
// advert closes at once headless), and with the autopilot the screens after a death: the extra-life
// offer declined, the level-up menu's continue once it shows, and with more matches to play the end
// menu's play-again button once the XP has been counted and the buttons show.
// Returns whether a break was answered.
bool AnswerScreens(GameWorld& world, bool answerEndScreens, bool playAgain) {
  GameManager& gm = *world.gameManager;
  InGameUIManager* hud = world.hud.get();
  PlayerController* player = gm.playerInGame;
  bool answered = false;
  if (gm.isBreakTime && hud && hud->isBreakTimePanelShown && player && player->activeSelf()) {
    hud->ClickBreakTimeContinueButton();
    answered = true;
  }
  if (!answerEndScreens) return answered;
  MenuUIManager& menus = *world.menus;
  if (menus.IsMenuShown(MenuUIManager::MenuType::ExtraLifeMenu)) {
    menus.ClickNoThanksButtonExtraLifeMenu();
  } else if (menus.IsMenuShown(MenuUIManager::MenuType::LevelUPMenu)) {
    if (menus.levelUpMenu->continueButtonShown) menus.levelUpMenu->ClickContinueButtonLevelUPMenu();
  } else if (playAgain && menus.IsMenuShown(MenuUIManager::MenuType::EndMenu) && menus.endMenu->buttonsPanelShown) {
    menus.ClickPlayAgainButtonEndMenu();
  }
  return answered;
}

// What the player's profile holds: the balances, the level, the records and each quest slot's
// open quest with its stored progress.
nlohmann::json ProfileSummary(const GameWorld& world) {
  const PlayerPrefs& prefs = world.prefs;
  const GameManager& gm = *world.gameManager;
  nlohmann::json quests = nlohmann::json::array();
  const QuestManager& qm = *world.quests;
  for (size_t s = 0; s < qm.questSlots.size(); ++s) {
    int slot = static_cast<int>(s);
    int index = prefs.GetInt(QuestManager::SlotKey(slot));
    const auto& list = qm.questSlots[s].quests;
    const QuestManager::Quest* q = index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
    int progress = prefs.GetInt(QuestManager::ValueKey(slot, index));
    quests.push_back({{"slot", slot},
                      {"quest", index},
                      {"type", q ? QuestManager::QuestTypeName(q->questType) : ""},
                      {"progress", progress},
                      {"reach", q ? q->reachValue : 0},
                      {"completed", q && progress >= q->reachValue}});
  }
  return {{"coins", prefs.GetInt("Coin")},
          {"gems", prefs.GetInt("Gem")},
          {"xp", prefs.GetInt("XP")},
          {"level", gm.GetPlayerLevel() + 1},
          {"trophies", prefs.GetInt("Trophy")},
          {"best_score", prefs.GetInt("BestScore")},
          {"total_kills", prefs.GetInt("TotalKills")},
          {"quests", quests}};
}

}  // namespace

int RunSimulate(const AppOptions& o) {
  GameManager::GameMode mode = ParseMode(o.mode);
  if (mode == GameManager::GameMode::Last) {
    std::fprintf(stderr, "munchora3d: --mode expects ffa, teams, tag or br, got '%s'\n", o.mode.c_str());
    return 2;
  }
  auto wallStart = Clock::now();

  BootOptions boot;
  boot.dataDir = o.dataDir;
  boot.dataPath = o.dataPath;
  boot.seed = o.seed;
  boot.headless = true;
  boot.fakeServices = false;
  // Without --data-dir a simulation plays on a throw-away profile, never the player's own (and so
  // does not keep the player's game from starting).
  boot.memoryProfile = o.dataDir.empty();
  boot.holder = "--simulate";
  AppContext ctx;
  std::string error;
  if (!BootRuntime(boot, ctx, error)) {
    std::fprintf(stderr, "munchora3d: %s\n", error.c_str());
    return 1;
  }
  GameWorldOptions wo;
  wo.bots = o.bots;

  GameWorld world(ctx, wo);
  if (!world.Load(error)) {
    std::fprintf(stderr, "munchora3d: %s\n", error.c_str());
    return 1;
  }
  if (o.noAds) world.ads->isEnabledAds = false;
  // A throw-away profile plays no real installation: its events stay out of the player's logs.
  if (o.dataDir.empty()) {
    if (ctx.services->gameAnalytics) ctx.services->gameAnalytics->SetEnabled(false);
    if (ctx.services->appAnalytics) ctx.services->appAnalytics->SetEnabled(false);
  }
  GameManager& gm = *world.gameManager;
  if (mode == GameManager::GameMode::Tag && 4 * (gm.playerCount / gm.tagModeColorCount) < gm.playerCount) {
    // The four tag colours must hold every monster.
    std::fprintf(stderr, "munchora3d: --bots %d: expected 4 x (monsters / %d) >= monsters for --mode tag\n", o.bots,
                 gm.tagModeColorCount);
    return 2;
  }
  if (o.food >= 0) OverrideFoodCount(world, o.food);
  Engine& engine = *ctx.engine;

  MatchEvents events(&engine.time);
  if (!o.eventsFile.empty() && !events.Open(o.eventsFile)) {
    std::fprintf(stderr, "munchora3d: cannot write the events to '%s'\n", o.eventsFile.c_str());
    return 1;
  }
  events.Install();
  // The brain is a scene object: made with the rest, before the loaded state is taken.
  std::unique_ptr<SimulateAutopilot> autopilot;
  if (o.autopilot) autopilot = std::make_unique<SimulateAutopilot>(engine, gm);
  int matches = o.autopilot ? std::max(1, o.matches) : 1;

  world.StartUp();
  world.RunSeconds(world.LoadingSeconds());
  if (!world.PlayFromMenus(mode)) {
    std::fprintf(stderr, "munchora3d: the match did not start (the connecting screen found no network)\n");
    return 1;
  }
  SimulateInvariants invariants;
  invariants.Baseline(engine);

  // Frames and seconds count from the start of the first match.
  int64_t framesBefore = engine.time.frameCount;
  double simBefore = engine.time.timeAsDouble;
  double seconds = o.seconds < 0 ? 10.0 : o.seconds;
  std::vector<float> frameMs;
  frameMs.reserve(static_cast<size_t>(seconds * 60.0) + 16);
  int32_t maxMass = 0;
  for (const PlayerController* p : gm.playerList) maxMass = std::max(maxMass, p->currentMass);

  // Counted in frames: an advert that stops game time must not stop the run.
  const double dt = 1.0 / 60.0;
  int breaks = 0;
  const int64_t frames = static_cast<int64_t>(std::llround(seconds * 60.0));
  // What each finished match paid, as its end menu opened.
  nlohmann::json matchRewards = nlohmann::json::array();
  int panelsSeen = gm.statisticPanelsCalculated;
  for (int64_t f = 0; f < frames; ++f) {
    auto t0 = Clock::now();
    engine.Frame(dt);
    frameMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
    invariants.Check(engine, gm, engine.time.timeAsDouble - simBefore);
    for (const PlayerController* p : gm.playerList)
      if (p->activeSelf()) maxMass = std::max(maxMass, p->currentMass);
    breaks += AnswerScreens(world, o.autopilot, gm.matchesStarted < matches) ? 1 : 0;
    if (gm.statisticPanelsCalculated != panelsSeen) {
      panelsSeen = gm.statisticPanelsCalculated;
      matchRewards.push_back({{"score", gm.lastRewards.score},
                              {"kills", gm.lastRewards.kills},
                              {"coins", gm.lastRewards.coins},
                              {"xp", gm.lastRewards.xp},
                              {"trophies", gm.lastRewards.trophies}});
    }
  }

  int alive = 0;
  for (PlayerController* p : gm.playerList) alive += p->activeSelf() ? 1 : 0;
  events.Close();
  double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();

  const MatchEvents::Counts& c = events.counts;
  nlohmann::json summary = {
      {"mode", o.mode},
      {"seed", ctx.seed},
      {"frames", engine.time.frameCount - framesBefore},
      {"sim_seconds", engine.time.timeAsDouble - simBefore},
      {"wall_seconds", wall},
      {"monsters", gm.playerList.size()},
      {"monsters_alive", alive},
      {"alive_at_end", alive},
      {"player_alive", gm.playerInGame && gm.playerInGame->activeSelf()},
      {"player_mass", gm.playerInGame ? gm.playerInGame->currentMass : 0},
      {"autopilot", o.autopilot},
      {"matches_started", gm.matchesStarted},
      {"matches_ended", c.matchEnds},
      {"arena_setups", gm.arenaSetups},
      {"game_state", gm.currentGameState == GameManager::GameState::Game ? "Game" : "Menu"},
      {"break_time", gm.isBreakTime},
      {"breaks_answered", breaks},
      {"kills", c.kills},
      {"deaths", c.deaths},
      {"respawns", c.respawns},
      {"max_mass", maxMass},
      {"food_eaten", c.foodEaten},
      {"events", c.events},
      {"frame_ms_p50", Percentile(frameMs, 0.50)},
      {"frame_ms_p99", Percentile(frameMs, 0.99)},
      {"invariant_violations", invariants.violations},
      {"violations", invariants.described},
      {"start_up", gm.startUpLog},
      {"matches_paid", gm.statisticPanelsCalculated},
      {"match_rewards", matchRewards},
      {"profile", ProfileSummary(world)},
  };
  std::string text = summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (o.summaryFile.empty()) {
    std::fputs(text.c_str(), stdout);
  } else {
    std::ofstream out(o.summaryFile, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "munchora3d: cannot write the summary to '%s'\n", o.summaryFile.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace mu
