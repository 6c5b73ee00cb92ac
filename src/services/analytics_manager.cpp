/*
 * Keeps analytics events as name and value pairs in an in-memory list, which Count searches, and
 * answers lookups of remote settings. The GA_ calls turn their arguments into text and go through
 * Record. Lookups use the remoteConfig object when it is set, otherwise the local remoteValues
 * map, and give the caller's fallback until values are ready.
 */
#include "services/analytics_manager.h"

#include "platform/device/remote_config.h"
#include "platform/log.h"

namespace mu {

AnalyticsManager* AnalyticsManager::instance = nullptr;

AnalyticsManager::AnalyticsManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

AnalyticsManager::~AnalyticsManager() {
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::Initialize() {
  isInitialized = true;
  // Remote values arrive in the background; until then every key reads its default.
  if (remoteConfig) {
    remoteConfig->SetDefaults({{"MaxBreakTime", "200"}});
    remoteConfig->Fetch();
  }
}

void AnalyticsManager::GA_GameModeEvent(const std::string& modeName) { Record("GameMode", modeName); }

void AnalyticsManager::GA_PlayerSkillEvent(const std::string& skillName) { Record("PlayerSkill", skillName); }

void AnalyticsManager::GA_SkinCounterEvent(int value) { Record("SkinCounter", std::to_string(value)); }

void AnalyticsManager::GA_FontCounterEvent(int value) { Record("FontCounter", std::to_string(value)); }

void AnalyticsManager::GA_StartProgressionEvent(const std::string& modeName) { Record("Start", modeName); }

void AnalyticsManager::GA_LastScoreEvent(int lastScore, const std::string& modeName) {
  // The mode comes first: a score of 250 in mode "Solo" is recorded as "Solo:250".
  Record("LastScore", modeName + ":" + std::to_string(lastScore));
}

bool AnalyticsManager::IsRemoteConfigReady() const {
  return remoteConfig ? remoteConfig->IsFetched() : isRemoteConfigReady;
}

std::string AnalyticsManager::GetRemoteValue(const std::string& key, const std::string& fallback) const {
  // Until the fetch is done this returns the caller's fallback without asking remoteConfig, so the
  // defaults set in Initialize are not consulted here.
  if (!IsRemoteConfigReady()) return fallback;
  if (remoteConfig) return remoteConfig->GetString(key, fallback);
  auto it = remoteValues.find(key);
  return it == remoteValues.end() ? fallback : it->second;
}

int AnalyticsManager::Count(const std::string& eventName) const {
  int n = 0;
  for (const Event& e : events) n += e.name == eventName ? 1 : 0;
  return n;
}

void AnalyticsManager::Record(std::string eventName, std::string value) {
  // Logging has to come before the push, which moves both strings away.
  if (debugEnabled) LogDebug("Analytics", "{} {}", eventName, value);
  events.push_back({std::move(eventName), std::move(value)});
}

}  // namespace mu
