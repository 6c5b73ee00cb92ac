#pragma once
// The food field. For now the calls the start-up and the match make (spawning at loading, the
// per-match reset and the visibility share); the food items, mega food and ghost bonuses come with
// the food work.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class FarmManager : public SceneObject {
 public:
  explicit FarmManager(std::string name = "FarmManager", SceneObject* parent = nullptr);
  ~FarmManager() override;
  static FarmManager* instance;

  bool debugEnabled = false;
  bool isSpawned = false;
  int initializeCount = 0;
  float foodVisibleMultiplier = 1.f;

  // Creates the food field once (loading sequence).
  void SpawnFoods();
  // Shows all ordinary food and restarts the mega-food and ghost-bonus timers (every match).
  void Initialize();
  // Shows only that share of the ordinary food.
  void ChangeFoodVisible(float multiplier);
};

}  // namespace mu
