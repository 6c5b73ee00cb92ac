#include "platform/physics_contacts.h"

#include <algorithm>

#include "platform/physics_collider.h"
#include "platform/physics_contact_handler.h"

namespace mu {

ContactTracker::ContactTracker() { Reserve(1024); }

void ContactTracker::Reserve(size_t pairs) {
  pairs_.reserve(pairs);
  free_.reserve(pairs);
  active_.reserve(pairs);
  events_.reserve(2 * pairs);
}

int32_t ContactTracker::Alloc() {
  if (!free_.empty()) {
    int32_t p = free_.back();
    free_.pop_back();
    return p;
  }
  pairs_.push_back({});
  return static_cast<int32_t>(pairs_.size() - 1);
}

void ContactTracker::Link(int32_t p, int side) {
  Pair& pr = pairs_[p];
  Collider* c = pr.c[side];
  pr.prev[side] = -1;
  pr.next[side] = c->firstPair_;
  if (c->firstPair_ >= 0) {
    Pair& head = pairs_[c->firstPair_];
    head.prev[SideOf(head, c)] = p;
  }
  c->firstPair_ = p;
}

void ContactTracker::Unlink(int32_t p, int side) {
  Pair& pr = pairs_[p];
  Collider* c = pr.c[side];
  if (!c) return;
  int32_t prev = pr.prev[side], next = pr.next[side];
  if (prev >= 0) {
    Pair& pp = pairs_[prev];
    pp.next[SideOf(pp, c)] = next;
  } else {
    c->firstPair_ = next;
  }
  if (next >= 0) {
    Pair& np = pairs_[next];
    np.prev[SideOf(np, c)] = prev;
  }
  pr.prev[side] = pr.next[side] = -1;
}

void ContactTracker::Begin(Collider* a, Collider* b, bool trigger, int64_t step) {
  int32_t p = Alloc();
  Pair& pr = pairs_[p];
  pr = Pair{{a, b}, {-1, -1}, {-1, -1}, step, trigger, false, {false, false}};
  Link(p, 0);
  Link(p, 1);
  active_.push_back(p);
  events_.push_back({p, true});
}

void ContactTracker::End(Collider* a, Collider* b) {
  // Walk a's pairs for the touching one with b; a collider touches few others at once. Ended pairs
  // stay linked until they are released, so that Forget finds them cheaply.
  for (int32_t p = a->firstPair_; p >= 0;) {
    Pair& pr = pairs_[p];
    int side = SideOf(pr, a);
    if (!pr.ended && pr.c[1 - side] == b) {
      pr.ended = true;
      ++pendingEnded_;
      events_.push_back({p, false});
      return;
    }
    p = pr.next[side];
  }
}

void ContactTracker::Forget(Collider* c) {
  // Its fixture is gone by now, so its pairs have ended; end any left just in case, then let go.
  while (c->firstPair_ >= 0) {
    int32_t p = c->firstPair_;
    Pair& pr = pairs_[p];
    int side = SideOf(pr, c);
    if (!pr.ended) {
      pr.ended = true;
      ++pendingEnded_;
      events_.push_back({p, false});
    }
    Unlink(p, side);
    pr.c[side] = nullptr;
  }
}

namespace {
void CallEnter(ContactHandler* h, bool trigger, Collider& self, Collider& other) {
  if (trigger) h->OnTriggerEnter(self, other);
  else h->OnCollisionEnter(self, other);
}
void CallStay(ContactHandler* h, bool trigger, Collider& self, Collider& other) {
  if (trigger) h->OnTriggerStay(self, other);
  else h->OnCollisionStay(self, other);
}
void CallExit(ContactHandler* h, bool trigger, Collider& self, Collider& other) {
  if (trigger) h->OnTriggerExit(self, other);
  else h->OnCollisionExit(self, other);
}
}  // namespace

void ContactTracker::DeliverEnter(int32_t p) {
  for (int side = 0; side < 2; ++side) {
    // Re-read each time: the previous handler may have ended the pair or grown nothing (no
    // pairs are created outside Box2D's step, so the reference stays valid).
    Pair& pr = pairs_[p];
    if (pr.ended) return;
    pr.entered[side] = true;
    Collider* self = pr.c[side];
    Collider* other = pr.c[1 - side];
    if (ContactHandler* h = self->EffectiveHandler()) CallEnter(h, pr.trigger, *self, *other);
  }
}

void ContactTracker::DeliverStay(int32_t p) {
  for (int side = 0; side < 2; ++side) {
    Pair& pr = pairs_[p];
    if (pr.ended) return;
    if (!pr.entered[side]) continue;
    Collider* self = pr.c[side];
    Collider* other = pr.c[1 - side];
    if (ContactHandler* h = self->EffectiveHandler()) CallStay(h, pr.trigger, *self, *other);
  }
}

void ContactTracker::DeliverExit(int32_t p) {
  for (int side = 0; side < 2; ++side) {
    Pair& pr = pairs_[p];
    Collider* self = pr.c[side];
    Collider* other = pr.c[1 - side];
    // Only a side that got the enter, is still alive and live hears the exit; a destroyed other
    // cannot be handed over.
    if (!pr.entered[side] || !self || !other || !self->IsLive()) continue;
    pr.entered[side] = false;
    if (ContactHandler* h = self->EffectiveHandler()) CallExit(h, pr.trigger, *self, *other);
  }
}

void ContactTracker::Drain() {
  while (cursor_ < events_.size()) {
    Event e = events_[cursor_++];
    if (e.enter) DeliverEnter(e.pair);
    else DeliverExit(e.pair);
  }
}

void ContactTracker::Dispatch(int64_t step) {
  if (dispatching_) return;
  dispatching_ = true;
  cursor_ = 0;
  Drain();
  // Pairs only end during the walk (nothing begins outside Box2D's step), so the list keeps its
  // size and order while handlers run.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    int32_t p = active_[i];
    const Pair& pr = pairs_[p];
    if (pr.ended || pr.beganStep == step) continue;
    DeliverStay(p);
  }
  Drain();
  events_.clear();
  cursor_ = 0;
  ReleaseEnded();
  dispatching_ = false;
}

void ContactTracker::ReleaseEnded() {
  if (pendingEnded_ == 0) return;
  auto keep = std::remove_if(active_.begin(), active_.end(), [this](int32_t p) {
    if (!pairs_[p].ended) return false;
    Unlink(p, 0);
    Unlink(p, 1);
    free_.push_back(p);
    return true;
  });
  active_.erase(keep, active_.end());
  pendingEnded_ = 0;
}

}  // namespace mu
