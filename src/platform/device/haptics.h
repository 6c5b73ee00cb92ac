#pragma once
// Haptic feedback in four patterns.
namespace mu {

enum class HapticPattern { Selection = 0, LightImpact = 1, HeavyImpact = 2, RigidImpact = 3 };
inline constexpr int kHapticPatternCount = 4;
const char* HapticPatternName(HapticPattern pattern);

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Plays one pattern (the game checks its vibration switch before).
  virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace mu
