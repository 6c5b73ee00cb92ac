// Bots think every frame and scan four to seven times a second: after warm-up none of it may touch
// the heap. Counted by the test support's replaced global operator new (not under
// AddressSanitizer, which brings its own allocator).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/heap_counter.h"
#include "ai_world.h"


namespace mu::testing {
namespace {

class AiAllocationTest : public AiWorld {};

TEST_F(AiAllocationTest, ThinkingAndScanningDoNotAllocateAfterWarmUp) {
  if (!testing::HeapCounting()) GTEST_SKIP() << "allocation counting is not active in this build";

  // Seven bots of mixed sizes and skills close together, with food and bonuses around: they hunt,
  // flee, side-step and schedule boosts and bombs. The brains run every frame as in a match.
  const int masses[] = {300, 900, 2500, 600, 4000, 1200, 150};
  for (int i = 1; i <= 7; ++i)
    Bot(i, 12.f * static_cast<float>(i % 3) - 12, 12.f * static_cast<float>(i / 3) - 12, masses[i - 1],
        static_cast<SkillLevel>(i % 3));
  for (int k = 0; k < 6; ++k) {
    MegaFood(-30.f + 12 * k, 25);
    GhostBonus(30.f - 12 * k, -25);
  }
  uint64_t hook = engine.AddHook(Phase::Update, nullptr, [this] {
    for (int i = 1; i <= 7; ++i) {
      AiController& ai = Ai(bot(i));
      ai.UpdateState();
      ai.CheckTimer();
    }
  });
  int attacking = 0, avoiding = 0;
  auto sample = [&] {
    for (int i = 1; i <= 7; ++i) {
      attacking += Ai(bot(i)).IsAttacking();
      avoiding += Ai(bot(i)).IsAvoiding();
    }
  };
  // Warm-up: every buffer reaches its size; all bombs out at once grow the physics query tree.
  for (int i = 1; i <= 7; ++i) bot(i).ThrowBomb();
  for (int s = 0; s < 20; ++s) {
    StepFrames(15);
    sample();
  }
  for (int i = 1; i <= 7; ++i) bot(i).bombCount = 3;
  long start = testing::HeapAllocations();
  for (int s = 0; s < 40; ++s) {
    StepFrames(15);
    sample();
  }
  long allocations = testing::HeapAllocations() - start;
  engine.RemoveHook(hook);
  EXPECT_GT(attacking, 0);  // the bots did think
  EXPECT_GT(avoiding, 0);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace mu::testing
