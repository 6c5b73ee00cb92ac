// The camera's view volume the world renderer culls with: what is on screen is kept, what is
// wholly off screen (to any side, behind, beyond the far plane) is dropped.
#include <gtest/gtest.h>

#include "platform/render_components.h"
#include "platform/scene_object.h"
#include "render/view_volume.h"
#include "support/test_world.h"

namespace mu {
namespace {

using ViewVolumeTest = testing::TestWorld;

TEST_F(ViewVolumeTest, PerspectiveCameraKeepsWhatItSeesAndDropsTheRest) {
  SceneObject o("Camera");
  RenderCamera cam(&o);
  cam.fieldOfView = 90;  // at distance d the view reaches d up and 2 d to the side (aspect 2)
  cam.nearClip = 1;
  cam.farClip = 100;
  // Looking down +Z from z = -50, like the game's camera over the arena.
  o.transform.SetPosition({10, 20, -50});
  const float aspect = 2;
  std::array<float, 16> vp = ViewProjectionOf(cam, aspect);
  ViewVolume v = ViewVolume::From(vp.data());
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{10, 20, 0}, 0.5f, true},     // straight ahead
      {{105, 20, 0}, 0.5f, true},    // inside the right edge (50 x 2 = 100 to the side)
      {{115, 20, 0}, 0.5f, false},   // beyond the right edge
      {{115, 20, 0}, 8.f, true},     // beyond it, but big enough to reach in
      {{-95, 20, 0}, 0.5f, false},   // beyond the left edge
      {{10, 75, 0}, 0.5f, false},    // above the top edge (50 up)
      {{10, -35, 0}, 0.5f, false},   // below the bottom edge
      {{10, 20, -60}, 0.5f, false},  // behind the camera
      {{10, 20, 60}, 0.5f, false},   // beyond the far plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(v.Sees(c.centre, c.radius), c.seen) << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST_F(ViewVolumeTest, TurnedAndOrthographicCamerasCullInTheirOwnFrame) {
  SceneObject o("Camera");
  RenderCamera cam(&o);
  cam.orthographic = true;
  cam.orthographicSize = 10;  // 10 up and down, 10 x aspect to the sides
  cam.nearClip = 0.1f;
  cam.farClip = 500;
  // Tilted like the match camera: a point ahead along the turned axis is in view, the same point
  // on the unturned axis is not.
  o.transform.SetRotation(Quat::Euler(-30, 0, 0));
  std::array<float, 16> vp = ViewProjectionOf(cam, 1.f);
  ViewVolume v = ViewVolume::From(vp.data());
  Vec3 ahead = o.transform.rotation() * Vec3{0, 0, 100};
  EXPECT_TRUE(v.Sees(ahead, 0.1f));
  EXPECT_TRUE(v.Sees(ahead + o.transform.rotation() * Vec3{9.5f, 0, 0}, 0.1f));
  EXPECT_FALSE(v.Sees(ahead + o.transform.rotation() * Vec3{11, 0, 0}, 0.1f));
  EXPECT_FALSE(v.Sees(ahead + o.transform.rotation() * Vec3{0, 11, 0}, 0.1f));
  EXPECT_FALSE(v.Sees({0, -80, 60}, 0.1f));  // far off the turned view's centre line
}

}  // namespace
}  // namespace mu
