/*
 * Checks when coroutine routines started on a SceneObject run, pause, resume and end. Each test
 * starts routines on the shared owner or its child, advances the engine with StepFrames or
 * StepSeconds, then compares what the bodies wrote through pointers. A body runs inside
 * StartRoutine up to its first wait, so its first effects show before any frame is stepped. Other
 * tests end routines from outside, by deactivating the owner or its parent or by StopRoutine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/routine.h"
#include "platform/scene_object.h"
#include "support/test_world.h"

namespace mu {
namespace {

class RoutineTest : public testing::TestWorld {
 protected:
  SceneObject owner{"Owner"};
  std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>* log) {
  log->push_back("start");
  co_await WaitSeconds(1.f);
  log->push_back("after 1s");
  co_await NextFrame();
  log->push_back("next frame");
  co_await WaitSecondsRealtime(0.5f);
  log->push_back("after 0.5s real");
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenResumesOnTime) {
  RoutineHandle h = owner.StartRoutine(Steps(&log));
  ASSERT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(engine.routines().IsRunning(h));
  StepFrames(59);
  EXPECT_EQ(log.size(), 1u);
  StepFrames(1);  // 60 frames = 1 s
  EXPECT_EQ(log.back(), "after 1s");
  StepFrames(1);
  EXPECT_EQ(log.back(), "next frame");
  StepSeconds(0.55);
  EXPECT_EQ(log.back(), "after 0.5s real");
  EXPECT_FALSE(engine.routines().IsRunning(h));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroButRealtimeWaitsDoNot) {
  // The lambda captures nothing and takes the log as a parameter: parameters are copied into the
  // coroutine frame, while the closure dies at the end of this statement, so a capture would
  // dangle after the first wait.
  owner.StartRoutine([](std::vector<std::string>* l) -> Routine {
    co_await WaitSeconds(0.5f);
    l->push_back("scaled");
  }(&log));
  owner.StartRoutine([](std::vector<std::string>* l) -> Routine {
    co_await WaitSecondsRealtime(0.5f);
    l->push_back("real");
  }(&log));
  engine.time.timeScale = 0;
  StepSeconds(2);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  engine.time.timeScale = 1;
  // None of the scaled 0.5 s was used up during the 2 s at scale zero, so the full wait still has
  // to pass.
  StepSeconds(0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

// Never returns, so destroyed rises only when the suspended frame itself is destroyed, and g with
// it.
Routine Forever(int* ticks, int* destroyed) {
  Guard g{destroyed};
  for (;;) {
    ++*ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsItsRoutinesAndFreesTheirLocals) {
  int ticks = 0, destroyed = 0;
  RoutineHandle h = owner.StartRoutine(Forever(&ticks, &destroyed));
  StepFrames(5);
  // One tick inside StartRoutine plus one for each of the 5 frames.
  EXPECT_EQ(ticks, 6);
  owner.SetActive(false);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(engine.routines().IsRunning(h));
  StepFrames(5);
  EXPECT_EQ(ticks, 6);
  // Reactivating does not bring it back; an inactive owner cannot start one.
  owner.SetActive(true);
  StepFrames(2);
  EXPECT_EQ(ticks, 6);
  owner.SetActive(false);
  EXPECT_FALSE(owner.StartRoutine(Forever(&ticks, &destroyed)).valid());
  EXPECT_EQ(destroyed, 1);  // it never ran, so its locals never existed; the frame is freed
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheChildsRoutines) {
  SceneObject child("Child", &owner);
  int ticks = 0, destroyed = 0;
  child.StartRoutine(Forever(&ticks, &destroyed));
  owner.SetActive(false);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, StopByHandleAndStopFromInsideItself) {
  int ticks = 0, destroyed = 0;
  RoutineHandle a = owner.StartRoutine(Forever(&ticks, &destroyed));
  owner.StopRoutine(a);
  EXPECT_EQ(destroyed, 1);

  RoutineHandle self;
  int after = 0;
  // The body starts before StartRoutine has returned, when self is not yet assigned; the first
  // NextFrame is what lets *me hold the real handle by the time it is read.
  self = owner.StartRoutine([](SceneObject* o, RoutineHandle* me, int* count) -> Routine {
    co_await NextFrame();
    o->StopRoutine(*me);
    co_await NextFrame();  // never resumed
    ++*count;
  }(&owner, &self, &after));
  StepFrames(5);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(engine.routines().IsRunning(self));
}

TEST_F(RoutineTest, WaitWhileUntilAndEndOfFrame) {
  bool flag = true;
  owner.StartRoutine([](bool* held, std::vector<std::string>* l) -> Routine {
    co_await WaitWhile{[held] { return *held; }};
    l->push_back("released");
    // The flag is still false here, so the routine waits again until the test sets it.
    co_await WaitUntil{[held] { return *held; }};
    l->push_back("set again");
  }(&flag, &log));
  StepFrames(3);
  EXPECT_TRUE(log.empty());
  flag = false;
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"released"}));
  flag = true;
  StepFrames(1);
  EXPECT_EQ(log.back(), "set again");

  // End-of-frame waits resume in the same frame, after the render hooks.
  std::vector<std::string> order;
  engine.AddHook(Phase::Render, nullptr, [&] { order.push_back("render"); });
  owner.StartRoutine([](std::vector<std::string>* o) -> Routine {
    co_await EndOfFrame();
    o->push_back("end of frame");
  }(&order));
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"render", "end of frame"}));
}

}  // namespace
}  // namespace mu
