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
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    const SceneObject* owner;
    std::array<char, kMaxName + 1> name;
    uint8_t nameLen;
    bool repeating;
    bool cancelled;
    float remaining;
    float period;
    std::function<void()> fn;
    std::string_view Name() const { return {name.data(), nameLen}; }
  };
  void Add(const SceneObject* owner, std::string_view method, float delay, float period, bool repeating,
           std::function<void()> fn);
  void Compact();
  std::vector<Entry> entries_;
  bool ticking_ = false;
  bool dirty_ = false;
};

}  // namespace mu
