#pragma once
// The advertising flow. For now only the questions the match asks (is a rewarded video ready, is
// the end-of-match interstitial showing, has the app-open advert loaded) with settable answers; the
// cadence, the units and the paying screens come with the advertising work.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class AdsManager : public SceneObject {
 public:
  explicit AdsManager(std::string name = "AdsManager", SceneObject* parent = nullptr);
  ~AdsManager() override;
  static AdsManager* instance;

  bool debugEnabled = false;
  bool isEnabledAds = true;            // the adverts switch (off once adverts were removed)
  bool isRewardedVideoReady = false;   // answer of CheckRewardedVideo until the SDK is wired
  bool isAppOpenAdLoaded = false;
  bool isEndInterstitialShowing = false;
  bool isInitialized = false;
  int checkAdPropertiesCalls = 0;
  bool lastLivedLongEnough = false;
  int appOpenAtStartCalls = 0;

  // Reads the adverts switch, resets the interstitial countdown and starts the SDK (start-up).
  void InitAds();
  // Prepares the end-of-match interstitial; tells whether the player lived at least 30 s.
  void CheckAdProperties(bool livedAtLeast30s);
  // Whether the end-of-match interstitial is on screen.
  bool IsEndInterstitialShowing() const { return isEndInterstitialShowing; }
  // Whether a rewarded video can be shown now.
  bool CheckRewardedVideo() const { return isRewardedVideoReady; }
  // Whether the app-open advert has loaded.
  bool IsAppOpenAdLoaded() const { return isAppOpenAdLoaded; }
  // The app-open advert at start, once consent is settled.
  void ShowAppOpenAdAtStart();
};

}  // namespace mu
