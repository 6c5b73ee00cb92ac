/*
 * Wanders along a stored random direction, picks another when the timer runs out, and hands the
 * bot over by pointing ai->currentState at the next state object.
 */
#include "ai/patrol_state.h"

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "ai/attack_state.h"
#include "ai/avoiding_state.h"
#include "platform/engine.h"

namespace mu {

namespace {
// A turn away from a team mate holds for this long before the next direction change.
constexpr float kTeamMateTurnTime = 2;
}  // namespace

void PatrolState::UpdateState() {
  ai->moveVector = {randomMovementVector.x, 0, randomMovementVector.y};
  ai->playerController->Move(ai->moveVector);
  if (timer > 0) {
    timer -= ai->engine().time.deltaTime;
  } else {
    ChangePosition();
  }
}

void PatrolState::ToPatrolState() {}

void PatrolState::ToAttackState() {
  ai->currentState = ai->attackState;
  ai->ClearDelays();
}

void PatrolState::ToAvoidingState() {
  AvoidingState& avoid = *ai->avoidingState;
  ai->currentState = &avoid;
  avoid.startTime = ai->engine().random.Range(0.f, 0.1f);
  // The substitute points may belong to an earlier threat, so fleeing starts without them.
  avoid.ResetOverridedValues();
  ai->ClearDelays();
}

void PatrolState::ChangePosition() {
  Random& rng = ai->engine().random;
  float x = rng.Range(-1.f, 1.f);
  float y = rng.Range(-1.f, 1.f);
  randomMovementVector = {x, y, 0};
  // Whole seconds with 7 left out, so 2 to 6.
  timer = static_cast<float>(rng.Range(2, 7));
  ai->isChangePositionAI = false;
}

void PatrolState::ReverseDirection() {
  if (!ai->isChangePositionAI) randomMovementVector = -randomMovementVector;
}

void PatrolState::ReverseFromTeamMate() {
  if (ai->isCorner || ai->isChangePositionAI) return;
  randomMovementVector = -randomMovementVector;
  timer = kTeamMateTurnTime;
  // Blocks both reversals until ChangePosition clears it; otherwise repeated contact would flip
  // the direction back and forth.
  ai->isChangePositionAI = true;
}

}  // namespace mu
