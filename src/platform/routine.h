#pragma once
// Routines: C++20 coroutines owned by a scene object, resumed by the frame loop.
//
//   Routine Blink(Foo* self) {
//     for (int i = 0; i < 3; ++i) { self->Show(i % 2); co_await WaitSeconds(0.2f); }
//   }
//   owner->StartRoutine(Blink(this));
//
// A routine runs at once up to its first wait. Scaled waits stop while the time scale is 0.
// Deactivating or destroying the owner ends its routines (their frames are freed, locals destroyed).
#include <coroutine>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace mu {

class SceneObject;

struct RoutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, Scaled, Realtime, NextFrame, EndOfFrame, While, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;      // scaled or real time at which a timed wait ends
    int64_t waitFrame = 0;    // frame in which the wait began
    std::function<bool()> pred;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a small pool so that starting routines in a match does not touch the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  Handle Release() { Handle h = h_; h_ = {}; return h; }

 private:
  Handle h_{};
};

// Awaitables. Each records what the routine waits for in its promise. They have constructors so
// that WaitSeconds(1.5f) compiles where parenthesised aggregate initialisation does not (clang 14).
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitSecondsRealtime {
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Waits while the predicate holds (checked once per frame, from the next frame on).
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return !pred(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

class Engine;

// Keeps the running routines and resumes them at their points of the frame.
class RoutineRunner {
 public:
  explicit RoutineRunner(Engine& engine) : engine_(engine) {}
  ~RoutineRunner();
  RoutineHandle Start(SceneObject* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const SceneObject* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const;
  // Resumes the routines whose waits are over; endOfFrame selects the end-of-frame waits.
  void Tick(bool endOfFrame);

 private:
  struct Slot {
    Routine::Handle h;
    SceneObject* owner;
    uint64_t id;
    bool dead;
  };
  bool Resume(size_t index);  // false when the routine finished or was stopped
  void Kill(size_t index);
  void Compact();
  Engine& engine_;
  std::vector<Slot> slots_;
  uint64_t nextId_ = 1;
  uint64_t runningId_ = 0;
  bool dirty_ = false;
};

}  // namespace mu
