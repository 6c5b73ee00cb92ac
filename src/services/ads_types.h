#pragma once
// What the advertising flow reports about its adverts, declared apart from the flow itself so the
// match can implement the report (the game manager's GA_Ad... wrappers) without the flow's header.
#include <cstdint>

namespace mu {

// The kinds of advert; their names are part of the analytics event names ("ad_show_appopen").
enum class AdType : int32_t { interstitial = 0, rewardedvideo = 1, appopen = 2 };
const char* AdTypeName(AdType type);

// Where the advertising flow reports each advert step (the analytics wrappers).
class AdsAnalytics {
 public:
  virtual ~AdsAnalytics() = default;
  virtual void GA_AdRequest(AdType type) = 0;   // an attempt to show one
  virtual void GA_AdFailed(AdType type) = 0;    // at that attempt none was loaded
  virtual void GA_AdShow(AdType type) = 0;      // it opened
  virtual void GA_AdClosed(AdType type) = 0;    // it closed
  virtual void GA_AdError(AdType type) = 0;     // it failed to open
  virtual void GA_AdsInitFailed() = 0;          // the advertising kit could not start
};

}  // namespace mu
