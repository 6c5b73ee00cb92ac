#include "meta/quest_manager.h"

namespace mu {

QuestManager* QuestManager::instance = nullptr;

QuestManager::QuestManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

QuestManager::~QuestManager() {
  if (instance == this) instance = nullptr;
}

void QuestManager::Initialize() { isInitialized = true; }

void QuestManager::ProgressQuest(QuestType type, GameManager::GameMode mode, int value) {
  auto i = static_cast<size_t>(type);
  if (i < progressCalls.size()) ++progressCalls[i];
}

}  // namespace mu
