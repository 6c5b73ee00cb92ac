#pragma once
// A monster's single bomb: a short-lived growing trigger ("Bomb") that stays where the monster left
// it and slows enemy ghosts. Idle it is an inactive child of its owner.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class PlayerController;
class Collider;

class Bomb : public SceneObject {
 public:
  static constexpr const char* kBombTag = "Bomb";
  explicit Bomb(std::string name = "Bomb", SceneObject* parent = nullptr);

  PlayerController* player = nullptr;   // the monster that threw it
  Collider* collider = nullptr; // its trigger
};

}  // namespace mu
