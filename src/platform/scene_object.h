#pragma once
// Scene objects: a named, tagged node with an active flag, a transform and children. Game components
// derive from SceneObject; engine attachments (bodies, colliders, renderers) listen to its activation.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace mu {

class SceneObject;
class Engine;
struct RoutineHandle;
class Routine;

// Something attached to a scene object that follows its activation (a physics body, a renderer...).
class ActivationListener {
 public:
  virtual ~ActivationListener() = default;
  virtual void OnOwnerActivated() {}
  virtual void OnOwnerDeactivated() {}
  virtual void OnOwnerDestroyed() {}
};

// Told when the owner's transform is moved by code (a body teleports with it).
class TransformListener {
 public:
  virtual ~TransformListener() = default;
  virtual void OnTransformMoved() = 0;
  // False for a listener that ignores moves written by the physics step (a collider on a child
  // of its own body): a write-back then skips the branches holding only such listeners. Read
  // when the listener is set, so the answer must not change.
  virtual bool FollowsPhysicsMoves() const { return true; }
};

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject* owner() const { return owner_; }
  // Kept beside the local values (the owner's parent, as a transform): walks up the parents read
  // no other line of the objects on the way.
  Transform* parent() const { return parent_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);

  Vec3 position() const { return worldCache().position; }
  Quat rotation() const { return worldCache().rotation; }
  // Both at once (one walk of the parents).
  void GetPositionAndRotation(Vec3& position, Quat& rotation) const {
    const World& w = worldCache();
    position = w.position;
    rotation = w.rotation;
  }
  // True when this transform and every one above it has the identity local rotation, so that
  // rotation() is exactly the identity (a walk of the parents without any maths).
  bool UnrotatedAbove() const;
  // World scale, approximated component-wise (no shear), like the engines do.
  Vec3 lossyScale() const { return worldCache().scale; }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // Points from local space to world space and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  // Position set by the physics step: does not notify the body back.
  void SetPositionFromPhysics(Vec3 p);
  void SetListener(TransformListener* l);
  // Listeners on this transform and every transform below it.
  int listenersInTree() const { return listenersInTree_; }

 private:
  friend class SceneObject;
  void Notify();
  void NotifyTree();
  // The same for a physics write: only branches with a listener that follows physics moves.
  void NotifyPhysicsTree();
  // Adds n listeners (physics of them following physics moves) to this transform's counts and
  // to those of every transform above it.
  void CountListeners(int n, int physics);
  // The world position, rotation and scale, kept until this transform's local values or anything
  // above it change. A query walks up the parents comparing change counters (no rotation maths
  // unless something moved); the values are composed exactly as a walk of the parents would.
  struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Nothing changed along the parents since world_ was made (what the full walk finds out, in a
  // plain loop): the kept values stand.
  const World& worldCache() const {
    const Transform* t = this;
    for (; t->parent_; t = t->parent_)
      if (t->worldStale_ || t->parentVersionSeen_ != t->parent_->worldVersion_) return ComposeWorld();
    if (t->worldStale_) return ComposeWorld();
    return world_;
  }
  // The walk that brings world_ up to date: composes below the first change.
  const World& ComposeWorld() const;
  void MarkMoved() { worldStale_ = true; }
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  TransformListener* listener_ = nullptr;
  // A move walks only the branches that hold a listener: a monster's parts mostly have none.
  int listenersInTree_ = 0;
  int physicsListenersInTree_ = 0;
  mutable World world_{};
  mutable uint64_t worldVersion_ = 0;       // bumped each time world_ is recomputed
  mutable uint64_t parentVersionSeen_ = 0;  // the parent's worldVersion_ world_ was made from
  mutable bool worldStale_ = true;          // local values or the parent changed since
};

class SceneObject {
 public:
  explicit SceneObject(std::string name = "GameObject", SceneObject* parent = nullptr);
  virtual ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Child by path of names below this object, "Panel/PlayButton"; null when missing.
  SceneObject* Find(std::string_view path) const;
  // Names from the root down, joined by '/'.
  std::string Path() const;
  Engine& engine() const { return *engine_; }

  void AddActivationListener(ActivationListener* l);
  void RemoveActivationListener(ActivationListener* l);

  // Calls scheduled by method name on this object (see Scheduler).
  void Invoke(std::string_view method, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string_view method, float firstDelay, float period, std::function<void()> fn);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Routines owned by this object; they end when it is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();

  // Whether this is a UI rect (set while a UIRect is whole): the layout walks test it instead of
  // casting every child.
  bool isUIRect() const { return isUIRect_; }

 protected:
  bool isUIRect_ = false;
  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  friend class Transform;
  void SetParentInternal(SceneObject* p);
  void PropagateActive(bool parentActive);
  Engine* engine_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<ActivationListener*> listeners_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  size_t registryIndex_ = 0;
  friend class Engine;
};

}  // namespace mu
