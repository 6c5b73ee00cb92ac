#pragma once
// The four walls round the arena floor: static boxes tagged "Block" just outside the arena's
// ranges, so no monster leaves the floor and a patrolling bot that touches one turns round.
// Made once while the game world loads; Fit moves them when the arena's size changes.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene_object.h"

namespace mu {

class Rigidbody;
class Collider;

class ArenaWalls : public SceneObject {
 public:
  static constexpr const char* kBlockTag = "Block";
  static constexpr float kThickness = 20.f;  // world units; thick enough that a boost never tunnels

  explicit ArenaWalls(std::string name = "ArenaWalls", SceneObject* parent = nullptr);
  ~ArenaWalls() override;

  // Puts the walls on the edges of the ranges (minimum, maximum); the inner faces lie on them.
  void Fit(const std::array<int32_t, 2>& rangeX, const std::array<int32_t, 2>& rangeY);

  // The boxes: left, right, bottom, top.
  std::array<Collider*, 4> colliders{};

 private:
  Rigidbody* body_ = nullptr;
};

}  // namespace mu
