// The currency bar, the reward panel with its flying icons, and the not-enough panel.
#include <algorithm>

#include "core/game_manager.h"
#include "meta/currency_bar_view.h"
#include "meta/flying_currencies.h"
#include "meta/menu_ui_manager.h"
#include "meta/not_enough_panel_view.h"
#include "meta/reward_panel_view.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_text.h"
#include "services/audio_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
using Earn = MenuUIManager::EarnType;
// Shows the stored coins, gems and XP on the bar and runs the reward and not-enough panels. The
// update methods read prefs and write nothing back, so whoever pays a reward must store the new
// amount before they are called. ShowRewardPanel remembers the reward type, and CollectRewardPanel
// uses it to choose which readout to refresh and whether icons fly. In the same way
// ShowNotEnoughPanel remembers the menu it was raised from, which its two buttons hide on the way
// to the spin wheel or the shop.
const char* EarnSprite(Earn type) {
  switch (type) {
    case Earn::Coin: return sprites::kCoin;
    case Earn::Gem: return sprites::kGem;
    case Earn::XP: return sprites::kStar;
    default: return "";
  }
}
}  // namespace

// Takes a plain int, so callers cast the enum to int and it is cast back here; without an audio
// manager the call does nothing.
void MenuUIManager::PlaySound(int soundType) {
  if (AudioManager::instance) AudioManager::instance->PlaySound(static_cast<AudioManager::SoundType>(soundType));
}

void MenuUIManager::UpdateCoinTextInfoPanel() {
  if (currencyBar && prefs) currencyBar->coinValueTextInfoPanel->text = FormatN0(prefs->GetInt(keys::kCoin));
}

void MenuUIManager::UpdateGemTextInfoPanel() {
  if (currencyBar && prefs) currencyBar->gemValueTextInfoPanel->text = FormatN0(prefs->GetInt(keys::kGem));
}

void MenuUIManager::UpdateLevelBarInfoPanel() {
  GameManager* gm = GameManager::instance;
  if (!currencyBar || !prefs || !gm) return;
  const std::vector<int32_t>& T = gm->levelXPValues;
  const int level = gm->GetPlayerLevel();
  const int xp = prefs->GetInt(keys::kXP);
  // Levels are counted from zero in the code and from one on screen.
  currencyBar->levelValueTextInfoPanel->text = std::to_string(level + 1);
  // One step needs two thresholds. With fewer, the upper bound of the clamp below would be under
  // its lower bound, which std::clamp does not allow, so just the raw XP is shown and the slider
  // stays as it was.
  if (T.size() < 2) {
    currencyBar->xpValueTextInfoPanel->text = std::to_string(xp);
    return;
  }
  // The last level keeps showing the last step.
  const int last = static_cast<int>(T.size()) - 1;
  // With thresholds 0, 100, 250, last is 2. Level 1 gives i = 1, the step from 100 to 250; level 2
  // would have no next threshold, so it is also held at i = 1.
  const int i = std::clamp(level >= last ? last - 1 : level, 0, last - 1);
  currencyBar->xpValueTextInfoPanel->text = std::to_string(xp) + " / " + std::to_string(T[static_cast<size_t>(i) + 1]);
  UISlider& s = *currencyBar->xpSliderInfoPanel;
  s.minValue = static_cast<float>(T[static_cast<size_t>(i)]);
  // The maximum and the value are both raised by 2 while the minimum is not, so a step just begun
  // already shows a sliver of fill and the bar is still full exactly at the next threshold. For
  // the step 100 to 250 with 120 XP, the slider runs from 100 to 252 and stands at 122, while the
  // text reads 120 / 250.
  s.maxValue = static_cast<float>(T[static_cast<size_t>(i) + 1] + 2);
  s.SetValue(static_cast<float>(xp + 2), false);
}

void MenuUIManager::SpawnAnimatedCurrencies() {
  // The eight icons are made with the flying-icon holder (BuildViews); nothing more to make.
}

void MenuUIManager::ShowRewardPanel(EarnType pEarnType, int pValue, const std::string& pItemName) {
  if (!rewardPanelView) {
    currentEarnedTypeRewardPanel = pEarnType;
    return;
  }
  RewardPanelView& v = *rewardPanelView;
  ShowPanel(rewardPanel);
  // The panel is reused, so both halves are switched off first; otherwise the half used by the
  // previous reward could stay visible beside the new one.
  v.earnPanelRewardPanel->SetActive(false);
  v.unlockedPanelRewardPanel->SetActive(false);
  switch (pEarnType) {
    case EarnType::Coin:
    case EarnType::XP:
    case EarnType::Gem:
      v.earnPanelRewardPanel->SetActive(true);
      v.earnImageRewardPanel->sprite = EarnSprite(pEarnType);
      // Built by appending: GCC 12 sees a false overlap in "+" + text (-Wrestrict).
      v.earnTextRewardPanel->text.assign(1, '+');
      v.earnTextRewardPanel->text += FormatN0(pValue);
      break;
    case EarnType::Skin: {
      v.unlockedPanelRewardPanel->SetActive(true);
      // The last catalogue entry of that name (an empty display when none matches).
      const ItemData* found = nullptr;
      if (skinItems)
        for (const ItemDatas& type : skinItems->items)
          for (const ItemData& item : type.itemDatas)
            if (item.itemName == pItemName) found = &item;
      v.unlockedSkinText->text = found ? found->itemName : "";
      // Pink marks a skin found in the catalogue, pale grey a name that matched nothing.
      v.unlockedSkinImage->color = found ? Color{1.0f, 0.40f, 0.70f, 1} : Color{0.8f, 0.82f, 0.9f, 1};
      break;
    }
  }
  // CollectRewardPanel reads this to know what is being collected.
  currentEarnedTypeRewardPanel = pEarnType;
}

void MenuUIManager::CollectRewardPanel() {
  PlaySound(static_cast<int>(AudioManager::SoundType::Click));
  PlaySound(static_cast<int>(AudioManager::SoundType::Collect));
  if (!rewardPanelView) return;
  // Taken before the panel is hidden, so the flight starts where the player saw the icon.
  Vec2 start = rewardPanelView->earnImageRewardPanel->canvasRect().Center();
  HidePanel(rewardPanel);
  switch (currentEarnedTypeRewardPanel) {
    case EarnType::Gem:
      UpdateGemTextInfoPanel();
      AnimatedCurrienciesTween(start, currencyBar->gemImageInfoPanel->canvasRect().Center(), EarnType::Gem);
      break;
    case EarnType::XP:
      UpdateLevelBarInfoPanel();
      // XP has no flying icons; it may complete a level instead, and the current menu is passed
      // along as the place the check came from.
      if (checkLevelUp) checkLevelUp(currentMenuType);
      break;
    case EarnType::Coin:
      UpdateCoinTextInfoPanel();
      AnimatedCurrienciesTween(start, currencyBar->coinImageInfoPanel->canvasRect().Center(), EarnType::Coin);
      break;
    case EarnType::Skin: break;
  }
}

void MenuUIManager::AnimatedCurrienciesTween(Vec2 pStartPos, Vec2 pTargetPos, EarnType pEarnType) {
  if (!flyingCurrencies) return;
  const char* sprite = pEarnType == EarnType::Gem ? sprites::kGem : pEarnType == EarnType::Coin ? sprites::kCoin : "";
  // The callback captures this manager, which therefore has to outlive the flight.
  flyingCurrencies->Fly(sprite, pStartPos, pTargetPos, [this] {
    ++currencyLandings;
    if (vibrateBoost) vibrateBoost();
  });
}

void MenuUIManager::ShowNotEnoughPanel(EarnType pEarnType, MenuType pCurrentMenuType) {
  // Stored even when the panel has no view, because both button handlers read it to know which
  // menu to hide.
  currentItemsMenuType = pCurrentMenuType;
  lastNotEnoughEarnType = pEarnType;
  if (notEnoughPanelView) {
    NotEnoughPanelView& v = *notEnoughPanelView;
    ShowPanel(notEnoughPanel);
    // For XP or a skin, the icons and texts keep whatever they showed last.
    if (pEarnType == EarnType::Gem || pEarnType == EarnType::Coin) {
      const bool gem = pEarnType == EarnType::Gem;
      v.freeButtonImageNotEnoughPanel->sprite = gem ? sprites::kGem : sprites::kCoin;
      v.bigIcon->sprite = v.freeButtonImageNotEnoughPanel->sprite;
      texts.Bind(v.freeButtonTextNotEnoughPanel, gem ? "FREE GEM" : "FREE COIN");
      texts.Bind(v.headerTextNotEnoughPanel, gem ? "NOT ENOUGH GEM" : "NOT ENOUGH COIN");
    }
  }
  PlaySound(static_cast<int>(AudioManager::SoundType::NotEnough));
}

void MenuUIManager::ClickFreeButtonNotEnoughPanel() {
  PlayClick();
  ClickExitButton(static_cast<int>(ExitType::NotEnoughPanel));
  // The spin wheel pays the free coins and gems: open it (when its view exists), leave the menu.
  ClickMenuButtonMainMenu(MenuType::SpinWheelMenu);
  // With no spin wheel view the calling menu stays up, so the player is not left without a menu.
  if (HasView(MenuType::SpinWheelMenu)) HideMenu(currentItemsMenuType);
}

void MenuUIManager::ClickShopButtonNotEnoughPanel() {
  PlayClick();
  ClickExitButton(static_cast<int>(ExitType::NotEnoughPanel));
  // Here the calling menu is hidden before the shop opens, the reverse of the free button. If the
  // calling menu is the shop itself, hiding it afterwards would close what was just opened.
  if (HasView(MenuType::ShopMenu)) HideMenu(currentItemsMenuType);
  ClickMenuButtonMainMenu(MenuType::ShopMenu);
}

}  // namespace mu
