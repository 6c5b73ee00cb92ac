// The UI tree's per-frame work (layout, widget upkeep, hit-tests, hover) must not touch the heap
// once warmed up: the frame stays flat on phones. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/ui_demo.h"
#include "platform/ui/ui_canvas.h"
#include "support/test_world.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace mu {
namespace {

using UIAllocationTest = testing::TestWorld;

TEST_F(UIAllocationTest, LayoutHitTestsAndHoverDoNotAllocateAfterWarmUp) {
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
  long before = g_allocations.load();
  for (int i = 0; i < 120; ++i) frame(i);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace mu
