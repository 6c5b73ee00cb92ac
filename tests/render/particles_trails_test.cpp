// Particle systems and trails simulate in the engine's frame, headless.
#include <gtest/gtest.h>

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
}

}  // namespace
}  // namespace mu
