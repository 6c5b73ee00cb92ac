#pragma once
// A monster's death burst: parked under its character while idle, left where the monster died while
// it plays.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class PlayerController;
class ParticleSystem;

class DeathParticle : public SceneObject {
 public:
  explicit DeathParticle(std::string name = "DeathParticle", SceneObject* parent = nullptr);

  PlayerController* player = nullptr;   // the monster it belongs to
  ParticleSystem* particle = nullptr;   // its particle system
};

}  // namespace mu
