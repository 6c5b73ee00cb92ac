#pragma once
// Tweens: values animated over time (positions, scales, rotations, colours, fills...), with eases,
// delays, loops, ids, callbacks and sequences. Written in the spirit of DOTween.
//
//   TweenManager& tm = engine.tweens();
//   tm.Move(obj, {1, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).SetId("intro")
//       .OnComplete([this] { Arrived(); });
//   tm.Scale(panel, 1.f, 0.4f).SetEase(Ease::OutBack);
//   tm.Fade(dim, &dim->color, 0.f, 0.4f).OnComplete([dim] { dim->SetActive(false); });
//   tm.ToFloat(bar, &bar->fillAmount, 1.f, 0.8f).SetUpdate(true);       // real time
//   tm.ToVec2(rect, [rect] { return rect->pos; }, [rect](Vec2 v) { rect->pos = v; }, {0, -230}, 0.6f)
//       .SetEase(Ease::OutBounce).SetSnapping();
//   tm.LocalRotate(wheel, {0, 0, 1200}, 5.f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::OutExpo);
//   tm.PunchRotation(pointer, {0, 0, -40}, 2.5f, 10, 0.f);
//   Sequence s = tm.CreateSequence(eye);
//   s.AppendInterval(0.4f).Append(tm.ScaleY(eye, 0.f, 0.12f)).SetLoops(-1, LoopType::Yoyo);
//   tm.Kill("CurTween");                       // by id; Kill("CurTween", true) snaps to the end first
//
// Rules of the road:
// - Every tween has an owner (the animated object for the transform tweens; whatever you pass for the
//   others, may be null). Destroying the owner kills its tweens without any callback, so a tween never
//   touches a destroyed object. Pass the object whose memory the getter and setter reach.
// - Start values are read when the tween starts (after its delay), not when it is created. From()
//   is the exception: it jumps to the given value at once.
// - Tweens run in scaled time (a time scale of 0 freezes them: no writes, no OnUpdate) unless
//   SetUpdate(true). They move once per frame, after invokes and routines.
// - The default ease is `defaultEase` of the manager (OutQuad, as in DOTween); sequences are Linear.
// - Delays happen once, before the first loop. Loops: -1 is infinite. Yoyo plays every other loop
//   backwards (mirrored in time); Incremental adds the change again on each loop (sequences,
//   punches and Fast rotations repeat as Restart instead).
// - A finished tween is killed (SetAutoKill(false) keeps it for Restart/Rewind). Handles of killed
//   tweens are inert: every call on them does nothing and IsActive() is false.
// - Tweens inside a sequence are driven by the sequence: set their options before adding them; ids,
//   Pause/Play/Complete/Kill and the manager's id functions ignore them. Infinite loops inside a
//   sequence count as one loop.
// - Sequence callbacks fire when the playhead crosses them, forwards or (in Yoyo loops) backwards.
// - Killing, completing or creating tweens from inside any callback is safe. Slots are pooled and
//   reused: after warm-up, creating and running tweens does not allocate (keep lambda captures to
//   two pointers or fewer, so std::function keeps them inline, and ids to 15 characters or fewer).
//   Reserve(n) during loading makes room for n tweens alive at once; the pool grows if ever needed.
// - KillOwned(obj) kills an object's tweens from game code (with OnKill, optionally completing).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"

namespace mu {

class Engine;
class SceneObject;
class TweenManager;
struct TweenSlot;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// How a rotation tween reaches its angles.
enum class RotateMode : uint8_t {
  Fast,           // shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // euler angles interpolated as numbers: 720 about z is two full turns
  WorldAxisAdd,   // "rotate by": adds the angles about the parent's axes, composing with other changes
  LocalAxisAdd,   // "rotate by": adds the angles about the object's own axes
};

// What a tween linked to a scene object does when that object is disabled or enabled (polled once
// per frame). Destroying the object always kills the tween.
enum class LinkBehaviour : uint8_t {
  KillOnDestroy,               // only the destroy rule; keeps running while inactive
  KillOnDisable,
  PauseOnDisable,
  PauseOnDisablePlayOnEnable,
  RewindOnDisable,             // back to the start, paused
  CompleteOnDisable,
  RestartOnEnable,
};

// Four floats: every tweened value travels as one of these.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
  static TweenValue Of(float f) { return {{f, 0, 0, 0}}; }
  static TweenValue Of(Vec2 p) { return {{p.x, p.y, 0, 0}}; }
  static TweenValue Of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
  static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  static TweenValue Of(Quat q) { return {{q.x, q.y, q.z, q.w}}; }
  float AsFloat() const { return v[0]; }
  Vec2 AsVec2() const { return {v[0], v[1]}; }
  Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
  Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
  Quat AsQuat() const { return {v[0], v[1], v[2], v[3]}; }
};

// A handle on a tween or a sequence: 16 bytes, cheap to copy, inert once the tween is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool operator==(const TweenHandle&) const = default;
  explicit operator bool() const { return IsActive(); }

  // Alive (not killed); a paused or finished-but-kept tween is still active.
  bool IsActive() const;
  // Alive, not paused and not finished (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds of one loop, or of every loop (infinite loops give -1); the delay is not counted.
  float Duration(bool includeLoops = true) const;
  // Seconds played in the current loop, or since the first loop began.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  void Pause() const;
  void Play() const;
  void TogglePause() const;
  // Back to the start and playing again (the delay too, unless includeDelay is false).
  void Restart(bool includeDelay = true) const;
  // Back to the start values, paused.
  void Rewind(bool includeDelay = true) const;
  // Straight to the end (firing the callbacks on the way); no effect on infinite loops.
  void Complete() const;
  // Stops the tween where it is (or at its end with complete = true) and fires OnKill.
  void Kill(bool complete = false) const;

 protected:
  TweenHandle(TweenManager* manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  TweenSlot* Slot() const;  // null when stale
  void SetEaseImpl(Ease ease, float overshoot) const;
  void SetDelayImpl(float seconds) const;
  void SetLoopsImpl(int loops, LoopType type) const;
  void SetIdImpl(std::string_view id) const;
  void SetIntIdImpl(int id) const;
  void SetUpdateImpl(bool unscaledTime) const;
  void SetAutoKillImpl(bool autoKill) const;
  void SetLinkImpl(SceneObject* target, LinkBehaviour behaviour) const;
  void SetCallbackImpl(int which, std::function<void()> fn) const;

  TweenManager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
  friend class TweenManager;
  friend class Sequence;
};

// The options every tween and sequence takes; each returns the handle for chaining.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  TweenOptions() = default;
  Self& SetEase(Ease ease, float overshoot = kEaseOvershoot) { SetEaseImpl(ease, overshoot); return self(); }
  // Seconds to wait before the first loop (once, not between loops).
  Self& SetDelay(float seconds) { SetDelayImpl(seconds); return self(); }
  // loops = -1 repeats forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsImpl(loops, type); return self(); }
  Self& SetId(std::string_view id) { SetIdImpl(id); return self(); }
  Self& SetId(const char* id) { SetIdImpl(id ? std::string_view(id) : std::string_view()); return self(); }
  Self& SetId(int id) { SetIntIdImpl(id); return self(); }
  // true: runs in real time, also while the time scale is 0.
  Self& SetUpdate(bool unscaledTime) { SetUpdateImpl(unscaledTime); return self(); }
  Self& SetAutoKill(bool autoKill) { SetAutoKillImpl(autoKill); return self(); }
  // Makes `target` the owner and applies `behaviour` when it is disabled or enabled.
  Self& SetLink(SceneObject* target, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
    SetLinkImpl(target, behaviour);
    return self();
  }
  // When the tween starts playing (after the delay), once.
  Self& OnStart(std::function<void()> fn) { SetCallbackImpl(0, std::move(fn)); return self(); }
  // After every frame the tween moved.
  Self& OnUpdate(std::function<void()> fn) { SetCallbackImpl(1, std::move(fn)); return self(); }
  // At the end of every loop, the last one included.
  Self& OnStepComplete(std::function<void()> fn) { SetCallbackImpl(2, std::move(fn)); return self(); }
  Self& OnComplete(std::function<void()> fn) { SetCallbackImpl(3, std::move(fn)); return self(); }
  // When the tween is killed (by hand, by id, or after completing); not when its owner is destroyed.
  Self& OnKill(std::function<void()> fn) { SetCallbackImpl(4, std::move(fn)); return self(); }

 protected:
  TweenOptions(TweenManager* m, uint32_t index, uint32_t generation) : TweenHandle(m, index, generation) {}

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A tween of one value.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  // Rounds the animated values to whole units.
  Tween& SetSnapping(bool snapping = true);
  // The end value is an offset from the start value (read when the tween starts).
  Tween& SetRelative(bool relative = true);
  // Plays from the given value to the current one: jumps to the given value now. With relative,
  // the given value is an offset from the current one.
  Tween& From(bool relative = false);

 private:
  Tween(TweenManager* m, uint32_t index, uint32_t generation) : TweenOptions<Tween>(m, index, generation) {}
  friend class TweenManager;
  friend class Sequence;
};

// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, id, callbacks...).
// Build it before it starts playing (before the next frame's update).
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  // Adds the tween (or sequence) at the end.
  Sequence& Append(const TweenHandle& tween);
  // Adds the tween at the start time of the last one appended, joined or inserted.
  Sequence& Join(const TweenHandle& tween);
  // Adds the tween at `seconds` from the start of the sequence.
  Sequence& Insert(float seconds, const TweenHandle& tween);
  // Adds the tween at the start, pushing everything else later.
  Sequence& Prepend(const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);

 private:
  Sequence(TweenManager* m, uint32_t index, uint32_t generation) : TweenOptions<Sequence>(m, index, generation) {}
  void Add(int where, float seconds, const TweenHandle* tween, std::function<void()> fn);
  friend class TweenManager;
};

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  bool debugEnabled = false;
  // Ease of new tweens (not sequences) that do not set one.
  Ease defaultEase = Ease::OutQuad;

  // Moves every playing tween by its frame time; the engine calls it once per frame.
  void Update(float scaledDt, float unscaledDt);
  // Kills the owner's tweens without callbacks; the engine calls it when a scene object is destroyed.
  void KillOwner(const SceneObject* owner);

  // --- Transforms (the object is the owner) ---
  Tween Move(SceneObject* obj, Vec3 to, float duration, bool snapping = false);  // world position
  Tween MoveX(SceneObject* obj, float to, float duration);
  Tween MoveY(SceneObject* obj, float to, float duration);
  Tween LocalMove(SceneObject* obj, Vec3 to, float duration, bool snapping = false);
  Tween LocalMoveX(SceneObject* obj, float to, float duration);
  Tween LocalMoveY(SceneObject* obj, float to, float duration);
  Tween Scale(SceneObject* obj, Vec3 to, float duration);  // local scale
  Tween Scale(SceneObject* obj, float to, float duration);
  Tween ScaleX(SceneObject* obj, float to, float duration);
  Tween ScaleY(SceneObject* obj, float to, float duration);
  Tween ScaleZ(SceneObject* obj, float to, float duration);
  // To world (Rotate) or local (LocalRotate) euler angles in degrees; with a *Add mode, by them.
  Tween Rotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  Tween LocalRotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  // Shakes the local rotation by `punch` degrees and back: `vibrato` oscillations per second, and
  // `elasticity` (0..1) how far each swing goes past the start, backwards. Ends on the start rotation.
  Tween PunchRotation(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
  Tween PunchPosition(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
  Tween PunchScale(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);

  // --- Fields (the field must live as long as the owner) ---
  Tween ToFloat(SceneObject* owner, float* field, float to, float duration);
  Tween ToVec2(SceneObject* owner, Vec2* field, Vec2 to, float duration);
  Tween ToVec3(SceneObject* owner, Vec3* field, Vec3 to, float duration);
  Tween ToColor(SceneObject* owner, Color* field, Color to, float duration);
  // Only the alpha of the colour; the other channels are left as they are each frame.
  Tween Fade(SceneObject* owner, Color* field, float alpha, float duration);

  // --- Getter and setter (get() returns the value type, set(value) stores it) ---
  template <class Get, class Set>
  Tween ToFloat(SceneObject* owner, Get get, Set set, float to, float duration) {
    return Make(owner, Getter([get]() mutable { return TweenValue::Of(static_cast<float>(get())); }),
                Setter([set](const TweenValue& v) mutable { set(v.AsFloat()); }), TweenValue::Of(to), duration,
                kMaskX);
  }
  template <class Get, class Set>
  Tween ToVec2(SceneObject* owner, Get get, Set set, Vec2 to, float duration) {
    return Make(owner, Getter([get]() mutable { return TweenValue::Of(Vec2(get())); }),
                Setter([set](const TweenValue& v) mutable { set(v.AsVec2()); }), TweenValue::Of(to), duration,
                kMaskXY);
  }
  template <class Get, class Set>
  Tween ToVec3(SceneObject* owner, Get get, Set set, Vec3 to, float duration) {
    return Make(owner, Getter([get]() mutable { return TweenValue::Of(Vec3(get())); }),
                Setter([set](const TweenValue& v) mutable { set(v.AsVec3()); }), TweenValue::Of(to), duration,
                kMaskXYZ);
  }
  template <class Get, class Set>
  Tween ToColor(SceneObject* owner, Get get, Set set, Color to, float duration) {
    return Make(owner, Getter([get]() mutable { return TweenValue::Of(Color(get())); }),
                Setter([set](const TweenValue& v) mutable { set(v.AsColor()); }), TweenValue::Of(to), duration,
                kMaskAll);
  }
  template <class Get, class Set>
  Tween Fade(SceneObject* owner, Get get, Set set, float alpha, float duration) {
    return Make(owner, Getter([get]() mutable { return TweenValue::Of(Color(get())); }),
                Setter([set](const TweenValue& v) mutable { set(v.AsColor()); }), TweenValue{{0, 0, 0, alpha}},
                duration, kMaskW);
  }
  // A punch of any Vec3 value: it swings around its start value and settles back on it.
  template <class Get, class Set>
  Tween Punch(SceneObject* owner, Get get, Set set, Vec3 punch, float duration, int vibrato = 10,
              float elasticity = 1.f) {
    return MakePunch(owner, Getter([get]() mutable { return TweenValue::Of(Vec3(get())); }),
                     Setter([set](const TweenValue& v) mutable { set(v.AsVec3()); }), punch, duration, vibrato,
                     elasticity);
  }

  // Calls fn after `delay` seconds (a tween with nothing to animate; takes every option).
  Tween DelayedCall(SceneObject* owner, float delay, std::function<void()> fn);
  Sequence CreateSequence(SceneObject* owner = nullptr);

  // --- By id (top-level tweens and sequences only); each returns how many tweens it touched ---
  int Kill(std::string_view id, bool complete = false);
  int Kill(int id, bool complete = false);
  int Complete(std::string_view id);
  int Complete(int id);
  int Pause(std::string_view id);
  int Pause(int id);
  int Play(std::string_view id);
  int Play(int id);
  int Restart(std::string_view id);
  int Restart(int id);
  bool IsActive(std::string_view id) const;
  bool IsActive(int id) const;
  bool IsPlaying(std::string_view id) const;
  bool IsPlaying(int id) const;
  // Like Kill by id, for the top-level tweens owned by the object (game code; fires OnKill).
  int KillOwned(const SceneObject* owner, bool complete = false);
  int KillAll(bool complete = false);

  // Top-level tweens and sequences alive.
  size_t ActiveCount() const;
  // Slots in the pool (alive or free); grows only when more tweens are alive at once than ever before.
  size_t PoolSize() const { return slots_.size(); }
  // Makes room for `count` tweens alive at once (done during loading, so matches never allocate).
  void Reserve(size_t count);

 private:
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;
  using Getter = std::function<TweenValue()>;
  using Setter = std::function<void(const TweenValue&)>;
  static constexpr uint8_t kMaskX = 1, kMaskY = 2, kMaskZ = 4, kMaskW = 8;
  static constexpr uint8_t kMaskXY = 3, kMaskXYZ = 7, kMaskAll = 15;

  Tween Make(SceneObject* owner, Getter get, Setter set, TweenValue to, float duration, uint8_t mask);
  Tween MakePunch(SceneObject* owner, Getter get, Setter set, Vec3 punch, float duration, int vibrato,
                  float elasticity);
  Tween MakeRotation(SceneObject* obj, Vec3 euler, float duration, RotateMode mode, bool local);
  Tween MakeComponent(SceneObject* obj, int what, int axis, float to, float duration);
  uint32_t Acquire(SceneObject* owner, bool forSequence = false);
  TweenSlot* Find(uint32_t index, uint32_t generation) const;
  bool Alive(const TweenSlot& t, uint32_t generation) const;

  void Advance(TweenSlot& t, float dt);
  void Startup(TweenSlot& t);
  void Goto(TweenSlot& t, int toLoops, float toPos);
  void Render(TweenSlot& t, int loop, float f);
  void RenderValue(TweenSlot& t, int loop, float f);
  void RenderPunch(TweenSlot& t, float f);
  void RenderSequence(TweenSlot& s, int loop, float f);
  void RenderChild(TweenSlot& c, float localTime);
  void ApplyFrom(TweenSlot& t, bool relative);
  void ApplyLink(TweenSlot& t);
  void Fire(TweenSlot& t, std::function<void()> TweenSlot::*which);
  float Span(const TweenSlot& t) const;

  void PauseSlot(TweenSlot& t);
  void PlaySlot(TweenSlot& t);
  void RewindSlot(TweenSlot& t, bool includeDelay);
  void RestartSlot(TweenSlot& t, bool includeDelay);
  void CompleteSlot(TweenSlot& t);
  void KillSlot(TweenSlot& t, bool fireOnKill);
  void MarkDead(TweenSlot& t);
  void Reclaim(uint32_t index);
  void Flush();
  template <class Match, class Op>
  int ForEachTop(Match match, Op op);
  template <class Match>
  bool AnyTop(Match match, bool playingOnly) const;

  // Keeps slots alive while user code runs: kills made meanwhile are reclaimed at the outermost exit.
  struct Guard {
    explicit Guard(TweenManager& m) : m_(m) { ++m_.depth_; }
    ~Guard() {
      if (--m_.depth_ == 0) m_.Flush();
    }
    TweenManager& m_;
  };

  [[maybe_unused]] Engine& engine_;
  std::vector<std::unique_ptr<TweenSlot>> slots_;  // a slot never moves once made
  std::vector<uint32_t> free_;
  std::vector<uint32_t> freeSequences_;  // free slots that keep a sequence timeline's storage
  std::vector<uint32_t> active_;  // top-level tweens in creation order (dead ones until the next flush)
  std::vector<uint32_t> dead_;    // killed top-level tweens waiting to be reclaimed
  int depth_ = 0;
  int quiet_ = 0;  // while above 0 no callback fires (rewinding)
};

}  // namespace mu
