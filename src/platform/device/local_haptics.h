#pragma once
// Haptics of desktop builds. The platform library has no SDL, so it only counts and (with
// debugEnabled) logs each pattern; the client sets `player` to play it as controller rumble.
#include <array>
#include <functional>

#include "platform/device/haptics.h"

namespace mu {

class LocalHaptics : public Haptics {
 public:
  void Play(HapticPattern pattern) override;
  int Count(HapticPattern pattern) const { return counts_[static_cast<int>(pattern)]; }

  std::function<void(HapticPattern)> player;   // e.g. SDL_GameControllerRumble, set by the client
  bool debugEnabled = false;

 private:
  std::array<int, kHapticPatternCount> counts_{};
};

}  // namespace mu
