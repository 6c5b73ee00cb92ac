/*
 * Maps each haptic pattern to a fixed name and to fixed motor strengths with a duration, using two
 * stateless switches.
 */
#include "platform/device/haptics.h"

namespace mu {

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "selection";
    case HapticPattern::LightImpact: return "light_impact";
    case HapticPattern::HeavyImpact: return "heavy_impact";
    case HapticPattern::RigidImpact: return "rigid_impact";
  }
  return "unknown";
}

HapticRumble RumbleFor(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return {0.0f, 0.35f, 18};
    case HapticPattern::LightImpact: return {0.25f, 0.45f, 35};
    case HapticPattern::HeavyImpact: return {0.9f, 0.7f, 90};
    case HapticPattern::RigidImpact: return {0.45f, 1.0f, 28};
  }
  // A value outside the enum gets the default rumble: both motors at 0 for 0 milliseconds.
  return {};
}

}  // namespace mu
