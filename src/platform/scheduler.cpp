/*
 * Runs delayed and repeating calls, counted down by Tick. A timer in one list points by slot
 * number to its name and function in another, so that slots can be reused. Cancelling only sets a
 * flag; Compact drops the flagged timers and frees their slots, at once outside a tick and
 * otherwise at its end, so positions in the list hold while callbacks run.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace mu {

void Scheduler::Add(const SceneObject* owner, std::string_view method, float delay, float period,
                    bool repeating, std::function<void()> fn) {
  if (method.size() > kMaxName) {
    LogError("scheduler", "method name too long, cut to {} characters: {}", kMaxName, method);
    method = method.substr(0, kMaxName);
  }
  uint32_t slot;
  if (!freeCalls_.empty()) {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
    // Reserves room for every slot, so that freeing slots in Compact does not allocate.
    if (freeCalls_.capacity() < calls_.capacity()) freeCalls_.reserve(calls_.capacity());
  }
  Call& c = calls_[slot];
  std::memcpy(c.name.data(), method.data(), method.size());
  c.name[method.size()] = 0;
  c.nameLen = static_cast<uint8_t>(method.size());
  c.fn = std::move(fn);
  timers_.push_back({owner, std::max(0.f, delay), std::max(0.f, period), slot, repeating, false});
}

void Scheduler::Invoke(const SceneObject* owner, std::string_view method, float delay, std::function<void()> fn) {
  Add(owner, method, delay, 0, false, std::move(fn));
}

void Scheduler::InvokeRepeating(const SceneObject* owner, std::string_view method, float firstDelay, float period,
                                std::function<void()> fn) {
  Add(owner, method, firstDelay, period, true, std::move(fn));
}

// The timer must not be cancelled yet, or it is counted twice and PendingCount comes out too low.
void Scheduler::Cancel(size_t i) {
  timers_[i].cancelled = true;
  ++cancelled_;
}

void Scheduler::CancelInvoke(const SceneObject* owner, std::string_view method) {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i].owner == owner && !timers_[i].cancelled && NameOf(timers_[i]) == method) Cancel(i);
  if (!ticking_) Compact();
}

void Scheduler::CancelInvoke(const SceneObject* owner) {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i].owner == owner && !timers_[i].cancelled) Cancel(i);
  if (!ticking_) Compact();
}

bool Scheduler::IsInvoking(const SceneObject* owner, std::string_view method) const {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i].owner == owner && !timers_[i].cancelled && NameOf(timers_[i]) == method) return true;
  return false;
}

bool Scheduler::IsInvoking(const SceneObject* owner) const {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i].owner == owner && !timers_[i].cancelled) return true;
  return false;
}

// Among calls of the same name the one added first answers, not the soonest. A pending call can
// have 0 left, so only a negative result means none.
float Scheduler::TimeLeft(const SceneObject* owner, std::string_view method) const {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (timers_[i].owner == owner && !timers_[i].cancelled && NameOf(timers_[i]) == method) return timers_[i].remaining;
  return -1.f;
}

size_t Scheduler::PendingCount() const { return timers_.size() - cancelled_; }

// Keeps the order of the remaining timers. Clearing the function releases what a call cancelled
// before running had captured.
void Scheduler::Compact() {
  if (cancelled_ == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].cancelled) {
      calls_[timers_[i].call].fn = nullptr;
      freeCalls_.push_back(timers_[i].call);
      continue;
    }
    timers_[kept++] = timers_[i];
  }
  timers_.resize(kept);
  cancelled_ = 0;
}

void Scheduler::Tick(float dt) {
  ticking_ = true;
  const size_t n = timers_.size();  // calls added while ticking wait for the next tick
  for (size_t i = 0; i < n && i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.cancelled) continue;
    t.remaining = std::max(0.f, t.remaining - dt);
    // Float steps of 1/60 s leave crumbs of a few ulps: below a microsecond counts as due.
    if (t.remaining > 1e-6f) continue;
    t.remaining = 0.f;
    if (t.repeating) {
      // Set before the call, so the callback sees a full period left. Lateness is dropped: with
      // 0.1 left and a dt of 0.3, a period of 0.5 starts again at 0.5, not 0.3.
      t.remaining = t.period;
      // The call may add calls (moving the lists) or cancel itself: it runs from a local and goes
      // back to its place unless it was cancelled.
      const uint32_t slot = t.call;
      std::function<void()> fn = std::move(calls_[slot].fn);
      fn();
      if (i < timers_.size() && !timers_[i].cancelled) calls_[slot].fn = std::move(fn);
    } else {
      // Cancelled before it runs, so the callback no longer counts as pending and may schedule the
      // same name again. Its slot is not reused until Compact.
      Cancel(i);
      std::function<void()> fn = std::move(calls_[t.call].fn);
      fn();
    }
  }
  ticking_ = false;
  Compact();
}

}  // namespace mu
