/*
 * Pays out level-ups one at a time. A coroutine compares the player's level with the last one
 * paid, writes each reward to the profile, fills the fields that the view draws, and waits before
 * the next level. isPaying makes StartCheckLevelUp ignore calls while a run is under way. The
 * continue button is accepted once the last wait is over, and it leads back to the menu stored
 * when the check began.
 */
#include "meta/level_up_menu.h"

#include "core/game_manager.h"
#include "meta/end_menu.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "services/audio_manager.h"

namespace mu {

LevelUpMenu::LevelUpMenu(MenuUIManager& m, std::string objectName, SceneObject* parent)
    : SceneObject(std::move(objectName), parent), menus(m) {}

GameManager* LevelUpMenu::GM() const { return gameManager ? gameManager : GameManager::instance; }

void LevelUpMenu::StartCheckLevelUp(MenuType returnTo) {
  // A check already paying picks up any level gained meanwhile: one payment per level.
  if (isPaying) return;
  StartRoutine(CheckLevelUp(returnTo));
}

Routine LevelUpMenu::CheckLevelUp(MenuType returnTo) {
  GameManager* gm = GM();
  if (!gm) co_return;
  int gained = gm->GetPlayerLevel() - gm->lastPlayerLevel;
  lastMenuTypeLevelUPMenu = returnTo;
  // With nothing to pay the level-up menu is not opened, but the currency refresh and the rate-us
  // check still run.
  if (gained <= 0) {
    AfterLevels(returnTo);
    co_return;
  }
  isPaying = true;
  menus.ShowMenu(MenuType::LevelUPMenu);
  menus.HideMenu(returnTo);
  continueButtonShown = false;
  // One level at a time until lastPlayerLevel has caught up (it advances with every payment).
  while (gm->GetPlayerLevel() > gm->lastPlayerLevel) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(AudioManager::SoundType::LevelUP);
    levelUPPanelPosition = {0, 230};
    engine().tweens().ToVec2(this, &levelUPPanelPosition, {0, -230}, 0.6f).SetEase(Ease::OutBounce).SetSnapping();
    // The number shown is one above the stored level being reached: from lastPlayerLevel 3 the
    // player sees 5, worth 350 coins and 5 gems.
    int shown = gm->lastPlayerLevel + 2;
    levelValueTextLevelUPMenu = std::to_string(shown);
    gm->GA_PlayerLevelEvent(std::to_string(shown));
    if (levelReached) levelReached(shown);
    int coins = shown * 70;
    int gems = shown;
    if (prefs) {
      prefs->SetInt("Coin", prefs->GetInt("Coin") + coins);
      prefs->SetInt("Gem", prefs->GetInt("Gem") + gems);
    }
    rewardCoinValueTextLevelUPMenu = FormatN0(coins);
    rewardGemValueTextLevelUPMenu = FormatN0(gems);
    CheckUnlockedSkinItemsLevelUPMenu(shown);
    CheckUnlockedFontItemsLevelUPMenu(shown);
    paidLevels.push_back(shown);
    // Advanced before the wait, so a reward and the record of its payment are made in the same
    // step.
    gm->lastPlayerLevel += 1;
    co_await WaitSeconds{kSecondsPerLevel};
  }
  continueButtonShown = true;
  // Cleared before AfterLevels, so that a check started from one of its callbacks is not turned
  // away.
  isPaying = false;
  AfterLevels(returnTo);
}

void LevelUpMenu::AfterLevels(MenuType returnTo) {
  if (refreshCurrencies) refreshCurrencies();
  if (menus.isShowRateUsPanel && returnTo == MenuType::EndMenu) {
    ++rateUsOpened;
    if (menus.endMenu && menus.endMenu->openRateUs) menus.endMenu->openRateUs();
  }
}

void LevelUpMenu::Fill(const Items* items, int levelValue, std::array<const ItemData*, kUnlockedSlots>& slots) {
  slots.fill(nullptr);
  if (!items) return;
  size_t k = 0;
  for (const ItemDatas& group : items->items)
    for (const ItemData& item : group.itemDatas)
      if (item.itemRequiredLevel == levelValue) {
        // The slots point into the catalogue itself, so its items must stay in place while they
        // are listed. k keeps counting past the last slot: with six matches four are listed and
        // the warning reports six.
        if (k < slots.size()) slots[k] = &item;
        ++k;
      }
  // More than the list holds: the first ones in catalogue order are listed.
  if (k > slots.size())
    LogWarn("LevelUPMenu", "level {} unlocks {} {}s; the list shows the first {}", levelValue, k,
            items->itemType == ItemType::Skin ? "skin" : "font", slots.size());
}

void LevelUpMenu::CheckUnlockedSkinItemsLevelUPMenu(int levelValue) {
  Fill(menus.skinItems, levelValue, unlockedSkinSlots);
}

void LevelUpMenu::CheckUnlockedFontItemsLevelUPMenu(int levelValue) {
  Fill(menus.fontItems, levelValue, unlockedFontSlots);
}

void LevelUpMenu::ClickContinueButtonLevelUPMenu() {
  if (!continueButtonShown) return;
  if (AudioManager::instance) AudioManager::instance->PlaySound(AudioManager::SoundType::Click);
  menus.HideMenu(MenuType::LevelUPMenu);
  menus.ShowMenu(lastMenuTypeLevelUPMenu);
}

}  // namespace mu
