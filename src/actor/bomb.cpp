#include "actor/bomb.h"

namespace mu {

Bomb::Bomb(std::string n, SceneObject* parent) : SceneObject(std::move(n), parent) { tag = kBombTag; }

}  // namespace mu
