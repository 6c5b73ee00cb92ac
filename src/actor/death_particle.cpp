#include "actor/death_particle.h"

namespace mu {

DeathParticle::DeathParticle(std::string n, SceneObject* parent) : SceneObject(std::move(n), parent) {}

}  // namespace mu
