#pragma once
// The end of a match on screen, drawn from the end menu's state (meta/end_menu.h): the text naming
// how the match ended over a card with the statistics (score, place in battle royale, kills, time
// alive) on the left and what the match paid (coins, trophies, the level bar filling with the
// earned XP) on the right; the numbers roll up as the card opens, a new record gets a ribbon with a
// burst, a level gained bounces the level star. Once the XP is counted the buttons come in: home,
// play again, the quest button (with its badge) and, below 3000 coins with a video ready, the
// double-coin offer beside the coins. Paths:
//   Menus/SafeArea/EndMenu/EndText, .../Card/Stats/ScoreRow (child Value), .../KillsRow,
//   .../TimeRow, .../PlaceRow, .../Card/Rewards/CoinRow (children Badge, Value, DoubleButton),
//   .../TrophyRow, .../Card/Rewards/LevelBar (children Star/LevelText, XPSlider, XPText),
//   .../Card/Stats/ScoreRow/NewRecord, .../Buttons/PlayAgainButton, .../Buttons/HomeButton,
//   .../Buttons/QuestButton (child Mark)
#include <cstdint>
#include <string>

#include "meta/menu_view.h"

namespace mu {

class EndMenu;

class EndMenuView : public MenuView {
 public:
  static constexpr float kRollSeconds = 0.9f;
  static constexpr float kCardHeight = 480, kTextHeight = 100, kButtonsBottom = 40, kBarHeight = 130;

  EndMenuView(MenuUIManager& menus, EndMenu& state, UIRect* parent);
  ~EndMenuView() override;
  // The statistics panel has just been filled: the counters start rolling from zero.
  void Opened();
  // Puts the state on the widgets (every frame while the menu shows), `dt` real seconds on.
  void Sync(float dt);

  UIText* endText = nullptr;
  UIImage* card = nullptr;
  UIText* scoreValue = nullptr;
  UIText* killsValue = nullptr;
  UIText* timeValue = nullptr;
  UIRect* placeRow = nullptr;
  UIText* placeValue = nullptr;
  UIImage* earnedCoinImage = nullptr;
  UIText* earnedCoinValue = nullptr;
  UIText* earnedTrophyValue = nullptr;
  UIButton* doubleCoinButton = nullptr;
  UIImage* levelStar = nullptr;
  UIText* levelText = nullptr;
  UISlider* xpSlider = nullptr;
  UIText* xpText = nullptr;
  UIRect* newRecord = nullptr;
  UIImage* newRecordBurst = nullptr;
  UIRect* buttonsPanel = nullptr;
  UIButton* playAgainButton = nullptr;
  UIButton* homeButton = nullptr;
  UIButton* questButton = nullptr;
  UIImage* questMark = nullptr;

 private:
  // A value rolling from `from` to `to` over kRollSeconds (unscaled time).
  struct Roll {
    double from = 0, to = 0;
    float t = 1;
    double Now() const;
  };
  void Restart(Roll& r, double to, double from = 0);
  void Place();
  UIRect* scoreCaption_ = nullptr;
  EndMenu& state_;
  Roll score_, kills_, time_, coins_, trophies_;
  double targetCoins_ = 0;
  std::string level_;
  bool newRecordShown_ = false, buttonsShown_ = false, doubleShown_ = false;
};

}  // namespace mu
