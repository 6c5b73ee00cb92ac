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

}  // namespace mu
