#pragma once
// 2D physics over Box2D (to be filled in: bodies, colliders, contacts, queries).
namespace mu {
class Engine;
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  // One physics step of dt seconds, then the trigger and collision callbacks.
  void Step(float dt) {}
 private:
  Engine& engine_;
};
}  // namespace mu
