#pragma once
// Main-thread delivery of device-service results. A service never calls the game back from inside
// the call that asked for something: it queues the answer here and the answer runs during the next
// Update (or later, after a delay in real seconds). Callbacks queued while the queue is running
// wait for the next Update, so a handler that asks again cannot loop forever within one frame.
#include <cstdint>
#include <functional>
#include <vector>

namespace mu {

class CallbackQueue {
 public:
  // Runs fn during the first Update at which `delaySeconds` of real time have passed (0 = next).
  void Post(std::function<void()> fn, double delaySeconds = 0);
  // Advances real time by dt and runs every due callback, earliest first, ties in posting order.
  void Update(double realDt);
  // Drops every pending callback without running it.
  void Clear() { items_.clear(); }
  size_t Pending() const { return items_.size(); }
  double now() const { return now_; }

 private:
  struct Item {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  double now_ = 0;
  uint64_t nextSeq_ = 0;
};

}  // namespace mu
