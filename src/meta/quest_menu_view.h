#pragma once
// The quest menu on screen, drawn from its state (meta/quest_menu.h): one card per quest slot with
// the reward (coin or gem and its amount), the quest's text (with the one-game note), the progress
// bar with "value / target" and the claim button once the quest is done; a claimed row bounces in
// again with the next quest. Paths: Menus/SafeArea/QuestMenu/BackButton, .../Rows/QuestItem0..2
// (children Reward/Icon, Reward/Value, Text, OneGame/Text, Progress/ProgressText, ClaimButton,
// Waiting).
#include <vector>

#include "meta/menu_view.h"

namespace mu {

class QuestMenu;

class QuestMenuView : public MenuView {
 public:
  QuestMenuView(MenuUIManager& menus, QuestMenu& state, UIRect* parent);
  void Sync(float dt);
  // The reward icon of a row (where claimed coins fly from), or null.
  UIImage* RewardImage(int row) const;

  struct Row {
    UIImage* card = nullptr;
    UIImage* rewardIcon = nullptr;
    UIText* rewardValue = nullptr;
    UIText* text = nullptr;
    UIImage* note = nullptr;  // the one-game tag
    UIText* noteText = nullptr;
    UISlider* progress = nullptr;
    UIText* progressText = nullptr;
    UIButton* claimButton = nullptr;
    UIImage* waiting = nullptr;  // the lock-like mark of a quest still open
  };
  UIRect* rows = nullptr;
  std::vector<Row> rowViews;

 private:
  Row& MakeRow(int index);
  QuestMenu& state_;
};

}  // namespace mu
