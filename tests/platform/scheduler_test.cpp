/*
 * Checks timed calls made through SceneObject: when they fire, how they repeat, and what cancels
 * or freezes them. Callbacks report through Record or through local variables, while StepFrames
 * and StepSeconds move the engine on at 60 frames per second. Calls belong to an owner and a name,
 * so two owners can use the same name independently. Destroying the owner drops its calls, but
 * deactivating it does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_object.h"
#include "platform/scheduler.h"
#include "support/test_world.h"

namespace mu {
namespace {

class SchedulerTest : public testing::TestWorld {
 protected:
  SceneObject owner{"Owner"};
  SceneObject other{"Other"};
  std::vector<std::string> calls;
  // Time of each call, in frames since the test started.
  std::vector<int64_t> frames;
  // Fills calls and frames together, so the same index in both describes one call; clear both or
  // neither.
  void Record(const char* what) {
    calls.push_back(what);
    frames.push_back(engine.time.frameCount);
  }
};

TEST_F(SchedulerTest, RepeatingCallHonoursFirstDelayThenPeriod) {
  // 0.5 s first delay, then every 0.25 s, at 60 frames per second: frames 30, 45, 60, 75.
  owner.InvokeRepeating("CheckPlayersSort", 0.5f, 0.25f, [this] { Record("sort"); });
  StepFrames(29);
  EXPECT_TRUE(calls.empty());
  // Ends on frame 76, past the fourth call at 75 and short of a fifth at 90.
  StepFrames(47);
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 30 + 15 * static_cast<int>(i)) << i;
  EXPECT_TRUE(owner.IsInvoking("CheckPlayersSort"));
}

TEST_F(SchedulerTest, OneShotFiresOnceAndIsGone) {
  owner.Invoke("AiSpawnAgain", 1.f, [this] { Record("spawn"); });
  EXPECT_TRUE(owner.IsInvoking("AiSpawnAgain"));
  StepSeconds(3);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(owner.IsInvoking("AiSpawnAgain"));
  EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, CancelByNameTouchesOnlyThatNameAndOwner) {
  owner.InvokeRepeating("A", 0.1f, 0.1f, [this] { Record("ownerA"); });
  owner.InvokeRepeating("B", 0.1f, 0.1f, [this] { Record("ownerB"); });
  other.InvokeRepeating("A", 0.1f, 0.1f, [this] { Record("otherA"); });
  owner.CancelInvoke("A");
  EXPECT_FALSE(owner.IsInvoking("A"));
  EXPECT_TRUE(owner.IsInvoking("B"));
  EXPECT_TRUE(other.IsInvoking("A"));
  StepSeconds(0.2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ownerA"), 0);
  EXPECT_GT(std::count(calls.begin(), calls.end(), "ownerB"), 0);
  EXPECT_GT(std::count(calls.begin(), calls.end(), "otherA"), 0);
  owner.CancelInvoke();
  EXPECT_FALSE(owner.IsInvoking());
  EXPECT_TRUE(other.IsInvoking());
}

TEST_F(SchedulerTest, RepeatingCallCancelledFromInsideItselfStops) {
  int n = 0;
  owner.InvokeRepeating("Blink", 0.f, 0.1f, [&] {
    ++n;
    // Cancels the entry whose callback is still running; the 2 s stepped below leave room for
    // about 20 calls, so a lost cancel would show.
    if (n == 3) owner.CancelInvoke("Blink");
  });
  StepSeconds(2);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(owner.IsInvoking("Blink"));
}

TEST_F(SchedulerTest, CallsScheduledFromACallbackAndRescheduledNamesWork) {
  // A call that schedules itself again (a chain) and one that adds many entries while ticking.
  int chain = 0;
  // The function refers to itself by reference, so step has to outlive the pending chain; five
  // links of 0.1 s end near 0.5 s, inside the 1 s stepped below.
  std::function<void()> step = [&] {
    ++chain;
    if (chain < 5) owner.Invoke("Chain", 0.1f, step);
  };
  owner.Invoke("Chain", 0.1f, step);
  owner.Invoke("Flood", 0.05f, [&] {
    for (int i = 0; i < 100; ++i) other.Invoke("Later", 10.f, [] {});
  });
  StepSeconds(1);
  EXPECT_EQ(chain, 5);
  // The 100 calls sharing the name Later are all still pending: scheduling a name again adds an
  // entry and replaces none.
  EXPECT_EQ(engine.scheduler().PendingCount(), 100u);
}

// Through cancellations, calls that add many more (moving the lists while they run) and
// compaction, each timer keeps its own call and period, and due calls fire in the order scheduled.
TEST_F(SchedulerTest, EveryTimerKeepsItsOwnCallThroughCancellationsAndGrowth) {
  owner.InvokeRepeating("Grow", 0.f, 0.1f, [this] {
    Record("grow");
    for (int i = 0; i < 40; ++i) other.Invoke("Filler", 100.f, [] {});
  });
  const char* names[] = {"a", "b", "c", "d", "e", "f"};
  for (int k = 0; k < 6; ++k) {
    const char* n = names[k];
    // Even k gives a period of 0.25 s (a, c, e) and odd k 0.5 s (b, d, f), so a mixed-up entry
    // would show in the times left. The callback copies n, which lives for one turn of the loop.
    owner.InvokeRepeating(n, 0.5f, 0.25f + 0.25f * (k % 2), [this, n] { Record(n); });
  }
  // Frame 1 fires Grow once, which adds 40 Filler calls after the six named ones before any of
  // those is cancelled.
  StepFrames(1);
  for (const char* n : {"b", "d"}) owner.CancelInvoke(n);
  other.Invoke("Soon", 0.2f, [this] { Record("soon"); });
  calls.clear();
  frames.clear();
  StepFrames(29);  // to frame 30: a, c, e and f fire (first delay 0.5 s); grow at 7, 13, 19, 25
  std::vector<std::string> at30;
  for (size_t i = 0; i < calls.size(); ++i)
    if (frames[i] == 30) at30.push_back(calls[i]);
  EXPECT_EQ(at30, (std::vector<std::string>{"a", "c", "e", "f"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "soon"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "grow"), 4);
  EXPECT_NEAR(engine.scheduler().TimeLeft(&owner, "a"), 0.25f, 1e-4f);
  EXPECT_NEAR(engine.scheduler().TimeLeft(&owner, "f"), 0.5f, 1e-4f);
  // A negative time means no such call is pending.
  EXPECT_LT(engine.scheduler().TimeLeft(&owner, "b"), 0.f);
  // Grow itself, the four surviving letters, and 40 fillers from each of five Grow runs (frame 1
  // and the four counted above): 205 in all.
  EXPECT_EQ(engine.scheduler().PendingCount(), 1u + 4u + 40u * 5u);
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesTimers) {
  owner.Invoke("ShieldOff", 0.5f, [this] { Record("off"); });
  StepSeconds(0.25);
  engine.time.timeScale = 0;
  StepSeconds(5);
  EXPECT_TRUE(calls.empty());
  EXPECT_NEAR(engine.scheduler().TimeLeft(&owner, "ShieldOff"), 0.25f, 0.02f);
  engine.time.timeScale = 1;
  StepSeconds(0.3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, DestroyingTheOwnerCancelsItsCalls) {
  auto temp = std::make_unique<SceneObject>("Temp");
  bool fired = false;
  temp->Invoke("Later", 0.1f, [&] { fired = true; });
  temp.reset();
  StepSeconds(1);
  EXPECT_FALSE(fired);
}

TEST_F(SchedulerTest, CallsKeepRunningWhileTheOwnerIsInactive) {
  owner.Invoke("AiSpawnAgain", 0.2f, [this] { Record("spawn"); });
  owner.SetActive(false);
  StepSeconds(0.5);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace mu
