// The frame limiter of windows without vsync: frames end on an even schedule even when sleeping
// overshoots, and a late frame does not make the next ones short.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(FramePacerTest, ABusyMachineThatWakesLaterIsMetBySpinningLonger) {
  // Sleeps wake 0.5 ms late, then (the machine gets busy) 3 ms late: after the first late wake
  // the pacer spins longer, and frames keep landing on the schedule.
  FakeClock c;
  c.oversleep = 0.0005;
  FramePacer pacer(
      1.0 / 60,
      [&] {
        c.t += 1e-5;
        return c.t;
      },
      [&](double s) { c.t += s + c.oversleep; });
  std::vector<double> ends;
  for (int i = 0; i < 240; ++i) {
    if (i == 60) c.oversleep = 0.003;
    c.t += 0.006;
    pacer.Wait();
    ends.push_back(c.t);
  }
  int off = 0;
  for (size_t i = 1; i < ends.size(); ++i) off += std::abs(ends[i] - ends[i - 1] - 1.0 / 60) > 2e-4;
  EXPECT_LE(off, 2) << "at most the frame of the change and the one after it";
  EXPECT_GT(pacer.spinMargin(), 0.003);
  EXPECT_LE(pacer.spinMargin(), pacer.maxSpin);
}

TEST(FramePacerTest, AFrameASliverLateKeepsTheScheduleAndALateOneDoesNotWaitMore) {
  FakeClock c;
  c.oversleep = 0;
  FramePacer pacer(
      1.0 / 60,
      [&] {
        c.t += 1e-6;
        return c.t;
      },
      [&](double s) { c.t += s; });
  pacer.Wait();
  double start = c.t;
  c.t += 1.0 / 60 + 0.0005;  // the work ran half a millisecond past the deadline
  pacer.Wait();
  EXPECT_NEAR(c.t - start, 1.0 / 60 + 0.0005, 1e-4) << "no extra wait";
  c.t += 0.002;
  pacer.Wait();
  EXPECT_NEAR(c.t - start, 2.0 / 60, 1e-4) << "the schedule is kept";
  c.t += 0.03;  // well past the next deadline
  double late = c.t;
  pacer.Wait();
  EXPECT_NEAR(c.t, late, 1e-4) << "a late frame ends at once";
}

}  // namespace
}  // namespace mu
