#pragma once
// Patrol: the bot wanders along a random direction that it changes every 2 to 6 seconds, and turns
// back when it runs into scenery, the unsafe area or a heavier team mate.
#include "ai/ai_state.h"
#include "platform/math.h"

namespace mu {

class AiController;

class PatrolState : public IAiState {
 public:
  explicit PatrolState(AiController& owner) : ai(&owner) {}

  AiController* ai;
  // The wander direction: x is the arena's horizontal, y its vertical component, z is 0. Not
  // normalised; Move only uses its direction.
  Vec3 randomMovementVector{};
  // Seconds left on the current direction.
  float timer = 0;

  // Moves along the wander direction and picks a new one when its time is up.
  void UpdateState() override;
  void ToPatrolState() override;
  void ToAttackState() override;
  void ToAvoidingState() override;

  // A new random wander direction for 2 to 6 seconds.
  void ChangePosition();
  // Scenery or the unsafe area ahead: turn round unless the bot has just turned away from a team mate.
  void ReverseDirection();
  // A heavier team mate ahead: turn round once, for 2 s, until the next direction change.
  void ReverseFromTeamMate();
};

}  // namespace mu
