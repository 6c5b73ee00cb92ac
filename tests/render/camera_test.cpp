// World-to-viewport projection of the render camera (the HUD places floating texts with it).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render_components.h"
#include "platform/scene_object.h"
#include "support/test_world.h"

namespace mu {
namespace {

using RenderCameraTest = testing::TestWorld;

TEST_F(RenderCameraTest, WorldToViewportInPerspectiveAndOrthographic) {
  SceneObject o("Camera");
  RenderCamera cam(&o);
  cam.fieldOfView = 90;  // tan(45) = 1: the view edge is as far out as the point is ahead
  const float aspect = 2;
  Vec3 centre = cam.WorldToViewportPoint({0, 0, 10}, aspect);
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.z, 10, 1e-5f);
  Vec3 top = cam.WorldToViewportPoint({0, 10, 10}, aspect);
  EXPECT_NEAR(top.y, 1, 1e-5f);
  Vec3 right = cam.WorldToViewportPoint({20, 0, 10}, aspect);
  EXPECT_NEAR(right.x, 1, 1e-5f);
  // The camera's transform counts: moved up and turned to look down, a point below is centred.
  o.transform.SetPosition({0, 10, 0});
  o.transform.SetRotation(Quat::Euler(90, 0, 0));
  Vec3 below = cam.WorldToViewportPoint({0, 0, 0}, aspect);
  EXPECT_NEAR(below.x, 0.5f, 1e-4f);
  EXPECT_NEAR(below.y, 0.5f, 1e-4f);
  EXPECT_NEAR(below.z, 10, 1e-4f);
  // Orthographic: distance does not shrink things.
  o.transform.SetPosition({0, 0, 0});
  o.transform.SetRotation(Quat::Identity());
  cam.orthographic = true;
  cam.orthographicSize = 5;
  EXPECT_NEAR(cam.WorldToViewportPoint({0, 5, 1}, aspect).y, 1, 1e-5f);
  EXPECT_NEAR(cam.WorldToViewportPoint({0, 5, 100}, aspect).y, 1, 1e-5f);
  EXPECT_NEAR(cam.WorldToViewportPoint({5, 0, 3}, aspect).x, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace mu
