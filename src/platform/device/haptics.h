#pragma once
// Haptic feedback in four patterns.
namespace mu {

enum class HapticPattern { Selection = 0, LightImpact = 1, HeavyImpact = 2, RigidImpact = 3 };
inline constexpr int kHapticPatternCount = 4;
const char* HapticPatternName(HapticPattern pattern);

// How a pattern feels on a rumble motor pair (a game controller, a phone's vibrator): the strength
// of the low- and the high-frequency motor, 0..1, and how long it lasts. Each pattern is told
// apart by feel: a tick is short and high, a heavy impact long and low.
struct HapticRumble {
  float low = 0;
  float high = 0;
  int milliseconds = 0;
};
HapticRumble RumbleFor(HapticPattern pattern);

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Plays one pattern (the game checks its vibration switch before).
  virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace mu
