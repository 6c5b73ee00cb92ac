/*
 * Steers the bot straight at its target every frame and, on leaving the attack, prepares the state
 * that takes over.
 */
#include "ai/attack_state.h"

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "ai/avoiding_state.h"
#include "ai/patrol_state.h"
#include "platform/engine.h"

namespace mu {

void AttackState::UpdateState() {
  if (!ai->followGO) return;  // dropped between two decisions; the next one patrols
  PlayerController& me = *ai->playerController;
  // A target 3 right and 4 up gives (0.6, 0.8), stored as (0.6, 0, 0.8).
  Vec2 u = (ai->followGO->transform.position().xy() - me.Position2D()).Normalized();
  ai->moveVector = {u.x, 0, u.y};
  me.Move(ai->moveVector);
}

void AttackState::ToPatrolState() {
  ai->patrolState->ChangePosition();
  ai->currentState = ai->patrolState;
}

void AttackState::ToAttackState() {}

void AttackState::ToAvoidingState() {
  AvoidingState& avoid = *ai->avoidingState;
  ai->currentState = &avoid;
  avoid.startTime = ai->engine().random.Range(0.f, 0.1f);
  // The state object is reused, so overrides from an earlier flight must not linger.
  avoid.isOverrideFollowGoX = false;
  avoid.isOverrideFollowGoY = false;
  ai->ClearDelays();
}

}  // namespace mu
