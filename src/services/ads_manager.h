#pragma once
// The advertising flow. For now only the questions the match asks (is a rewarded video ready, is
// the end-of-match interstitial showing, has the app-open advert loaded) with settable answers; the
// cadence, the units and the paying screens come with the advertising work.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene_object.h"

namespace mu {

class AdsManager : public SceneObject {
 public:
  explicit AdsManager(std::string name = "AdsManager", SceneObject* parent = nullptr);
  ~AdsManager() override;
  static AdsManager* instance;

  // What a rewarded video pays (the screen that asked for it is paid through its Success handler).
  enum class VideoAdType : int32_t {
    Life = 0, SpinWheel = 1, Skin = 2, StartBigger = 3, DoubleCoin = 4, DoubleDailyBonus = 5, Quest = 6,
    GiftProgression = 7, Chest = 8, RandomBar = 9
  };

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

  // Plays a rewarded video for `type` when one is ready: `onEarned` runs when it has paid (watched
  // to its end), then `onClosed` when it closes, earned or not. False (nothing runs) when none is
  // ready. Until the SDK is wired the video "plays" for `rewardedVideoSeconds` of real time and
  // pays; FinishRewardedVideo ends it at once (tests, a skipped video).
  bool ShowRewardedVideoAds(VideoAdType type, std::function<void()> onEarned, std::function<void()> onClosed);
  void FinishRewardedVideo(bool earned);
  bool IsRewardedVideoPlaying() const { return rewardedVideoPlaying_; }
  VideoAdType currentVideoAdType = VideoAdType::Life;
  float rewardedVideoSeconds = 1.5f;  // < 0: the video waits for FinishRewardedVideo
  int rewardedVideosShown = 0;

 private:
  bool rewardedVideoPlaying_ = false;
  std::function<void()> onEarned_, onClosed_;
};

}  // namespace mu
