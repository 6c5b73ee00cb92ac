/*
 * Runs pooled tweens and sequences: timed changes of values, transforms and colors, with callbacks
 * on the way. Each frame Update takes every live top-level tween through Advance, which turns
 * frame time into a loop count and a position; Goto then crosses the loop boundaries, writes
 * values through Render and fires callbacks. A sequence has no other clock for its children: its
 * playhead is mapped to each child's local time. Handles hold an index and a generation, so they
 * stop matching once the tween is killed. Killing only marks and queues a slot; Flush later clears
 * it and returns it to a free list.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace mu {

namespace {

// No real slot index. Callback items keep this value in child, so isCallback must be tested before
// child is used to index slots_.
constexpr uint32_t kNoParent = 0xffffffffu;
// Frame times add up in floats: a tween of 0.5 s stepped by 1/60 s must still end on frame 30.
constexpr float kTimeEps = 1e-5f;
// Acquire doubles the pool when both free lists are empty: 64, 128, 256 slots and so on.
constexpr size_t kInitialSlots = 64;
// A loop far shorter than a frame cannot play every loop; more than this per frame are skipped.
constexpr int kMaxLoopsPerFrame = 1000;
constexpr const char* kTag = "Tween";

// Exact at both ends, so a finished tween sits exactly on its end value.
float LerpExact(float a, float b, float e) {
  if (e == 1.f) return b;
  return a + (b - a) * e;
}

// Shortens a vector but never lengthens it: (3, 4, 0) with a limit of 2.5 becomes (1.5, 2, 0). The
// test for a length above 0 keeps a zero vector out of the division.
Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float len = v.Length();
  if (len > maxLength && len > 0.f) return v * (maxLength / len);
  return v;
}

}  // namespace

// One item of a sequence's timeline: a nested tween or a callback.
struct SeqItem {
  // Seconds on the sequence's timeline. A child's own delay counts from here, so its motion begins
  // at time + delay.
  float time = 0;
  // Slot index of the nested tween. The sequence marks and reclaims that slot together with its
  // own.
  uint32_t child = kNoParent;
  bool isCallback = false;
  std::function<void()> fn;
};

// A pooled tween or sequence. Slots never move; a killed slot waits until no user code runs before
// it is cleared and reused, so a callback can kill anything, itself included.
struct TweenSlot {
  // A slot goes Free, Alive, Dead and back to Free. Dead means no handle matches any more, but the
  // contents are still there for code that is in the middle of using them.
  enum class State : uint8_t { Free, Alive, Dead };
  // Decides what start and end hold and how Render writes them. None renders nothing and just lets
  // time pass, which is all a delayed call needs.
  enum class Kind : uint8_t { None, Value, RotFast, RotEuler, RotAddLocal, RotAddWorld, Punch, Sequence };

  uint32_t index = 0;
  uint32_t generation = 1;  // bumped on every kill, so old handles stop matching
  uint32_t moves = 0;       // bumped by every Goto; a nested Goto tells the outer one to stop
  State state = State::Free;
  Kind kind = Kind::None;
  // Bit i stands for channel i of the value; 15 covers all four.
  uint8_t mask = 15;
  bool partial = false;  // writes some channels only; the others are read back every frame

  // Options.
  SceneObject* owner = nullptr;
  // KillOwner matches this object as well as the owner, so destroying either one ends the tween.
  SceneObject* linkTarget = nullptr;
  LinkBehaviour link = LinkBehaviour::KillOnDestroy;
  // The active state seen last time. ApplyLink acts when it changes, not while it stays the same.
  bool linkWasActive = true;
  Ease ease = Ease::OutQuad;
  float overshoot = kEaseOvershoot;
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  std::string id;
  int intId = 0;
  bool hasId = false;
  bool hasIntId = false;
  bool unscaled = false;
  bool snapping = false;
  bool relative = false;
  bool autoKill = true;

  // Playing state.
  bool playing = true;
  bool started = false;   // the delay is over and the start callback ran
  bool captured = false;  // start and end values are known
  bool complete = false;
  // Driven by the parent sequence. Update, the calls by id and the control calls on handles all
  // pass over such a tween.
  bool nested = false;
  uint32_t parent = kNoParent;
  // What is left of the delay, counted down by Advance. It stays 0 for a tween that joined a
  // sequence, because RenderChild works from delay itself.
  float delayLeft = 0;
  float duration = 0;  // one loop; for a sequence the length of its timeline
  int completedLoops = 0;
  float pos = 0;  // seconds into the current loop

  // Values.
  std::function<TweenValue()> get;
  std::function<void(const TweenValue&)> set;
  // The target is the value as the caller gave it. Startup or ApplyFrom derives start and end from
  // it, and change is end minus start. The added rotations keep in applied the angles they have
  // put on the object so far.
  TweenValue target, start, end, change, applied;
  // Swings per second: RenderPunch multiplies it by the duration to get the number of swings.
  int vibrato = 10;
  float elasticity = 1;

  // Sequence.
  std::vector<SeqItem> items;
  float seqPrev = -1;  // playhead last rendered; -1 before the start so callbacks at 0 fire
  // Start time of the tween added last; Join places the next one at the same time.
  float lastInsert = 0;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Back to a blank tween; keeps the id's and the timeline's storage for the next user.
  void Reset() {
    // The index, generation, moves and state are left alone here. The generation above all must
    // keep counting across users, or a handle to the previous tween would match the next one in
    // this slot.
    kind = Kind::None;
    mask = 15;
    partial = false;
    owner = linkTarget = nullptr;
    link = LinkBehaviour::KillOnDestroy;
    linkWasActive = true;
    ease = Ease::OutQuad;
    overshoot = kEaseOvershoot;
    delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    id.clear();
    intId = 0;
    hasId = hasIntId = false;
    unscaled = snapping = relative = false;
    autoKill = true;
    playing = true;
    started = captured = complete = nested = false;
    parent = kNoParent;
    delayLeft = duration = pos = 0;
    completedLoops = 0;
    get = nullptr;
    set = nullptr;
    target = start = end = change = applied = TweenValue{};
    vibrato = 10;
    elasticity = 1;
    // Clearing keeps the capacity, and Reclaim reads that capacity to choose the free list.
    items.clear();
    seqPrev = -1;
    lastInsert = 0;
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
  }
};

// ---- TweenManager: pool ----

TweenManager::TweenManager(Engine& engine) : engine_(engine) { Reserve(kInitialSlots); }

// Defined here because destroying the slots needs the full TweenSlot type, which is declared only
// in this file.
TweenManager::~TweenManager() = default;

// Grows the pool to count slots and never shrinks it. Growing moves only the pointers, so a
// TweenSlot reference held across a callback stays valid even when that callback creates tweens.
// The index lists get room for every slot in advance, so later pushes need not reallocate.
void TweenManager::Reserve(size_t count) {
  if (count <= slots_.size()) return;
  if (debugEnabled && !slots_.empty()) LogDebug(kTag, "pool grows from {} to {} slots", slots_.size(), count);
  slots_.reserve(count);
  free_.reserve(count);
  freeSequences_.reserve(count);
  active_.reserve(count);
  dead_.reserve(count);
  size_t first = slots_.size();
  for (size_t i = first; i < count; ++i) {
    slots_.push_back(std::make_unique<TweenSlot>());
    slots_.back()->index = static_cast<uint32_t>(i);
  }
  // Lowest index on top of the free list, so a fresh pool fills from the front.
  for (size_t i = count; i > first; --i) free_.push_back(static_cast<uint32_t>(i - 1));
}

// Takes a slot from the preferred free list, then from the other one, and grows the pool if both
// are empty. The slot starts blank apart from its owner and the default ease, and its generation
// is the one the last kill left behind.
uint32_t TweenManager::Acquire(SceneObject* owner, bool forSequence) {
  // Sequences take back the slots that already hold timeline storage, so they do not allocate.
  std::vector<uint32_t>* from = forSequence ? &freeSequences_ : &free_;
  if (from->empty()) from = forSequence ? &free_ : &freeSequences_;
  if (from->empty()) {
    Reserve(slots_.size() * 2);
    // New slots land on the plain list, even when a sequence asked for them.
    from = &free_;
  }
  uint32_t i = from->back();
  from->pop_back();
  TweenSlot& t = *slots_[i];
  t.Reset();
  t.state = TweenSlot::State::Alive;
  t.owner = owner;
  t.ease = defaultEase;
  // Added at the end, beyond the count that a running Update or ForEachTop took at its start, so
  // that pass does not visit it.
  active_.push_back(i);
  return i;
}

// Turns a handle back into its slot. A handle made at generation 1 finds nothing once a kill has
// moved the slot to generation 2, even if a new tween lives there by then.
TweenSlot* TweenManager::Find(uint32_t index, uint32_t generation) const {
  if (index >= slots_.size()) return nullptr;
  TweenSlot* t = slots_[index].get();
  return Alive(*t, generation) ? t : nullptr;
}

// Code that runs callbacks or setters notes the generation first and asks this afterwards; on
// false it must leave the slot alone.
bool TweenManager::Alive(const TweenSlot& t, uint32_t generation) const {
  return t.state == TweenSlot::State::Alive && t.generation == generation;
}

// Ends a tween and everything nested in it at once, but keeps the contents until Reclaim, since a
// callback or loop further up the stack may still be using them. The early return also keeps a
// child that KillOwner already marked from having its generation bumped twice.
void TweenManager::MarkDead(TweenSlot& t) {
  if (t.state != TweenSlot::State::Alive) return;
  t.state = TweenSlot::State::Dead;
  ++t.generation;
  for (SeqItem& it : t.items)
    if (!it.isCallback) MarkDead(*slots_[it.child]);
}

// Clears a dead slot and puts it on a free list. Children go first, because Reset empties the
// items that lead to them. The test for Free keeps an index from entering a free list twice.
void TweenManager::Reclaim(uint32_t index) {
  TweenSlot& t = *slots_[index];
  if (t.state == TweenSlot::State::Free) return;
  for (SeqItem& it : t.items)
    if (!it.isCallback) Reclaim(it.child);
  // The index joins a free list only after Reset is done, so a tween created by the destructor of
  // a captured object cannot be given this half-cleared slot.
  t.state = TweenSlot::State::Free;
  t.Reset();
  (t.items.capacity() > 0 ? freeSequences_ : free_).push_back(index);
}

void TweenManager::Flush() {
  // Clearing callbacks runs destructors of their captures; keep the guard up meanwhile.
  ++depth_;
  // The size is read again on every turn and no iterator is held, because destructors of captures
  // may kill more tweens and append to dead_.
  for (size_t i = 0; i < dead_.size(); ++i) Reclaim(dead_[i]);
  dead_.clear();
  // Nested tweens leave the list here as well as dead ones; until then the loops over active_ must
  // test for both. The others keep their order, so tweens still update in the order they were
  // made.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [this](uint32_t i) {
                                 const TweenSlot& t = *slots_[i];
                                 return t.state != TweenSlot::State::Alive || t.nested;
                               }),
                active_.end());
  --depth_;
}

// ---- Creation ----

Tween TweenManager::Make(SceneObject* owner, Getter get, Setter set, TweenValue to, float duration, uint8_t mask) {
  // Nothing is read from the target yet: the getter first runs in Startup or ApplyFrom. A delayed
  // tween therefore starts from the value found when its delay is over. A negative duration counts
  // as 0, which means a jump to the end value.
  uint32_t i = Acquire(owner);
  TweenSlot& t = *slots_[i];
  t.kind = TweenSlot::Kind::Value;
  t.get = std::move(get);
  t.set = std::move(set);
  t.target = to;
  t.duration = std::max(0.f, duration);
  t.mask = mask;
  return Tween(this, i, t.generation);
}

Tween TweenManager::MakePunch(SceneObject* owner, Getter get, Setter set, Vec3 punch, float duration, int vibrato,
                              float elasticity) {
  // Uses the value tween's setup, but the target then holds the offset of the first swing instead
  // of an end value. An elasticity of 0 removes the swings to the far side, and 1 gives them their
  // full strength.
  Tween tw = Make(owner, std::move(get), std::move(set), TweenValue::Of(punch), duration, kMaskXYZ);
  TweenSlot& t = *slots_[tw.index_];
  t.kind = TweenSlot::Kind::Punch;
  t.vibrato = std::max(0, vibrato);
  t.elasticity = Clamp01(elasticity);
  return tw;
}

Tween TweenManager::Move(SceneObject* obj, Vec3 to, float duration, bool snapping) {
  if (!obj) {
    LogWarn(kTag, "Move on a null object");
    return {};
  }
  // The lambdas hold a raw pointer into the object, so the tween must not outlive it. Passing the
  // object as owner is what lets KillOwner end the tween when the object is destroyed. The other
  // transform tweens work the same way.
  Transform* tr = &obj->transform;
  Tween tw = Make(
      obj, [tr] { return TweenValue::Of(tr->position()); },
      [tr](const TweenValue& v) { tr->SetPosition(v.AsVec3()); }, TweenValue::Of(to), duration, kMaskXYZ);
  return tw.SetSnapping(snapping);
}

Tween TweenManager::LocalMove(SceneObject* obj, Vec3 to, float duration, bool snapping) {
  if (!obj) {
    LogWarn(kTag, "LocalMove on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  Tween tw = Make(
      obj, [tr] { return TweenValue::Of(tr->localPosition()); },
      [tr](const TweenValue& v) { tr->SetLocalPosition(v.AsVec3()); }, TweenValue::Of(to), duration, kMaskXYZ);
  return tw.SetSnapping(snapping);
}

Tween TweenManager::Scale(SceneObject* obj, Vec3 to, float duration) {
  if (!obj) {
    LogWarn(kTag, "Scale on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  return Make(
      obj, [tr] { return TweenValue::Of(tr->localScale()); },
      [tr](const TweenValue& v) { tr->SetLocalScale(v.AsVec3()); }, TweenValue::Of(to), duration, kMaskXYZ);
}

Tween TweenManager::Scale(SceneObject* obj, float to, float duration) { return Scale(obj, Vec3{to, to, to}, duration); }

// One axis of the world position (what 0), local position (1) or local scale (2).
Tween TweenManager::MakeComponent(SceneObject* obj, int what, int axis, float to, float duration) {
  if (!obj) {
    LogWarn(kTag, "tween of one axis on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  TweenValue target;
  target.v[axis] = to;
  // Axis 1, for example, gives mask 2, so only the y channel is taken from the tween.
  uint8_t mask = static_cast<uint8_t>(1u << axis);
  Tween tw;
  if (what == 0) {
    tw = Make(
        obj, [tr] { return TweenValue::Of(tr->position()); },
        [tr](const TweenValue& v) { tr->SetPosition(v.AsVec3()); }, target, duration, mask);
  } else if (what == 1) {
    tw = Make(
        obj, [tr] { return TweenValue::Of(tr->localPosition()); },
        [tr](const TweenValue& v) { tr->SetLocalPosition(v.AsVec3()); }, target, duration, mask);
  } else {
    tw = Make(
        obj, [tr] { return TweenValue::Of(tr->localScale()); },
        [tr](const TweenValue& v) { tr->SetLocalScale(v.AsVec3()); }, target, duration, mask);
  }
  // Makes RenderValue read the whole vector back and replace one axis. Without it the other two
  // axes would be written as 0, and tweens on x and y of one object could not run together.
  slots_[tw.index_]->partial = true;
  return tw;
}

Tween TweenManager::MoveX(SceneObject* obj, float to, float duration) { return MakeComponent(obj, 0, 0, to, duration); }
Tween TweenManager::MoveY(SceneObject* obj, float to, float duration) { return MakeComponent(obj, 0, 1, to, duration); }
Tween TweenManager::LocalMoveX(SceneObject* obj, float to, float duration) {
  return MakeComponent(obj, 1, 0, to, duration);
}
Tween TweenManager::LocalMoveY(SceneObject* obj, float to, float duration) {
  return MakeComponent(obj, 1, 1, to, duration);
}
Tween TweenManager::ScaleX(SceneObject* obj, float to, float duration) { return MakeComponent(obj, 2, 0, to, duration); }
Tween TweenManager::ScaleY(SceneObject* obj, float to, float duration) { return MakeComponent(obj, 2, 1, to, duration); }
Tween TweenManager::ScaleZ(SceneObject* obj, float to, float duration) { return MakeComponent(obj, 2, 2, to, duration); }

// The getter and setter deal in quaternions while the target holds Euler angles. The kind set from
// the mode tells Startup how to bring the two together.
Tween TweenManager::MakeRotation(SceneObject* obj, Vec3 euler, float duration, RotateMode mode, bool local) {
  if (!obj) {
    LogWarn(kTag, "rotation tween on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  Tween tw;
  if (local) {
    tw = Make(
        obj, [tr] { return TweenValue::Of(tr->localRotation()); },
        [tr](const TweenValue& v) { tr->SetLocalRotation(v.AsQuat()); }, TweenValue::Of(euler), duration, kMaskXYZ);
  } else {
    tw = Make(
        obj, [tr] { return TweenValue::Of(tr->rotation()); },
        [tr](const TweenValue& v) { tr->SetRotation(v.AsQuat()); }, TweenValue::Of(euler), duration, kMaskXYZ);
  }
  TweenSlot& t = *slots_[tw.index_];
  switch (mode) {
    // Fast turns between two orientations, so a target of 720 degrees looks the same as 0 and
    // gives no extra turns. FastBeyond360 blends the angles as numbers, so going from 0 to 720
    // makes two full turns.
    case RotateMode::Fast: t.kind = TweenSlot::Kind::RotFast; break;
    case RotateMode::FastBeyond360: t.kind = TweenSlot::Kind::RotEuler; break;
    // Both adding modes apply an amount of rotation frame by frame; they differ in whether it
    // turns about the world's axes or the object's own.
    case RotateMode::WorldAxisAdd: t.kind = TweenSlot::Kind::RotAddWorld; break;
    case RotateMode::LocalAxisAdd: t.kind = TweenSlot::Kind::RotAddLocal; break;
  }
  return tw;
}

Tween TweenManager::Rotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode) {
  return MakeRotation(obj, euler, duration, mode, false);
}

Tween TweenManager::LocalRotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode) {
  return MakeRotation(obj, euler, duration, mode, true);
}

Tween TweenManager::PunchRotation(SceneObject* obj, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!obj) {
    LogWarn(kTag, "PunchRotation on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  return Punch(
      obj, [tr] { return tr->localEulerAngles(); }, [tr](Vec3 e) { tr->SetLocalEulerAngles(e); }, punch, duration,
      vibrato, elasticity);
}

Tween TweenManager::PunchPosition(SceneObject* obj, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!obj) {
    LogWarn(kTag, "PunchPosition on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  return Punch(
      obj, [tr] { return tr->localPosition(); }, [tr](Vec3 p) { tr->SetLocalPosition(p); }, punch, duration,
      vibrato, elasticity);
}

Tween TweenManager::PunchScale(SceneObject* obj, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!obj) {
    LogWarn(kTag, "PunchScale on a null object");
    return {};
  }
  Transform* tr = &obj->transform;
  return Punch(
      obj, [tr] { return tr->localScale(); }, [tr](Vec3 s) { tr->SetLocalScale(s); }, punch, duration, vibrato,
      elasticity);
}

// The field is kept as a raw pointer and must stay valid while the tween lives. Destroying the
// owner ends the tween; with a null owner KillOwner can reach it only through a link target. The
// other overloads that take a field follow the same rule.
Tween TweenManager::ToFloat(SceneObject* owner, float* field, float to, float duration) {
  if (!field) {
    LogWarn(kTag, "ToFloat on a null field");
    return {};
  }
  return ToFloat(owner, [field] { return *field; }, [field](float v) { *field = v; }, to, duration);
}

Tween TweenManager::ToVec2(SceneObject* owner, Vec2* field, Vec2 to, float duration) {
  if (!field) {
    LogWarn(kTag, "ToVec2 on a null field");
    return {};
  }
  return ToVec2(owner, [field] { return *field; }, [field](Vec2 v) { *field = v; }, to, duration);
}

Tween TweenManager::ToVec3(SceneObject* owner, Vec3* field, Vec3 to, float duration) {
  if (!field) {
    LogWarn(kTag, "ToVec3 on a null field");
    return {};
  }
  return ToVec3(owner, [field] { return *field; }, [field](Vec3 v) { *field = v; }, to, duration);
}

Tween TweenManager::ToColor(SceneObject* owner, Color* field, Color to, float duration) {
  if (!field) {
    LogWarn(kTag, "ToColor on a null field");
    return {};
  }
  return ToColor(owner, [field] { return *field; }, [field](Color c) { *field = c; }, to, duration);
}

Tween TweenManager::Fade(SceneObject* owner, Color* field, float alpha, float duration) {
  if (!field) {
    LogWarn(kTag, "Fade on a null field");
    return {};
  }
  Tween tw = Fade(owner, [field] { return *field; }, [field](Color c) { *field = c; }, alpha, duration);
  // Each frame starts from the color the field has at that moment and replaces just the masked
  // channels, so changes made elsewhere to the other channels are kept.
  slots_[tw.index_]->partial = true;
  return tw;
}

// A tween that renders nothing: the delay is its duration and the function its completion
// callback. It can therefore be paused, killed, given an id or put in a sequence like the others.
// A delay of 0 still waits for an update and does not call at once.
Tween TweenManager::DelayedCall(SceneObject* owner, float delay, std::function<void()> fn) {
  uint32_t i = Acquire(owner);
  TweenSlot& t = *slots_[i];
  t.kind = TweenSlot::Kind::None;
  t.ease = Ease::Linear;
  t.duration = std::max(0.f, delay);
  t.onComplete = std::move(fn);
  return Tween(this, i, t.generation);
}

Sequence TweenManager::CreateSequence(SceneObject* owner) {
  uint32_t i = Acquire(owner, true);
  TweenSlot& t = *slots_[i];
  // Having storage for items is also what sends the slot to the sequence free list when it is
  // reclaimed.
  if (t.items.capacity() == 0) t.items.reserve(8);
  t.kind = TweenSlot::Kind::Sequence;
  // The ease of a sequence bends its whole playhead, so the default ease given by Acquire is
  // replaced by an even one.
  t.ease = Ease::Linear;
  return Sequence(this, i, t.generation);
}

// ---- Playing ----

void TweenManager::Update(float scaledDt, float unscaledDt) {
  // Held for the whole pass so slots killed by callbacks are not cleared while the loop or a
  // caller still refers to them.
  Guard guard(*this);
  // Tweens made during this update wait for the next one.
  size_t n = active_.size();
  for (size_t k = 0; k < n; ++k) {
    TweenSlot& t = *slots_[active_[k]];
    // Tweens killed or nested since the last flush are still listed.
    if (t.state != TweenSlot::State::Alive || t.nested) continue;
    // KillOnDestroy needs no check per frame, as KillOwner handles it. The state is tested again
    // afterwards because the link may have killed the tween.
    if (t.linkTarget && t.link != LinkBehaviour::KillOnDestroy) {
      ApplyLink(t);
      if (t.state != TweenSlot::State::Alive) continue;
    }
    Advance(t, t.unscaled ? unscaledDt : scaledDt);
  }
}

// Acts on the change between active and inactive, not on the state. A tween linked to an object
// that is already inactive is not paused by that; the object must first become active and then
// inactive again.
void TweenManager::ApplyLink(TweenSlot& t) {
  bool active = t.linkTarget->activeInHierarchy();
  if (active == t.linkWasActive) return;
  // Stored before the action, since the action may run callbacks that come back to this tween.
  t.linkWasActive = active;
  switch (t.link) {
    case LinkBehaviour::KillOnDestroy: break;
    case LinkBehaviour::KillOnDisable:
      if (!active) KillSlot(t, true);
      break;
    case LinkBehaviour::PauseOnDisable:
      if (!active) PauseSlot(t);
      break;
    case LinkBehaviour::PauseOnDisablePlayOnEnable:
      if (active) PlaySlot(t);
      else PauseSlot(t);
      break;
    case LinkBehaviour::RewindOnDisable:
      if (!active) RewindSlot(t, true);
      break;
    case LinkBehaviour::CompleteOnDisable:
      if (!active) CompleteSlot(t);
      break;
    case LinkBehaviour::RestartOnEnable:
      if (active) RestartSlot(t, true);
      break;
  }
}

// Moves one top-level tween on by a frame: the delay first, then the one-time start, then the new
// loop and position for Goto. Each step that can run user code is followed by a check that the
// tween still lives.
void TweenManager::Advance(TweenSlot& t, float dt) {
  if (!t.playing || t.complete) return;
  if (t.delayLeft > 0) {
    t.delayLeft -= dt;
    if (t.delayLeft > kTimeEps) return;
    // Time left over from the delay goes into the tween: with 0.01 s of delay left and a frame of
    // 0.016 s, the tween itself advances 0.006 s.
    dt = std::max(0.f, -t.delayLeft);
    t.delayLeft = 0;
  }
  // A frozen frame (time scale 0) leaves a running tween alone: no write, no OnUpdate.
  if (dt <= 0 && t.started) return;
  const uint32_t gen = t.generation;
  if (!t.started) {
    t.started = true;
    Startup(t);
    if (!Alive(t, gen)) return;
    Fire(t, &TweenSlot::onStart);
    if (!Alive(t, gen)) return;
  }
  int toLoops;
  float toPos = 0;
  if (t.duration <= 0) {
    // A tween without length finishes all its loops in one frame. An endless one does a single
    // loop per frame, as it would otherwise never leave Goto.
    toLoops = t.loops < 0 ? t.completedLoops + 1 : t.loops;
  } else {
    float np = t.pos + dt;
    // With a duration of 0.5 s, a position of 0.4 and a frame of 0.25 s, np is 0.65: one loop is
    // finished and the next stands at 0.15.
    int add = static_cast<int>(std::floor((np + kTimeEps) / t.duration));
    if (add > kMaxLoopsPerFrame) add = kMaxLoopsPerFrame;
    toLoops = t.completedLoops + add;
    // The tolerance can count a loop as finished slightly before its end, which would leave a tiny
    // negative position without the max.
    toPos = add > 0 ? std::max(0.f, np - static_cast<float>(add) * t.duration) : np;
    if (toPos > t.duration) toPos = 0;  // loops skipped by the cap above
    // The last loop has no position after it; Goto renders its end and marks the tween complete.
    if (t.loops >= 0 && toLoops >= t.loops) {
      toLoops = t.loops;
      toPos = 0;
    }
  }
  Goto(t, toLoops, toPos);
  // With autoKill off the finished tween stays alive and can be rewound or restarted.
  if (Alive(t, gen) && t.complete && t.autoKill) KillSlot(t, true);
}

void TweenManager::Startup(TweenSlot& t) {
  using K = TweenSlot::Kind;
  // From has already read the values, and reading them again here would overwrite its swapped
  // ends.
  if (t.captured) return;
  t.captured = true;
  if (t.kind == K::None || t.kind == K::Sequence) return;
  TweenValue cur = t.get();
  // Channels outside the mask keep start equal to end, so their change is 0. For a relative tween,
  // a current value of 2 and a target of 3 give an end of 5.
  t.start = cur;
  t.end = cur;
  switch (t.kind) {
    case K::Value:
      for (int i = 0; i < 4; ++i)
        if (t.mask & (1u << i)) t.end.v[i] = t.relative ? cur.v[i] + t.target.v[i] : t.target.v[i];
      break;
    // A punch ends where it starts; RenderPunch takes the swings from the target.
    case K::Punch: break;
    case K::RotFast: {
      Vec3 e = t.relative ? cur.AsQuat().EulerAngles() + t.target.AsVec3() : t.target.AsVec3();
      t.end = TweenValue::Of(Quat::Euler(e));
      break;
    }
    case K::RotEuler: {
      // Start and end stay plain angles here. As quaternions they would lose every full turn.
      Vec3 s = cur.AsQuat().EulerAngles();
      t.start = TweenValue::Of(s);
      t.end = TweenValue::Of(t.relative ? s + t.target.AsVec3() : t.target.AsVec3());
      break;
    }
    case K::RotAddLocal:
    case K::RotAddWorld:
      // Starts from zero because these kinds blend the amount turned, not the orientation itself.
      t.start = TweenValue{};
      t.end = t.target;
      t.applied = TweenValue{};
      break;
    default: break;
  }
  // Kept apart for incremental loops, which add it once for every loop already finished.
  for (int i = 0; i < 4; ++i) t.change.v[i] = t.end.v[i] - t.start.v[i];
}

// Makes the target the start and the current value the end, and writes the start at once, even if
// a delay is still to come. With a relative target of -4 and a current value of 10, the value
// jumps to 6 and then runs back to 10.
void TweenManager::ApplyFrom(TweenSlot& t, bool relative) {
  using K = TweenSlot::Kind;
  if (t.captured || t.started || t.nested) {
    LogWarn(kTag, "From() must come before the tween starts and before it joins a sequence");
    return;
  }
  if (t.kind == K::None || t.kind == K::Sequence || t.kind == K::Punch) {
    LogWarn(kTag, "From() has no meaning for this tween");
    return;
  }
  TweenValue cur = t.get();
  t.start = cur;
  t.end = cur;
  switch (t.kind) {
    case K::Value:
      for (int i = 0; i < 4; ++i)
        if (t.mask & (1u << i)) t.start.v[i] = relative ? cur.v[i] + t.target.v[i] : t.target.v[i];
      break;
    case K::RotFast: {
      Vec3 e = relative ? cur.AsQuat().EulerAngles() + t.target.AsVec3() : t.target.AsVec3();
      t.start = TweenValue::Of(Quat::Euler(e));
      break;
    }
    case K::RotEuler: {
      Vec3 s = cur.AsQuat().EulerAngles();
      t.end = TweenValue::Of(s);
      t.start = TweenValue::Of(relative ? s + t.target.AsVec3() : t.target.AsVec3());
      break;
    }
    case K::RotAddLocal:
    case K::RotAddWorld:
      // Turned by the amount now, then back by it.
      t.start = t.target;
      t.end = TweenValue{};
      t.applied = TweenValue{};
      break;
    default: break;
  }
  for (int i = 0; i < 4; ++i) t.change.v[i] = t.end.v[i] - t.start.v[i];
  // Tells Startup to keep these ends.
  t.captured = true;
  Render(t, 0, 0.f);
}

// Length on a parent's timeline. The delay counts once, not per loop: a delay of 0.5 s with three
// loops of 1 s gives 3.5 s. An endless tween counts as one loop.
float TweenManager::Span(const TweenSlot& t) const {
  return t.delay + t.duration * static_cast<float>(std::max(1, t.loops));
}

// Brings a tween to a loop count and a position, forward or back; playing, rewinding, completing
// and sequences all come through here. A callback may start another Goto on the same tween. That
// one raises moves, and the outer call then stops instead of writing over the newer position.
void TweenManager::Goto(TweenSlot& t, int toLoops, float toPos) {
  const uint32_t gen = t.generation;
  const uint32_t moves = ++t.moves;
  auto stale = [&] { return !Alive(t, gen) || t.moves != moves; };
  const bool wasComplete = t.complete;
  const bool finite = t.loops >= 0;
  // Every loop boundary crossed: finish that loop, then start the next one.
  while (!t.complete && t.completedLoops < toLoops) {
    // Shows the exact end of every loop passed, so step callbacks see the end value and sequence
    // callbacks late in the loop are not skipped in a long frame.
    Render(t, t.completedLoops, 1.f);
    if (stale()) return;
    ++t.completedLoops;
    t.pos = 0;
    // Completion ends the loop with pos at 0 and the end value already written, which is why
    // nothing more is rendered below.
    if (finite && t.completedLoops >= t.loops) {
      t.complete = true;
    } else if (t.kind == TweenSlot::Kind::Sequence && t.loopType != LoopType::Yoyo) {
      t.seqPrev = -1.f;  // the playhead jumps back to 0: everything in the timeline fires again
    }
    Fire(t, &TweenSlot::onStepComplete);
    if (stale()) return;
  }
  // Loops are not played one by one on the way back; only the final position is rendered.
  if (toLoops < t.completedLoops) {  // going back (rewinding, or a sequence playing backwards)
    t.completedLoops = toLoops;
    t.complete = false;
  }
  if (!t.complete) {
    t.pos = toPos;
    Render(t, t.completedLoops, t.duration > 0 ? toPos / t.duration : 0.f);
    if (stale()) return;
  }
  Fire(t, &TweenSlot::onUpdate);
  if (stale()) return;
  // Fires on the change to complete, not on later visits to a finished tween. Within a frame the
  // order is step, update, complete.
  if (t.complete && !wasComplete) Fire(t, &TweenSlot::onComplete);
}

void TweenManager::Render(TweenSlot& t, int loop, float f) {
  using K = TweenSlot::Kind;
  switch (t.kind) {
    case K::None: return;
    case K::Sequence: RenderSequence(t, loop, f); return;
    case K::Punch: {
      // Odd loops run backwards. Loops count from 0, so the first one goes forward.
      bool back = t.loopType == LoopType::Yoyo && (loop & 1);
      RenderPunch(t, back ? 1.f - f : f);
      return;
    }
    default: RenderValue(t, loop, f); return;
  }
}

void TweenManager::RenderValue(TweenSlot& t, int loop, float f) {
  using K = TweenSlot::Kind;
  const bool back = t.loopType == LoopType::Yoyo && (loop & 1);
  // Yoyo mirrors the time before the ease, so the way back retraces the same curve: a quarter into
  // loop 1 shows the value of three quarters into loop 0.
  const float e = EaseValue(t.ease, back ? 1.f - f : f, t.overshoot);
  // Incremental loops add the whole change once per finished loop (not for Fast rotations).
  const float inc = t.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
  auto channel = [&](int i) {
    // With start 0, end 2 and an even ease, the middle of loop 3 gives 1 + 2 * 3 = 7. Loop 3 ends
    // at 8 and loop 4 starts at 8, so there is no jump between them.
    float v = LerpExact(t.start.v[i], t.end.v[i], e) + t.change.v[i] * inc;
    return t.snapping ? std::round(v) : v;
  };
  switch (t.kind) {
    case K::Value: {
      TweenValue out = t.partial ? t.get() : TweenValue{};
      for (int i = 0; i < 4; ++i)
        if (t.mask & (1u << i)) out.v[i] = channel(i);
      t.set(out);
      break;
    }
    case K::RotEuler:
      t.set(TweenValue::Of(Quat::Euler(channel(0), channel(1), channel(2))));
      break;
    case K::RotFast: {
      // The ends bypass Slerp so the tween lands exactly on the stored orientations.
      Quat q = e == 1.f ? t.end.AsQuat() : (e == 0.f ? t.start.AsQuat() : Quat::Slerp(t.start.AsQuat(), t.end.AsQuat(), e));
      t.set(TweenValue::Of(q));
      break;
    }
    case K::RotAddLocal:
    case K::RotAddWorld: {
      // Only the angle added since the last frame is applied, so other changes to the rotation stay.
      Vec3 amount{LerpExact(t.start.v[0], t.end.v[0], e) + t.change.v[0] * inc,
                  LerpExact(t.start.v[1], t.end.v[1], e) + t.change.v[1] * inc,
                  LerpExact(t.start.v[2], t.end.v[2], e) + t.change.v[2] * inc};
      // If the amount was 30 degrees last frame and is 36 now, only 6 are turned. After going
      // back, the difference is negative and undoes the turn.
      Vec3 delta = amount - t.applied.AsVec3();
      t.applied = TweenValue::Of(amount);
      Quat d = Quat::Euler(delta);
      Quat cur = t.get().AsQuat();
      // Multiplying on the right turns about the object's own axes, on the left about the outer
      // ones. Normalizing keeps rounding errors from building up over many frames of products.
      t.set(TweenValue::Of((t.kind == K::RotAddLocal ? cur * d : d * cur).Normalized()));
      break;
    }
    default: break;
  }
}

// A punch is a chain of swings: the first to the punch, then alternately back (scaled by the
// elasticity) and forth, each weaker, the last back to rest. Swing i lasts (i + 1) shares of the
// duration out of n (n + 1) / 2, so the swings slow down as they fade; the ease shapes each swing.
void TweenManager::RenderPunch(TweenSlot& t, float f) {
  const Vec3 punch = t.target.AsVec3();
  // Ten swings per second over 1 s give n = 10. At least two are needed, one out and one back to
  // rest.
  const int n = std::max(2, static_cast<int>(static_cast<float>(t.vibrato) * t.duration));
  const float strength = punch.Length();
  const float decay = strength / static_cast<float>(n);
  auto waypoint = [&](int i) -> Vec3 {
    // Index -1 is the rest position before the first swing, and n - 1 is the rest position at the
    // end.
    if (i < 0 || i >= n - 1) return {};
    if (i == 0) return punch;
    // With strength 10, n = 5 and full elasticity the swings reach 10, -8, 6, -4 and 0.
    float s = strength - decay * static_cast<float>(i);
    if (i & 1) return -ClampMagnitude(punch, s * t.elasticity);
    return ClampMagnitude(punch, s);
  };
  // For n = 5 the total is 30, so the swings begin at 0, 2/30, 6/30, 12/30 and 20/30 of the
  // duration.
  const float total = static_cast<float>(n) * static_cast<float>(n + 1);  // twice the sum of shares
  auto segStart = [&](int i) { return static_cast<float>(i) * static_cast<float>(i + 1) / total; };
  int i = 0;
  float sf = 1.f;
  // Taken straight to the end of the last swing, so the punch finishes exactly on its start value.
  if (f >= 1.f) {
    i = n - 1;
  } else {
    while (i < n - 1 && segStart(i + 1) <= f) ++i;
    float len = 2.f * static_cast<float>(i + 1) / total;
    sf = Clamp01((f - segStart(i)) / len);
  }
  const float e = EaseValue(t.ease, sf, t.overshoot);
  const Vec3 from = waypoint(i - 1), to = waypoint(i);
  TweenValue out = t.start;
  Vec3 off{LerpExact(from.x, to.x, e), LerpExact(from.y, to.y, e), LerpExact(from.z, to.z, e)};
  for (int c = 0; c < 3; ++c) {
    // The offset goes on the value read at startup, not on the current one, so other writes to
    // these channels during the punch are replaced.
    float v = t.start.v[c] + (c == 0 ? off.x : (c == 1 ? off.y : off.z));
    out.v[c] = t.snapping ? std::round(v) : v;
  }
  t.set(out);
}

void TweenManager::RenderSequence(TweenSlot& s, int loop, float f) {
  const bool back = s.loopType == LoopType::Yoyo && (loop & 1);
  float lf = back ? 1.f - f : f;
  // An ease that overshoots would otherwise carry the playhead outside the timeline.
  if (s.ease != Ease::Linear) lf = Clamp01(EaseValue(s.ease, lf, s.overshoot));
  const float sp = lf * s.duration;
  const float prev = s.seqPrev;
  // Stored before any item runs, so a callback that moves this sequence works from the new
  // playhead and its own value is not overwritten afterwards.
  s.seqPrev = sp;
  const uint32_t gen = s.generation;
  const uint32_t moves = s.moves;
  const bool forward = sp >= prev;
  // Walk the timeline in the direction of play, so later items win when tweens overlap.
  const size_t n = s.items.size();
  // Items cannot be added once the sequence has started, and killing it leaves them in place until
  // it is reclaimed, so the count and the item references hold across callbacks.
  for (size_t k = 0; k < n; ++k) {
    SeqItem& it = s.items[forward ? k : n - 1 - k];
    if (it.isCallback) {
      // The window leaves out the previous position and includes the new one. A callback at 1.0
      // fires in the frame that goes from 0.9 to 1.0 and not in the next, which begins at 1.0.
      // Playing backwards mirrors this.
      bool crossed = forward ? (prev + kTimeEps < it.time && it.time <= sp + kTimeEps)
                             : (sp - kTimeEps <= it.time && it.time < prev - kTimeEps);
      if (crossed && quiet_ == 0 && it.fn) it.fn();
    } else {
      TweenSlot& c = *slots_[it.child];
      if (c.state != TweenSlot::State::Alive) continue;  // its owner was destroyed
      // Negative while the playhead is ahead of the item's place on the timeline.
      RenderChild(c, sp - it.time);
    }
    // A callback or setter may have killed or moved the sequence; the rest of this pass would then
    // render an outdated playhead.
    if (!Alive(s, gen) || s.moves != moves) return;
  }
}

// Drives a nested tween from the parent's playhead, with lt as the seconds since the item's place
// on the timeline. Its own clock and playing flag are not used.
void TweenManager::RenderChild(TweenSlot& c, float lt) {
  const bool before = lt + kTimeEps < c.delay;
  // Waiting lets a second move begin where the first one left the object. A child that has started
  // and is now ahead of the playhead goes on instead and is put back on its start value.
  if (before && !c.started) return;  // not reached yet: its start values are not even read
  const uint32_t gen = c.generation;
  if (!c.started) {
    c.started = true;
    Startup(c);
    if (!Alive(c, gen)) return;
    Fire(c, &TweenSlot::onStart);
    if (!Alive(c, gen)) return;
  }
  const int loops = std::max(1, c.loops);
  int toLoops = 0;
  float toPos = 0;
  if (!before) {
    // With a delay of 0.5, two loops of 1 s and lt = 2, local is 1.5, so the child is halfway
    // through its second loop. Past the span it is held at the end.
    float local = std::max(0.f, std::min(lt, Span(c)) - c.delay);
    if (c.duration <= 0) {
      toLoops = loops;
    } else {
      toLoops = static_cast<int>(std::floor((local + kTimeEps) / c.duration));
      toPos = std::max(0.f, local - static_cast<float>(toLoops) * c.duration);
      if (toLoops >= loops) {
        toLoops = loops;
        toPos = 0;
      }
    }
  }
  Goto(c, toLoops, toPos);
}

// Runs one of the tween's callbacks and puts it back afterwards. While it runs its slot is empty,
// so a callback that causes the same event again does not call itself.
void TweenManager::Fire(TweenSlot& t, std::function<void()> TweenSlot::*which) {
  if (quiet_ > 0) return;
  std::function<void()>& slotFn = t.*which;
  if (!slotFn) return;
  // Run a moved-out copy: the callback may kill the tween or set a new callback in its place.
  std::function<void()> fn = std::move(slotFn);
  // A moved-from function may still hold something, and the test below relies on it being empty.
  slotFn = nullptr;
  const uint32_t gen = t.generation;
  fn();
  // Not restored when the tween was killed or the callback replaced. A kill callback therefore
  // runs at most once, since its tween is already dead here.
  if (Alive(t, gen) && !(t.*which)) t.*which = std::move(fn);
}

// ---- Control ----

void TweenManager::PauseSlot(TweenSlot& t) { t.playing = false; }

// A completed tween has nothing left to play; it needs a restart.
void TweenManager::PlaySlot(TweenSlot& t) {
  if (!t.complete) t.playing = true;
}

// Puts the start value back without firing callbacks and leaves the tween paused. It stays marked
// as started, so playing it again neither reads new start values nor fires the start callback.
void TweenManager::RewindSlot(TweenSlot& t, bool includeDelay) {
  const uint32_t gen = t.generation;
  // A tween that has written nothing yet has nothing to undo, and its start values are unknown.
  if (t.started || t.captured) {
    ++quiet_;
    Goto(t, 0, 0.f);
    --quiet_;
    if (!Alive(t, gen)) return;
  }
  t.completedLoops = 0;
  t.pos = 0;
  t.complete = false;
  // The rewind left the playhead at 0; without this, callbacks placed at 0 would not fire on the
  // next run.
  if (t.kind == TweenSlot::Kind::Sequence) t.seqPrev = -1.f;
  if (includeDelay) t.delayLeft = t.delay;
  t.playing = false;
}

void TweenManager::RestartSlot(TweenSlot& t, bool includeDelay) {
  const uint32_t gen = t.generation;
  RewindSlot(t, includeDelay);
  if (Alive(t, gen)) t.playing = true;
}

// Jumps to the end with all callbacks, including the start callback if the tween had not begun and
// a step callback for each loop left. Endless tweens have no end and are left alone.
void TweenManager::CompleteSlot(TweenSlot& t) {
  if (t.state != TweenSlot::State::Alive || t.nested || t.loops < 0 || t.complete) return;
  const uint32_t gen = t.generation;
  t.delayLeft = 0;
  if (!t.started) {
    t.started = true;
    Startup(t);
    if (!Alive(t, gen)) return;
    Fire(t, &TweenSlot::onStart);
    if (!Alive(t, gen)) return;
  }
  Goto(t, t.loops, 0.f);
  if (Alive(t, gen) && t.complete && t.autoKill) KillSlot(t, true);
}

// Marks the tween dead before the kill callback runs, so that callback already sees its handles as
// inactive. The slot is queued, not cleared. Nested tweens are refused because they end with their
// sequence.
void TweenManager::KillSlot(TweenSlot& t, bool fireOnKill) {
  if (t.state != TweenSlot::State::Alive || t.nested) return;
  MarkDead(t);
  dead_.push_back(t.index);
  if (fireOnKill) Fire(t, &TweenSlot::onKill);
}

void TweenManager::KillOwner(const SceneObject* owner) {
  if (!owner) return;
  Guard guard(*this);
  // Walks all slots, not active_, because nested tweens have left that list. No callbacks run
  // here, so the pool does not grow during the loop.
  for (auto& p : slots_) {
    TweenSlot& t = *p;
    if (t.state != TweenSlot::State::Alive || (t.owner != owner && t.linkTarget != owner)) continue;
    // The object is going away: no callback may run (it could reach the half-destroyed object).
    if (t.nested) MarkDead(t);  // its sequence skips it from now on and frees it with itself
    else KillSlot(t, false);
  }
}

// Applies op to each matching top-level tween and returns how many matched, whether or not op
// changed them. Tweens created by callbacks on the way are not visited, and the guard keeps killed
// slots intact until the pass is over.
template <class Match, class Op>
int TweenManager::ForEachTop(Match match, Op op) {
  Guard guard(*this);
  int count = 0;
  const size_t n = active_.size();
  for (size_t k = 0; k < n; ++k) {
    TweenSlot& t = *slots_[active_[k]];
    if (t.state != TweenSlot::State::Alive || t.nested || !match(t)) continue;
    ++count;
    op(t);
  }
  return count;
}

// Paused and completed tweens count too unless playingOnly is set.
template <class Match>
bool TweenManager::AnyTop(Match match, bool playingOnly) const {
  for (uint32_t i : active_) {
    const TweenSlot& t = *slots_[i];
    if (t.state != TweenSlot::State::Alive || t.nested || !match(t)) continue;
    if (!playingOnly || (t.playing && !t.complete)) return true;
  }
  return false;
}

namespace {
auto ById(std::string_view id) {
  return [id](const TweenSlot& t) { return t.hasId && t.id == id; };
}
auto ByIntId(int id) {
  // An intId is 0 until it is set, so the flag is what tells a chosen id of 0 from none at all.
  return [id](const TweenSlot& t) { return t.hasIntId && t.intId == id; };
}
}  // namespace

int TweenManager::Kill(std::string_view id, bool complete) {
  return ForEachTop(ById(id), [&](TweenSlot& t) {
    if (complete) CompleteSlot(t);
    // Completing may already have killed the tween through autoKill; KillSlot then returns at once
    // and the kill callback does not run twice.
    KillSlot(t, true);
  });
}

int TweenManager::Kill(int id, bool complete) {
  return ForEachTop(ByIntId(id), [&](TweenSlot& t) {
    if (complete) CompleteSlot(t);
    KillSlot(t, true);
  });
}

int TweenManager::Complete(std::string_view id) {
  return ForEachTop(ById(id), [&](TweenSlot& t) { CompleteSlot(t); });
}
int TweenManager::Complete(int id) {
  return ForEachTop(ByIntId(id), [&](TweenSlot& t) { CompleteSlot(t); });
}
int TweenManager::Pause(std::string_view id) {
  return ForEachTop(ById(id), [&](TweenSlot& t) { PauseSlot(t); });
}
int TweenManager::Pause(int id) {
  return ForEachTop(ByIntId(id), [&](TweenSlot& t) { PauseSlot(t); });
}
int TweenManager::Play(std::string_view id) {
  return ForEachTop(ById(id), [&](TweenSlot& t) { PlaySlot(t); });
}
int TweenManager::Play(int id) {
  return ForEachTop(ByIntId(id), [&](TweenSlot& t) { PlaySlot(t); });
}
int TweenManager::Restart(std::string_view id) {
  return ForEachTop(ById(id), [&](TweenSlot& t) { RestartSlot(t, true); });
}
int TweenManager::Restart(int id) {
  return ForEachTop(ByIntId(id), [&](TweenSlot& t) { RestartSlot(t, true); });
}
bool TweenManager::IsActive(std::string_view id) const { return AnyTop(ById(id), false); }
bool TweenManager::IsActive(int id) const { return AnyTop(ByIntId(id), false); }
bool TweenManager::IsPlaying(std::string_view id) const { return AnyTop(ById(id), true); }
bool TweenManager::IsPlaying(int id) const { return AnyTop(ByIntId(id), true); }

// Unlike KillOwner this fires callbacks, and it passes over tweens that sit inside a sequence,
// even if they belong to this owner.
int TweenManager::KillOwned(const SceneObject* owner, bool complete) {
  if (!owner) return 0;
  return ForEachTop([owner](const TweenSlot& t) { return t.owner == owner || t.linkTarget == owner; },
                    [&](TweenSlot& t) {
                      if (complete) CompleteSlot(t);
                      KillSlot(t, true);
                    });
}

int TweenManager::KillAll(bool complete) {
  return ForEachTop([](const TweenSlot&) { return true; }, [&](TweenSlot& t) {
    if (complete) CompleteSlot(t);
    KillSlot(t, true);
  });
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (uint32_t i : active_) {
    const TweenSlot& t = *slots_[i];
    if (t.state == TweenSlot::State::Alive && !t.nested) ++n;
  }
  return n;
}

// ---- Handles ----

TweenSlot* TweenHandle::Slot() const { return manager_ ? manager_->Find(index_, generation_) : nullptr; }

bool TweenHandle::IsActive() const { return Slot() != nullptr; }

// A tween still waiting out its delay counts as playing.
bool TweenHandle::IsPlaying() const {
  const TweenSlot* t = Slot();
  // A nested tween plays while it and every sequence above it play.
  while (t) {
    if (!t->playing || t->complete) return false;
    if (!t->nested) return true;
    // The parent is alive whenever the child is, because killing a sequence marks its children
    // dead too.
    t = manager_->slots_[t->parent].get();
  }
  return false;
}

bool TweenHandle::IsComplete() const {
  const TweenSlot* t = Slot();
  return t && t->complete;
}

// Returns -1 for endless loops when loops are included. The delay is not part of either result.
float TweenHandle::Duration(bool includeLoops) const {
  const TweenSlot* t = Slot();
  if (!t) return 0;
  if (!includeLoops) return t->duration;
  return t->loops < 0 ? -1.f : t->duration * static_cast<float>(t->loops);
}

float TweenHandle::Elapsed(bool includeLoops) const {
  const TweenSlot* t = Slot();
  if (!t) return 0;
  // A completed tween has pos 0, so its elapsed time has to come from the full length. Halfway
  // through the second of three 2 s loops, the line below gives 2 + 1 = 3.
  if (t->complete) return includeLoops ? t->duration * static_cast<float>(std::max(1, t->loops)) : t->duration;
  return includeLoops ? t->duration * static_cast<float>(t->completedLoops) + t->pos : t->pos;
}

int TweenHandle::CompletedLoops() const {
  const TweenSlot* t = Slot();
  return t ? t->completedLoops : 0;
}

namespace {
// Handles of tweens inside a sequence cannot steer them: the sequence does.
bool Steerable(const TweenSlot* t, const char* what) {
  if (!t) return false;
  if (t->nested) {
    LogWarn(kTag, "{} on a tween inside a sequence is ignored", what);
    return false;
  }
  return true;
}
}  // namespace

void TweenHandle::Pause() const {
  TweenSlot* t = Slot();
  if (Steerable(t, "Pause")) manager_->PauseSlot(*t);
}

void TweenHandle::Play() const {
  TweenSlot* t = Slot();
  if (Steerable(t, "Play")) manager_->PlaySlot(*t);
}

void TweenHandle::TogglePause() const {
  TweenSlot* t = Slot();
  if (!Steerable(t, "TogglePause")) return;
  if (t->playing) manager_->PauseSlot(*t);
  else manager_->PlaySlot(*t);
}

void TweenHandle::Restart(bool includeDelay) const {
  TweenSlot* t = Slot();
  if (!Steerable(t, "Restart")) return;
  // Rewinding writes through the tween's setter, which may be user code that kills it; the guard
  // keeps the slot from being cleared before this call is done.
  TweenManager::Guard guard(*manager_);
  manager_->RestartSlot(*t, includeDelay);
}

void TweenHandle::Rewind(bool includeDelay) const {
  TweenSlot* t = Slot();
  if (!Steerable(t, "Rewind")) return;
  TweenManager::Guard guard(*manager_);
  manager_->RewindSlot(*t, includeDelay);
}

void TweenHandle::Complete() const {
  TweenSlot* t = Slot();
  if (!Steerable(t, "Complete")) return;
  TweenManager::Guard guard(*manager_);
  manager_->CompleteSlot(*t);
}

void TweenHandle::Kill(bool complete) const {
  TweenSlot* t = Slot();
  if (!Steerable(t, "Kill")) return;
  TweenManager::Guard guard(*manager_);
  const uint32_t gen = t->generation;
  if (complete) manager_->CompleteSlot(*t);
  // Completing may have ended the tween already.
  if (manager_->Alive(*t, gen)) manager_->KillSlot(*t, true);
}

void TweenHandle::SetEaseImpl(Ease ease, float overshoot) const {
  if (TweenSlot* t = Slot()) {
    t->ease = ease;
    t->overshoot = overshoot;
  }
}

void TweenHandle::SetDelayImpl(float seconds) const {
  TweenSlot* t = Slot();
  if (!t) return;
  if (t->started) {
    LogWarn(kTag, "SetDelay after the tween started is ignored");
    return;
  }
  // Both are set, because delay is the value a rewind copies back into delayLeft.
  t->delay = t->delayLeft = std::max(0.f, seconds);
}

// Takes 0 as one loop and any negative count as endless. A nested tween cannot be endless, since
// its place on the timeline needs a finite length.
void TweenHandle::SetLoopsImpl(int loops, LoopType type) const {
  TweenSlot* t = Slot();
  if (!t) return;
  if (loops == 0) loops = 1;
  if (loops < 0) loops = -1;
  if (loops < 0 && t->nested) {
    LogWarn(kTag, "infinite loops inside a sequence play once");
    loops = 1;
  }
  t->loops = loops;
  t->loopType = type;
}

void TweenHandle::SetIdImpl(std::string_view id) const {
  if (TweenSlot* t = Slot()) {
    t->id.assign(id.data(), id.size());
    t->hasId = !id.empty();
  }
}

void TweenHandle::SetIntIdImpl(int id) const {
  if (TweenSlot* t = Slot()) {
    t->intId = id;
    t->hasIntId = true;
  }
}

void TweenHandle::SetUpdateImpl(bool unscaledTime) const {
  if (TweenSlot* t = Slot()) t->unscaled = unscaledTime;
}

void TweenHandle::SetAutoKillImpl(bool autoKill) const {
  if (TweenSlot* t = Slot()) t->autoKill = autoKill;
}

void TweenHandle::SetLinkImpl(SceneObject* target, LinkBehaviour behaviour) const {
  if (TweenSlot* t = Slot()) {
    t->linkTarget = target;
    t->link = behaviour;
    // The state at this moment is the baseline, so the link reacts to the next change after it.
    t->linkWasActive = target ? target->activeInHierarchy() : true;
  }
}

void TweenHandle::SetCallbackImpl(int which, std::function<void()> fn) const {
  TweenSlot* t = Slot();
  if (!t) return;
  // The numbers stand for start, update, step complete and complete, in that order; any other
  // value sets the kill callback.
  switch (which) {
    case 0: t->onStart = std::move(fn); break;
    case 1: t->onUpdate = std::move(fn); break;
    case 2: t->onStepComplete = std::move(fn); break;
    case 3: t->onComplete = std::move(fn); break;
    default: t->onKill = std::move(fn); break;
  }
}

Tween& Tween::SetSnapping(bool snapping) {
  if (TweenSlot* t = Slot()) t->snapping = snapping;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TweenSlot* t = Slot();
  if (!t) return *this;
  // The flag is used only when Startup works out the end value, so setting it later could not
  // change anything.
  if (t->captured) LogWarn(kTag, "SetRelative after the start values were read is ignored");
  else t->relative = relative;
  return *this;
}

Tween& Tween::From(bool relative) {
  if (TweenSlot* t = Slot()) {
    TweenManager::Guard guard(*manager_);
    manager_->ApplyFrom(*t, relative);
  }
  return *this;
}

// ---- Sequences ----

namespace {
enum SeqOp { kAppend, kJoin, kInsert, kPrepend, kAppendInterval, kPrependInterval, kAppendCallback,
             kInsertCallback, kPrependCallback };
}

Sequence& Sequence::Append(const TweenHandle& tween) { Add(kAppend, 0, &tween, nullptr); return *this; }
Sequence& Sequence::Join(const TweenHandle& tween) { Add(kJoin, 0, &tween, nullptr); return *this; }
Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
  Add(kInsert, seconds, &tween, nullptr);
  return *this;
}
Sequence& Sequence::Prepend(const TweenHandle& tween) { Add(kPrepend, 0, &tween, nullptr); return *this; }
Sequence& Sequence::AppendInterval(float seconds) { Add(kAppendInterval, seconds, nullptr, nullptr); return *this; }
Sequence& Sequence::PrependInterval(float seconds) { Add(kPrependInterval, seconds, nullptr, nullptr); return *this; }
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  Add(kAppendCallback, 0, nullptr, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  Add(kInsertCallback, seconds, nullptr, std::move(fn));
  return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  Add(kPrependCallback, 0, nullptr, std::move(fn));
  return *this;
}

// Puts one tween, pause or callback on the timeline. Changes are allowed only before the sequence
// starts, which is what lets RenderSequence walk the items while callbacks run.
void Sequence::Add(int op, float seconds, const TweenHandle* tween, std::function<void()> fn) {
  TweenSlot* s = Slot();
  if (!s) return;
  if (s->started) {
    LogWarn(kTag, "a sequence cannot change once it has started");
    return;
  }
  TweenManager& m = *manager_;
  seconds = std::max(0.f, seconds);
  // Moves everything already placed to a later time. The last insert time moves along, so a Join
  // after a Prepend still lines up with the tween it would have joined before an interval was put
  // in front.
  auto shift = [s](float by) {
    for (SeqItem& it : s->items) it.time += by;
    s->duration += by;
    s->lastInsert += by;
  };
  // Keeps the timeline sorted by time; equal times keep the order they were added in.
  auto place = [s](SeqItem item, bool atFront) {
    auto at = atFront ? s->items.begin()
                      : std::upper_bound(s->items.begin(), s->items.end(), item.time,
                                         [](float time, const SeqItem& x) { return time < x.time; });
    s->items.insert(at, std::move(item));
  };
  switch (op) {
    // A pause needs no item: the longer duration alone makes the next Append start later.
    case kAppendInterval: s->duration += seconds; return;
    case kPrependInterval: shift(seconds); return;
    case kAppendCallback:
    case kInsertCallback:
    case kPrependCallback: {
      SeqItem item;
      item.isCallback = true;
      item.fn = std::move(fn);
      // A prepended callback goes to time 0 in front of the other items there and moves nothing.
      item.time = op == kAppendCallback ? s->duration : (op == kInsertCallback ? seconds : 0.f);
      s->duration = std::max(s->duration, item.time);
      place(std::move(item), op == kPrependCallback);
      return;
    }
    default: break;
  }
  // A tween made by another manager counts as gone, since its index would point to an unrelated
  // slot in this pool.
  TweenSlot* c = tween && tween->manager_ == manager_ ? tween->Slot() : nullptr;
  if (!c) {
    LogWarn(kTag, "a sequence was given a tween that is gone");
    return;
  }
  bool loop = c == s;
  // Climbs through the enclosing sequences. Nesting one of them here would form a ring that the
  // recursive kill and reclaim would follow in circles.
  for (TweenSlot* up = s; up->nested && !loop; up = m.slots_[up->parent].get()) loop = m.slots_[up->parent].get() == c;
  if (loop || c->nested || c->started) {
    LogWarn(kTag, "a tween can join one sequence only, before it starts, and never its own sequence");
    return;
  }
  if (c->loops < 0) {
    LogWarn(kTag, "infinite loops inside a sequence play once");
    c->loops = 1;
  }
  // Measured once, here. A delay or loop count set after joining does not move the later items.
  const float span = m.Span(*c);
  float time = 0;
  switch (op) {
    // Appending tweens of 1 s and 2 s places them at 0 and 1. A Join after that also lands at 1,
    // and the duration stays 3 if it is no longer than 2 s.
    case kAppend: time = s->duration; break;
    case kJoin: time = s->lastInsert; break;
    case kInsert: time = seconds; break;
    case kPrepend: shift(span); time = 0; break;
    default: break;
  }
  s->lastInsert = time;
  // From here on the sequence drives the tween. Playing is set so that a tween paused earlier does
  // not report itself as stopped, and the delay is left to RenderChild.
  c->nested = true;
  c->parent = s->index;
  c->playing = true;
  c->delayLeft = 0;
  SeqItem item;
  item.time = time;
  item.child = c->index;
  place(std::move(item), op == kPrepend);
  // A joined or inserted tween that ends before the timeline does leaves the length as it is.
  s->duration = std::max(s->duration, time + span);
}

}  // namespace mu
