#pragma once
// Bookkeeping of touching collider pairs and delivery of their enter / stay / exit callbacks.
// Box2D reports begin and end (from inside its step, or right away when something is switched off);
// this records them and delivers everything later, outside the locked world, in a fixed order:
// queued enters and exits in the order they happened, then stays for pairs touching since an earlier
// step, then exits caused by the handlers themselves. All storage is reused: no allocation per step.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mu {

class Collider;

class ContactTracker {
 public:
  ContactTracker();
  // Room for that many touching pairs at once (and twice as many enters and exits in one step),
  // so that a crowded moment late in a match does not grow the lists.
  void Reserve(size_t pairs);

  // A touching pair began (a is Box2D's fixture A); `trigger` when either side is a sensor.
  void Begin(Collider* a, Collider* b, bool trigger, int64_t step);
  // The pair stopped touching or one side left the world.
  void End(Collider* a, Collider* b);
  // Delivers the callbacks of the step `step`; safe against handlers switching things off.
  void Dispatch(int64_t step);
  // A collider is being destroyed: pairs still pointing at it forget it.
  void Forget(Collider* c);

  size_t touchingCount() const { return active_.size() - pendingEnded_; }
  bool dispatching() const { return dispatching_; }

 private:
  struct Pair {
    Collider* c[2];
    int32_t next[2];
    int32_t prev[2];
    int64_t beganStep;
    bool trigger;
    bool ended;
    bool entered[2];  // enter was delivered (or would have been, without a handler) to that side
  };
  struct Event {
    int32_t pair;
    bool enter;
  };

  int32_t Alloc();
  void Link(int32_t p, int side);
  void Unlink(int32_t p, int side);
  int SideOf(const Pair& p, const Collider* c) const { return p.c[0] == c ? 0 : 1; }
  void DeliverEnter(int32_t p);
  void DeliverStay(int32_t p);
  void DeliverExit(int32_t p);
  void Drain();
  void ReleaseEnded();

  std::vector<Pair> pairs_;
  std::vector<int32_t> free_;
  std::vector<int32_t> active_;  // pairs in the order they began; ended ones until released
  std::vector<Event> events_;
  size_t cursor_ = 0;
  size_t pendingEnded_ = 0;
  bool dispatching_ = false;
};

}  // namespace mu
