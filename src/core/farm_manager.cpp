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

}  // namespace mu
