#pragma once
// The quest menu: one row per quest slot with the open quest's progress bar and text, its reward
// and a claim button once it is completed. Claiming pays the reward into "Coin" or "Gem", moves the
// slot to its next quest and bounces the row in again. The quest buttons of the main menu and the
// end menu carry a badge while any open quest waits to be claimed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/menu_ui_manager.h"
#include "platform/scene_object.h"

namespace mu {

class Localization;

class QuestMenu : public SceneObject {
 public:
  using MenuType = MenuUIManager::MenuType;
  enum class EarnType : int32_t { Coin = 0, XP = 1, Gem = 2, Skin = 3 };

  // One row of the menu, as it shows.
  struct QuestItems {
    SceneObject* itemTransform = nullptr;  // the row (its scale bounces after a claim)
    int remainingSliderMax = 1, remainingSliderValue = 0;
    std::string remainingValueText;  // "value / maximum"
    std::string contentText;
    std::string rewardImage;  // "Coin" or "Gem"
    std::string rewardValueText;
    bool claimButtonShown = false;
    bool videoAdsClaimButtonShown = false;
  };

  explicit QuestMenu(MenuUIManager& menus, std::string name = "QuestMenu", SceneObject* parent = nullptr);
  ~QuestMenu() override;

  MenuUIManager& menus;
  const Localization* localization = nullptr;
  std::vector<QuestItems> questItems;
  // Where the back button returns: the menus' lastMenuTypeQuestMenu.
  bool mainMenuBadgeShown = false;
  int claims = 0;

  // The currency bar (optional): refresh a currency's text, fly its icons from a row's reward.
  std::function<void(EarnType)> refreshCurrency;
  std::function<void(EarnType, int row)> flyCurrency;

  void ClickQuestsButton(MenuType from);
  void CheckQuestItems();
  void ClickClaimButtonQuestMenu(int slot);
  void QuestCompletedTween(int row);
  // The back button: the menu the quests were opened from (the end menu refreshes its badge).
  void ClickBackButtonQuestMenu();
  void CheckQuestButtonNotificationMainMenu();

 private:
  std::vector<std::unique_ptr<SceneObject>> rows_;
};

}  // namespace mu
