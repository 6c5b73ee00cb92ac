// The game's analytics events: each event has one wrapper here, and callers elsewhere only decide
// when to call it. Events go to the analytics manager's two back-ends; the once-only flags and the
// counters live in the profile store, so "once" means once per installation, across restarts.
#include <string>

#include "services/default_prefs.h"
#include "core/game_manager.h"
#include "services/analytics_manager.h"

namespace mu {

namespace {

// Looked up afresh on each call and null while there is no analytics manager, so the helpers and
// wrappers below test it and drop the event in that case.
AnalyticsManager* Analytics() { return AnalyticsManager::instance; }

void Design(const std::string& text) {
  if (AnalyticsManager* a = Analytics()) a->SendDesignEvent(text);
}

// Joins prefix and type name with nothing between them, so a prefix has to bring its own trailing
// underscore.
void Named(const char* prefix, AdType type) {
  if (AnalyticsManager* a = Analytics()) a->SendNamedEvent(std::string(prefix) + AdTypeName(type));
}

// The fixed name of the advertising kit's failed start.
constexpr const char* kAdsInitFailedEvent = "ad_sdk_init_failed";

}  // namespace

// The flag tells the two progression events apart: false for a start, true for a completion, which
// also carries the score.
void GameManager::GA_StartLevel() {
  if (AnalyticsManager* a = Analytics()) a->SendProgressionEvent(false);
}

void GameManager::GA_EndLevel(int pLastScore) {
  if (AnalyticsManager* a = Analytics()) a->SendProgressionEvent(true, pLastScore);
}

// Both bounds of a band are exclusive and the band is named after its lower one: 7000 gives
// "5000", while 5000 itself matches no branch.
const char* GameManager::MaxScoreBand(int score, const char** prefsKey) {
  const char* band = nullptr;
  const char* key = nullptr;
  if (score > 2500 && score < 5000) {
    band = "2500";
    key = keys::kGAMaxScoreStage1;
  } else if (score > 5000 && score < 12500) {
    band = "5000";
    key = keys::kGAMaxScoreStage2;
  } else if (score > 12500 && score < 25000) {
    band = "12500";
    key = keys::kGAMaxScoreStage3;
  } else if (score > 25000) {
    band = "25000";
    key = keys::kGAMaxScoreStage4;
  }
  // Written on every call, so without a band the caller's key becomes null as well.
  if (prefsKey) *prefsKey = key;
  return band;
}

// The completion goes out for each life, the band only while its flag is 0. A first life of 7000
// sends "MaxScore:5000" and sets the stage 2 flag; a later 6000 sends just the completion. Bands
// passed over are not made up for: 13000 reports "12500" alone.
void GameManager::GA_LastScoreEvent(int pLastScore) {
  GA_EndLevel(pLastScore);
  const char* key = nullptr;
  const char* band = MaxScoreBand(pLastScore, &key);
  // The band test must stay first: without a band the key is null, and building the std::string
  // parameter of GetPrefInt from null is undefined.
  if (!band || GetPrefInt(key) != 0) return;
  GA_MaxScoreEvent(band);
  SetPrefInt(key, 1);
}

void GameManager::GA_GameModeEvent(const std::string& value) { Design("GameMode:" + value); }
void GameManager::GA_PlayerSkillEvent(const std::string& value) { Design("PlayerSkill:" + value); }
void GameManager::GA_MaxScoreEvent(const std::string& value) { Design("MaxScore:" + value); }
void GameManager::GA_PlayerLevelEvent(const std::string& value) { Design("PlayerLevel:" + value); }
void GameManager::GA_SkinCounterEvent(const std::string& value) { Design("UnlockedSkinCount:" + value); }
void GameManager::GA_FontCounterEvent(const std::string& value) { Design("UnlockedFontCount:" + value); }
void GameManager::GA_SpinWheelCounterEvent(const std::string& value) { Design("FreeSpinWheelCount:" + value); }
void GameManager::GA_RateUsEvent() { Design("RateUs"); }

// Each call counts as one unlock: with 4 stored it sends "UnlockedSkinCount:5" and stores 5.
void GameManager::CountUnlockedSkin() {
  const int n = GetPrefInt(keys::kGASkinCounter) + 1;
  GA_SkinCounterEvent(std::to_string(n));
  SetPrefInt(keys::kGASkinCounter, n);
}

void GameManager::CountUnlockedFont() {
  const int n = GetPrefInt(keys::kGAFontCounter) + 1;
  GA_FontCounterEvent(std::to_string(n));
  SetPrefInt(keys::kGAFontCounter, n);
}

void GameManager::CountFreeSpin() {
  const int n = GetPrefInt(keys::kGASpinWheelCounter) + 1;
  GA_SpinWheelCounterEvent(std::to_string(n));
  SetPrefInt(keys::kGASpinWheelCounter, n);
}

void GameManager::GA_AdRequest(AdType type) { Named("ad_request_", type); }
void GameManager::GA_AdFailed(AdType type) { Named("ad_failed_show_", type); }
void GameManager::GA_AdShow(AdType type) { Named("ad_show_", type); }
void GameManager::GA_AdClosed(AdType type) { Named("ad_closed_", type); }
void GameManager::GA_AdError(AdType type) { Named("ad_show_error_", type); }

// Bypasses Named because a failed start belongs to no single ad type.
void GameManager::GA_AdsInitFailed() {
  if (AnalyticsManager* a = Analytics()) a->SendNamedEvent(kAdsInitFailedEvent);
}

}  // namespace mu
