#pragma once
// A finger's tap at the centre of a widget, through the canvas's hit-test, as the menus' tests
// press buttons: fails the test (naming what took the tap) when the widget is hidden or covered.
#include <gtest/gtest.h>

#include "platform/ui/ui_canvas.h"

namespace mu {

inline void TapThroughHitTest(UICanvas& canvas, UIRect* w) {
  ASSERT_TRUE(w);
  canvas.Layout();
  ASSERT_TRUE(w->activeInHierarchy()) << w->Path() << " is hidden";
  Vec2 c = w->canvasRect().Center();
  UIRect* hit = canvas.HitTest(c);
  ASSERT_TRUE(hit && IsUnder(hit, w)) << "a tap on " << w->Path() << " lands on " << (hit ? hit->Path() : "nothing");
  canvas.PointerDown(5, c);
  canvas.PointerUp(5, c);
}

}  // namespace mu
