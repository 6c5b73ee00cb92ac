#pragma once
// Quests. For now only the progress reports a match makes, counted per quest type; the quest
// slots, their rewards and the profile keys come with the quest work.
#include <array>
#include <cstdint>
#include <string>

#include "core/game_manager.h"
#include "platform/scene_object.h"

namespace mu {

class QuestManager : public SceneObject {
 public:
  enum class QuestType : int32_t {
    PlayGame = 0, PlayGameMode = 1, ReachScore = 2, ReachPlace = 3, EatFruit = 4, EatJunkFood = 5,
    EatMonster = 6, EatMonsterWithGhost = 7, EatMonsterBattleRoyale = 8, SurviveTime = 9, UseBomb = 10,
    UseBoost = 11, GhostSlow = 12, CollectGhostBonus = 13, WinBattleRoyale = 14, EarnCoin = 15, Last = 16
  };

  explicit QuestManager(std::string name = "QuestManager", SceneObject* parent = nullptr);
  ~QuestManager() override;
  static QuestManager* instance;

  bool debugEnabled = false;
  bool isInitialized = false;
  std::array<int, static_cast<size_t>(QuestType::Last)> progressCalls{};

  // Loads the quest slots (start-up).
  void Initialize();
  // A match reports progress of one quest type (with the mode played and the coins earned).
  void ProgressQuest(QuestType type, GameManager::GameMode mode, int value);
};

}  // namespace mu
