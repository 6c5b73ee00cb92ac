/*
 * Tests the state of a running match against fixed rules and records each breach. Baseline has to
 * run once loading is done, because Check compares the object counts with the ones stored there.
 * Check only reads the engine and the game, and hands what it finds to Violation.
 */
#include "app/simulate_invariants.h"

#include <cmath>
#include <fmt/format.h>

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/physics_body.h"

namespace mu {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Keeps two numbers because one object destroyed and another created leaves the alive count equal
// while the created total rises.
void SimulateInvariants::Baseline(const Engine& engine) {
  objectsCreated_ = engine.ObjectsCreated();
  objectCount_ = engine.ObjectCount();
  objectsReported_ = false;
}

void SimulateInvariants::Violation(double t, std::string text) {
  ++violations;
  // Past kDescribed the count goes on but no more text is kept.
  if (described.size() < kDescribed) described.push_back(fmt::format("t={:.3f}: {}", t, text));
}

void SimulateInvariants::Check(const Engine& engine, const GameManager& gm, double t) {
  const bool br = gm.currentGameMode == GameManager::GameMode::BattleRoyale;
  float minX = static_cast<float>(gm.areaRangeX[0]), maxX = static_cast<float>(gm.areaRangeX[1]);
  float minY = static_cast<float>(gm.areaRangeY[0]), maxY = static_cast<float>(gm.areaRangeY[1]);
  int active = 0;
  for (const PlayerController* p : gm.playerList) {
    // Comes before the activity test, so inactive monsters are checked too.
    if (p->currentMass < 0) Violation(t, fmt::format("monster {} has mass {}", p->playerIndex, p->currentMass));
    if (!p->activeSelf()) continue;
    ++active;
    Vec3 pos = p->transform.position();
    Vec2 vel = p->rb ? p->rb->velocity() : Vec2{};
    if (!Finite(pos) || !Finite(vel)) {
      Violation(t, fmt::format("monster {} at ({}, {}) moving ({}, {})", p->playerIndex, pos.x, pos.y, vel.x, vel.y));
      // NaN compares false with everything and would slip through the arena test below.
      continue;
    }
    float cell = p->GetCellSize();
    // With a range of -50 to 50 and a cell size of 2, x = 51.9 passes and 52.1 does not.
    if (pos.x < minX - cell || pos.x > maxX + cell || pos.y < minY - cell || pos.y > maxY + cell)
      Violation(t, fmt::format("monster {} at ({:.2f}, {:.2f}) outside the arena [{}, {}] x [{}, {}] by more than {:.2f}",
                               p->playerIndex, pos.x, pos.y, minX, maxX, minY, maxY, cell));
    if (const AiController* ai = p->aiController; ai && p->playerType == PlayerType::AI && !p->isDeath) {
      int states = (ai->IsPatrolling() ? 1 : 0) + (ai->IsAttacking() ? 1 : 0) + (ai->IsAvoiding() ? 1 : 0);
      // Both no state and two at once are violations.
      if (states != 1) Violation(t, fmt::format("bot {} is in {} behaviour states", p->playerIndex, states));
    }
  }
  if (br && gm.isStartedBattleRoyale && gm.currentGameState == GameManager::GameState::Game &&
      gm.alivePlayersCount != active)
    Violation(t, fmt::format("battle royale counts {} alive, {} monsters are active", gm.alivePlayersCount, active));
  // Once is enough: every later frame would repeat it.
  if (!objectsReported_ && (engine.ObjectsCreated() != objectsCreated_ || engine.ObjectCount() != objectCount_)) {
    objectsReported_ = true;
    Violation(t, fmt::format("scene objects changed after loading: {} created (was {}), {} alive (was {})",
                             engine.ObjectsCreated(), objectsCreated_, engine.ObjectCount(), objectCount_));
  }
}

}  // namespace mu
