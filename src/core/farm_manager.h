#pragma once
// The food field. For now the calls the start-up and the match make (spawning at loading, the
// per-match reset and the visibility share); the food items, mega food and ghost bonuses come with
// the food work.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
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
  // Eaten ordinary and invisible food waiting to come back; the monster that eats one appends it.
  std::vector<SceneObject*> inActiveFoods;
  // Eat-particle colour of each kind of food (configured).
  Color appleFoodColor = Color::White(), bananaFoodColor = Color::White(), carrotFoodColor = Color::White();
  Color cherryFoodColor = Color::White(), eggplantFoodColor = Color::White(), grapeFoodColor = Color::White();
  Color lemonFoodColor = Color::White(), orangeFoodColor = Color::White(), pearFoodColor = Color::White();
  Color watermelonFoodColor = Color::White();

  // Creates the food field once (loading sequence).
  void SpawnFoods();
  // Shows all ordinary food and restarts the mega-food and ghost-bonus timers (every match).
  void Initialize();
  // Shows only that share of the ordinary food.
  void ChangeFoodVisible(float multiplier);
  // The eat-particle colour of a food object by its name ("AppleFood"...); opaque white otherwise.
  Color GetFoodColor(std::string_view foodName) const;
};

}  // namespace mu
