#pragma once
// The level-up menu: after the end menu's XP animation (or an XP reward), every level gained is
// paid in turn, one second apart: the banner bounces in, the new level V shows with its rewards of
// V x 70 coins and V gems (written to the profile at once) and the skins and fonts that level V
// unlocks; the continue button shows after the last one and returns to the menu that was open.
// A level is paid once: the game manager's lastPlayerLevel advances with every payment.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/item_data.h"
#include "meta/menu_ui_manager.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class GameManager;
class PlayerPrefs;

class LevelUpMenu : public SceneObject {
 public:
  using MenuType = MenuUIManager::MenuType;
  static constexpr int kUnlockedSlots = 4;
  static constexpr float kSecondsPerLevel = 1.f;

  explicit LevelUpMenu(MenuUIManager& menus, std::string name = "LevelUPMenu", SceneObject* parent = nullptr);

  MenuUIManager& menus;
  PlayerPrefs*& prefs = menus.prefs;   // the menus' profile
  GameManager* gameManager = nullptr;  // GameManager::instance when null

  // --- What the menu shows ---
  MenuType lastMenuTypeLevelUPMenu = MenuType::EndMenu;
  Vec2 levelUPPanelPosition{0, 230};  // the banner's anchored position
  std::string levelValueTextLevelUPMenu, rewardCoinValueTextLevelUPMenu, rewardGemValueTextLevelUPMenu;
  bool continueButtonShown = false;
  // The four slots of each unlocked list: the item shown, or none.
  std::array<const ItemData*, kUnlockedSlots> unlockedSkinSlots{};
  std::array<const ItemData*, kUnlockedSlots> unlockedFontSlots{};
  // Levels paid so far (the shown level numbers, in order).
  std::vector<int> paidLevels;
  int rateUsOpened = 0;

  // The screens around it: the currency bar's coin and gem texts and the level event of the
  // analytics (each optional). After the levels of an end menu a due rate-us prompt opens through
  // the end menu's openRateUs.
  std::function<void()> refreshCurrencies;
  std::function<void(int level)> levelReached;

  // Starts the paying routine for the levels gained since lastPlayerLevel.
  void StartCheckLevelUp(MenuType returnTo);
  Routine CheckLevelUp(MenuType returnTo);
  void CheckUnlockedSkinItemsLevelUPMenu(int levelValue);
  void CheckUnlockedFontItemsLevelUPMenu(int levelValue);
  void ClickContinueButtonLevelUPMenu();
  // Whether the paying routine is running.
  bool isPaying = false;

 private:
  GameManager* GM() const;
  void AfterLevels(MenuType returnTo);
  static void Fill(const Items* items, int levelValue, std::array<const ItemData*, kUnlockedSlots>& slots);
};

}  // namespace mu
