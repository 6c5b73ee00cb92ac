#pragma once
// The behaviour states of a bot (patrol, attack, avoid). The brain keeps one object of each and
// asks its current one to move every frame; the decision loop requests state changes through the
// three transitions, and a request for the state the bot is already in does nothing.

namespace mu {

class IAiState {
 public:
  virtual ~IAiState() = default;
  // The state's per-frame movement.
  virtual void UpdateState() = 0;
  // Transition requests, each doing the bookkeeping of leaving this state.
  virtual void ToPatrolState() = 0;
  virtual void ToAttackState() = 0;
  virtual void ToAvoidingState() = 0;
};

}  // namespace mu
