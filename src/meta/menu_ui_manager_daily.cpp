// The seven-day daily bonus: the streak in "CurrentDayValue" and "Last_PlayedTime" (an en-US date
// text), the offer when exactly one whole day has passed since the last claim, the restart after a
// gap or a clock set back by a day or more, the claim (doubled by a rewarded video) with its flying
// icons and the reminders.
#include <algorithm>

#include "core/game_manager.h"
#include "meta/currency_bar_view.h"
#include "meta/daily_bonus_menu_view.h"
#include "meta/menu_ui_manager.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
constexpr long long kDaySeconds = 24 * 60 * 60;
constexpr const char* kNextTimeCheck = "CheckNextTimeDailyBonusMenu";
}  // namespace

void MenuUIManager::InitDailyBonusItems() {
  spawnedItemsDailyBonusMenu.clear();
  for (const DailyBonusPrice& p : dailyBonusPricesDailyBonusMenu)
    spawnedItemsDailyBonusMenu.push_back({p.itemType, p.price, false, false});
  if (dailyBonusMenuView) dailyBonusMenuView->BuildTiles(dailyBonusPricesDailyBonusMenu);
}

int MenuUIManager::GetCurrentDayValue() {
  if (!prefs) return 1;
  if (prefs->GetInt(keys::kCurrentDayValue) <= 0) prefs->SetInt(keys::kCurrentDayValue, 1);
  const int days = std::max<int>(1, static_cast<int>(dailyBonusPricesDailyBonusMenu.size()));
  return std::min(prefs->GetInt(keys::kCurrentDayValue), days);
}

long long MenuUIManager::GetDateDifference() {
  const DateTime now = DateTime::Now();
  if (!prefs) return 0;
  if (prefs->GetString(keys::kLastPlayedTime).empty()) {
    // A first launch counts as a long absence; a streak under way without a date as yesterday's.
    const DateTime substitute = currentDayValue > 1 ? AddSeconds(now, -kDaySeconds) : DateTime::MinValue();
    prefs->SetString(keys::kLastPlayedTime, FormatDateEnUS(substitute));
  }
  // The text is always written by the game in the same form; one that does not read (a damaged
  // profile) counts as a long absence, so the streak starts again instead of failing.
  std::optional<DateTime> stored = ParseDateEnUS(prefs->GetString(keys::kLastPlayedTime));
  if (!stored) {
    LogInfo("Menus", "Last_PlayedTime \"{}\" does not read as a date; the streak starts again",
            prefs->GetString(keys::kLastPlayedTime));
    stored = DateTime::MinValue();
  }
  return SecondsBetween(*stored, now);
}

void MenuUIManager::CheckDailyBonus() {
  // Not over a match (the command line's mode shortcut starts one before the loading ends): the
  // offer waits for the next time the menus come home.
  if (GameManager* gm = GameManager::instance; gm && gm->currentGameState == GameManager::GameState::Game) return;
  currentDayValue = GetCurrentDayValue();
  // Whole days, cut toward zero: 23 h back is 0 days, 25 h back is -1.
  const long long days = GetDateDifference() / kDaySeconds;
  if (days == 0) return;
  if (days != 1) {
    if (prefs) prefs->SetInt(keys::kCurrentDayValue, 1);
    currentDayValue = 1;
  }
  isClaimableDailyBonusMenu = true;
  HideMenu(Menu::MainMenu);
  ShowMenu(Menu::DailyBonusMenu);
  for (int d = 0; d < static_cast<int>(spawnedItemsDailyBonusMenu.size()); ++d) {
    if (d + 1 > currentDayValue) SetUnCollectedDailyBonusItem(d);
    else if (d + 1 == currentDayValue) SetFrameDailyBonusItem(d);
    else SetClearDailyBonusItem(d);
  }
  if (dailyBonusMenuView) dailyBonusMenuView->ShowClaimable(true);
}

void MenuUIManager::ClickDailyBonusButtonMainMenu() {
  PlayClick();
  isClaimableDailyBonusMenu = false;
  CheckDailyBonus();
  if (isClaimableDailyBonusMenu) return;
  // Today's bonus is taken: the streak so far and the time to the next one, nothing to claim.
  HideMenu(Menu::MainMenu);
  ShowMenu(Menu::DailyBonusMenu);
  // The day to claim next is framed; the days before it are collected.
  for (int d = 0; d < static_cast<int>(spawnedItemsDailyBonusMenu.size()); ++d) {
    if (d + 1 > currentDayValue) SetUnCollectedDailyBonusItem(d);
    else if (d + 1 == currentDayValue) SetFrameDailyBonusItem(d);
    else SetClearDailyBonusItem(d);
  }
  if (dailyBonusMenuView) dailyBonusMenuView->ShowClaimable(false);
  CheckNextTimeDailyBonusMenu();
  InvokeRepeating(kNextTimeCheck, 1.f, 1.f, [this] { CheckNextTimeDailyBonusMenu(); });
}

void MenuUIManager::ClickBackButtonDailyBonusMenu() {
  PlayClick();
  HideMenu(Menu::DailyBonusMenu);
  ShowMenu(Menu::MainMenu);
}

void MenuUIManager::CheckNextTimeDailyBonusMenu() {
  if (!dailyBonusMenuView || !prefs) return;
  std::optional<DateTime> last = ParseDateEnUS(prefs->GetString(keys::kLastPlayedTime));
  const long long left = last ? kDaySeconds - SecondsBetween(*last, DateTime::Now()) : 0;
  dailyBonusMenuView->SetNextTime(FormatHMS(std::clamp(left, 0LL, kDaySeconds)));
}

void MenuUIManager::SetUnCollectedDailyBonusItem(int day) {
  if (day < 0 || day >= static_cast<int>(spawnedItemsDailyBonusMenu.size())) return;
  spawnedItemsDailyBonusMenu[static_cast<size_t>(day)].clearDay = false;
  spawnedItemsDailyBonusMenu[static_cast<size_t>(day)].frame = false;
  if (dailyBonusMenuView) dailyBonusMenuView->SetMarks(day, false, false);
}

void MenuUIManager::SetFrameDailyBonusItem(int day) {
  if (day < 0 || day >= static_cast<int>(spawnedItemsDailyBonusMenu.size())) return;
  spawnedItemsDailyBonusMenu[static_cast<size_t>(day)].clearDay = false;
  spawnedItemsDailyBonusMenu[static_cast<size_t>(day)].frame = true;
  if (dailyBonusMenuView) dailyBonusMenuView->SetMarks(day, false, true);
}

void MenuUIManager::SetClearDailyBonusItem(int day) {
  if (day < 0 || day >= static_cast<int>(spawnedItemsDailyBonusMenu.size())) return;
  spawnedItemsDailyBonusMenu[static_cast<size_t>(day)].clearDay = true;
  spawnedItemsDailyBonusMenu[static_cast<size_t>(day)].frame = false;
  if (dailyBonusMenuView) dailyBonusMenuView->SetMarks(day, true, false);
}

void MenuUIManager::CheckDoubleButtonVideoAdsDailyBonusMenu() {
  const bool ready = AdsManager::instance && AdsManager::instance->CheckRewardedVideo();
  if (dailyBonusMenuView) dailyBonusMenuView->SetDoubleAvailable(ready && isClaimableDailyBonusMenu);
}

void MenuUIManager::ClickDoubleButtonDailyBonusMenu() {
  PlayClick();
  if (!isClaimableDailyBonusMenu) return;
  if (AdsManager::instance && AdsManager::instance->CheckRewardedVideo()) RequestVideoDailyBonusMenu();
}

void MenuUIManager::RequestVideoDailyBonusMenu() {
  AdsManager::instance->ShowRewardedVideoAds(AdsManager::VideoAdType::DoubleDailyBonus, 0, "",
                                             [this] { SuccessDoubleDailyBonus(); });
}

void MenuUIManager::SuccessDoubleDailyBonus() {
  isDoubleDailyBonus = true;
  ClickClaimButtonDailyBonusMenu();
}

void MenuUIManager::ClickClaimButtonDailyBonusMenu() {
  // Only while today's offer is open: a second tap, or a video paying after the menu closed, pays
  // nothing more.
  if (!isClaimableDailyBonusMenu || !prefs) {
    isDoubleDailyBonus = false;
    return;
  }
  isClaimableDailyBonusMenu = false;
  PlaySound(static_cast<int>(AudioManager::SoundType::Collect));
  prefs->SetString(keys::kLastPlayedTime, FormatDateEnUS(DateTime::Now()));
  // The stored day grows by one per claim without limit (readers cap it at the last day).
  prefs->SetInt(keys::kCurrentDayValue, std::max(currentDayValue, prefs->GetInt(keys::kCurrentDayValue)) + 1);
  const size_t i = static_cast<size_t>(std::clamp<int>(currentDayValue - 1, 0,
                                                       static_cast<int>(spawnedItemsDailyBonusMenu.size()) - 1));
  Vec2 flyFrom{};
  EarnType flyType = EarnType::Coin;
  bool fly = false;
  if (!spawnedItemsDailyBonusMenu.empty()) {
    const DailyBonusItems& tile = spawnedItemsDailyBonusMenu[i];
    int amount = tile.price;
    if (isDoubleDailyBonus) {
      amount *= 2;
      isDoubleDailyBonus = false;
    }
    const bool gem = tile.itemType == DailyBonusItemType::Gem;
    const char* key = gem ? keys::kGem : keys::kCoin;
    prefs->SetInt(key, prefs->GetInt(key) + amount);
    if (gem) UpdateGemTextInfoPanel();
    else UpdateCoinTextInfoPanel();
    if (dailyBonusMenuView) {
      flyFrom = dailyBonusMenuView->TileIconCenter(static_cast<int>(i));
      flyType = gem ? EarnType::Gem : EarnType::Coin;
      fly = true;
    }
  }
  SetLocalNotificationMenus(static_cast<int>(GameManager::LocalNotifType::DailyBonus));
  HideMenu(Menu::DailyBonusMenu);
  ShowMenu(Menu::MainMenu);
  // From the tile's icon into the bar the main menu shows.
  if (fly && currencyBar) {
    if (auto* canvas = dynamic_cast<UICanvas*>(uiRoot_)) canvas->Layout();
    UIImage* to = flyType == EarnType::Gem ? currencyBar->gemImageInfoPanel : currencyBar->coinImageInfoPanel;
    AnimatedCurrienciesTween(flyFrom, to->canvasRect().Center(), flyType);
  }
}

}  // namespace mu

namespace mu {

// --- Reminders, the spin counter and the tables ---

// The menus' one call site of the reminders: the game manager replaces that type's reminders.
void MenuUIManager::SetLocalNotificationMenus(int localNotifType) {
  requestedReminders.push_back(localNotifType);
  if (GameManager* gm = GameManager::instance)
    gm->SetLocalNotification(static_cast<GameManager::LocalNotifType>(localNotifType));
}

void MenuUIManager::SendSpinWheelCounterEventMenus(int count) {
  sentSpinCounters.push_back(std::to_string(count));
  if (GameManager* gm = GameManager::instance) gm->GA_SpinWheelCounterEvent(std::to_string(count));
}

void MenuUIManager::SetMetaMenuTables(const MetaMenuTables& tables) {
  dailyBonusPricesDailyBonusMenu = tables.dailyBonusPrices;
  spinWheelSectors = tables.spinWheelSectors;
  spinWheelJackpotTiers = tables.jackpotTiers;
  spinWheelJackpotXpUpTo = tables.jackpotXpUpTo;
  spinWheelJackpotGemsUpTo = tables.jackpotGemsUpTo;
  shopItemsShopMenu = tables.shopItems;
}

}  // namespace mu
