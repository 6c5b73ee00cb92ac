/*
 * Owns the scheduler, routines, physics and tweens and drives them through one frame at a time.
 * Frame advances the clocks, runs as many fixed steps as the saved-up time allows, then the
 * update, late update and render hooks with the other systems ticking in between. Callbacks may
 * add or remove hooks and work items during a walk: removals only mark an entry and new hooks
 * wait, and the lists are tidied once the walk is over.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/scheduler.h"
#include "platform/tween.h"

namespace mu {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(const EngineConfig& config) : random(config.seed), maxFixedSteps_(config.maxFixedStepsPerFrame) {
  // Engines can nest: each remembers the one before it and the destructor puts that back. Becoming
  // current before the parts are built lets their constructors use Get.
  previous_ = g_current;
  g_current = this;
  time.fixedDeltaTime = config.fixedDeltaTime;
  scheduler_ = std::make_unique<Scheduler>();
  routines_ = std::make_unique<RoutineRunner>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
}

Engine::~Engine() {
  tweens_.reset();
  routines_.reset();
  physics_.reset();
  scheduler_.reset();
  // Reached after the parts are gone, so Get still returns this engine while they shut down.
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Get() {
  if (!g_current) {
    std::fputs("munchora: no Engine exists; create one before any scene object\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::Register(SceneObject* o) {
  o->registryIndex_ = objects_.size();
  objects_.push_back(o);
  ++objectsCreated_;
}

void Engine::Unregister(SceneObject* o) {
  size_t i = o->registryIndex_;
  if (i < objects_.size() && objects_[i] == o) {
    // The last object fills the gap and takes over the index. Removal needs no search, but the
    // order of objects_ is not kept.
    objects_[i] = objects_.back();
    objects_[i]->registryIndex_ = i;
    objects_.pop_back();
  }
  // Drops the callbacks tied to the object, so none of them runs on it after it is gone.
  scheduler_->CancelInvoke(o);
  routines_->StopAll(o);
  tweens_->KillOwner(o);
  RemoveHooks(o);
}

uint64_t Engine::AddHook(Phase phase, SceneObject* owner, std::function<void()> fn, int order,
                         const bool* runWhile) {
  Hook h{nextHookId_++, phase, order, owner, std::move(fn), false, runWhile};
  // Keep the list sorted by (phase, order, id); hooks added while running start next frame.
  auto it = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.order < b.order;
  });
  if (hookDepth_ > 0) {
    // Inserting would shift the hooks being walked; mark it and insert after the walk.
    h.removed = false;
    pendingHooks_.push_back(std::move(h));
    return pendingHooks_.back().id;
  }
  hooks_.insert(it, std::move(h));
  // h has been moved from, so the id is recovered from the counter.
  return nextHookId_ - 1;
}

void Engine::RemoveHook(uint64_t id) {
  // Only marks the hook. Erasing here could shift the list under RunHooks or destroy the function
  // that is running; FlushHooks erases it later.
  for (Hook& h : hooks_)
    if (h.id == id) { h.removed = true; hooksDirty_ = true; }
  for (Hook& h : pendingHooks_)
    if (h.id == id) h.removed = true;
}

bool* Engine::NewRunFlag(bool initial) {
  bool* f;
  if (!freeRunFlags_.empty()) {
    f = freeRunFlags_.back();
    freeRunFlags_.pop_back();
  } else {
    // Hooks hold this address, so runFlags_ must not move its elements when it grows.
    f = &runFlags_.emplace_back();
  }
  *f = initial;
  return f;
}

void Engine::ReleaseRunFlag(bool* flag) {
  if (!flag) return;
  *flag = false;
  freeRunFlags_.push_back(flag);
}

void Engine::RemoveHooks(const SceneObject* owner) {
  for (Hook& h : hooks_)
    if (h.owner == owner) { h.removed = true; hooksDirty_ = true; }
  for (Hook& h : pendingHooks_)
    if (h.owner == owner) h.removed = true;
}

void WorkList::AddMember() {
  ++members_;
  // Makes room when a member is registered, so joining the list during play seldom allocates. The
  // request goes from 64 to 128 when the 65th member arrives.
  if (entries_.capacity() < members_) entries_.reserve(std::max<size_t>(64, 2 * entries_.capacity()));
}

void WorkList::RemoveMember(uint32_t* slot) {
  Leave(slot);
  if (members_ > 0) --members_;
}

void WorkList::Append(void* item, uint32_t* slot) {
  *slot = static_cast<uint32_t>(entries_.size());
  // The entry keeps a pointer to the member's own index, so the list can correct it when entries
  // move. That slot must outlive the entry.
  entries_.push_back({item, slot});
}

void WorkList::Drop(uint32_t* slot) {
  const uint32_t i = *slot;
  *slot = kOut;
  if (running_) {
    // The walk is past or before this entry: leave a hole, closed after the walk.
    entries_[i].item = nullptr;
    entries_[i].slot = nullptr;
    holes_ = true;
    return;
  }
  // The last entry moves into the gap: dropping index 1 of 4 puts entry 3 at 1 and sets its slot
  // to 1.
  if (i + 1 != entries_.size()) {
    entries_[i] = entries_.back();
    *entries_[i].slot = i;
  }
  entries_.pop_back();
}

void WorkList::Run() {
  running_ = true;
  const size_t n = entries_.size();  // members joining now run from the next walk on
  for (size_t i = 0; i < n; ++i) {
    // Indexed afresh on each pass because fn_ may append and move the storage. A null item was
    // dropped earlier in this walk.
    void* item = entries_[i].item;
    if (item) fn_(item, engine_);
  }
  running_ = false;
  if (!holes_) return;
  holes_ = false;
  // Closes the holes in order and rewrites each slot: A, hole, C becomes A, C, with C's slot now
  // 1. Entries that joined during the walk are kept too.
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].item) continue;
    entries_[kept] = entries_[i];
    *entries_[kept].slot = static_cast<uint32_t>(kept);
    ++kept;
  }
  entries_.resize(kept);
}

WorkList& Engine::Work(Phase phase, int order, WorkList::Fn fn) {
  // There is one list per function, so the phase and order of the first call stay in force for
  // later calls.
  for (auto& w : workLists_)
    if (w->fn() == fn) return *w;
  workLists_.push_back(std::make_unique<WorkList>(*this, fn));
  // The hook captures this pointer. It stays valid as workLists_ grows because the list itself
  // sits behind a unique_ptr.
  WorkList* w = workLists_.back().get();
  AddHook(phase, nullptr, [w] { w->Run(); }, order);
  return *w;
}

void Engine::RunHooks(Phase phase) {
  ++hookDepth_;
  // The list is sorted by phase and does not change while it is walked (additions wait).
  auto first = std::lower_bound(hooks_.begin(), hooks_.end(), phase,
                                [](const Hook& h, Phase p) { return h.phase < p; });
  for (size_t i = static_cast<size_t>(first - hooks_.begin()); i < hooks_.size(); ++i) {
    Hook& h = hooks_[i];
    if (h.phase != phase) break;
    if (h.removed || (h.runWhile && !*h.runWhile)) continue;
    if (h.owner && !h.owner->activeInHierarchy()) continue;
    h.fn();
  }
  --hookDepth_;
  // A hook may start another RunHooks, so only the outermost walk may change the list.
  if (hookDepth_ == 0) FlushHooks();
}

void Engine::FlushHooks() {
  if (hooksDirty_) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }), hooks_.end());
    hooksDirty_ = false;
  }
  if (!pendingHooks_.empty()) {
    std::vector<Hook> pending;
    pending.swap(pendingHooks_);
    for (Hook& p : pending) {
      if (p.removed) continue;
      auto it = std::upper_bound(hooks_.begin(), hooks_.end(), p, [](const Hook& a, const Hook& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.order < b.order;
      });
      hooks_.insert(it, std::move(p));
    }
  }
}

void Engine::Frame(double dt) {
  if (dt < 0) dt = 0;
  // Game time uses the capped step, so a long stall does not become one huge jump, while
  // realtimeSinceStartup takes all of dt.
  float unscaled = static_cast<float>(std::min<double>(dt, time.maximumDeltaTime));
  time.realtimeSinceStartup += dt;
  time.unscaledDeltaTime = unscaled;
  time.unscaledTime += unscaled;
  float scaled = unscaled * time.timeScale;
  time.timeAsDouble += scaled;
  time.time = static_cast<float>(time.timeAsDouble);
  ++time.frameCount;

  // 2. Fixed steps.
  fixedAccumulator_ += scaled;
  int steps = 0;
  const double fixed = time.fixedDeltaTime;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small tolerance
  // keeps rounding from delaying a step that is due.
  while (fixedAccumulator_ + 1e-9 >= fixed && steps < maxFixedSteps_) {
    fixedAccumulator_ -= fixed;
    ++steps;
    time.fixedTime += time.fixedDeltaTime;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    RunHooks(Phase::FixedUpdate);
    physics_->Step(time.fixedDeltaTime);
    time.inFixedStep = false;
  }
  // At the step limit the backlog is cut to one step at most; otherwise slow frames would pile up
  // more and more steps.
  if (steps == maxFixedSteps_) fixedAccumulator_ = std::min(fixedAccumulator_, fixed);
  // The fixed steps left their own length in deltaTime, so the frame's value is set before the
  // Update hooks read it.
  time.deltaTime = scaled;

  // 3. Frame update.
  RunHooks(Phase::Update);
  // 4. Invokes, routines, tweens.
  scheduler_->Tick(scaled);
  routines_->Tick(false);
  tweens_->Update(scaled, unscaled);
  // 5. Late update, 6. render, 7. end of frame.
  RunHooks(Phase::LateUpdate);
  RunHooks(Phase::Render);
  // The second tick serves the routines waiting for the end of the frame, after rendering.
  routines_->Tick(true);
}

void Engine::RunFor(double seconds, double dt) {
  // The margin stops a rounding error from adding a frame. dt must be positive, since otherwise
  // the clock never reaches the target.
  double target = time.realtimeSinceStartup + seconds - 1e-9;
  while (time.realtimeSinceStartup < target) Frame(dt);
}

}  // namespace mu
