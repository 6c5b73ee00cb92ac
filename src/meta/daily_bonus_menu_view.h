#pragma once
// The daily-bonus menu: seven day tiles (six in two rows of three, the seventh tall on the right),
// the claim button and the double-by-video button with its unavailable mark; opened from the gift
// tile after today's claim, it shows the streak, the time to the next bonus and a back button.
// Paths: Menus/SafeArea/DailyBonusMenu/Day1 ... Day7 (children DayText, ItemPanel/ValueText,
// ItemPanel/ItemImage, Clear, Frame), .../ClaimButton, .../DoubleButton, .../BackButton.
#include <vector>

#include "meta/menu_view.h"
#include "meta/meta_menu_tables.h"

namespace mu {

class DailyBonusMenuView : public MenuView {
 public:
  DailyBonusMenuView(MenuUIManager& menus, UIRect* parent);
  // One tile per day (made once, at the first initialisation).
  void BuildTiles(const std::vector<DailyBonusPrice>& prices);
  void SetMarks(int day, bool collected, bool framed);
  // Claim and double buttons (today's offer) or the next bonus's time and a back button.
  void ShowClaimable(bool claimable);
  void SetDoubleAvailable(bool available);
  void SetNextTime(const std::string& hms);
  // The canvas centre of a tile's icon (where its flying icons start).
  Vec2 TileIconCenter(int day) const;

  struct Tile {
    UIImage* card = nullptr;
    UIText* dayText = nullptr;
    UIText* valueText = nullptr;
    UIImage* itemImage = nullptr;
    UIRect* clearDayPanel = nullptr;
    UIRect* frame = nullptr;
  };
  std::vector<Tile> tiles;
  UIText* title = nullptr;
  UIRect* contentDailyBonusMenu = nullptr;       // the six normal tiles
  UIRect* contentDailyBonusSevenMenu = nullptr;  // the last day's tile
  UIButton* claimButtonDailyBonusMenu = nullptr;
  UIButton* doubleButtonDailyBonusMenu = nullptr;
  UIRect* doubleButtonUnAvailablePanelDailyBonusMenu = nullptr;
  UIButton* backButton = nullptr;
  UIImage* nextTimePanel = nullptr;
  UIText* nextTimeText = nullptr;
  std::string nextTime;
};

}  // namespace mu
