/*
 * Drives tweens in a world stepped by hand at 60 frames a second and compares values, callback
 * counts and handles with what the elapsed frames should give. A tween is made through the shared
 * manager, shaped by chained setters, and then moved on by StepFrames or StepSeconds, so a 0.5 s
 * tween ends on frame 30. Targets are scene objects or plain locals reached by pointer or by a
 * getter and setter pair. Those locals and the ones captured by callbacks must outlive the last
 * step that can touch them. Finished tweens leave the manager unless auto-kill is off, which is
 * why many tests close by looking for an active count of zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/ease.h"
#include "platform/scene_object.h"
#include "platform/tween.h"
#include "support/heap_counter.h"
#include "support/test_world.h"


namespace mu {
namespace {

class TweenTest : public testing::TestWorld {
 protected:
  // Refers to the engine's own manager, the one that stepping the world advances, so tweens made
  // here need no separate update call.
  TweenManager& tm = engine.tweens();
  SceneObject obj{"Obj"};
  std::vector<std::string> log;
};

// Largest component difference of two rotations (q and -q are the same rotation). Finer than an
// angle from acos, which cannot resolve less than about 0.04 degrees in floats.
float Apart(Quat a, Quat b) {
  // For a = (0, 0, 0, 1) and b = (0, 0, 0, -1), the plain difference gives 2 and the sign-flipped
  // sum gives 0. Taking the smaller of the two reports 0, as it should for one and the same
  // rotation.
  float same = std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
  float flip = std::max({std::fabs(a.x + b.x), std::fabs(a.y + b.y), std::fabs(a.z + b.z), std::fabs(a.w + b.w)});
  return std::min(same, flip);
}

// ---- Eases ----

TEST(EaseTest, EveryEaseMapsZeroToZeroAndOneToOne) {
  // Walks the enum by number, which relies on its values running from 0 without gaps and on Count
  // staying last. A new ease put before Count is covered with no change here.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(e, 0.f), 0.f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.f), 1.f) << EaseName(e);
    // Outside 0..1 the curve is clamped to its ends.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.f) << EaseName(e);
  }
}

// InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack mirrors it to
// 1.0876975. OutBounce at 0.2 lies on its first arc, 7.5625 * 0.04 = 0.3025, while 0.5 lies on the
// second, so both branches are reached.
TEST(EaseTest, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Values worked out from the formulas by hand (s = 1.70158 for the Back curves).
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},       {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " " << c.t;
  // Back overshoots past the end on its way, Bounce never does.
  float maxBack = 0, maxBounce = 0;
  // OutBack peaks at about 1.1 near t = 0.58, so steps of 0.01 come close enough to the top to
  // clear the 1.05 bound below.
  for (int i = 0; i <= 100; ++i) {
    maxBack = std::max(maxBack, EaseValue(Ease::OutBack, i / 100.f));
    maxBounce = std::max(maxBounce, EaseValue(Ease::OutBounce, i / 100.f));
  }
  EXPECT_GT(maxBack, 1.05f);
  EXPECT_LE(maxBounce, 1.f);
}

// ---- Values ----

TEST_F(TweenTest, EveryKindOfTweenEndsExactlyOnItsValue) {
  SceneObject parent{"Parent"};
  SceneObject child{"Child", &parent};
  SceneObject panel{"Panel"};
  parent.transform.SetLocalPosition({3, 0, 0});
  parent.transform.SetLocalScale({2, 2, 2});
  float fill = 0.1f;
  Color tint{0.2f, 0.4f, 0.6f, 1.f};
  Color fade{0.9f, 0.8f, 0.7f, 1.f};
  Vec2 anchored{0, 230};
  int completions = 0;
  auto done = [&completions] { ++completions; };

  // A world target under a parent at x = 3 with scale 2 has to be turned into a local one: x = 1.3
  // becomes (1.3 - 3) / 2 = -0.85. Reading it back reverses that arithmetic, hence the small
  // tolerance on the child's position further down.
  tm.Move(&child, {1.3f, -2.7f, 0.1f}, 0.5f).SetEase(Ease::OutBack).OnComplete(done);
  tm.LocalMove(&obj, {0.3f, 0.7f, -1.1f}, 0.5f).SetEase(Ease::InOutSine).OnComplete(done);
  tm.Scale(&panel, 0.7f, 0.5f).SetEase(Ease::OutBounce).OnComplete(done);
  tm.ToFloat(nullptr, &fill, 0.3f, 0.5f).SetEase(Ease::OutExpo).OnComplete(done);
  tm.ToColor(nullptr, &tint, Color{0.1f, 0.7f, 0.3f, 0.5f}, 0.5f).OnComplete(done);
  tm.Fade(nullptr, &fade, 0.f, 0.5f).OnComplete(done);
  // The getter and setter form serves values that have no address to hand over. The null first
  // argument means that no scene object owns the tween.
  tm.ToVec2(
        nullptr, [&anchored] { return anchored; }, [&anchored](Vec2 v) { anchored = v; }, Vec2{0, -230}, 0.5f)
      .SetEase(Ease::InOutBack)
      .OnComplete(done);

  // 29 of 30 frames. OutExpo is already at about 0.9988 here, which puts fill near 0.29975, so the
  // inequality below tells the last step apart from the one before it.
  StepFrames(29);
  EXPECT_EQ(completions, 0);
  EXPECT_NE(fill, 0.3f);
  // Fade writes only the alpha: a colour change made meanwhile stays.
  fade.r = 0.5f;
  StepFrames(1);
  EXPECT_EQ(completions, 7);
  Vec3 world = child.transform.position();
  EXPECT_NEAR(world.x, 1.3f, 1e-5f);
  EXPECT_NEAR(world.y, -2.7f, 1e-5f);
  EXPECT_NEAR(world.z, 0.1f, 1e-5f);
  EXPECT_EQ(obj.transform.localPosition(), (Vec3{0.3f, 0.7f, -1.1f}));
  EXPECT_EQ(panel.transform.localScale(), (Vec3{0.7f, 0.7f, 0.7f}));
  EXPECT_EQ(fill, 0.3f);
  EXPECT_EQ(tint, (Color{0.1f, 0.7f, 0.3f, 0.5f}));
  EXPECT_EQ(fade, (Color{0.5f, 0.8f, 0.7f, 0.f}));
  EXPECT_EQ(anchored, (Vec2{0, -230}));
  EXPECT_EQ(tm.ActiveCount(), 0u);
}

// Half of one second is 30 frames. Linear gives 10 * 0.5 = 5, and the default gives 10 * 0.75 =
// 7.5, which pins it to OutQuad.
TEST_F(TweenTest, ValueHalfWayFollowsTheEase) {
  float linear = 0, outQuad = 0;
  tm.ToFloat(nullptr, &linear, 10.f, 1.f).SetEase(Ease::Linear);
  tm.ToFloat(nullptr, &outQuad, 10.f, 1.f);  // the default ease
  StepFrames(30);
  EXPECT_NEAR(linear, 5.f, 1e-3f);
  EXPECT_NEAR(outQuad, 7.5f, 1e-3f);
}

// The other axes are changed after 5 of the 15 frames. A tween that stored the whole vector at its
// start and wrote it back would undo the 2 and 3 in the scale and the 7 and 8 in the position.
TEST_F(TweenTest, OneAxisTweensLeaveTheOtherAxesAlone) {
  obj.transform.SetLocalScale({1, 1, 1});
  tm.ScaleY(&obj, 0.f, 0.25f);
  tm.MoveX(&obj, 4.f, 0.25f);
  StepFrames(5);
  obj.transform.SetLocalScale({2, obj.transform.localScale().y, 3});
  obj.transform.SetPosition({obj.transform.position().x, 7, 8});
  StepSeconds(0.25);
  EXPECT_EQ(obj.transform.localScale(), (Vec3{2, 0, 3}));
  EXPECT_EQ(obj.transform.position(), (Vec3{4, 7, 8}));
}

// The 0.5 s delay covers 30 frames, and the tween's own 0.5 s begins only after them. Had the
// start been read at creation, the half-way value would be 5 instead of 2 + (10 - 2) * 0.5 = 6.
TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
  bool started = false;
  tm.MoveX(&obj, 10.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
  StepFrames(15);
  obj.transform.SetPosition({2, 0, 0});  // moved while the tween waits
  StepFrames(14);
  EXPECT_FALSE(started);
  EXPECT_EQ(obj.transform.position().x, 2.f);
  StepFrames(1);
  EXPECT_TRUE(started);  // the delay ends on frame 30
  StepFrames(15);
  EXPECT_NEAR(obj.transform.position().x, 6.f, 1e-3f);  // half way from 2 to 10
  StepFrames(15);
  EXPECT_EQ(obj.transform.position().x, 10.f);
}

TEST_F(TweenTest, RelativeAndFrom) {
  obj.transform.SetLocalScale({2, 2, 2});
  obj.transform.SetPosition({1, 1, 0});
  // The relative target is added to the position at the start: (1, 1, 0) + (3, 0, 0) = (4, 1, 0).
  tm.Move(&obj, {3, 0, 0}, 0.25f).SetRelative();
  // From swaps the two ends, so the given 0 becomes the start and the current 2 the end. The start
  // is applied within the call, before any frame is stepped.
  tm.Scale(&obj, 0.f, 0.25f).From();  // jumps to 0 now, grows back to 2
  EXPECT_EQ(obj.transform.localScale(), (Vec3{0, 0, 0}));
  StepSeconds(0.25);
  EXPECT_EQ(obj.transform.position(), (Vec3{4, 1, 0}));
  EXPECT_EQ(obj.transform.localScale(), (Vec3{2, 2, 2}));
}

// ---- Loops ----

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float quarterLast;  // value a quarter of the way into the last loop
    float atEnd;        // value when every loop is done
  };
  // 0 -> 1 over 0.6 s (36 frames), linear.
  const Case cases[] = {
      {LoopType::Restart, 3, 0.25f, 1.f},
      {LoopType::Yoyo, 2, 0.75f, 0.f},  // the second loop plays backwards
      {LoopType::Yoyo, 3, 0.25f, 1.f},
      {LoopType::Incremental, 3, 2.25f, 3.f},
  };
  for (const Case& c : cases) {
    // Builds a number that is different for each case, since Yoyo appears twice with different
    // loop counts.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    float v = 0;
    int steps = 0, completes = 0;
    tm.ToFloat(nullptr, &v, 1.f, 0.6f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // Runs all loops but the last and then a quarter of it. With 3 loops that is 36 * 2 + 9 = 81
    // frames, where Incremental stands at 2 + 0.25 and two step callbacks have fired. The next 27
    // frames bring it to 108, the end of the third loop.
    StepFrames(36 * (c.loops - 1) + 9);
    EXPECT_NEAR(v, c.quarterLast, 2e-3f);
    EXPECT_EQ(steps, c.loops - 1);
    StepFrames(27);
    EXPECT_EQ(v, c.atEnd);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tm.ActiveCount(), 0u);
  }
}

// An infinite tween has no final value to jump to, so Complete must leave it running. After 75
// frames two loops are done and the third is half way, where OutBack is already near 1.09.
TEST_F(TweenTest, YoyoForeverGoesBackAndForth) {
  float v = 0;
  Tween t = tm.ToFloat(nullptr, &v, 1.f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
  StepFrames(30);
  EXPECT_NEAR(v, 1.f, 1e-4f);
  StepFrames(30);
  EXPECT_NEAR(v, 0.f, 1e-4f);
  StepFrames(15);
  EXPECT_GT(v, 0.5f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 2);
  t.Complete();  // no effect on infinite loops
  EXPECT_TRUE(t.IsPlaying());
}

// ---- Sequences ----

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacksInTime) {
  std::vector<std::pair<std::string, int64_t>> events;
  // Stores the frame number with each name, so the comparison at the end checks both the order of
  // the callbacks and the exact frame of each one.
  auto mark = [&](const char* what) { events.emplace_back(what, engine.time.frameCount); };
  float fill = 0;
  obj.transform.SetLocalScale({1, 1, 1});
  Sequence s = tm.CreateSequence();
  s.AppendCallback([&] { mark("begin"); })
      .Append(tm.MoveX(&obj, 2.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { mark("moved"); }))
      .Join(tm.ToFloat(nullptr, &fill, 1.f, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { mark("after interval"); })
      .Append(tm.ScaleY(&obj, 0.f, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.1f, [&] { mark("inserted"); })
      .PrependInterval(0.5f)
      .OnComplete([&] { mark("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  StepFrames(45);  // 0.75 s: the move (from 0.5 s) is half way, the joined float tween done
  EXPECT_NEAR(obj.transform.position().x, 1.f, 1e-3f);
  EXPECT_NEAR(fill, 1.f, 1e-6f) << "joined tween runs alongside the move";
  StepFrames(45);  // 1.5 s: the whole sequence
  EXPECT_EQ(obj.transform.position().x, 2.f);
  EXPECT_EQ(obj.transform.localScale().y, 0.f);
  EXPECT_FALSE(s.IsActive());
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"begin", 30}, {"inserted", 36}, {"moved", 60}, {"after interval", 75}, {"done", 90}};
  EXPECT_EQ(events, expected);
}

// If the second tween brought back an x taken when the sequence was built, x would fall from 4
// towards 0 once it began. Recording x on each update catches such a dip even if the final
// position comes out right.
TEST_F(TweenTest, LaterTweenInASequenceStartsFromWhereTheEarlierOneLeftOff) {
  obj.transform.SetPosition({0, 0, 0});
  std::vector<float> xs;
  Sequence s = tm.CreateSequence();
  s.Append(tm.MoveX(&obj, 4.f, 0.25f).SetEase(Ease::Linear))
      .Append(tm.MoveY(&obj, 2.f, 0.25f).SetEase(Ease::Linear))
      .OnUpdate([&] { xs.push_back(obj.transform.position().x); });
  StepSeconds(0.5);
  EXPECT_EQ(obj.transform.position(), (Vec3{4, 2, 0}));
  // With no samples the loop below would pass without comparing anything, so the update callback
  // must have run.
  ASSERT_FALSE(xs.empty());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
}

// One loop lasts 0.5 s, so four take 2 s and the 2.2 s stepped here reach past the end. An even
// number of yoyo loops finishes at the start, with y back at 1. The callback at 0.4 s is crossed
// once in each loop, whichever way it is played.
TEST_F(TweenTest, YoyoSequenceFiresCallbacksBothWaysAndReturnsToStart) {
  obj.transform.SetLocalScale({1, 1, 1});
  int blinks = 0, passes = 0;
  Sequence s = tm.CreateSequence(&obj);
  s.AppendInterval(0.4f)
      .AppendCallback([&] { ++passes; })
      .Append(tm.ScaleY(&obj, 0.f, 0.1f).SetEase(Ease::Linear))
      .SetLoops(4, LoopType::Yoyo)
      .OnStepComplete([&] { ++blinks; });
  StepSeconds(0.5);
  EXPECT_EQ(obj.transform.localScale().y, 0.f);
  StepSeconds(0.1);
  EXPECT_NEAR(obj.transform.localScale().y, 1.f, 1e-5f);  // reopened on the way back
  StepSeconds(1.6);
  EXPECT_EQ(obj.transform.localScale().y, 1.f);
  EXPECT_EQ(blinks, 4);
  EXPECT_EQ(passes, 4);  // crossed forwards twice and backwards twice
}

// The outer loop lasts 0.5 + 0.25 = 0.75 s. Played backwards, it must undo the scale first, then
// the y move, then the x move, going through the inner sequence in reverse as well. The inner
// handle ends together with its parent.
TEST_F(TweenTest, NestedSequenceYoyoEndsWhereItBegan) {
  obj.transform.SetPosition({1, 1, 0});
  Sequence inner = tm.CreateSequence();
  inner.Append(tm.MoveX(&obj, 3.f, 0.25f)).Append(tm.MoveY(&obj, 5.f, 0.25f));
  Sequence outer = tm.CreateSequence();
  outer.Append(inner).Append(tm.Scale(&obj, 2.f, 0.25f)).SetLoops(2, LoopType::Yoyo);
  StepSeconds(0.75);
  EXPECT_EQ(obj.transform.position(), (Vec3{3, 5, 0}));
  EXPECT_EQ(obj.transform.localScale(), (Vec3{2, 2, 2}));
  StepSeconds(0.75);
  EXPECT_EQ(obj.transform.position(), (Vec3{1, 1, 0}));
  EXPECT_EQ(obj.transform.localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, RewoundSequenceWaitsAtItsStartUntilPlayed) {
  obj.transform.SetLocalScale({1, 1, 1});
  Sequence s = tm.CreateSequence(&obj);
  s.AppendInterval(0.4f)
      .Append(tm.ScaleY(&obj, 0.f, 0.12f))
      .SetLoops(-1, LoopType::Yoyo)
      .SetLink(&obj, LinkBehaviour::RewindOnDisable);
  // Rewind also pauses, so a whole second passes without any change until Play is called.
  s.Rewind();
  StepSeconds(1);
  EXPECT_EQ(obj.transform.localScale().y, 1.f);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  // 0.5 s is 0.1 s into the 0.12 s closing tween. OutQuad at 0.83 leaves y near 0.03, well under
  // the bound, so the rewind that follows has something to restore.
  StepSeconds(0.5);
  EXPECT_LT(obj.transform.localScale().y, 0.5f);
  obj.SetActive(false);  // the link rewinds it to fully open, paused
  StepFrames(1);
  EXPECT_EQ(obj.transform.localScale().y, 1.f);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.IsActive());
}

// ---- Ids, control, time ----

TEST_F(TweenTest, KillByIdStopsOrCompletes) {
  float a = 0, b = 0, c = 0, d = 0;
  int completedA = 0, killedA = 0;
  tm.ToFloat(nullptr, &a, 1.f, 1.f).SetId("CurTween").OnComplete([&] { ++completedA; }).OnKill([&] { ++killedA; });
  tm.ToFloat(nullptr, &b, 1.f, 1.f).SetId("CurTween").SetDelay(0.5f);
  tm.ToFloat(nullptr, &c, 1.f, 1.f).SetId("Other");
  tm.ToFloat(nullptr, &d, 1.f, 1.f).SetId(7);
  StepFrames(6);
  EXPECT_TRUE(tm.IsPlaying("CurTween"));
  EXPECT_EQ(tm.Kill("CurTween"), 2);
  EXPECT_FALSE(tm.IsActive("CurTween"));
  float aWhenKilled = a;
  StepFrames(6);
  EXPECT_EQ(a, aWhenKilled);
  EXPECT_EQ(b, 0.f);
  EXPECT_EQ(completedA, 0);
  EXPECT_EQ(killedA, 1);
  EXPECT_GT(c, 0.f);

  EXPECT_EQ(tm.Kill(7, true), 1);  // snaps to the end
  EXPECT_EQ(d, 1.f);
  tm.ToFloat(nullptr, &b, 5.f, 1.f).SetId("CurTween").SetDelay(2.f);
  EXPECT_EQ(tm.Kill("CurTween", true), 1);  // completes even before its delay is over
  EXPECT_EQ(b, 5.f);
  EXPECT_TRUE(tm.IsActive("Other"));
  EXPECT_EQ(tm.Kill("missing"), 0);
}

// The frozen tween gets 1 + 15 = 16 frames of its 30, while the one set to unscaled time runs on
// through the pause and is past its end after 31. A scale of zero must also silence OnUpdate, not
// merely repeat the same value.
TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  float scaled = 0, unscaled = 0;
  int scaledUpdates = 0;
  tm.ToFloat(nullptr, &scaled, 1.f, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { ++scaledUpdates; });
  tm.ToFloat(nullptr, &unscaled, 1.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  StepFrames(1);
  engine.time.timeScale = 0;
  float frozen = scaled;
  scaledUpdates = 0;
  StepFrames(15);
  EXPECT_EQ(scaled, frozen);
  EXPECT_EQ(scaledUpdates, 0);
  EXPECT_NEAR(unscaled, 16.f / 30.f, 1e-3f);
  engine.time.timeScale = 1;
  StepFrames(15);
  EXPECT_NEAR(scaled, 16.f / 30.f, 1e-3f);
  EXPECT_EQ(unscaled, 1.f);
}

// The tween takes 36 frames, so 40 also cover its last step and a few frames after it. The
// assertion stops at the first fraction, which names the frame where it appeared.
TEST_F(TweenTest, SnappingKeepsWholeUnits) {
  Vec2 pos{0, 230};
  tm.ToVec2(nullptr, &pos, Vec2{0, -230}, 0.6f).SetEase(Ease::OutBounce).SetSnapping();
  for (int i = 0; i < 40; ++i) {
    StepFrames(1);
    ASSERT_EQ(pos.y, std::round(pos.y)) << "frame " << i;
  }
  EXPECT_EQ(pos.y, -230.f);
}

TEST_F(TweenTest, PauseRestartAndStaleHandles) {
  float v = 0;
  // Without turning auto-kill off, the handle would go stale on completion and the later Restart
  // would have nothing to act on.
  Tween t = tm.ToFloat(nullptr, &v, 1.f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
  StepFrames(15);
  t.Pause();
  float paused = v;
  StepFrames(15);
  EXPECT_EQ(v, paused);
  t.Play();
  StepFrames(15);
  EXPECT_EQ(v, 1.f);
  EXPECT_TRUE(t.IsComplete());  // kept: auto-kill is off
  t.Restart();
  // Restart writes the start value at once, with no frame stepped in between.
  EXPECT_EQ(v, 0.f);
  StepFrames(15);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());

  // The freed slot is reused; the old handle must not reach the new tween.
  float w = 0;
  Tween u = tm.ToFloat(nullptr, &w, 1.f, 0.5f);
  t.Pause();
  t.Complete();
  t.Kill();
  EXPECT_TRUE(u.IsPlaying());
  EXPECT_EQ(w, 0.f);
  // A default-made handle refers to no tween. Its calls do nothing, and its setters still return
  // something that can be chained.
  Tween none;
  none.Kill();
  none.SetDelay(1).OnComplete([] {});
  EXPECT_FALSE(none.IsActive());
}

// ---- Rotations ----

TEST_F(TweenTest, RotationModes) {
  struct Case {
    RotateMode mode;
    bool relative;
    Vec3 euler;
    float midZ, endZ;  // angles about z expected half way and at the end
  };
  const Case cases[] = {
      {RotateMode::Fast, false, {0, 0, 270}, -45, 270},           // the short way round
      {RotateMode::FastBeyond360, false, {0, 0, 270}, 135, 270},  // the long way, as numbers
      {RotateMode::FastBeyond360, true, {0, 0, 1200}, 30 + 600, 30 + 1200},
      {RotateMode::LocalAxisAdd, false, {0, 0, 90}, 30 + 45, 30 + 90},
      {RotateMode::WorldAxisAdd, false, {0, 0, -90}, 30 - 45, 30 - 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endZ);
    SceneObject wheel{"Wheel"};
    // The two cases with an absolute target start from 0, which makes the short way to 270
    // (through -45) and the long way (through 135) easy to tell apart. The others start from 30,
    // so an angle that replaces the start instead of adding to it shows up.
    bool fastCase = c.mode == RotateMode::Fast || (c.mode == RotateMode::FastBeyond360 && !c.relative);
    float start = fastCase ? 0.f : 30.f;
    wheel.transform.SetLocalEulerAngles({0, 0, start});
    Tween t = tm.LocalRotate(&wheel, c.euler, 1.f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
    StepFrames(30);
    EXPECT_LT(Apart(wheel.transform.localRotation(), Quat::Euler(0, 0, c.midZ)), 1e-3f);
    StepFrames(30);
    EXPECT_LT(Apart(wheel.transform.localRotation(), Quat::Euler(0, 0, c.endZ)), 1e-5f);
    EXPECT_FALSE(t.IsActive());
  }
}

// The additive mode applies just the change since the last frame: 45 + 10 from outside + 45 = 100.
// Writing a rotation worked out from the start would lose the 10 and end at 90.
TEST_F(TweenTest, RotateByAddsToOtherChanges) {
  obj.transform.SetLocalEulerAngles({0, 0, 0});
  tm.LocalRotate(&obj, {0, 0, 90}, 0.5f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  StepFrames(15);
  obj.transform.SetLocalRotation(Quat::Euler(0, 0, 10) * obj.transform.localRotation());  // someone else turns it
  StepFrames(15);
  EXPECT_LT(Apart(obj.transform.localRotation(), Quat::Euler(0, 0, 100)), 1e-5f);
}

TEST_F(TweenTest, PunchRotationShakesAndReturnsToTheStart) {
  for (float elasticity : {0.f, 1.f}) {
    SCOPED_TRACE(elasticity);
    SceneObject pointer{"Pointer"};
    const Quat original = Quat::Euler(0, 0, 30);
    pointer.transform.SetLocalRotation(original);
    // Signed angle about z relative to the start, from the rotation's quaternion.
    auto offset = [&] {
      // For a pure z turn by angle A, z is sin(A/2) and w is cos(A/2), so twice the arc tangent
      // gives A with its sign. At the bottom of the punch that is 2 * -20 = -40 degrees.
      Quat d = original.Inverse() * pointer.transform.localRotation();
      return 2.f * std::atan2(d.z, d.w) * kRad2Deg;
    };
    float lowest = 0, highest = 0;
    int crossings = 0;
    float last = 0;
    tm.PunchRotation(&pointer, {0, 0, -40}, 1.f, 10, elasticity).SetEase(Ease::OutQuad);
    for (int i = 0; i < 60; ++i) {
      StepFrames(1);
      float o = offset();
      lowest = std::min(lowest, o);
      highest = std::max(highest, o);
      // Counts swings from one side to the other with a dead band of half a degree. Because last
      // is updated only outside the band, going -3, 0.2, 4 counts as one crossing, and small
      // wobble around zero counts as none.
      if ((last < -0.5f && o > 0.5f) || (last > 0.5f && o < -0.5f)) ++crossings;
      if (std::fabs(o) > 0.5f) last = o;
    }
    // The curve is seen only once a frame, so the deepest sample may miss the true peak slightly;
    // one degree of slack allows for that.
    EXPECT_NEAR(lowest, -40.f, 1.f);
    if (elasticity == 0.f) {
      EXPECT_LT(highest, 0.01f) << "no swing past the start without elasticity";
    } else {
      EXPECT_GT(highest, 20.f);
      EXPECT_GE(crossings, 5);
    }
    EXPECT_LT(Apart(pointer.transform.localRotation(), original), 1e-6f);
    EXPECT_EQ(tm.ActiveCount(), 0u);
  }
}

// ---- Safety ----

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  float a = 0, b = 0, c = 0, d = 0;
  // Declared ahead of the lambdas that capture them by reference. Callbacks run while the world is
  // stepped, by which time both handles have been assigned.
  Tween ta, tc;
  int replaced = 0;
  // Fires on frame 6. Completing tc runs its KillAll inside this callback, before the "new" tween
  // exists, so that tween is the only one left to play on.
  ta = tm.ToFloat(nullptr, &a, 1.f, 0.1f).OnComplete([&] {
    ta.Kill();             // itself, already finishing
    tm.Kill("b");          // another one
    tc.Kill(true);         // another one, completing it (fires its callbacks in turn)
    tm.ToFloat(nullptr, &d, 1.f, 0.1f).SetId("new");  // and a new one, maybe in a freed slot
  });
  tm.ToFloat(nullptr, &b, 1.f, 1.f).SetId("b");
  tc = tm.ToFloat(nullptr, &c, 1.f, 1.f).OnComplete([&] { tm.KillAll(); ++replaced; });
  tm.ToFloat(nullptr, &b, 1.f, 1.f).OnUpdate([&] { tm.Kill("b"); }).SetId("b");  // kills itself each frame

  Sequence s = tm.CreateSequence();
  int after = 0;
  // The first callback kills the sequence that is running it. The second sits at the same moment
  // and must still be skipped, and the tween towards 9 must not start.
  s.AppendCallback([&] { s.Kill(); }).AppendCallback([&] { ++after; }).Append(tm.ToFloat(nullptr, &b, 9.f, 1.f));

  StepSeconds(0.1);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(c, 1.f);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(after, 0);
  EXPECT_LT(b, 1.f);
  EXPECT_TRUE(tm.IsActive("new")) << "made after KillAll ran";
  StepSeconds(0.2);
  EXPECT_EQ(d, 1.f);
  EXPECT_EQ(tm.ActiveCount(), 0u);
}

// Three kinds of tween hold the object when it dies: a running one, one inside a sequence, and one
// still in its 0.2 s delay (12 frames, of which 10 have passed). Not even OnKill may fire for
// them. The sequence itself goes on, so the joined float still reaches 1.
TEST_F(TweenTest, DestroyedOwnerStopsItsTweensWithoutCallbacks) {
  auto doomed = std::make_unique<SceneObject>("Doomed");
  SceneObject* raw = doomed.get();
  int callbacks = 0;
  tm.Move(raw, {5, 0, 0}, 1.f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  // A sequence owned by someone else, with one tween of the doomed object inside.
  float other = 0;
  Sequence s = tm.CreateSequence();
  s.Append(tm.Scale(raw, 3.f, 0.5f)).Join(tm.ToFloat(nullptr, &other, 1.f, 1.f).SetEase(Ease::Linear));
  tm.ToFloat(raw, [raw] { return raw->transform.localScale().x; },
             [raw](float v) { raw->transform.SetLocalScale({v, v, v}); }, 2.f, 1.f)
      .SetDelay(0.2f);
  StepFrames(10);
  doomed.reset();
  StepSeconds(1.2);  // under the address sanitizer any touch of the freed object fails here
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(other, 1.f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tm.ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensAfterWarmUpDoNotAllocate) {
  if (!testing::HeapCounting()) GTEST_SKIP() << "allocation counting is not active in this build";

  std::vector<std::unique_ptr<SceneObject>> icons;
  for (int i = 0; i < 8; ++i) icons.push_back(std::make_unique<SceneObject>("Icon"));
  Color dim = Color::White();
  float fill = 0;
  int landed = 0;
  tm.Reserve(64);
  // One round uses moves, a looping sequence, a fade, a float and a punch, so the pools behind
  // each of them are filled by the warm-up. Any kind of tween added here is then measured too.
  auto round = [&] {
    for (auto& icon : icons) {
      icon->transform.SetPosition({0, 0, 0});
      tm.Move(icon.get(), {3, 4, 0}, 0.3f).SetEase(Ease::InOutBack).SetDelay(0.05f).SetId("CurTween")
          .OnComplete([&landed] { ++landed; });
    }
    Sequence blink = tm.CreateSequence(icons[0].get());
    blink.AppendInterval(0.1f).Append(tm.ScaleY(icons[0].get(), 0.f, 0.1f)).AppendCallback([&landed] { ++landed; })
        .SetLoops(2, LoopType::Yoyo);
    tm.Fade(nullptr, &dim, 0.f, 0.2f).SetUpdate(true);
    tm.ToFloat(nullptr, &fill, 1.f, 0.5f).SetId(3);
    tm.PunchRotation(icons[1].get(), {0, 0, -40}, 0.3f, 10, 0.f);
    // Calls the manager directly, so the allocation count is not mixed with the rest of a world
    // step. The moves need 0.05 + 0.3 s, or 21 frames, so after 20 they are still running and the
    // kill below has to complete them.
    for (int f = 0; f < 20; ++f) tm.Update(1.f / 60.f, 1.f / 60.f);
    tm.Kill("CurTween", true);
    for (int f = 0; f < 30; ++f) tm.Update(1.f / 60.f, 1.f / 60.f);
  };
  round();  // warm-up
  EXPECT_EQ(tm.ActiveCount(), 0u);
  // Pool size and allocation count are read after the warm-up. Equal numbers two rounds later mean
  // that slots were reused and not added.
  size_t pool = tm.PoolSize();
  long start = testing::HeapAllocations();
  round();
  round();
  long made = testing::HeapAllocations() - start;
  EXPECT_EQ(made, 0);
  EXPECT_EQ(tm.PoolSize(), pool);
  EXPECT_GT(landed, 0);
}

}  // namespace
}  // namespace mu
