#include "ai/avoiding_state.h"

#include <cmath>

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "ai/attack_state.h"
#include "ai/patrol_state.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace mu {

namespace {

// The arena box a fleeing bot keeps away from: the arena, or in battle royale the playable range
// of the safe area once it is narrower than the arena.
void ArenaBox(const GameManager& gm, float& minX, float& maxX, float& minY, float& maxY) {
  bool br = gm.currentGameMode == GameManager::GameMode::BattleRoyale;
  bool useBattleRoyale = br && gm.battleRoyaleAreaRangeX[1] < gm.areaRangeX[1];
  const auto& rx = useBattleRoyale ? gm.battleRoyaleAreaRangeX : gm.areaRangeX;
  const auto& ry = useBattleRoyale ? gm.battleRoyaleAreaRangeY : gm.areaRangeY;
  minX = static_cast<float>(rx[0]);
  maxX = static_cast<float>(rx[1]);
  minY = static_cast<float>(ry[0]);
  maxY = static_cast<float>(ry[1]);
}

float PosX(const Transform* t) { return t->position().x; }
float PosY(const Transform* t) { return t->position().y; }

}  // namespace

void AvoidingState::UpdateState() {
  CheckOverridedValues();
  CheckTimer();
  Avoiding();
}

void AvoidingState::ToPatrolState() {
  ai->patrolState->ChangePosition();
  ai->currentState = ai->patrolState;
}

void AvoidingState::ToAttackState() {
  ai->currentState = ai->attackState;
  ai->ClearDelays();
}

void AvoidingState::ToAvoidingState() {}

void AvoidingState::ResetOverridedValues() {
  isOverrideFollowGoX = false;
  isOverrideFollowGoY = false;
}

void AvoidingState::CheckOverridedValues() {
  if (!overrideEndGO || (!isOverrideFollowGoX && !isOverrideFollowGoY)) return;  // the usual case
  Vec2 p = ai->playerController->Position2D();
  if (isOverrideFollowGoX && overrideEndGO) {
    float e = overrideEndGO->transform.position().x;
    if ((p.x < overridedAreaX && p.x > e) || (p.x > overridedAreaX && p.x < e)) isOverrideFollowGoX = false;
  }
  if (isOverrideFollowGoY && overrideEndGO) {
    float e = overrideEndGO->transform.position().y;
    if ((p.y < overridedAreaY && p.y > e) || (p.y > overridedAreaY && p.y < e)) isOverrideFollowGoY = false;
  }
}

void AvoidingState::CheckTimer() {
  float dt = ai->engine().time.deltaTime;
  startTime = std::max(0.f, startTime - dt);
  cornerTime = std::max(0.f, cornerTime - dt);
}

void AvoidingState::Avoiding() {
  PlayerController& me = *ai->playerController;
  // 1. The reaction delay, then a corner escape keeps its heading.
  if (startTime != 0 && cornerTime == 0) return;
  if (cornerTime != 0) {
    me.Move(-ai->moveVector);
    return;
  }

  // 2. The box to keep away from, shrunk by the bot's size.
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  float minX, maxX, minY, maxY;
  ArenaBox(*gm, minX, maxX, minY, maxY);
  float d = std::trunc(kWallCellFactor * me.GetCellSize());
  minX += d;
  maxX -= d;
  minY += d;
  maxY -= d;

  // 3. What to flee from. A substitution chosen below takes effect from the next frame.
  SceneObject* flee = (isOverrideFollowGoX || isOverrideFollowGoY) ? overridedFollowGO : ai->followGO;
  if (!flee) return;
  Vec2 pos = me.Position2D();
  Vec2 v = flee->transform.position().xy() - pos;
  float x = pos.x, y = pos.y;
  bool top = y > maxY - kWallMargin, bottom = y < minY + kWallMargin;
  bool right = x > maxX - kWallMargin, left = x < minX + kWallMargin;

  if (top || bottom) {
    if (left || right) {
      // 4a. A corner: slide along one wall, away from the other, for a while.
      if (ai->moveVector.z != 0) {
        v = {right ? std::fabs(v.y) : -std::fabs(v.y), 0};
      } else {
        v = {0, top ? std::fabs(v.x) : -std::fabs(v.x)};
      }
      cornerTime = kCornerTime;
    } else if (top && ai->followGOBoundsUP && me.boundUP && PosY(ai->followGOBoundsUP) >= PosY(me.boundUP)) {
      // 4b. The threat reaches as high as the bot: flee from its top edge instead.
      overridedFollowGO = ai->followGOBoundsUP->owner();
      overrideEndGO = ai->followGOBoundsDown ? ai->followGOBoundsDown->owner() : nullptr;
      overridedAreaY = minY + kWallMargin;
      isOverrideFollowGoY = true;
    } else if (bottom && ai->followGOBoundsDown && me.boundDown && PosY(ai->followGOBoundsDown) <= PosY(me.boundDown)) {
      overridedFollowGO = ai->followGOBoundsDown->owner();
      overrideEndGO = ai->followGOBoundsUP ? ai->followGOBoundsUP->owner() : nullptr;
      overridedAreaY = maxY - kWallMargin;
      isOverrideFollowGoY = true;
    } else {
      // 4c. Flee along the wall only.
      isOverrideFollowGoY = false;
      v.y = 0;
    }
  } else if (left || right) {
    if (right && ai->followGOBoundsRight && me.boundRight && PosX(ai->followGOBoundsRight) >= PosX(me.boundRight)) {
      overridedFollowGO = ai->followGOBoundsRight->owner();
      overrideEndGO = ai->followGOBoundsLeft ? ai->followGOBoundsLeft->owner() : nullptr;
      overridedAreaX = minX + kWallMargin;
      isOverrideFollowGoX = true;
    } else if (left && ai->followGOBoundsLeft && me.boundLeft && PosX(ai->followGOBoundsLeft) <= PosX(me.boundLeft)) {
      overridedFollowGO = ai->followGOBoundsLeft->owner();
      overrideEndGO = ai->followGOBoundsRight ? ai->followGOBoundsRight->owner() : nullptr;
      overridedAreaX = maxX - kWallMargin;
      isOverrideFollowGoX = true;
    } else {
      isOverrideFollowGoX = false;
      v.x = 0;
    }
  }

  // 6. Flee: moveVector points at the threat, the bot moves away from it.
  Vec2 u = v.Normalized();
  ai->moveVector = {u.x, 0, u.y};
  me.Move(-ai->moveVector);
}

}  // namespace mu
