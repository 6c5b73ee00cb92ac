/*
 * Hooks into the engine's Update phase and from there updates a copied list of monsters. The hook
 * is live from construction, so isInit holds it back until Initialize has taken the copy.
 */
#include "core/update_manager.h"

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace mu {

UpdateManager* UpdateManager::instance = nullptr;

UpdateManager::UpdateManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  // The first manager built stays the instance; a later one leaves it alone, and the destructor
  // clears it only for its owner.
  if (!instance) instance = this;
  hook_ = engine().AddHook(Phase::Update, this, [this] { Update(); });
}

UpdateManager::~UpdateManager() {
  // The hook captures this object, so it must go before the object does.
  engine().RemoveHook(hook_);
  if (instance == this) instance = nullptr;
}

// The copy holds plain pointers and does not follow later changes to the game manager's list: call
// this again after monsters are added or removed. Without a game manager the list is empty and the
// updates do nothing.
void UpdateManager::Initialize() {
  playerList = GameManager::instance ? GameManager::instance->playerList : std::vector<PlayerController*>{};
  playerCount = static_cast<int32_t>(playerList.size());
  isInit = true;
}

void UpdateManager::Update() {
  if (!isInit || (GameManager::instance && GameManager::instance->isBreakTime)) return;
  for (int32_t i = 0; i < playerCount; ++i) {
    PlayerController* p = playerList[i];
    if (p->activeInHierarchy()) p->UpdateMe();
  }
}

}  // namespace mu
