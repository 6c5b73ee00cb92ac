/*
 * Builds the composed profile keys and fills in the start-up values that a profile lacks.
 */
#include "services/default_prefs.h"

#include "platform/prefs.h"

namespace mu {

std::string QuestSlotKey(int slot) { return "QuestSlot" + std::to_string(slot); }

// Slot 2 and quest 5 give "Slot2QuestValue5".
std::string SlotQuestValueKey(int slot, int quest) {
  return "Slot" + std::to_string(slot) + "QuestValue" + std::to_string(quest);
}

std::string ColorKey(std::string_view item) {
  std::string k(item);
  k += "Color";
  return k;
}

std::string VideoAdsCountKey(std::string_view item) {
  std::string k(item);
  k += "VideoAdsCount";
  return k;
}

namespace {
// Tests for presence, not value, so a stored 0, such as music switched off, survives the next
// start.
void SetIntIfMissing(PlayerPrefs& prefs, std::string_view key, int32_t value) {
  if (!prefs.HasKey(key)) prefs.SetInt(key, value);
}
void SetStringIfMissing(PlayerPrefs& prefs, std::string_view key, std::string_view value) {
  if (!prefs.HasKey(key)) prefs.SetString(key, value);
}
}  // namespace

void WriteDefaultPrefs(PlayerPrefs& prefs) {
  SetIntIfMissing(prefs, keys::kStartSkin, 1);
  SetIntIfMissing(prefs, keys::kStartFont, 1);
  // The value stored is the item's own key, "Skin0", which the first line above marks as owned.
  SetStringIfMissing(prefs, keys::kUsedSkin, keys::kStartSkin);
  SetStringIfMissing(prefs, keys::kUsedFont, keys::kStartFont);
  SetIntIfMissing(prefs, keys::kButtonPositions, 1);
  SetIntIfMissing(prefs, keys::kMusic, 1);
  SetIntIfMissing(prefs, keys::kSound, 1);
  SetIntIfMissing(prefs, keys::kVibration, 1);
}

}  // namespace mu
