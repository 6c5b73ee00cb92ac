#include "services/analytics_manager.h"

#include "platform/device/app_analytics.h"
#include "platform/device/game_analytics.h"
#include "platform/device/remote_config.h"
#include "platform/log.h"

namespace mu {

AnalyticsManager* AnalyticsManager::instance = nullptr;

AnalyticsManager::AnalyticsManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

AnalyticsManager::~AnalyticsManager() {
  *alive_ = false;
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::Initialize() {
  isInitialized = true;
  if (appAnalytics) {
    // The check answers later on the main thread; it only decides a log line.
    std::weak_ptr<bool> alive = alive_;
    appAnalytics->CheckDependencies([this, alive](bool available) {
      if (auto a = alive.lock(); !a || !*a) return;
      isAppAnalyticsAvailable = available;
      if (!available) LogDebug("Analytics", "app analytics dependencies are not available");
    });
  }
  if (gameAnalytics) gameAnalytics->Initialize();
  // Remote values arrive in the background; until then every key reads its default.
  if (remoteConfig) {
    remoteConfig->SetDefaults({{"MaxBreakTime", "200"}});
    remoteConfig->Fetch();
  }
}

void AnalyticsManager::SendProgressionEvent(bool complete, std::optional<int> score) {
  ++eventsSent;
  if (debugEnabled) LogDebug("Analytics", "progression {} {}", complete ? "complete" : "start", score.value_or(0));
  if (!gameAnalytics) return;
  std::optional<int64_t> s;
  if (score) s = *score;
  gameAnalytics->ProgressionEvent(complete ? ProgressionStatus::Complete : ProgressionStatus::Start,
                                  applicationVersion, "game", "", s);
}

void AnalyticsManager::SendDesignEvent(const std::string& text) {
  ++eventsSent;
  if (debugEnabled) LogDebug("Analytics", "design {}", text);
  if (gameAnalytics) gameAnalytics->DesignEvent(text);
}

void AnalyticsManager::SendNamedEvent(const std::string& eventName) {
  ++eventsSent;
  if (debugEnabled) LogDebug("Analytics", "event {}", eventName);
  if (appAnalytics) appAnalytics->LogEvent(eventName);
}

bool AnalyticsManager::IsRemoteConfigReady() const {
  return remoteConfig ? remoteConfig->IsFetched() : isRemoteConfigReady;
}

std::string AnalyticsManager::GetRemoteValue(const std::string& key, const std::string& fallback) const {
  if (!IsRemoteConfigReady()) return fallback;
  if (remoteConfig) return remoteConfig->GetString(key, fallback);
  auto it = remoteValues.find(key);
  return it == remoteValues.end() ? fallback : it->second;
}

}  // namespace mu
