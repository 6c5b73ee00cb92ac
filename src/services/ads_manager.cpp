#include "services/ads_manager.h"

#include "platform/device/ads_sdk.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/audio_manager.h"

namespace mu {

AdsManager* AdsManager::instance = nullptr;

namespace {
constexpr float kAppOpenOnStartDelay = 0.8f;
constexpr float kShowingStatusHold = 1.f;
}  // namespace

AdsManager::AdsManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

AdsManager::~AdsManager() {
  *alive_ = false;
  if (sdk && isInitialized) sdk->SetListener({});
  // Gone with an advert on screen (the window closed during it): the game's time runs again. The
  // audio manager may be gone already; it lifts its own pause.
  if (frozen_) engine().time.timeScale = 1.f;
  CancelInvoke();
  StopAllRoutines();
  if (instance == this) instance = nullptr;
}

void AdsManager::Report(void (AdsAnalytics::*what)(AdType), AdType type) {
  if (analytics) (analytics->*what)(type);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void AdsManager::Initialize() {
  remainingToShowAds = adsShowRange;
  if (!sdk) {
    if (debugEnabled) LogDebug("AdsManager", "no advertising SDK: no adverts");
    return;
  }
  AdPrivacy privacy;
  privacy.userConsent = true;
  privacy.doNotSell = false;
  privacy.childDirected = false;
  sdk->SetPrivacy(privacy);
  sdk->SetPauseGameOnShow(false);
  std::weak_ptr<bool> alive = alive_;
  sdk->Initialize([this, alive](bool ok, const std::string& error) {
    if (auto a = alive.lock(); a && *a) OnInitialized(ok, error);
  });
}

void AdsManager::OnInitialized(bool ok, const std::string& error) {
  isInitialized = true;
  if (ok) {
    // App-open, rewarded and interstitial adverts, in that order, each with one advert loading.
    std::weak_ptr<bool> alive = alive_;
    sdk->SetListener([this, alive](const AdEvent& e) {
      if (auto a = alive.lock(); a && *a) OnAdEvent(e);
    });
    RequestAppOpen();
    RequestRewarded();
    RequestInterstitial();
  } else {
    LogWarn("AdsManager", "the advertising kit did not start ({}): no adverts this run", error);
    if (analytics) analytics->GA_AdsInitFailed();
  }
  if (debugEnabled) LogDebug("AdsManager", "initialised: {}", ok);
}

void AdsManager::RequestRewarded() {
  if (sdk && isInitialized) sdk->Load(AdUnit::RewardedVideo);
}

void AdsManager::RequestInterstitial() {
  if (sdk && isInitialized) sdk->Load(AdUnit::Interstitial);
}

void AdsManager::RequestAppOpen() {
  if (sdk && isInitialized) sdk->Load(AdUnit::AppOpen);
}

void AdsManager::SetShowingAdStatus(bool value) {
  StopRoutine(statusRoutine_);
  statusRoutine_ = {};
  if (value) {
    isShowingAds = true;
  } else {
    statusRoutine_ = StartRoutine(ClearShowingAds());
  }
}

Routine AdsManager::ClearShowingAds() {
  co_await WaitSeconds(kShowingStatusHold);
  isShowingAds = false;
}

void AdsManager::Freeze(bool on) {
  frozen_ = on;
  engine().time.timeScale = on ? 0.f : 1.f;
  if (audio) audio->SetPaused(on);
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

bool AdsManager::CheckRewardedVideo() const { return isInitialized && sdk && sdk->IsLoaded(AdUnit::RewardedVideo); }

void AdsManager::ShowRewardedVideoAds(VideoAdType type, int32_t amount, const std::string& item,
                                      std::function<void()> onSuccess, std::function<void()> onClosed) {
  RewardedVideoRequest r;
  r.type = type;
  r.amount = amount;
  r.item = item;
  r.onSuccess = std::move(onSuccess);
  r.onClosed = std::move(onClosed);
  ShowRewardedVideoAds(std::move(r));
}

void AdsManager::ShowRewardedVideoAds(RewardedVideoRequest request) {
  if (rewardedOnScreen_) {
    // One video at a time: the one on screen keeps the screen it pays.
    LogWarn("AdsManager", "a rewarded video is already on screen; the new request is dropped");
    if (request.onClosed) request.onClosed();
    return;
  }
  currentVideoAdType = request.type;
  currentVideoAdCoin = request.amount;
  if (!request.item.empty()) currentSkinItem = request.item;
  Report(&AdsAnalytics::GA_AdRequest, AdType::rewardedvideo);
  if (!CheckRewardedVideo()) {
    Report(&AdsAnalytics::GA_AdFailed, AdType::rewardedvideo);
    if (debugEnabled) LogDebug("AdsManager", "no rewarded video loaded");
    return;
  }
  rewarded_ = std::move(request);
  rewardedOnScreen_ = true;
  SetShowingAdStatus(true);
  sdk->Show(AdUnit::RewardedVideo);
}

void AdsManager::ClosedRewarded() {
  rewardedOnScreen_ = false;
  std::function<void()> closed = std::move(rewarded_.onClosed);
  rewarded_ = {};
  if (closed) closed();
}

void AdsManager::OnRewardedEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded: break;
    case AdEventType::LoadFailed:
      Invoke("RequestRewarded", kRetryDelay, [this] { RequestRewarded(); });
      break;
    case AdEventType::Opened:
      Report(&AdsAnalytics::GA_AdShow, AdType::rewardedvideo);
      Freeze(true);
      break;
    case AdEventType::EarnedReward: {
      if (debugEnabled) LogDebug("AdsManager", "rewarded video earned (type {})", static_cast<int>(currentVideoAdType));
      // The screen that asked is paid once; the close that follows pays nothing more.
      std::function<void()> pay = std::move(rewarded_.onSuccess);
      rewarded_.onSuccess = nullptr;
      if (pay) pay();
      else if (rewardedOnScreen_) LogWarn("AdsManager", "a rewarded video earned with no screen to pay");
      break;
    }
    case AdEventType::Closed:
      Freeze(false);
      SetShowingAdStatus(false);
      ClosedRewarded();
      Report(&AdsAnalytics::GA_AdClosed, AdType::rewardedvideo);
      RequestRewarded();
      break;
    case AdEventType::OpenFailed:
      Report(&AdsAnalytics::GA_AdError, AdType::rewardedvideo);
      if (frozen_) Freeze(false);
      ClosedRewarded();
      RequestRewarded();
      SetShowingAdStatus(false);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdsManager::CheckAdProperties(bool zero) {
  currentInterstitialAdType = InterstitialAdType::EndGame;
  bool due = false;
  if (zero) {
    remainingToShowAds = 0;
    due = true;
  } else {
    --remainingToShowAds;
    due = remainingToShowAds <= 0;
  }
  if (!due) return;
  isShowingInterstitialEnd = true;
  ShowInterstitial();
}

void AdsManager::ShowBreakTimeAds(std::function<void()> onDone) {
  currentInterstitialAdType = InterstitialAdType::Break;
  breakDone_ = std::move(onDone);
  ShowInterstitial();
}

void AdsManager::ShowInterstitial() {
  if (debugEnabled) LogDebug("AdsManager", "Is Enabled Ads : {}", isEnabledAds);
  if (isEnabledAds) {
    Report(&AdsAnalytics::GA_AdRequest, AdType::interstitial);
    if (isInitialized && sdk && sdk->IsLoaded(AdUnit::Interstitial)) {
      SetShowingAdStatus(true);
      sdk->Show(AdUnit::Interstitial);
      if (currentInterstitialAdType == InterstitialAdType::EndGame) remainingToShowAds = adsShowRange;
      return;
    }
    Report(&AdsAnalytics::GA_AdFailed, AdType::interstitial);
  }
  // Nothing shown: the flow that waited goes on at once.
  InterstitialDone();
}

void AdsManager::InterstitialDone() {
  if (currentInterstitialAdType == InterstitialAdType::Break) {
    std::function<void()> done = std::move(breakDone_);
    breakDone_ = nullptr;
    if (done) done();
  } else {
    isShowingInterstitialEnd = false;
  }
}

void AdsManager::OnInterstitialEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded:
    case AdEventType::EarnedReward: break;
    case AdEventType::LoadFailed:
      Invoke("RequestInterstitial", kRetryDelay, [this] { RequestInterstitial(); });
      break;
    case AdEventType::Opened:
      Report(&AdsAnalytics::GA_AdShow, AdType::interstitial);
      Freeze(true);
      break;
    case AdEventType::Closed:
      Freeze(false);
      SetShowingAdStatus(false);
      InterstitialDone();
      RequestInterstitial();
      Report(&AdsAnalytics::GA_AdClosed, AdType::interstitial);
      break;
    case AdEventType::OpenFailed:
      Report(&AdsAnalytics::GA_AdError, AdType::interstitial);
      if (frozen_) Freeze(false);
      InterstitialDone();
      RequestInterstitial();
      SetShowingAdStatus(false);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// App-open adverts

void AdsManager::ShowAppOpenAdsOnStart() {
  Invoke("ShowAppOpen", kAppOpenOnStartDelay, [this] { ShowAppOpen(); });
}

void AdsManager::ShowAppOpen() {
  Report(&AdsAnalytics::GA_AdRequest, AdType::appopen);
  if (!(isInitialized && sdk && sdk->IsLoaded(AdUnit::AppOpen))) {
    Report(&AdsAnalytics::GA_AdFailed, AdType::appopen);
    return;
  }
  SetShowingAdStatus(true);
  sdk->Show(AdUnit::AppOpen);
}

void AdsManager::OnApplicationPause(bool paused) {
  const double now = engine().time.realtimeSinceStartup;
  if (paused) {
    lastPauseTime = static_cast<float>(now);
    return;
  }
  if (pauseFirst) {
    pauseFirst = false;
    return;
  }
  const bool away = now - lastPauseTime > kReturnAdvertAfter;
  const std::string menu = currentMenuName ? currentMenuName() : std::string();
  const bool rateUs = isShowingRateUs && isShowingRateUs();
  if (debugEnabled)
    LogDebug("AdsManager", "back after {:.1f} s (menu '{}', advert on screen {}, rate-us {})", now - lastPauseTime, menu,
             isShowingAds, rateUs);
  if (away && !isShowingAds && menu != "ShopMenu" && menu != "RankingMenu" && !rateUs) ShowAppOpen();
}

void AdsManager::OnAppOpenEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded: isAppOpenAdsLoaded = true; break;
    case AdEventType::LoadFailed:  // asked again after the next show
    case AdEventType::EarnedReward: break;
    case AdEventType::Opened:
      Report(&AdsAnalytics::GA_AdShow, AdType::appopen);
      Freeze(true);
      break;
    case AdEventType::Closed:
      Freeze(false);
      SetShowingAdStatus(false);
      RequestAppOpen();
      Report(&AdsAnalytics::GA_AdClosed, AdType::appopen);
      break;
    case AdEventType::OpenFailed:
      Report(&AdsAnalytics::GA_AdError, AdType::appopen);
      if (frozen_) Freeze(false);
      RequestAppOpen();
      SetShowingAdStatus(false);
      break;
  }
}

void AdsManager::OnAdEvent(const AdEvent& e) {
  if (debugEnabled) LogDebug("AdsManager", "{} {} {}", AdUnitName(e.unit), AdEventName(e.type), e.error);
  switch (e.unit) {
    case AdUnit::RewardedVideo: OnRewardedEvent(e); break;
    case AdUnit::Interstitial: OnInterstitialEvent(e); break;
    case AdUnit::AppOpen: OnAppOpenEvent(e); break;
  }
}

}  // namespace mu
