/*
 * Maps each advert type to its text; a value outside the enum gives "unknown".
 */
#include "services/ads_types.h"

namespace mu {

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::interstitial: return "interstitial";
    case AdType::rewardedvideo: return "rewardedvideo";
    case AdType::appopen: return "appopen";
  }
  return "unknown";
}

}  // namespace mu
