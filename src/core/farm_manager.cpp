#include "core/farm_manager.h"

namespace mu {

FarmManager* FarmManager::instance = nullptr;

FarmManager::FarmManager(std::string name, SceneObject* parent) : SceneObject(std::move(name), parent) {
  if (!instance) instance = this;
}

FarmManager::~FarmManager() {
  if (instance == this) instance = nullptr;
}

void FarmManager::SpawnFoods() { isSpawned = true; }

void FarmManager::Initialize() {
  ++initializeCount;
  ChangeFoodVisible(1.f);
}

void FarmManager::ChangeFoodVisible(float multiplier) { foodVisibleMultiplier = multiplier; }

Color FarmManager::GetFoodColor(std::string_view foodName) const {
  if (foodName == "AppleFood") return appleFoodColor;
  if (foodName == "BananaFood") return bananaFoodColor;
  if (foodName == "CarrotFood") return carrotFoodColor;
  if (foodName == "CherryFood") return cherryFoodColor;
  if (foodName == "EggPlantFood") return eggplantFoodColor;
  if (foodName == "GrapeFood") return grapeFoodColor;
  if (foodName == "LemonFood") return lemonFoodColor;
  if (foodName == "OrangeFood") return orangeFoodColor;
  if (foodName == "PearFood") return pearFoodColor;
  if (foodName == "WatermelonFood") return watermelonFoodColor;
  return Color::White();
}

}  // namespace mu
