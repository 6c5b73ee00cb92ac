// The UI tree's per-frame work (layout, widget upkeep, hit-tests, hover) must not touch the heap
// once warmed up: the frame stays flat on phones. Counted by the test support's heap counter.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/ui_demo.h"
#include "platform/ui/ui_canvas.h"
#include "support/heap_counter.h"
#include "support/test_world.h"


namespace mu {
namespace {

using UIAllocationTest = testing::TestWorld;

TEST_F(UIAllocationTest, LayoutHitTestsAndHoverDoNotAllocateAfterWarmUp) {
  if (!testing::HeapCounting()) GTEST_SKIP() << "allocation counting is not active in this build";
  UICanvas canvas("Canvas");
  UIDemo demo(canvas);
  auto frame = [&](int i) {
    canvas.Tick(1.f / 60);
    canvas.Layout();
    Vec2 p{static_cast<float>(100 + (i * 37) % 1700), static_cast<float>(80 + (i * 53) % 900)};
    canvas.HitTest(p);
    canvas.PointerMove(0, p);  // hover only: no handler runs game code
  };
  for (int i = 0; i < 120; ++i) frame(i);  // warm-up visits every position of the cycle
  long before = testing::HeapAllocations();
  for (int i = 0; i < 120; ++i) frame(i);
  EXPECT_EQ(testing::HeapAllocations() - before, 0);
}

}  // namespace
}  // namespace mu
