#pragma once
// The names of the profile keys the game uses, the helpers that build the per-item and per-quest
// keys, and the defaults every start-up makes sure exist. Use the constants rather than literals,
// so that a typo in a key name is a compile error.
#include <string>
#include <string_view>

namespace mu {

class PlayerPrefs;

namespace keys {
// Balances and progress (int).
inline constexpr char kCoin[] = "Coin";
inline constexpr char kGem[] = "Gem";
inline constexpr char kXP[] = "XP";
inline constexpr char kTrophy[] = "Trophy";
inline constexpr char kBestScore[] = "BestScore";
inline constexpr char kTotalKills[] = "TotalKills";
inline constexpr char kCurrentLeague[] = "CurrentLeague";
// Skill measure (int; PlayerSkill holds a SkillLevel).
inline constexpr char kPlayerSkill[] = "PlayerSkill";
inline constexpr char kLast5ScoreSum[] = "Last5ScoreSum";
inline constexpr char kSkillPlayCount[] = "SkillPlayCount";
// Appearance (text: catalogue item names).
inline constexpr char kUsedSkin[] = "UsedSkin";
inline constexpr char kUsedFont[] = "UsedFont";
inline constexpr char kPlayerNickname[] = "PlayerNickname";
// The two items every player owns from the start (item keys, int 1 = owned).
inline constexpr char kStartSkin[] = "Skin0";
inline constexpr char kStartFont[] = "Font0";
// Settings (int).
inline constexpr char kMusic[] = "Music";
inline constexpr char kSound[] = "Sound";
inline constexpr char kVibration[] = "Vibration";
inline constexpr char kButtonPositions[] = "ButtonPositions";  // 1 or -1
inline constexpr char kGDPR[] = "GDPR";
inline constexpr char kFirstPlay[] = "FirstPlay";  // tested for presence only
inline constexpr char kPopupRated[] = "PopupRated";
inline constexpr char kPopupCount[] = "PopupCount";
// Daily bonus and spin wheel (CurrentDayValue int; the two times are en-US date texts).
inline constexpr char kCurrentDayValue[] = "CurrentDayValue";
inline constexpr char kLastPlayedTime[] = "Last_PlayedTime";
inline constexpr char kLastTimeSpinWheel[] = "LastTime_SpinWheel";
// Analytics once-only flags (int 0/1).
inline constexpr char kGAGameModeFFA[] = "GA_GameMode_FFA";
inline constexpr char kGAGameModeTeam[] = "GA_GameMode_TEAM";
inline constexpr char kGAGameModeTag[] = "GA_GameMode_TAG";
inline constexpr char kGAGameModeBattleRoyale[] = "GA_GameMode_BATTLEROYALE";
inline constexpr char kGAPlayerSkillBeginner[] = "GA_PlayerSkill_Beginner";
inline constexpr char kGAPlayerSkillNormal[] = "GA_PlayerSkill_Normal";
inline constexpr char kGAPlayerSkillProfessional[] = "GA_PlayerSkill_Professional";
inline constexpr char kGAMaxScoreStage1[] = "GA_MaxScore_Stage1";
inline constexpr char kGAMaxScoreStage2[] = "GA_MaxScore_Stage2";
inline constexpr char kGAMaxScoreStage3[] = "GA_MaxScore_Stage3";
inline constexpr char kGAMaxScoreStage4[] = "GA_MaxScore_Stage4";
// Analytics counters (int).
inline constexpr char kGASkinCounter[] = "GA_SkinCounter";
inline constexpr char kGAFontCounter[] = "GA_FontCounter";
inline constexpr char kGASpinWheelCounter[] = "GA_SpinWheelCounter";
}  // namespace keys

// "QuestSlot" + slot: index of the current quest of that slot (int).
std::string QuestSlotKey(int slot);
// "Slot" + slot + "QuestValue" + quest: progress of one quest of a slot (int).
std::string SlotQuestValueKey(int slot, int quest);
// item + "Color": the colour chosen for a skin (four floats).
std::string ColorKey(std::string_view item);
// item + "VideoAdsCount": rewarded videos watched towards an item (int).
std::string VideoAdsCountKey(std::string_view item);

// Writes the eight start-up keys that do not exist yet (owned Skin0 and Font0, worn, music, sound
// and vibration on, button layout 1); a value the player changed is never overwritten.
void WriteDefaultPrefs(PlayerPrefs& prefs);

}  // namespace mu
