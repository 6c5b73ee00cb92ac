#pragma once
// Haptics for tests: the patterns played, in order.
#include <vector>

#include "platform/device/haptics.h"

namespace mu {

class FakeHaptics : public Haptics {
 public:
  void Play(HapticPattern pattern) override { played.push_back(pattern); }
  std::vector<HapticPattern> played;
};

}  // namespace mu
