#pragma once
// Quests. The player always has one open quest per quest slot; each slot walks through its own
// authored list (data/quests.json, generated from data/quest_creators.json by
// `bash scripts/make-quests`), one quest at a time. Match and menu events advance the open
// quests; a completed quest is announced with a banner (the menus' while they show, else the
// HUD's) and can be claimed in the quest menu, which moves its slot on; a slot past the end of its
// list starts again from the middle. Progress lives in the profile store:
//   "QuestSlot" + s                      index of the open quest of slot s
//   "Slot" + s + "QuestValue" + q        progress of quest q of slot s
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/match_seams.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerPrefs;
class Localization;
class Random;

class QuestManager : public SceneObject, public QuestProgress {
 public:
  // The quest kinds live with the match's seams (core/match_seams.h); named here as well.
  using QuestType = ::mu::QuestType;
  using GameMode = GameManager::GameMode;
  enum class QuestRewardType : int32_t { Gem = 0, Coin = 1 };

  struct Quest {
    int32_t questIndex = 0;  // position in its slot's list
    QuestType questType = QuestType::PlayGame;
    GameMode gameMode = GameMode::FFA;  // the mode named by the mode quests
    QuestRewardType questRewardType = QuestRewardType::Coin;
    std::string questNameFormat;  // the phrase key in the lists, the phrase in the open quests
    int32_t reachValue = 0;
    int32_t currentReachValue = 0;  // never above reachValue
    int32_t rewardValue = 0;
    bool inOneGame = false;  // the target must be reached within one match
    bool isCompleted = false;
  };
  struct QuestSlot {
    std::vector<Quest> quests;
  };

  // Authoring input of the quest generator.
  struct QuestCreatorValues {
    QuestType questType = QuestType::PlayGame;
    GameMode gameMode = GameMode::FFA;  // not used by the generator
    QuestRewardType questRewardType = QuestRewardType::Coin;
    std::string questNameFormat;
    int32_t minReachValue = 0, maxReachValue = 0, maxRewardValue = 0;
    bool inOneGame = false;
  };
  struct QuestCreatorSlot {
    std::vector<QuestCreatorValues> questCreatorValues;
  };

  // Where the completion banner of the last completed quest went.
  enum class BannerPlace { None, Menu, Hud };

  explicit QuestManager(std::string name = "QuestManager", SceneObject* parent = nullptr);
  ~QuestManager() override;
  static QuestManager* instance;

  // --- Fields ---
  int32_t questSlotCount = 0;                       // slots to generate (authoring)
  int32_t questCount = 0;                           // minimum quests per generated slot (authoring)
  std::vector<QuestSlot> questSlots;                // the authored lists
  std::vector<Quest> currentQuests;                 // the open quest of each slot
  std::vector<QuestCreatorSlot> questCreatorSlots;  // authoring input

  bool debugEnabled = false;
  bool isInitialized = false;
  PlayerPrefs* prefs = nullptr;
  const Localization* localization = nullptr;  // phrases (keys shown without it)
  // Whether the menu layer is showing (its banner is used then); false when unwired.
  std::function<bool()> isMenuLayerActive;
  // The screens' banner widgets: show the text for 2 s on the menus' or the HUD's banner.
  std::function<void(BannerPlace, const std::string&)> showBanner;
  std::function<void(BannerPlace)> hideBanner;
  // The banner as it stands (BannerPlace::None once hidden) and how many were shown.
  BannerPlace bannerPlace = BannerPlace::None;
  std::string bannerText;
  int bannersShown = 0;
  std::array<int, static_cast<size_t>(QuestType::Last)> progressCalls{};

  // Reads the authored lists (data/quests.json). On failure returns false with one line naming
  // the file, the key and what was expected.
  bool LoadQuests(const std::string& path, std::string& error);
  // Reads the generator's input (data/quest_creators.json) with its seed.
  bool LoadQuestCreators(const std::string& path, uint64_t& seed, std::string& error);
  // The lists as JSON text, as data/quests.json holds them.
  std::string QuestSlotsJson() const;

  // Opens the stored quest of each slot (start-up).
  void Initialize() override;
  void CheckCurrentQuests();
  // One event of a quest type, with the mode played and an amount (coins earned).
  void ProgressQuest(QuestType type, GameMode mode, int value) override;
  void CheckCurrentQuestProgression();
  void QuestCompleted(int slot);
  // End of a match: unfinished one-match quests start over; progress is stored.
  void SaveProgress();
  // The claimed quest's slot moves to its next quest (wrapping to the middle of its list).
  void QuestUP(int slot);
  // The open quest's text, upper case.
  std::string GetQuestContentText(int slot) const;
  std::string GetGameModeName(GameMode mode) const;
  // The open quests' phrases in the current language.
  void CheckLocalizationTextFormat();
  // Whether an open quest is completed and not yet claimed (the quest badges).
  bool IsAnyQuestCompleted() const;
  void HideQuestCompletedNotification();

  // The progress bar of a quest row: 0 .. reachValue at the progress, except a place quest,
  // whose bar is 0 of 1 until the place is reached and 1 of 1 then.
  struct ProgressBar {
    int value = 0, maximum = 1;
  };
  static ProgressBar QuestProgressBar(const Quest& quest);

  // Authoring: builds questSlots from questCreatorSlots with the given random source.
  void CreateQuests(Random& random);

  static const char* QuestTypeName(QuestType type);
  // Upper case as the "en-US" culture writes it (Latin, Greek and Cyrillic letters).
  static std::string UpperCaseEnUS(const std::string& text);
  static std::string SlotKey(int slot);
  static std::string ValueKey(int slot, int questIndex);

 private:
  std::string Phrase(const std::string& key) const;
};

}  // namespace mu
