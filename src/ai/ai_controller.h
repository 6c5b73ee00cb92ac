#pragma once
// The brain of a bot: what it perceives and chases, and its state machine. For now only the link
// to its monster, its skill level and the entry points the monster calls; perception, targeting and
// the three states come with the bot work.
#include <string>

#include "core/game_manager.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerController;

class AiController : public SceneObject {
 public:
  explicit AiController(std::string name = "AiController", SceneObject* parent = nullptr);

  PlayerController* playerController = nullptr;
  GameManager::SkillLevel skillLevel = GameManager::SkillLevel::Beginner;

  // Start of every life of the bot.
  void Initialize();
  // The current state's per-frame step.
  void UpdateState();
  // The bot's own timers (rescans, boosts, bombs), every frame.
  void CheckTimer();
  // The bot's monster died.
  void OnDeath();
  // Turn away to a new patrol point (same-colour encounters, safe-area moves).
  void ChangePositionPatrol();
  // Scenery or the unsafe area ahead: a patrolling bot that has not just turned reverses its patrol
  // direction (the patrol itself comes with the bot work).
  void ReversePatrolDirection();
  int changePositionPatrolCount = 0;     // requests received, for tests and the headless summary
  int reversePatrolDirectionCount = 0;

  int initializeCount = 0;  // lives started, for tests and the headless summary
  int updateCount = 0;      // state updates run
};

}  // namespace mu
