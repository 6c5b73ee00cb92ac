#pragma once
// The level-up menu on screen, drawn from its state (meta/level_up_menu.h): the big star with the
// new level drops in with a bounce over bursting rays and a ring, the "LEVEL UP!" ribbon, the coins
// and gems it paid, and the skins and fonts the level unlocks; every further level bursts again.
// The continue button comes in after the last one. Paths: Menus/SafeArea/LevelUPMenu/Banner
// (children Rays, Ring, Star/LevelText), .../Ribbon, .../Rewards/CoinPill, .../Rewards/GemPill,
// .../Unlocked/Item0..7, .../ContinueButton.
#include <array>
#include <cstddef>

#include "meta/menu_view.h"

namespace mu {

class LevelUpMenu;

class LevelUpMenuView : public MenuView {
 public:
  static constexpr int kItemSlots = 8;  // four skins and four fonts

  LevelUpMenuView(MenuUIManager& menus, LevelUpMenu& state, UIRect* parent);
  ~LevelUpMenuView() override;
  void Sync(float dt);

  UIRect* banner = nullptr;
  UIImage* rays = nullptr;
  UIImage* ring = nullptr;
  UIImage* star = nullptr;
  UIText* levelText = nullptr;
  UIRect* ribbon = nullptr;
  UIText* coinValue = nullptr;
  UIText* gemValue = nullptr;
  UIRect* unlocked = nullptr;
  struct ItemSlot {
    UIImage* card = nullptr;
    UIImage* body = nullptr;  // a skin: the body colour with its picture
    UIImage* picture = nullptr;
    UIText* sample = nullptr;  // a font: "Aa" in that face
    UIText* name = nullptr;
  };
  std::array<ItemSlot, kItemSlots> items{};
  UIButton* continueButton = nullptr;

 private:
  void Burst();
  LevelUpMenu& state_;
  size_t paidSeen_ = 0;
  bool continueShown_ = false;
};

}  // namespace mu
