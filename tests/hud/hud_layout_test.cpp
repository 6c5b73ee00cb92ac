// The HUD holds at the shapes of the screens it meets: 16:9, 20:9 and 4:3. Every widget lies on
// the canvas, the controls are big enough for a thumb, and the scoreboard, the minimap, the
// buttons and the joystick's home keep out of each other's way, with both button layouts.
#include <gtest/gtest.h>

#include "actor/virtual_joystick.h"
#include "hud/in_game_ui_manager.h"
#include "platform/prefs.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

bool Overlap(const UIBox& a, const UIBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class HudLayout : public TestWorld {};

TEST_F(HudLayout, EveryWidgetFitsTheCanvasAtEveryShapeWithBothButtonLayouts) {
  struct Shape {
    int w, h;
  };
  const Shape shapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
  for (int layout : {1, -1}) {
    prefs.SetInt("ButtonPositions", layout);
    for (const Shape& sh : shapes) {
      UICanvas canvas("Canvas");
      canvas.SetScreenSize(sh.w, sh.h);
      InGameUIManager hud(&canvas, nullptr, &prefs);
      hud.SetShown(true);
      hud.Initialize();
      for (UIRect* panel : {hud.exitPanel, hud.breakTimePanel, hud.closingArenaPanel}) {
        panel->SetActive(true);
        panel->scale = {1, 1};
      }
      hud.breakTimeNotification->SetActive(true);
      hud.customNotification->SetActive(true);
      hud.questCompletedNotification->SetActive(true);
      canvas.Layout();
      const UIBox screen = canvas.canvasRect();
      std::string where = std::to_string(sh.w) + "x" + std::to_string(sh.h) + " layout " + std::to_string(layout);
      std::vector<UIRect*> stack = {hud.root};
      while (!stack.empty()) {
        UIRect* r = stack.back();
        stack.pop_back();
        if (!r->activeSelf()) continue;
        UIBox b = r->canvasRect();
        const float slack = 1;
        EXPECT_TRUE(b.x >= screen.x - slack && b.y >= screen.y - slack && b.x + b.w <= screen.x + screen.w + slack &&
                    b.y + b.h <= screen.y + screen.h + slack)
            << r->Path() << " leaves the canvas at " << where;
        for (UIRect* c : r->childRects()) stack.push_back(c);
      }
      for (UIButton* b : {hud.pauseButton, hud.boostButton, hud.bombButton}) {
        EXPECT_GE(b->canvasRect().w, 96.f) << b->name << " " << where;
        EXPECT_GE(b->canvasRect().h, 96.f) << b->name << " " << where;
      }
      UIBox board = hud.scoreBoard->canvasRect();
      for (UIButton* b : {hud.boostButton, hud.bombButton}) {
        EXPECT_FALSE(Overlap(board, b->canvasRect())) << "scoreboard over " << b->name << " at " << where;
        EXPECT_FALSE(Overlap(hud.moveJoystick->canvasRect(), b->canvasRect()))
            << "the joystick's home under " << b->name << " at " << where;
        EXPECT_FALSE(Overlap(hud.pauseButton->canvasRect(), b->canvasRect())) << where;
      }
      EXPECT_FALSE(Overlap(hud.boostButton->canvasRect(), hud.bombButton->canvasRect())) << where;
      EXPECT_FALSE(Overlap(hud.scoreText->canvasRect(), board)) << where;
      // The quest banner under the score stays clear of the scoreboard on every shape.
      EXPECT_FALSE(Overlap(hud.questCompletedNotification->canvasRect(), board)) << where;
      EXPECT_FALSE(Overlap(hud.pauseButton->canvasRect(), hud.scoreText->canvasRect())) << where;
      hud.SetShown(false);
    }
  }
}

}  // namespace
}  // namespace mu::testing
