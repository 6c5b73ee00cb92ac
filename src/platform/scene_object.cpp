/*
 * Keeps a tree of objects in step: where each stands in the world, whether it is active, and who
 * is told when that changes. Setters write local values, mark the transform stale and then notify
 * listeners down the tree; world values are composed only when asked for, by comparing version
 * counters up the parents. Listener counts cover a transform's whole subtree, so moves can skip
 * empty branches, and re-parenting has to shift those counts. Timed calls and routines are handed
 * on to the engine.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/scheduler.h"

namespace mu {

// ---- Transform ----

void Transform::Notify() {
  if (listener_) listener_->OnTransformMoved();
}

void Transform::NotifyTree() {
  if (listenersInTree_ == 0) return;
  Notify();
  for (SceneObject* c : owner_->children()) c->transform.NotifyTree();
}

// The count prunes whole branches, not single listeners: one that ignores physics moves is still
// told when it sits on the way down to one that follows them.
void Transform::NotifyPhysicsTree() {
  if (physicsListenersInTree_ == 0) return;
  Notify();
  for (SceneObject* c : owner_->children()) c->transform.NotifyPhysicsTree();
}

void Transform::SetListener(TransformListener* l) {
  auto physics = [](TransformListener* x) { return x && x->FollowsPhysicsMoves() ? 1 : 0; };
  int delta = (l != nullptr) - (listener_ != nullptr);
  int physicsDelta = physics(l) - physics(listener_);
  listener_ = l;
  if (delta != 0 || physicsDelta != 0) CountListeners(delta, physicsDelta);
}

// Climbs by parent_, so code that re-links an object must take its counts off the old chain before
// changing parent_ and add them to the new chain afterwards.
void Transform::CountListeners(int n, int physics) {
  for (SceneObject* o = owner_; o; o = o->parent_) {
    o->transform.listenersInTree_ += n;
    o->transform.physicsListenersInTree_ += physics;
  }
}

// The stale mark comes first, so a listener that asks for position() while being notified gets the
// new place. Descendants need no mark: they notice the changed version when next read.
void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkMoved();
  NotifyTree();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  MarkMoved();
  if (!owner_->children().empty()) NotifyTree();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkMoved();
  if (!owner_->children().empty()) NotifyTree();
}

// Recursion brings the parent up to date first, so its version is final when compared. If a root
// goes from version 4 to 5, a child that saw 4 recomputes and raises its own version, which makes
// the grandchildren recompute in turn.
const Transform::World& Transform::ComposeWorld() const {
  const Transform* p = parent_;
  if (!p) {
    if (worldStale_) {
      world_ = {localPosition_, localRotation_, localScale_};
      worldStale_ = false;
      ++worldVersion_;
    }
    return world_;
  }
  const World& pw = p->ComposeWorld();
  if (worldStale_ || parentVersionSeen_ != p->worldVersion_) {
    // The parent's TransformPoint, rotation and lossy scale, in the same operations.
    world_.position = pw.position + pw.rotation * Vec3::Scale(pw.scale, localPosition_);
    world_.rotation = pw.rotation * localRotation_;
    world_.scale = Vec3::Scale(pw.scale, localScale_);
    parentVersionSeen_ = p->worldVersion_;
    worldStale_ = false;
    ++worldVersion_;
  }
  return world_;
}

bool Transform::UnrotatedAbove() const {
  for (const Transform* t = this; t; t = t->parent_)
    if (!(t->localRotation_ == Quat::Identity())) return false;
  return true;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const World& w = worldCache();
  return w.position + w.rotation * Vec3::Scale(w.scale, local);
}

// Undoes TransformPoint in reverse order. For an unrotated transform at x = 10 with scale 2, world
// x 14 gives (14 - 10) / 2 = 2. An axis scaled to almost zero cannot be undone and yields 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const World& w = worldCache();
  Vec3 d = w.rotation.Inverse() * (world - w.position);
  Vec3 s = w.scale;
  auto inv = [](float v) { return std::fabs(v) < 1e-9f ? 0.f : 1.f / v; };
  return {d.x * inv(s.x), d.y * inv(s.y), d.z * inv(s.z)};
}

void Transform::SetPosition(Vec3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetPositionFromPhysics(Vec3 p) {
  if (Transform* par = parent()) {
    // Under a parent that neither turns nor scales (a monster in the arena's root), the inverse is
    // just the offset: InverseTransformPoint's identity rotation and unit scale give the same
    // values (but for the sign of an exact zero), without its quaternion product and divisions.
    const World& w = par->worldCache();
    if (w.rotation == Quat::Identity() && w.scale == Vec3::One()) localPosition_ = p - w.position;
    else localPosition_ = par->InverseTransformPoint(p);
  } else {
    localPosition_ = p;
  }
  MarkMoved();
  // Colliders on children ignore these writes; bodies on children follow them.
  int below = physicsListenersInTree_ - (listener_ && listener_->FollowsPhysicsMoves() ? 1 : 0);
  // The listener on this transform is not told of a physics write, so it is left out. With 3
  // followers in the tree including it, 2 remain and the children are walked; with 1, none remain.
  if (below == 0) return;
  for (SceneObject* c : owner_->children()) c->transform.NotifyPhysicsTree();
}

void Transform::SetRotation(Quat q) {
  Transform* par = parent();
  SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // World values must be read before re-linking, because afterwards the same calls would answer
  // for the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  owner_->SetParentInternal(newParent ? newParent->owner() : nullptr);
  if (worldPositionStays) {
    if (newParent) {
      Vec3 ps = newParent->lossyScale();
      auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
      localRotation_ = newParent->rotation().Inverse() * wr;
      localPosition_ = newParent->InverseTransformPoint(wp);
    } else {
      localScale_ = ws;
      localRotation_ = wr;
      localPosition_ = wp;
    }
  }
  // Needed even where SetParentInternal has set the mark: activation hooks run in there may have
  // read the world values and cleared it, before the local values were written.
  MarkMoved();
  NotifyTree();
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string n, SceneObject* parent) : name(std::move(n)), engine_(&Engine::Get()) {
  engine_->Register(this);
  if (parent) SetParentInternal(parent);
}

// Children are not deleted but become roots: their local values now act as world values, and a
// child that was off only because of this object is switched on.
SceneObject::~SceneObject() {
  for (ActivationListener* l : std::vector<ActivationListener*>(listeners_)) l->OnOwnerDestroyed();
  engine_->Unregister(this);
  for (SceneObject* c : children_) {
    transform.CountListeners(-c->transform.listenersInTree_, -c->transform.physicsListenersInTree_);
    c->parent_ = nullptr;
    c->transform.parent_ = nullptr;
    c->transform.MarkMoved();
    c->PropagateActive(true);
  }
  children_.clear();
  if (parent_) {
    parent_->transform.CountListeners(-transform.listenersInTree_, -transform.physicsListenersInTree_);
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    transform.parent_ = nullptr;
  }
}

void SceneObject::SetParentInternal(SceneObject* p) {
  if (p == parent_) return;
  for (SceneObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  int listening = transform.listenersInTree_, physics = transform.physicsListenersInTree_;
  if (parent_) {
    if (listening) parent_->transform.CountListeners(-listening, -physics);
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  transform.parent_ = p ? &p->transform : nullptr;
  // The new parent's version may happen to equal the one last seen, so without the mark the
  // version check could keep old world values.
  transform.MarkMoved();
  if (p) {
    p->children_.push_back(this);
    if (listening) p->transform.CountListeners(listening, physics);
  }
  PropagateActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the result is unchanged, since nothing below can change then. Hooks run on a parent
// before its children, and when switching off, routines end before listeners and OnDisable are
// called.
void SceneObject::PropagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    for (ActivationListener* l : listeners_) l->OnOwnerActivated();
    OnEnable();
  } else {
    // A routine that switches off its own owner is only marked here and is freed when it next
    // suspends, so the code after its call still runs.
    engine_->routines().StopAll(this);
    for (ActivationListener* l : listeners_) l->OnOwnerDeactivated();
    OnDisable();
  }
  // Children may change the list in their hooks; walk a snapshot by index.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(activeInHierarchy_);
}

// An empty path returns this object, and among children of the same name the first wins. For
// "Panel/PlayButton" the first step finds Panel, drops 6 characters and then looks for PlayButton
// below it.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_)
      if (c->name == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  if (!parent_) return name;
  return parent_->Path() + "/" + name;
}

void SceneObject::AddActivationListener(ActivationListener* l) { listeners_.push_back(l); }

void SceneObject::RemoveActivationListener(ActivationListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void SceneObject::Invoke(std::string_view method, float delay, std::function<void()> fn) {
  engine_->scheduler().Invoke(this, method, delay, std::move(fn));
}
void SceneObject::InvokeRepeating(std::string_view method, float firstDelay, float period,
                                  std::function<void()> fn) {
  engine_->scheduler().InvokeRepeating(this, method, firstDelay, period, std::move(fn));
}
void SceneObject::CancelInvoke(std::string_view method) { engine_->scheduler().CancelInvoke(this, method); }
void SceneObject::CancelInvoke() { engine_->scheduler().CancelInvoke(this); }
bool SceneObject::IsInvoking(std::string_view method) const {
  return engine_->scheduler().IsInvoking(this, method);
}
bool SceneObject::IsInvoking() const { return engine_->scheduler().IsInvoking(this); }

// The routine runs up to its first wait before this returns. On an inactive object it is destroyed
// unstarted and the handle has id 0.
RoutineHandle SceneObject::StartRoutine(Routine routine) {
  return engine_->routines().Start(this, std::move(routine));
}
void SceneObject::StopRoutine(RoutineHandle h) { engine_->routines().Stop(h); }
void SceneObject::StopAllRoutines() { engine_->routines().StopAll(this); }

}  // namespace mu
