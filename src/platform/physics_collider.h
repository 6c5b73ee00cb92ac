#pragma once
// A circle or box shape of a Rigidbody. It may sit on the body's own object or on a child of it
// (a compound body): then it takes the child's position relative to the body, the child's tag and
// layer, and follows the child's activation. Made by Rigidbody::AddCircle / AddBox, owned by the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene_object.h"

class b2Body;
class b2Fixture;
struct b2AABB;

namespace mu {

class Rigidbody;
class PhysicsWorld;
class ContactHandler;
class ContactTracker;

// World-space axis-aligned box.
struct Bounds2 {
  Vec2 min, max;
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
};

class Collider : private ActivationListener, private TransformListener {
 public:
  enum class Shape { Circle, Box };

  ~Collider() override;
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;

  Shape shape() const { return shape_; }
  Rigidbody& body() const { return *body_; }
  // The object carrying the collider: the body's object or one of its children.
  SceneObject& object() const { return *object_; }
  const std::string& tag() const { return object_->tag; }
  bool CompareTag(std::string_view t) const { return object_->tag == t; }
  // Layer 0..31 used for contacts (read from the object when the collider is switched on).
  int layer() const { return layer_; }
  // Re-reads the object's layer after game code changed it.
  void RefreshLayer();

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The collider's own switch; an inactive object switches it off as well.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // True while it takes part in contacts and queries (enabled, object and body active).
  bool IsLive() const;

  // Circle radius in world units (the transform's scale is not applied). Cheap every frame.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // Box full width and height in world units.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  // Centre of the shape relative to the collider's object.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  float friction() const { return friction_; }
  void SetFriction(float f);
  float restitution() const { return restitution_; }
  void SetRestitution(float r);

  // World position of the shape's centre, and its world bounds.
  Vec2 WorldCenter() const;
  Bounds2 bounds() const;

  // Receiver of this collider's callbacks; when null the body's handler gets them.
  void SetHandler(ContactHandler* handler) { handler_ = handler; }
  ContactHandler* handler() const { return handler_; }
  ContactHandler* EffectiveHandler() const;

  // The Box2D fixture (null while switched off on a moving body), for debug drawing only.
  b2Fixture* native() const { return fixture_; }

 private:
  friend class Rigidbody;
  friend class PhysicsWorld;
  friend class ContactTracker;
  Collider(Rigidbody& body, SceneObject& object, Shape shape);

  void OnOwnerActivated() override { Refresh(); }
  void OnOwnerDeactivated() override { Refresh(); }
  void OnOwnerDestroyed() override;
  void OnTransformMoved() override;
  // The body's own write-back moves a child collider with the body, never relative to it.
  bool FollowsPhysicsMoves() const override { return false; }
  // Moves the shape after its object moved relative to the body.
  void FollowObject();

  bool onChild() const;
  // Whether the collider should take part: enabled and every object from here up to the body active.
  bool Wanted() const;
  bool ShouldBeLive() const;
  // Matches the Box2D side to Wanted(): a moving body's fixture is created or destroyed; a static
  // body's fixture is kept and only parked (out of the broad phase, contacts gone), so that one of
  // thousands of shapes on a shared static body switches in O(1).
  void Refresh();
  // On `host` when given (a held shape's), else on the body's next host or a spare fixture.
  void CreateFixture(b2Body* host = nullptr, bool syncQuery = true);
  // The end of a shape batch: the fixture is made now on its host (and its query entry when asked).
  // Returns whether it should be parked, which the world does when it suits the broad phase.
  bool Release(b2Body* host, bool syncQuery);
  void DestroyFixture();
  void Park();
  void Unpark();
  // Pushes this fixture's changed shape into the broad phase now.
  void SyncProxy();
  // After the circle grew to `box` (its shape's box now): moves the broad-phase proxy only if the
  // shape left its fat box.
  void RefitProxy(const b2AABB& box);
  // Keeps the collider's query entry (in its layer's tree, or its layer's list of moving shapes)
  // in step with IsLive() and its shape.
  void SyncQuery();
  // The same after the shape grew in place: the entry moves only if the shape left its box.
  void RefitQuery();
  void DropQuery();
  // Shape centre in the body's frame.
  Vec2 BodyLocalCenter() const;
  // Writes radius, size and centre into the live fixture's shape.
  void UpdateShape();
  void Detach();

  Rigidbody* body_;
  SceneObject* object_;
  Shape shape_;
  b2Fixture* fixture_ = nullptr;
  ContactHandler* handler_ = nullptr;
  float radius_ = 0.5f;
  Vec2 size_{1, 1};
  Vec2 offset_{};
  Vec2 center_{};  // body-local centre last written into the shape
  float friction_ = 0.f;
  float restitution_ = 0.f;
  int layer_ = 0;
  bool isTrigger_ = false;
  bool enabled_ = true;
  bool listening_ = false;
  bool parked_ = false;   // static bodies only: fixture kept, out of the broad phase
  bool held_ = false;     // static bodies only: no fixture yet, waiting for the shape batch's end
  size_t heldIndex_ = 0;  // in PhysicsWorld::held_
  size_t index_ = 0;      // in the body's collider list
  Collider* nextOnObject_ = nullptr;  // next collider on the same child object
  int32_t queryProxy_ = -1;  // in PhysicsWorld's query tree of queryLayer_, or its moving list
  int queryLayer_ = 0;
  bool queryMoving_ = false;  // the entry is in the moving list
  int32_t firstPair_ = -1;  // head of the list of touching pairs (ContactTracker)
};

}  // namespace mu
