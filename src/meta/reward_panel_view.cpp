/*
 * Builds the reward card once, in the constructor, and leaves it hidden with its parts reachable
 * through public pointers. Two panels share the same box in the middle, one for an amount with its
 * icon and one for a skin. Both buttons run the same handler in the menu manager.
 */
#include "meta/reward_panel_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

RewardPanelView::RewardPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "RewardPanel", {0, 0}, {820, 640});
  root = card;
  m.texts.Bind(MenuWidgets::CardHeader(card, MenuColors::gold), "REWARD");
  glow = UIFactory::Image(card, "Glow", sprites::kSparkle, {0, 40}, {520, 520}, {1.0f, 0.85f, 0.3f, 0.8f});
  // The rays breathe slowly behind the reward.
  DOScale(static_cast<UIRect*>(glow), 1.12f, 1.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

  earnPanelRewardPanel = card->Add<UIRect>("EarnPanel");
  earnPanelRewardPanel->Place(0.5f, 0.5f, {0, 40}, {600, 320});
  earnImageRewardPanel = UIFactory::Image(earnPanelRewardPanel, "EarnImage", sprites::kCoin, {0, 40}, {190, 190});
  earnImageRewardPanel->preserveAspect = true;
  earnTextRewardPanel = MenuWidgets::Title(earnPanelRewardPanel, "EarnText", 80, {0, -110}, {560, 100});

  unlockedPanelRewardPanel = card->Add<UIRect>("UnlockedPanel");
  unlockedPanelRewardPanel->Place(0.5f, 0.5f, {0, 40}, {600, 320});
  unlockedSkinImage = UIFactory::Image(unlockedPanelRewardPanel, "Skin", sprites::kCircle, {0, 40}, {190, 190},
                                       MenuColors::pink);
  UIImage* eyes = UIFactory::Image(unlockedSkinImage, "Eyes", "world/eyes", {0, 20}, {130, 130});
  eyes->preserveAspect = true;
  unlockedSkinText = MenuWidgets::Title(unlockedPanelRewardPanel, "SkinName", 56, {0, -110}, {560, 80});
  // Both panels sit at {0, 40} with size 600 by 320, so showing one means hiding the other; the
  // earn panel is the one left on.
  unlockedPanelRewardPanel->SetActive(false);

  auto collect = [&m] { m.ClickExitButton(static_cast<int>(MenuUIManager::ExitType::RewardPanel)); };
  collectButton = MenuWidgets::Button(card, "CollectButton", {0, 50}, {380, 130}, MenuColors::play, collect, "", 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(collectButton->Find("Label")), "COLLECT");
  closeButton = MenuWidgets::CloseButton(card, collect);
  // An opener has to activate the card and also scale it up, since activating alone would leave it
  // at size zero.
  card->scale = {0, 0};
  card->SetActive(false);
}

}  // namespace mu
