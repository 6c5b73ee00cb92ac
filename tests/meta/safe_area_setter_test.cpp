// The safe area: the panel's anchors follow the screen's safe area, with a third of the bottom
// inset, none of the top, and (anchorMax) the edge away from the notch kept as authored.
#include <gtest/gtest.h>

#include "meta/safe_area_setter.h"
#include "platform/engine.h"
#include "platform/ui/ui_canvas.h"

namespace mu {
namespace {

class SafeAreaSetterTest : public ::testing::Test {
 protected:
  SafeAreaSetterTest() {
    canvas.SetScreenSize(2400, 1080);
    panel = canvas.Add<UIRect>("Panel");
    panel->Stretch();
  }
  Engine engine{EngineConfig{}};
  UICanvas canvas{"Canvas"};
  UIRect* panel = nullptr;
};

TEST_F(SafeAreaSetterTest, LandscapeLeftAndRightWithAndWithoutKeepingAnEdge) {
  struct Case {
    UICanvas::Orientation orientation;
    bool anchorMax;
    float left, right;  // insets
    float minX, maxX;   // expected anchors
  };
  const float W = 2400;
  const Case cases[] = {
      // The notch on the left (landscape left): with anchorMax the right edge stays at 1.
      {UICanvas::Orientation::LandscapeLeft, true, 120, 0, 120 / W, 1},
      {UICanvas::Orientation::LandscapeLeft, true, 120, 40, 120 / W, 1},
      {UICanvas::Orientation::LandscapeLeft, false, 120, 40, 120 / W, (W - 40) / W},
      // The notch on the right (landscape right): with anchorMax the left edge stays at 0.
      {UICanvas::Orientation::LandscapeRight, true, 30, 120, 0, (W - 120) / W},
      {UICanvas::Orientation::LandscapeRight, false, 30, 120, 30 / W, (W - 120) / W},
  };
  for (const Case& c : cases) {
    canvas.orientation = c.orientation;
    canvas.SetSafeAreaInsets(c.left, 50, c.right, 0);
    SafeAreaSetter setter(panel, &canvas, c.anchorMax);
    EXPECT_FLOAT_EQ(panel->anchorMin.x, c.minX);
    EXPECT_FLOAT_EQ(panel->anchorMax.x, c.maxX);
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 1) << "the top inset is not applied";
    panel->SetAnchors({0, 0}, {1, 1});
  }
}

TEST_F(SafeAreaSetterTest, AThirdOfTheBottomInsetAndAReapplyWhenTheSafeAreaOrOrientationChanges) {
  canvas.SetScreenSize(4000, 1920);
  canvas.SetSafeAreaInsets(0, 0, 0, 90);
  SafeAreaSetter setter(panel, &canvas, true);
  EXPECT_FLOAT_EQ(panel->anchorMin.y, 90.f / 5760.f);  // lifts the bottom edge by 30 pixels
  canvas.Layout();
  EXPECT_NEAR(panel->canvasRect().y * canvas.scaleFactor(), 30, 0.01f);
  // The phone turns: the notch goes right; the next frame re-applies.
  canvas.SetSafeAreaInsets(0, 0, 100, 90);
  canvas.orientation = UICanvas::Orientation::LandscapeRight;
  setter.Refresh();
  EXPECT_FLOAT_EQ(panel->anchorMin.x, 0);
  EXPECT_FLOAT_EQ(panel->anchorMax.x, 3900.f / 4000.f);
  EXPECT_EQ(setter.currentOrientation, UICanvas::Orientation::LandscapeRight);
  // Without a panel nothing happens.
  SafeAreaSetter none(nullptr, &canvas, true);
  none.ApplySafeArea();
}

}  // namespace
}  // namespace mu
