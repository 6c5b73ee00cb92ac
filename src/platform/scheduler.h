#pragma once
// Delayed and repeating calls by method name, per owner. Timers count scaled seconds down and clamp
// at 0; a call fires in the frame its timer reaches 0, a repeating one then starts its period again.
// A time scale of 0 freezes every timer. Calls keep running while the owner is inactive (as in the
// engines this mirrors); destroying the owner cancels them.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace mu {

class SceneObject;

class Scheduler {
 public:
  static constexpr size_t kMaxName = 47;

  void Invoke(const SceneObject* owner, std::string_view method, float delay, std::function<void()> fn);
  void InvokeRepeating(const SceneObject* owner, std::string_view method, float firstDelay, float period,
                       std::function<void()> fn);
  // Cancels every pending call of that name on the owner (also one that is running right now).
  void CancelInvoke(const SceneObject* owner, std::string_view method);
  void CancelInvoke(const SceneObject* owner);
  bool IsInvoking(const SceneObject* owner, std::string_view method) const;
  bool IsInvoking(const SceneObject* owner) const;
  // Seconds left before the call fires; a negative value when none is pending.
  float TimeLeft(const SceneObject* owner, std::string_view method) const;

  // Counts every timer down by dt (scaled seconds) and fires the due calls in the order they were
  // scheduled. Calls scheduled while ticking wait for the next tick.
  void Tick(float dt);
  size_t PendingCount() const;
  void Clear() {
    timers_.clear();
    calls_.clear();
    freeCalls_.clear();
    cancelled_ = 0;
  }

 private:
  // What a tick or a cancellation reads of every call, in the order scheduled; the rest of a call
  // (its name and function) stays in a pool slot of its own, so dropping cancelled calls moves
  // only these.
  struct Timer {
    const SceneObject* owner;
    float remaining;
    float period;
    uint32_t call;  // its slot in calls_
    bool repeating;
    bool cancelled;
  };
  struct Call {
    std::array<char, kMaxName + 1> name;
    uint8_t nameLen;
    std::function<void()> fn;
    std::string_view Name() const { return {name.data(), nameLen}; }
  };
  void Add(const SceneObject* owner, std::string_view method, float delay, float period, bool repeating,
           std::function<void()> fn);
  void Cancel(size_t i);
  void Compact();
  std::string_view NameOf(const Timer& t) const { return calls_[t.call].Name(); }
  std::vector<Timer> timers_;
  std::vector<Call> calls_;         // slots, some free
  std::vector<uint32_t> freeCalls_;
  size_t cancelled_ = 0;            // cancelled timers still in the list (dropped after a tick)
  bool ticking_ = false;
};

}  // namespace mu
