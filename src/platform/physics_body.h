#pragma once
// A Box2D body attached to a scene object: made by PhysicsWorld::AddBody, owned by the world,
// destroyed with its object. It follows the object's activation (an inactive object's body is out
// of the simulation: no contacts, no callbacks, no query hits; it comes back at rest) and teleports
// when game code moves the object's transform. Dynamic and kinematic bodies write their x, y back
// after every step; rotation is not synced either way. Box2D moves a body at most 2 units a step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/physics_collider.h"
#include "platform/scene_object.h"

class b2Body;
class b2Fixture;

namespace mu {

class PhysicsWorld;
class ContactHandler;

class Rigidbody : private ActivationListener, private TransformListener {
 public:
  enum class Type { Static, Kinematic, Dynamic };
  // Force: a continuous push applied over the next step (N). Impulse: an instant change of momentum.
  enum class ForceMode { Force, Impulse };

  ~Rigidbody() override;
  Rigidbody(const Rigidbody&) = delete;
  Rigidbody& operator=(const Rigidbody&) = delete;

  SceneObject& object() const { return *object_; }
  PhysicsWorld& world() const { return *world_; }

  Type type() const { return type_; }
  // A static body with more than 64 shapes keeps its type.
  void SetType(Type type);
  // Set explicitly; shapes carry no density. Ignored by static and kinematic bodies.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float linearDamping() const;
  void SetLinearDamping(float damping);
  float angularDamping() const;
  void SetAngularDamping(float damping);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  // Continuous collision for fast small bodies.
  void SetBullet(bool bullet);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float radiansPerSecond);
  // Ignored by static and kinematic bodies and while the object is inactive.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);

  // Body position (the object's world x, y; out of the simulation, where it will come back).
  Vec2 position() const;
  // Body angle in radians (not written to the transform).
  float angle() const;
  // Teleports the body now; the object's transform follows (z untouched).
  void SetPosition(Vec2 p);
  // Moves the body to p during the next step, hitting what lies between (kinematic movers).
  void MovePosition(Vec2 p);

  // True while the body is in the simulation (its object is active in the hierarchy).
  bool IsSimulated() const { return active_; }

  // Shapes. `on` is the body's object (null) or a child of it; offset is relative to that object.
  Collider& AddCircle(float radius, Vec2 offset = {}, SceneObject* on = nullptr);
  Collider& AddBox(Vec2 size, Vec2 offset = {}, SceneObject* on = nullptr);
  // Removes and destroys a collider (the last one takes its place in the list).
  void RemoveCollider(Collider& c);
  size_t colliderCount() const { return colliders_.size(); }
  Collider& collider(size_t i) const { return *colliders_[i]; }

  // Receiver of the callbacks of every collider of the body that has no handler of its own.
  void SetHandler(ContactHandler* handler) { handler_ = handler; }
  ContactHandler* handler() const { return handler_; }

 private:
  friend class PhysicsWorld;
  friend class Collider;
  Rigidbody(PhysicsWorld& world, SceneObject& object, Type type);

  void OnOwnerActivated() override;
  void OnOwnerDeactivated() override;
  void OnOwnerDestroyed() override;
  void OnTransformMoved() override;
  // Places the body (all its hosts) where its object is now.
  void FollowObject();
  // Listens to the object's transform while that matters (see the .cpp).
  void Listen();

  Collider& Add(std::unique_ptr<Collider> c);
  // Re-applies the explicit mass after Box2D recomputed it from the shapes.
  void ApplyMass();
  bool moving() const { return type_ != Type::Static; }
  // A fixture of a static body left by a destroyed collider, for the next collider of that shape.
  b2Fixture* TakeSpare(int shape);
  bool HasSpare(int shape) const { return !spare_[shape].empty(); }
  void DestroySpares();
  // The Box2D body a new fixture goes on. A static body with many shapes spreads them over several
  // Box2D bodies at the same place: Box2D walks a body's whole contact list when it pairs shapes, so
  // thousands of shapes on one body would make every new pair cost thousands of steps.
  b2Body* HostForNewFixture();
  void PlaceHosts(Vec2 p, float angle);
  // Brings the colliders' query entries up to date after the body moved or switched.
  void SyncQueries();
  void Detach();

  PhysicsWorld* world_;
  SceneObject* object_;
  b2Body* body_ = nullptr;
  // What the write-back reads of every moving body each step, next to the pointers above (one
  // cache line with them).
  Vec2 written_{};   // last position written into the transform
  float z_ = 0;      // world z of the object, kept when writing x, y
  bool active_ = true;  // the object is active in the hierarchy
  std::vector<std::unique_ptr<Collider>> colliders_;
  ContactHandler* handler_ = nullptr;
  Type type_;
  float mass_ = 1.f;
  bool fixedRotation_ = false;
  std::vector<b2Fixture*> spare_[2];  // parked fixtures without a collider, by shape
  std::vector<b2Body*> hosts_;        // body_ first, then the extra static bodies
  int lastHostFixtures_ = 0;          // fixtures on hosts_.back()
  bool hasMove_ = false;
  bool hasForce_ = false;
  bool dying_ = false;
  bool placePending_ = false;  // maybe moved while out of the simulation: placed when it comes back
  bool listening_ = false;     // the object's transform listener
  Vec2 force_{};     // summed Force-mode pushes for the next step
  Vec2 moveTarget_{};
  Vec2 moveSavedVelocity_{};
  size_t index_ = 0;        // in PhysicsWorld::bodies_
  size_t movingIndex_ = SIZE_MAX;  // in PhysicsWorld::moving_
};

}  // namespace mu
