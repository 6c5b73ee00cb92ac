#pragma once
// The engine runtime: time, the frame loop and the systems every scene object reaches.
//
// Frame order (Engine::Frame):
//   1. time advances (a frame of real time dt, scaled by timeScale)
//   2. fixed steps, as many as the scaled time allows: FixedUpdate hooks (joystick steering),
//      physics step, then trigger and collision callbacks
//   3. Update hooks (frame driver, managers)
//   4. due invokes, then routines, then tweens
//   5. LateUpdate hooks (camera follow)
//   6. Render hooks
//   7. end-of-frame routines
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/random.h"

namespace mu {

class SceneObject;
class Scheduler;
class RoutineRunner;
class PhysicsWorld;
class TweenManager;

struct Time {
  float deltaTime = 0;            // scaled seconds of this frame (the fixed step inside fixed steps)
  float unscaledDeltaTime = 0;    // real seconds of this frame
  float fixedDeltaTime = 0.02f;   // the physics step
  float timeScale = 1;            // 0 freezes the game (full-screen adverts)
  float maximumDeltaTime = 1.f / 3.f;  // a longer frame is cut to this
  float time = 0;                 // scaled seconds since start-up
  double timeAsDouble = 0;
  float unscaledTime = 0;
  double realtimeSinceStartup = 0;  // real seconds since start-up
  float fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

enum class Phase { FixedUpdate, Update, LateUpdate, Render };

class Engine;

// Components that have frame work only now and then (a particle system while it plays, a trail
// while it has points) join a work list while they have work and leave it when they are done.
// One hook walks the list with a plain call per member, so a sleeping component costs nothing.
// Members run in the order they joined, except that leaving outside a walk moves the last member
// into the gap. A member joining during a walk runs from the next walk on; one leaving during a
// walk (itself or another) is skipped from then on.
class WorkList {
 public:
  using Fn = void (*)(void* item, Engine& engine);
  static constexpr uint32_t kOut = UINT32_MAX;  // an item's slot while it is not in the list

  WorkList(Engine& engine, Fn run) : engine_(engine), fn_(run) {}
  WorkList(const WorkList&) = delete;
  WorkList& operator=(const WorkList&) = delete;

  // Every item that may join counts itself in once (and out when it dies), so that the list
  // reserves room for all of them up front and joining never touches the heap.
  void AddMember();
  void RemoveMember(uint32_t* slot);
  // `slot` belongs to the item and holds its place (kOut while out); joining twice is harmless.
  void Join(void* item, uint32_t* slot) {
    if (*slot == kOut) Append(item, slot);
  }
  void Leave(uint32_t* slot) {
    if (*slot != kOut) Drop(slot);
  }
  void Run();
  size_t size() const { return entries_.size(); }
  Fn fn() const { return fn_; }

 private:
  struct Entry {
    void* item;
    uint32_t* slot;
  };
  void Append(void* item, uint32_t* slot);
  void Drop(uint32_t* slot);
  Engine& engine_;
  Fn fn_;
  std::vector<Entry> entries_;
  size_t members_ = 0;
  bool running_ = false;
  bool holes_ = false;
};

struct EngineConfig {
  uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(const EngineConfig& config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the newest one alive).
  static Engine& Get();
  static bool Exists();

  Time time;
  Random random;

  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }
  PhysicsWorld& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }

  // Runs fn every frame in the phase while the owner is active (always, for a null owner).
  // Lower order runs first; equal orders run in the order they were added. With `runWhile`, the
  // hook is skipped (cheaply, keeping its place) while *runWhile is false: a component with
  // nothing to do clears its flag instead of removing and re-adding its hook.
  uint64_t AddHook(Phase phase, SceneObject* owner, std::function<void()> fn, int order = 0,
                   const bool* runWhile = nullptr);
  void RemoveHook(uint64_t id);
  // A run flag for AddHook kept beside the other components' flags, so that walking past many
  // sleeping hooks reads a few cache lines instead of one per component. Give it back with
  // ReleaseRunFlag (while the engine lives); the pointer stays valid until then.
  bool* NewRunFlag(bool initial = false);
  void ReleaseRunFlag(bool* flag);
  void RemoveHooks(const SceneObject* owner);
  // The work list of fn, walked by one hook in the phase at the order (made on first use; the
  // phase and order of the first call hold).
  WorkList& Work(Phase phase, int order, WorkList::Fn fn);

  // One frame of dt real seconds, in the order documented above.
  void Frame(double dt);
  // Frames of dt until `seconds` of real time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60.0);

  // Scene objects alive and ever created: pooled games create everything during loading.
  size_t ObjectCount() const { return objects_.size(); }
  uint64_t ObjectsCreated() const { return objectsCreated_; }
  const std::vector<SceneObject*>& Objects() const { return objects_; }

 private:
  friend class SceneObject;
  void Register(SceneObject* o);
  void Unregister(SceneObject* o);
  void RunHooks(Phase phase);
  void FlushHooks();

  struct Hook {
    uint64_t id;
    Phase phase;
    int order;
    SceneObject* owner;
    std::function<void()> fn;
    bool removed;
    const bool* runWhile;
  };
  std::vector<Hook> hooks_;
  std::deque<bool> runFlags_;       // grows at the end only: the flags never move
  std::vector<bool*> freeRunFlags_;
  std::vector<Hook> pendingHooks_;
  bool hooksDirty_ = false;
  int hookDepth_ = 0;
  uint64_t nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  int maxFixedSteps_;
  std::vector<std::unique_ptr<WorkList>> workLists_;
  std::vector<SceneObject*> objects_;
  uint64_t objectsCreated_ = 0;
  Engine* previous_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenManager> tweens_;
};

}  // namespace mu
