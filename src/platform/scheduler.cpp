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
  Entry e;
  e.owner = owner;
  std::memcpy(e.name.data(), method.data(), method.size());
  e.name[method.size()] = 0;
  e.nameLen = static_cast<uint8_t>(method.size());
  e.repeating = repeating;
  e.cancelled = false;
  e.remaining = std::max(0.f, delay);
  e.period = std::max(0.f, period);
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
}

void Scheduler::Invoke(const SceneObject* owner, std::string_view method, float delay, std::function<void()> fn) {
  Add(owner, method, delay, 0, false, std::move(fn));
}

void Scheduler::InvokeRepeating(const SceneObject* owner, std::string_view method, float firstDelay, float period,
                                std::function<void()> fn) {
  Add(owner, method, firstDelay, period, true, std::move(fn));
}

void Scheduler::CancelInvoke(const SceneObject* owner, std::string_view method) {
  for (Entry& e : entries_)
    if (!e.cancelled && e.owner == owner && e.Name() == method) { e.cancelled = true; dirty_ = true; }
  if (!ticking_) Compact();
}

void Scheduler::CancelInvoke(const SceneObject* owner) {
  for (Entry& e : entries_)
    if (!e.cancelled && e.owner == owner) { e.cancelled = true; dirty_ = true; }
  if (!ticking_) Compact();
}

bool Scheduler::IsInvoking(const SceneObject* owner, std::string_view method) const {
  for (const Entry& e : entries_)
    if (!e.cancelled && e.owner == owner && e.Name() == method) return true;
  return false;
}

bool Scheduler::IsInvoking(const SceneObject* owner) const {
  for (const Entry& e : entries_)
    if (!e.cancelled && e.owner == owner) return true;
  return false;
}

float Scheduler::TimeLeft(const SceneObject* owner, std::string_view method) const {
  for (const Entry& e : entries_)
    if (!e.cancelled && e.owner == owner && e.Name() == method) return e.remaining;
  return -1.f;
}

size_t Scheduler::PendingCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.cancelled ? 0 : 1;
  return n;
}

void Scheduler::Compact() {
  if (!dirty_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
  dirty_ = false;
}

void Scheduler::Tick(float dt) {
  ticking_ = true;
  const size_t n = entries_.size();  // calls added while ticking wait for the next tick
  for (size_t i = 0; i < n; ++i) {
    Entry* e = &entries_[i];
    if (e->cancelled) continue;
    e->remaining = std::max(0.f, e->remaining - dt);
    // Float steps of 1/60 s leave crumbs of a few ulps: below a microsecond counts as due.
    if (e->remaining > 1e-6f) continue;
    e->remaining = 0.f;
    if (e->repeating) {
      e->remaining = e->period;
      // The call may add entries (reallocating the vector) or cancel itself: copy the callable.
      std::function<void()> fn = e->fn;
      fn();
    } else {
      e->cancelled = true;
      dirty_ = true;
      std::function<void()> fn = std::move(e->fn);
      fn();
    }
  }
  ticking_ = false;
  Compact();
}

}  // namespace mu
