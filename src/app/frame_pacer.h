#pragma once
// Even frames where the display gives no vsync (virtual displays, some drivers): each frame ends
// on a fixed schedule of deadlines one target period apart. The pacer sleeps most of the wait (the
// operating system's sleep is coarse and may overshoot by a millisecond or more) and spins the
// last part on the clock. How much it spins follows how late its recent sleeps woke (a busy
// machine wakes later), so the sleep never runs past the deadline. A frame that ran late starts
// the schedule again from now, so one slow frame is not followed by a short one catching up.
#include <algorithm>
#include <functional>

namespace mu {

class FramePacer {
 public:
  // now() in seconds; sleep(seconds) may wake late.
  FramePacer(double period, std::function<double()> now, std::function<void(double)> sleep)
      : period_(period), now_(std::move(now)), sleep_(std::move(sleep)) {}

  // Bounds of the spun part of the wait, seconds.
  double minSpin = 0.0005, maxSpin = 0.004;
  // A frame ending later than this after its deadline restarts the schedule.
  double lateTolerance = 0.001;

  // How much of the wait is spun now.
  double spinMargin() const { return std::clamp(oversleep_ + 0.0003, minSpin, maxSpin); }

  // Waits until the current frame's deadline and sets the next one.
  void Wait() {
    double t = now_();
    double target = deadline_ == 0 ? t + period_ : deadline_ + period_;
    if (t > target + lateTolerance) {
      // Late: this frame ends now and the next one gets a whole period.
      deadline_ = t;
      return;
    }
    deadline_ = target;
    double left = target - t;
    double margin = spinMargin();
    if (left > margin) {
      double asked = left - margin;
      double before = now_();
      sleep_(asked);
      double woke = now_() - before - asked;
      // The recent worst oversleep, forgotten slowly (one wake-up hiccup is remembered a while).
      oversleep_ = std::max(std::max(0.0, woke), oversleep_ * 0.98);
    }
    while (now_() < target) {
    }
  }

 private:
  double period_;
  std::function<double()> now_;
  std::function<void(double)> sleep_;
  double deadline_ = 0;
  double oversleep_ = 0.002;
};

}  // namespace mu
