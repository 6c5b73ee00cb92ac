// The frame limiter of windows without vsync: frames end on an even schedule even when sleeping
// overshoots, and a late frame does not make the next ones short.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace mu {
namespace {

struct FakeClock {
  double t = 1.0;
  double oversleep = 0.0015;  // every sleep wakes this much late
  int sleeps = 0;
};

TEST(FramePacerTest, FramesEndOnAnEvenScheduleThoughSleepOvershoots) {
  FakeClock c;
  FramePacer pacer(
      1.0 / 60,
      [&] {
        c.t += 1e-5;
        return c.t;
      },
      [&](double s) {
        ++c.sleeps;
        c.t += s + c.oversleep;
      });
  std::vector<double> ends;
  for (int i = 0; i < 120; ++i) {
    c.t += 0.004 + (i % 7) * 0.0015;  // uneven work of 4 to 13 ms
    pacer.Wait();
    ends.push_back(c.t);
  }
  for (size_t i = 1; i < ends.size(); ++i) EXPECT_NEAR(ends[i] - ends[i - 1], 1.0 / 60, 2e-4) << i;
  EXPECT_GE(c.sleeps, 100) << "the wait is slept, not only spun";
}

TEST(FramePacerTest, ALateFrameRestartsTheScheduleInsteadOfRushing) {
  FakeClock c;
  c.oversleep = 0;
  FramePacer pacer(
      1.0 / 60,
      [&] {
        c.t += 1e-5;
        return c.t;
      },
      [&](double s) { c.t += s; });
  pacer.Wait();
  c.t += 0.1;  // a long hitch
  pacer.Wait();
  double after = c.t;
  c.t += 0.002;
  pacer.Wait();
  EXPECT_NEAR(c.t - after, 1.0 / 60, 2e-4) << "the next frame still gets a whole period";
}

}  // namespace
}  // namespace mu
