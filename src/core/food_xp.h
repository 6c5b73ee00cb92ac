#pragma once
// XpFood: a food piece placed in the arena at run time. Its trigger stays off for a moment after it
// appears (so the monster it came from does not swallow it at once) and then switches on, with the
// piece pulled back inside the arena if it landed beyond an edge.
#include <cstdint>
#include <string>

#include "platform/scene_object.h"

namespace mu {

class Rigidbody;
class Collider;

class XpFood : public SceneObject {
 public:
  static constexpr float kEnableDelay = 0.9f;  // s from activation to a live trigger
  static constexpr float kEdgeInset = 2.f;     // world units inside the edge it is pulled back to

  // A piece with a kinematic body and a trigger circle of that radius, switched off until enabled.
  explicit XpFood(std::string name = "XpFood", SceneObject* parent = nullptr, float radius = 0.5f);
  ~XpFood() override;

  Rigidbody* body = nullptr;
  int32_t xpValue = 0;  // kept with the piece; the game does not read it
  Collider* collider = nullptr;

  // Timer "EnableCollider": the trigger goes on and the piece comes back inside the arena (z = 0).
  void EnableCollider();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mu
