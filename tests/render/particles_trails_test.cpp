// Particle systems and trails simulate in the engine's frame, headless.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render_particles.h"
#include "platform/scene_object.h"
#include "support/test_world.h"

namespace mu {
namespace {

using RenderComponentsTest = testing::TestWorld;

TEST_F(RenderComponentsTest, ParticlesBurstLiveTheirLifetimeAndStop) {
  SceneObject owner("Eat");
  ParticleSystem ps(&owner, 16);
  ps.burstCount = 10;
  ps.startLifetime = 0.5f;
  ps.duration = 0.3f;  // one short cycle, no loop
  ps.startColor = {1, 0, 0, 1};
  EXPECT_FALSE(ps.IsPlaying());
  ps.Play();
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(ps.particles().size(), 10u);
  EXPECT_EQ(ps.particles()[0].color, (Color{1, 0, 0, 1}));
  StepSeconds(0.2);
  Vec3 moved = ps.particles()[0].position;
  EXPECT_GT(moved.Length(), 0.1f);
  StepSeconds(0.5);
  EXPECT_FALSE(ps.IsPlaying());
  // The pool never grows past its capacity.
  ps.burstCount = 40;
  ps.Play();
  EXPECT_EQ(ps.particles().size(), 16u);
  ps.Stop(true);
  EXPECT_FALSE(ps.IsPlaying());
  // Looping with a rate keeps emitting.
  ps.looping = true;
  ps.burstCount = 0;
  ps.rateOverTime = 20;
  ps.Play();
  StepSeconds(2);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_GT(ps.particles().size(), 5u);
}

// Frames simulated together give bit for bit the particles of frames simulated one by one,
// whatever the time steps, settings changed between frames, reads, starts and stops, in the
// owner's space and in world space with the owner moving.
TEST_F(RenderComponentsTest, ParticlesSimulatedInBatchesAreTheSameAsFrameByFrame) {
  for (bool world : {false, true}) {
    SCOPED_TRACE(world ? "world space" : "owner's space");
    SceneObject owner("Aura");
    ParticleSystem each(&owner, 40), batched(&owner, 40);
    each.SetFramesPerBatch(1);
    for (ParticleSystem* ps : {&each, &batched}) {
      ps->SetRandomSeed(1234);
      ps->worldSpace = world;
      ps->looping = !world;
      ps->rateOverTime = world ? 0 : 30;
      ps->burstCount = world ? 12 : 3;
      ps->gravity = 0.5f;
      ps->Play();
    }
    auto expectSame = [&](int frame) {
      const auto& a = each.particles();
      const auto& b = batched.particles();
      ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
      for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << "frame " << frame << " particle " << i;
      }
      EXPECT_EQ(each.isEmitting(), batched.isEmitting());
      EXPECT_EQ(each.IsPlaying(), batched.IsPlaying());
    };
    int compared = 0;
    for (int f = 0; f < 400; ++f) {
      owner.transform.SetPosition({3 + 0.05f * f, 0, 1 - 0.02f * f});
      // Uneven frames, a frozen one now and then.
      double dt = f % 37 == 0 ? 0.0 : 1.0 / 60 + 0.004 * ((f * 7) % 5);
      engine.Frame(dt);
      auto both = [&](auto change) {
        change(each);
        change(batched);
      };
      if (f == 50) both([](ParticleSystem& ps) { ps.startColor = {1, 0.5f, 0, 1}; });
      if (f == 90) both([](ParticleSystem& ps) { ps.rateOverTime = 12; ps.startSpeed = 1.5f; });
      if (f == 130) both([](ParticleSystem& ps) { ps.Stop(); });
      if (f == 200) both([](ParticleSystem& ps) { ps.looping = false; ps.Play(); });
      if (f == 240) both([](ParticleSystem& ps) { ps.looping = true; ps.duration = 0.4f; ps.Play(); ps.Emit(5); });
      if (f == 270) both([](ParticleSystem& ps) { ps.rateOverTime = 0; ps.Play(); });
      if (f == 300) both([](ParticleSystem& ps) { ps.worldSpace = !ps.worldSpace; });
      if (f == 330) both([](ParticleSystem& ps) { ps.worldSpace = !ps.worldSpace; ps.startLifetime = 0.3f; });
      // The frame-by-frame one is looked at every frame; the batched one only now and then.
      (void)each.particles();
      if (f % 45 == 44 || f == 129 || f == 399) {
        expectSame(f);
        ++compared;
      }
    }
    EXPECT_EQ(compared, 10);
  }
}

TEST_F(RenderComponentsTest, TrailRecordsMovementForItsTimeAndClears) {
  SceneObject owner("Monster");
  TrailRenderer trail(&owner);
  trail.time = 0.5f;
  trail.minVertexDistance = 0.1f;
  for (int i = 0; i < 20; ++i) {
    owner.transform.SetPosition({i * 0.2f, 0, 0});
    StepFrames(1);
  }
  EXPECT_GE(trail.points().size(), 19u);
  EXPECT_TRUE(trail.Visible());
  // Standing still: old points drop off after `time`.
  StepSeconds(1);
  EXPECT_LE(trail.points().size(), 1u);
  owner.transform.SetPosition({10, 0, 0});
  StepFrames(1);
  trail.Clear();  // a teleport leaves no streak
  EXPECT_TRUE(trail.points().empty());
  owner.SetActive(false);
  StepFrames(5);
  EXPECT_FALSE(trail.Visible());
  // Switched off, the trail keeps its points until they drop off; switched on again it records.
  owner.SetActive(true);
  for (int i = 0; i < 5; ++i) {
    owner.transform.SetPosition({10 + i * 0.2f, 0, 0});
    StepFrames(1);
  }
  EXPECT_GE(trail.points().size(), 5u);
  trail.SetEmitting(false);
  owner.transform.SetPosition({20, 0, 0});
  StepFrames(1);
  EXPECT_NE(trail.points().back().position.x, 20.f);
  StepSeconds(1);
  EXPECT_TRUE(trail.points().empty());
  trail.SetEmitting(true);
  for (int i = 0; i < 3; ++i) {
    owner.transform.SetPosition({20 + i * 0.2f, 0, 0});
    StepFrames(1);
  }
  EXPECT_EQ(trail.points().size(), 3u);
  EXPECT_FLOAT_EQ(trail.points().back().position.x, 20.4f);
}

}  // namespace
}  // namespace mu
