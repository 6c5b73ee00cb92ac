#pragma once
// The client's stand-in for the menus until the main menu is built: a quick-play bar with one
// button per mode, and after the player's death a play-again and a home button. The buttons call
// the menu manager the way the real menus do (play, then the mode; the end menu's buttons), so a
// match starts through the connecting screen as it will from the main menu. Paths are stable for
// scripts:
//   QuickPlay/Bar/FFAButton, QuickPlay/Bar/TeamsButton, QuickPlay/Bar/TagButton,
//   QuickPlay/Bar/BattleRoyaleButton, QuickPlay/End/PlayAgainButton, QuickPlay/End/HomeButton,
//   QuickPlay/BiggerStartButton (a rewarded video: the next match starts bigger),
//   QuickPlay/End/ExtraLifeButton (a rewarded video: the match goes on, while the offer stands)
// A banner across the top, QuickPlay/Notice (its text QuickPlay/Notice/Text), tells the player
// while the profile cannot be saved (PlayerPrefs::SaveProblem); it takes no touches.
#include <cstdint>

namespace mu {

class Engine;
class GameWorld;
class UICanvas;
class UIRect;
class UIText;
class UIButton;

class QuickPlayBar {
 public:
  QuickPlayBar(UICanvas& canvas, GameWorld& world);
  ~QuickPlayBar();
  QuickPlayBar(const QuickPlayBar&) = delete;
  QuickPlayBar& operator=(const QuickPlayBar&) = delete;

  // The bar as the match's state stands: the mode buttons in the main menu, the end buttons after
  // the player's death, nothing while a match plays or connects.
  void Refresh();
  // Starts a match of the mode (GameManager::GameMode as an int) the way the menus do.
  void ClickMode(int mode);
  void ClickPlayAgain();
  void ClickHome();
  // The rewarded videos the real menus will offer: the extra life and the bigger start.
  void ClickExtraLife();
  void ClickBiggerStart();

  UIRect* root = nullptr;
  UIRect* bar = nullptr;
  UIRect* end = nullptr;
  UIText* status = nullptr;
  UIRect* notice = nullptr;
  UIText* noticeText = nullptr;
  UIButton* extraLifeButton = nullptr;
  UIButton* biggerStartButton = nullptr;

 private:
  // Declines the extra-life offer when it is open, so the end menu's buttons apply.
  void LeaveExtraLife();
  GameWorld& world_;
  uint64_t hook_ = 0;
};

}  // namespace mu
