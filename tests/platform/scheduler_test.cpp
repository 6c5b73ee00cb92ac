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
    if (n == 3) owner.CancelInvoke("Blink");
  });
  StepSeconds(2);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(owner.IsInvoking("Blink"));
}

TEST_F(SchedulerTest, CallsScheduledFromACallbackAndRescheduledNamesWork) {
  // A call that schedules itself again (a chain) and one that adds many entries while ticking.
  int chain = 0;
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
  EXPECT_EQ(engine.scheduler().PendingCount(), 100u);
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
