#pragma once
// The advertising flow over the device's advertising SDK: privacy flags and initialisation, one
// loaded advert per kind (a failed rewarded or interstitial load retries every 10 s; the next
// app-open advert is asked for after each show), rewarded videos that pay the screen that asked,
// the end-of-life interstitial cadence (`adsShowRange` short lives between two), the break-time
// interstitial, app-open adverts at start and on a return after more than 6 s away. While an
// advert is on screen the game is frozen (time scale 0) and silent.
//
// Services sit below the screens: a screen that asks for a video hands its Success... handler in
// the request; what the flow must know of the menus (the menu open, the rate-us flow) comes
// through functions the game world wires; each advert step is reported to an AdsAnalytics
// listener (the game manager's GA_Ad... wrappers).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/routine.h"
#include "platform/scene_object.h"
#include "services/ads_types.h"

namespace mu {

class AdsSdk;
struct AdEvent;
class AudioManager;

class AdsManager : public SceneObject {
 public:
  enum class VideoAdType : int32_t {
    Life = 0, SpinWheel = 1, Skin = 2, StartBigger = 3, DoubleCoin = 4, DoubleDailyBonus = 5, Quest = 6,
    GiftProgression = 7, Chest = 8, RandomBar = 9
  };
  enum class InterstitialAdType : int32_t { EndGame = 0, Break = 1 };
  using AdType = ::mu::AdType;

  // A rewarded-video request: what it pays and whom. `onSuccess` is the requesting screen's
  // Success... handler, called once the video has earned its reward; `onClosed`, when given, is
  // called when the video closes or fails to open, paid or not (the start-bigger offer's
  // UnSuccess... handler, which clears its pending flag).
  struct RewardedVideoRequest {
    VideoAdType type = VideoAdType::Life;
    int32_t amount = 0;     // coins, a slot index or 0, by type
    std::string item;       // the catalogue item of a Skin request ("" = none)
    std::function<void()> onSuccess;
    std::function<void()> onClosed;
  };

  explicit AdsManager(std::string objectName = "AdsManager", SceneObject* parent = nullptr);
  ~AdsManager() override;
  static AdsManager* instance;

  // --- State, in the order the flow keeps it ---
  int32_t currentVideoAdCoin = 0;   // the amount of the current rewarded request
  std::string currentSkinItem;      // the item of the last Skin request
  bool isInitialized = false;       // the SDK answered its initialisation (either way)
  bool isShowingAds = false;        // an advert is on screen (cleared 1 s after it closes)
  bool pauseFirst = true;           // the first resume after launch is not a return
  float lastPauseTime = 0;          // real seconds since start-up at the last pause
  VideoAdType currentVideoAdType = VideoAdType::Life;
  InterstitialAdType currentInterstitialAdType = InterstitialAdType::EndGame;
  bool isShowingInterstitialEnd = false;  // an end-of-life interstitial is shown or attempted
  bool isAppOpenAdsLoaded = false;  // the first app-open advert has loaded
  bool isEnabledAds = true;         // interstitials (and break time) on; --no-ads switches it off
  int32_t adsShowRange = 3;         // configured: short lives between two end-of-life interstitials
  int32_t remainingToShowAds = 0;
  bool debugEnabled = false;

  // --- Wiring (the game world) ---
  AdsSdk* sdk = nullptr;            // none: no advert is ever ready
  AdsAnalytics* analytics = nullptr;
  AudioManager* audio = nullptr;    // paused while an advert shows
  std::function<std::string()> currentMenuName;  // "ShopMenu", "RankingMenu" ... ("" = none)
  std::function<bool()> isShowingRateUs;         // the rate-us flow is on screen

  // Start-up: privacy flags, the SDK's own pause off, the SDK started.
  void Initialize();
  void InitAds() { Initialize(); }
  // A rewarded video is ready to show.
  bool CheckRewardedVideo() const;
  // Shows a rewarded video for the request (remembers type, amount and item).
  void ShowRewardedVideoAds(RewardedVideoRequest request);
  void ShowRewardedVideoAds(VideoAdType type, int32_t amount, const std::string& item,
                            std::function<void()> onSuccess, std::function<void()> onClosed = {});
  // The end-of-life cadence, from the dead-camera sequence: `zero` = the life lasted 30 s or more.
  void CheckAdProperties(bool zero);
  // Shows the interstitial of currentInterstitialAdType (or lets its flow go on at once).
  void ShowInterstitial();
  // The break-time interstitial; `onDone` (the HUD's SuccessBreakTimeInterstitialAds) runs when it
  // closed, failed to open or was not there, or at once with adverts switched off.
  void ShowBreakTimeAds(std::function<void()> onDone);
  // The app-open advert 0.8 s after start-up (once consent is settled).
  void ShowAppOpenAdsOnStart();
  void ShowAppOpenAdAtStart() { ShowAppOpenAdsOnStart(); }
  void ShowAppOpen();
  // The application's pause callback: going to the background (true) and coming back (false).
  void OnApplicationPause(bool paused);
  // isShowingAds at once when true, 1 s later when false.
  void SetShowingAdStatus(bool value);
  // Asks the SDK for the next advert of a kind.
  void RequestRewarded();
  void RequestInterstitial();
  void RequestAppOpen();

  bool IsEndInterstitialShowing() const { return isShowingInterstitialEnd; }
  bool IsAppOpenAdLoaded() const { return isAppOpenAdsLoaded; }
  // An advert is on screen now (the game is frozen).
  bool IsAdvertOnScreen() const { return frozen_; }

  // Seconds between a failed load and the next try (rewarded videos and interstitials).
  static constexpr float kRetryDelay = 10.f;
  // Seconds away after which coming back shows an app-open advert.
  static constexpr double kReturnAdvertAfter = 6.0;

 private:
  void OnInitialized(bool ok, const std::string& error);
  void OnAdEvent(const AdEvent& e);
  void OnRewardedEvent(const AdEvent& e);
  void OnInterstitialEvent(const AdEvent& e);
  void OnAppOpenEvent(const AdEvent& e);
  // The game stops and goes silent while an advert shows, and comes back after.
  void Freeze(bool on);
  // The interstitial's flow goes on: the break is over, or the end-of-life wait ends.
  void InterstitialDone();
  // The rewarded request's close handler, once.
  void ClosedRewarded();
  Routine ClearShowingAds();
  void Report(void (AdsAnalytics::*what)(AdType), AdType type);

  RewardedVideoRequest rewarded_;    // the request on screen
  bool rewardedOnScreen_ = false;
  std::function<void()> breakDone_;
  bool frozen_ = false;
  RoutineHandle statusRoutine_;
  // Cleared when the manager goes, so a late SDK answer finds nobody to call.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mu
