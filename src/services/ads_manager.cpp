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

}  // namespace mu
