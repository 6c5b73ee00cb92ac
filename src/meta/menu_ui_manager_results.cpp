// The end of a match, the level-ups and the quests on the menus' side: the three state objects
// (meta/end_menu.h, meta/level_up_menu.h, meta/quest_menu.h) wired to the currency bar, the flying
// icons and the quest badges, and the end menu's buttons.
#include "core/game_manager.h"
#include "meta/currency_bar_view.h"
#include "meta/end_menu.h"
#include "meta/end_menu_view.h"
#include "meta/flying_currencies.h"
#include "meta/level_up_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "meta/quest_manager.h"
#include "meta/quest_menu.h"
#include "meta/quest_menu_view.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_tweens.h"
#include "services/audio_manager.h"

namespace mu {

// Creates the level-up, end and quest objects and hands them callbacks, so they can ask for bar
// refreshes and flying icons without holding the views themselves. The level-up object comes first
// because the end menu is constructed with a reference to it. The callbacks capture this manager
// and look up the views when they run, so they can be set before any view exists. InitResultsMenus
// has to run before the methods that forward to endMenu and questMenu, which use those pointers
// unchecked. The quest banner is separate: it is built once, hidden, and then shown again with new
// text for each notification.
void MenuUIManager::InitResultsMenus() {
  levelUpMenu = std::make_unique<LevelUpMenu>(*this, "LevelUPMenu", this);
  endMenu = std::make_unique<EndMenu>(*this, *levelUpMenu, "EndMenu", this);
  questMenu = std::make_unique<QuestMenu>(*this, "QuestMenu", this);

  // An XP reward elsewhere (the spin wheel) checks for level-ups as the end menu does.
  checkLevelUp = [this](MenuType from) { levelUpMenu->StartCheckLevelUp(from); };
  // The instance is looked up on each call, so the answer is simply false while no quest manager
  // exists.
  hasCompletedQuest = [] { return QuestManager::instance && QuestManager::instance->IsAnyQuestCompleted(); };
  refreshEndMenuQuestMark = [this] { endMenu->CheckQuestButtonNotificationEndMenu(); };

  EndMenu& e = *endMenu;
  e.refreshCoinText = [this] { UpdateCoinTextInfoPanel(); };
  e.updateLevelBar = [this] { UpdateLevelBarInfoPanel(); };
  // The earned coins fly from the statistics panel's coin into the bar.
  e.flyCoins = [this] {
    // Without both ends of the flight nothing is launched; the coin text has its own callback and
    // does not depend on this one.
    if (!endMenuView || !currencyBar) return;
    AnimatedCurrienciesTween(endMenuView->earnedCoinImage->canvasRect().Center(),
                             currencyBar->coinImageInfoPanel->canvasRect().Center(), EarnType::Coin);
  };
  levelUpMenu->refreshCurrencies = [this] {
    UpdateCoinTextInfoPanel();
    UpdateGemTextInfoPanel();
    UpdateLevelBarInfoPanel();
  };

  QuestMenu& q = *questMenu;
  // QuestMenu has its own EarnType, so it is mapped by hand here and in flyCurrency; whatever is
  // not Gem counts as coins.
  q.refreshCurrency = [this](QuestMenu::EarnType type) {
    if (type == QuestMenu::EarnType::Gem)
      UpdateGemTextInfoPanel();
    else
      UpdateCoinTextInfoPanel();
  };
  q.flyCurrency = [this](QuestMenu::EarnType type, int row) {
    if (!questMenuView || !currencyBar) return;
    UIImage* from = questMenuView->RewardImage(row);
    // A row may have no reward image, and then there is no start point to fly from.
    if (!from) return;
    const bool gem = type == QuestMenu::EarnType::Gem;
    UIImage* to = gem ? currencyBar->gemImageInfoPanel : currencyBar->coinImageInfoPanel;
    AnimatedCurrienciesTween(from->canvasRect().Center(), to->canvasRect().Center(),
                             gem ? EarnType::Gem : EarnType::Coin);
  };
}

void MenuUIManager::ShowPlayerStatisticPanelEndMenu(int score, int totalKills, float timeAlive, int earnedCoin,
                                                    int lastMass, int earnedXP, int battleRoyalePos,
                                                    int earnedTrophies) {
  // The state object receives the figures before the view is told that it has opened.
  endMenu->ShowPlayerStatisticPanelEndMenu(score, totalKills, timeAlive, earnedCoin, lastMass, earnedXP,
                                           battleRoyalePos, earnedTrophies);
  if (endMenuView) endMenuView->Opened();
}

void MenuUIManager::BuildQuestBanner() {
  UIImage* b =
      UIFactory::Image(menusRoot, "QuestBanner", sprites::kPill, {0, -170}, {820, 96}, MenuColors::gold, 0.5f, 1);
  b->type = UIImage::Type::Sliced;
  b->shadow = true;
  b->shadowColor = {0.5f, 0.3f, 0.0f, 0.55f};
  // The banner lies over the menus, so it must not catch clicks meant for the buttons beneath it.
  b->raycastTarget = false;
  UIImage* icon = UIFactory::Image(b, "Icon", sprites::kCheck, {20, 0}, {70, 70}, Color::White(), 0, 0.5f);
  icon->preserveAspect = true;
  questCompletedNotificationTextMenus = MenuWidgets::Title(b, "Text", 40, {40, 2}, {680, 84});
  questCompletedNotificationMenus = b;
  b->SetActive(false);
}

void MenuUIManager::ShowQuestCompletedNotificationMenus(const std::string& text) {
  // The quest marks of the menus in sight follow at once.
  CheckQuestButtonNotificationMainMenu();
  endMenu->CheckQuestButtonNotificationEndMenu();
  // The banner pointer guards its text too, since BuildQuestBanner sets both. The quest marks
  // above are refreshed even when there is no banner.
  if (!questCompletedNotificationMenus) return;
  questCompletedNotificationTextMenus->text = text;
  questCompletedNotificationMenus->SetActive(true);
  // Resetting the scale makes a repeated notification pop from 0.6 again; OutBack carries it
  // slightly past 1 before it settles.
  questCompletedNotificationMenus->scale = {0.6f, 0.6f};
  DOScale(questCompletedNotificationMenus, 1.f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
}

void MenuUIManager::HideQuestCompletedNotificationMenus() {
  if (questCompletedNotificationMenus) questCompletedNotificationMenus->SetActive(false);
}

void MenuUIManager::ClickQuestButtonEndMenu() {
  // A click is ignored while the end menu is not showing its quest button.
  if (!endMenu->questButtonShown) return;
  questMenu->ClickQuestsButton(MenuType::EndMenu);
}

}  // namespace mu
