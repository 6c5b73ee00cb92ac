#pragma once
// The receiver of trigger and collision callbacks, set on a body (all its colliders) or on one
// collider. `self` is the receiver's own collider, `other` the collider it touches.
namespace mu {

class Collider;

class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  // A trigger pair started touching this step (at least one of the two is a trigger).
  virtual void OnTriggerEnter(Collider& self, Collider& other) {}
  // Every later step while the trigger pair keeps touching.
  virtual void OnTriggerStay(Collider& self, Collider& other) {}
  // The trigger pair stopped touching, or the other side was disabled or deactivated.
  virtual void OnTriggerExit(Collider& self, Collider& other) {}
  // The same three for two solid colliders.
  virtual void OnCollisionEnter(Collider& self, Collider& other) {}
  virtual void OnCollisionStay(Collider& self, Collider& other) {}
  virtual void OnCollisionExit(Collider& self, Collider& other) {}
};

}  // namespace mu
