#pragma once
// Quests. For now only the progress reports a match makes, counted per quest type; the quest
// slots, their rewards and the profile keys come with the quest work.
#include <array>
#include <cstdint>
#include <string>

#include "core/game_manager.h"
#include "core/match_seams.h"
#include "platform/scene_object.h"

namespace mu {

class QuestManager : public SceneObject, public QuestProgress {
 public:
  // The quest kinds live with the match's seams (core/match_seams.h); named here as well.
  using QuestType = ::mu::QuestType;

  explicit QuestManager(std::string name = "QuestManager", SceneObject* parent = nullptr);
  ~QuestManager() override;
  static QuestManager* instance;

  bool debugEnabled = false;
  bool isInitialized = false;
  std::array<int, static_cast<size_t>(QuestType::Last)> progressCalls{};

  // Loads the quest slots (start-up).
  void Initialize() override;
  // A match reports progress of one quest type (with the mode played and the coins earned).
  void ProgressQuest(QuestType type, GameManager::GameMode mode, int value) override;
};

}  // namespace mu
