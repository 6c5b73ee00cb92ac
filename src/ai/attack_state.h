#pragma once
// Attack: the bot heads straight for its target (a rival, a mega food, a ghost bonus or the centre
// of the battle-royale safe area).
#include "ai/ai_state.h"

namespace mu {

class AiController;

class AttackState : public IAiState {
 public:
  explicit AttackState(AiController& owner) : ai(&owner) {}

  AiController* ai;

  // Steers at the target.
  void UpdateState() override;
  void ToPatrolState() override;
  void ToAttackState() override;
  void ToAvoidingState() override;
};

}  // namespace mu
