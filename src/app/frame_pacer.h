#pragma once
// Even frames where the display gives no vsync (virtual displays, some drivers): each frame ends
// on a fixed schedule of deadlines one target period apart. The pacer sleeps most of the wait (the
// operating system's sleep is coarse and may overshoot by a millisecond or more) and spins the
// last part on the clock. A frame that ran late starts the schedule again from now, so one slow
// frame is not followed by a burst of short ones.
#include <functional>

namespace mu {

class FramePacer {
 public:
  // now() in seconds; sleep(seconds) may wake late.
  FramePacer(double period, std::function<double()> now, std::function<void(double)> sleep)
      : period_(period), now_(std::move(now)), sleep_(std::move(sleep)) {}

  // How much of the wait is spun instead of slept, seconds.
  double spinMargin = 0.002;

  // Waits until the current frame's deadline and sets the next one.
  void Wait() {
    double t = now_();
    if (deadline_ == 0 || t > deadline_ + period_) deadline_ = t;  // first frame, or far behind
    deadline_ += period_;
    double left = deadline_ - t;
    if (left > spinMargin) sleep_(left - spinMargin);
    while (now_() < deadline_) {
    }
  }

 private:
  double period_;
  std::function<double()> now_;
  std::function<void(double)> sleep_;
  double deadline_ = 0;
};

}  // namespace mu
