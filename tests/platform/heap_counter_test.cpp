// The allocation checks of the other suites rely on the heap counter: it must see an allocation.
#include <gtest/gtest.h>

#include <memory>

#include "support/heap_counter.h"

namespace mu {
namespace {

void* volatile gSink = nullptr;

TEST(HeapCounter, SeesEveryFormOfNew) {
  if (!testing::HeapCounting()) GTEST_SKIP() << "allocation counting is not active in this build";
  long before = testing::HeapAllocations();
  auto plain = std::make_unique<int>(3);
  auto array = std::make_unique<int[]>(8);
  struct alignas(64) Wide {
    char bytes[64];
  };
  auto aligned = std::make_unique<Wide>();
  int* quiet = new (std::nothrow) int(4);
  // Each pointer escapes, so no compiler may leave out the allocation (clang does for unused ones).
  gSink = plain.get();
  gSink = array.get();
  gSink = aligned.get();
  gSink = quiet;
  delete quiet;
  EXPECT_EQ(testing::HeapAllocations() - before, 4);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned.get()) % 64, 0u);
}

}  // namespace
}  // namespace mu
