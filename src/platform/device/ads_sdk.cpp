/*
 * Turns advert units and event types into fixed lower-case names, held in string literals that
 * callers need not free.
 */
#include "platform/device/ads_sdk.h"

namespace mu {

const char* AdUnitName(AdUnit unit) {
  switch (unit) {
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::RewardedVideo: return "rewardedvideo";
    case AdUnit::AppOpen: return "appopen";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the result is never
  // null.
  return "unknown";
}

const char* AdEventName(AdEventType type) {
  switch (type) {
    case AdEventType::Loaded: return "loaded";
    case AdEventType::LoadFailed: return "load_failed";
    case AdEventType::Opened: return "opened";
    case AdEventType::OpenFailed: return "open_failed";
    case AdEventType::Closed: return "closed";
    case AdEventType::EarnedReward: return "earned_reward";
  }
  return "unknown";
}

}  // namespace mu
