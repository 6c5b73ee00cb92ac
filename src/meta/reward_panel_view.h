#pragma once
// The reward panel: announces what a feature has just paid (coins, gems, experience or a skin) over
// a glow; its collect and close buttons collect it, and coins and gems then fly into the bar.
// Paths: Menus/Panels/RewardPanel/EarnPanel (children EarnImage, EarnText), .../UnlockedPanel,
// .../CollectButton, .../CloseButton.
#include "meta/menu_view.h"

namespace mu {

class RewardPanelView : public MenuView {
 public:
  RewardPanelView(MenuUIManager& menus, UIRect* parent);

  UIImage* card = nullptr;
  UIRect* earnPanelRewardPanel = nullptr;
  UIImage* earnImageRewardPanel = nullptr;
  UIText* earnTextRewardPanel = nullptr;
  UIRect* unlockedPanelRewardPanel = nullptr;
  UIImage* unlockedSkinImage = nullptr;
  UIText* unlockedSkinText = nullptr;
  UIImage* glow = nullptr;
  UIButton* collectButton = nullptr;
  UIButton* closeButton = nullptr;
};

}  // namespace mu
