/*
 * Runs one rewarded video at a time: ShowRewardedVideoAds stores the two callbacks and may start a
 * timer, and FinishRewardedVideo, reached from that timer or a direct call, ends the video. The
 * start-up and end-of-match calls only record that they happened. The first manager built holds
 * the static instance until it is destroyed.
 */
#include "services/ads_manager.h"

#include "platform/log.h"

namespace mu {

AdsManager* AdsManager::instance = nullptr;

AdsManager::AdsManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

AdsManager::~AdsManager() {
  if (instance == this) instance = nullptr;
}

void AdsManager::InitAds() {
  isInitialized = true;
  if (debugEnabled) LogDebug("AdsManager", "adverts {}", isEnabledAds ? "on" : "off");
}

void AdsManager::CheckAdProperties(bool livedAtLeast30s) {
  ++checkAdPropertiesCalls;
  lastLivedLongEnough = livedAtLeast30s;
}

void AdsManager::ShowAppOpenAdAtStart() { ++appOpenAtStartCalls; }

bool AdsManager::ShowRewardedVideoAds(VideoAdType type, std::function<void()> onEarned, std::function<void()> onClosed) {
  if (!CheckRewardedVideo() || rewardedVideoPlaying_) return false;
  currentVideoAdType = type;
  rewardedVideoPlaying_ = true;
  ++rewardedVideosShown;
  onEarned_ = std::move(onEarned);
  onClosed_ = std::move(onClosed);
  if (rewardedVideoSeconds >= 0) Invoke("FinishRewardedVideo", rewardedVideoSeconds, [this] { FinishRewardedVideo(true); });
  return true;
}

void AdsManager::FinishRewardedVideo(bool earned) {
  if (!rewardedVideoPlaying_) return;
  CancelInvoke("FinishRewardedVideo");
  rewardedVideoPlaying_ = false;
  // Both callbacks are moved to locals and the playing flag is already down before either runs, so
  // a callback can start another video without its handlers being wiped.
  auto paid = std::move(onEarned_);
  auto closed = std::move(onClosed_);
  onEarned_ = {};
  onClosed_ = {};
  if (earned && paid) paid();
  if (closed) closed();
}

}  // namespace mu
