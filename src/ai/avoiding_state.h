#pragma once
// Avoid: the bot flees from its target. Near the arena's walls it flees along the wall, or from the
// threat's edge marker on the wall side so it does not pin itself; in a corner it slides along the
// horizontal wall for 1.5 s without re-aiming.
#include "ai/ai_state.h"
#include "platform/math.h"

namespace mu {

class AiController;
class SceneObject;

class AvoidingState : public IAiState {
 public:
  // Seconds of a corner escape.
  static constexpr float kCornerTime = 1.5f;
  // Distance from the shrunk box within which the bot counts as near a wall.
  static constexpr float kWallMargin = 6;
  // The box shrinks by this many cell sizes on each side (cut to a whole number).
  static constexpr float kWallCellFactor = 4.65f;

  explicit AvoidingState(AiController& owner) : ai(&owner) {}

  AiController* ai;
  bool isOverrideFollowGoX = false;   // fleeing from a substitute point at a left or right wall
  bool isOverrideFollowGoY = false;   // the same at a top or bottom wall
  SceneObject* overridedFollowGO = nullptr;  // the substitute point: an edge marker of the threat
  SceneObject* overrideEndGO = nullptr;      // the threat's opposite marker, which ends it
  float overridedAreaX = 0;            // the far-side coordinate that also ends it
  float overridedAreaY = 0;
  float startTime = 0;                 // reaction delay after entering; no movement while > 0
  float cornerTime = 0;                // time left of a corner escape

  // Ends the substitutions that are over, runs the two timers, then flees.
  void UpdateState() override;
  void ToPatrolState() override;
  void ToAttackState() override;
  void ToAvoidingState() override;

  // Both substitutions off.
  void ResetOverridedValues();
  // A substitution ends once the bot is between the far-side coordinate and the end marker.
  void CheckOverridedValues();
  // startTime and cornerTime count down to 0.
  void CheckTimer();
  // One frame of fleeing, with the wall and corner handling.
  void Avoiding();
};

}  // namespace mu
