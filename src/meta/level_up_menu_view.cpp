/*
 * Builds the level-up screen once and then copies the menu's state onto it at each tick. The view
 * decides nothing about rewards: Sync reads the state's fields, and the continue button passes its
 * click back to the state. The growing list of paid levels is the signal for Burst, which restarts
 * the pop animations. The tweens that must be restarted or stopped carry ids, so Burst and the
 * destructor can find them.
 */
#include "meta/level_up_menu_view.h"

#include <filesystem>

#include "meta/item_in_shop.h"
#include "meta/level_up_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

namespace {
// "+" and a figure, built by appending: GCC 12 sees a false overlap in "+" + text (-Wrestrict).
std::string Plus(const std::string& figure) {
  std::string s(1, '+');
  s += figure;
  return s;
}
constexpr const char* kRaysId = "LevelUpRays";
constexpr const char* kRingId = "LevelUpRing";
constexpr const char* kStarId = "LevelUpStar";
// The turn has an id of its own, apart from the rays' scale, so that Burst can restart the scale
// without interrupting the rotation.
constexpr const char* kRaysTurnId = "LevelUpRaysTurn";
constexpr float kBannerY = 800;  // the banner's resting centre above the bottom edge
}  // namespace

LevelUpMenuView::LevelUpMenuView(MenuUIManager& m, LevelUpMenu& state, UIRect* parent) : MenuView(m), state_(state) {
  MakeTickingRoot(parent, "LevelUPMenu", [this](float dt) { Sync(dt); });

  // The falling banner: rays and a ring behind the star with the level.
  banner = root->Add<UIRect>("Banner");
  // Everything stands on the bottom edge, so the shortest (20:9) canvas holds it too.
  banner->Place(0.5f, 0, {0, kBannerY}, {300, 300});
  banner->pivot = {0.5f, 0.5f};  // the state moves the banner's centre
  rays = UIFactory::Image(banner, "Rays", sprites::kSparkle, {0, 0}, {760, 760}, {1, 0.86f, 0.35f, 0.85f});
  rays->raycastTarget = false;
  // The rays turn slowly for as long as the menu lives.
  m.engine()
      .tweens()
      .LocalRotate(rays, {0, 0, -360}, 14.f, RotateMode::FastBeyond360)
      .SetRelative()
      .SetLoops(-1)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .SetId(kRaysTurnId);
  ring = UIFactory::Image(banner, "Ring", sprites::kRing, {0, 0}, {300, 300}, {1, 1, 1, 0.9f});
  ring->raycastTarget = false;
  star = UIFactory::Image(banner, "Star", sprites::kStar, {0, 0}, {260, 260});
  star->preserveAspect = true;
  levelText =
      UIFactory::Label(star, "LevelText", "2", 96, Color::White(), {0, -6}, {170, 120}, 0.5f, 0.5f, UIFonts::kDisplay);
  levelText->shadow = true;
  levelText->shadowColor = {0.55f, 0.30f, 0.0f, 0.9f};
  levelText->shadowOffset = {0, -6};
  levelText->bestFit = true;

  // Kept as an image here because the sliced type and the sprite belong to UIImage; the member is
  // a plain UIRect, which is enough for the scaling in Burst.
  UIImage* ribbonImage =
      UIFactory::Image(root, "Ribbon", sprites::kPill, {0, 525}, {760, 124}, MenuColors::xp, 0.5f, 0);
  ribbonImage->type = UIImage::Type::Sliced;
  ribbonImage->shadow = true;
  ribbonImage->shadowColor = {0.1f, 0.1f, 0.45f, 0.6f};
  ribbon = ribbonImage;
  m.texts.Bind(MenuWidgets::Title(ribbon, "Text", 80, {0, 4}, {700, 110}), "LEVEL UP!");

  UIRect* rewards = root->Add<UIRect>("Rewards");
  rewards->Place(0.5f, 0, {0, 400}, {720, 110});
  UIImage* coin = MenuWidgets::Pill(rewards, "CoinPill", sprites::kCoin, {-190, 0}, {300, 96});
  // The cast is unchecked and Sync writes through the pointer without a test, so the pill must
  // have a text child named "Value".
  coinValue = static_cast<UIText*>(coin->Find("Value"));
  UIImage* gem = MenuWidgets::Pill(rewards, "GemPill", sprites::kGem, {190, 0}, {300, 96});
  gemValue = static_cast<UIText*>(gem->Find("Value"));

  UIImage* card = MenuWidgets::Card(root, "Unlocked", {0, 180}, {1240, 210}, 0.5f, 0);
  unlocked = card;
  UIText* caption =
      UIFactory::Label(card, "Caption", "", 30, MenuColors::ink, {0, -8}, {600, 40}, 0.5f, 1, UIFonts::kDisplay);
  m.texts.Bind(caption, "UNLOCKED");
  for (int i = 0; i < kItemSlots; ++i) {
    ItemSlot& s = items[static_cast<size_t>(i)];
    // Eight slots at a pitch of 150 run from -525 to 525, symmetric about the middle. With cards
    // 136 wide the row takes 1186 of the panel's 1240. Sync moves the slots in use so that a
    // shorter row is centred too.
    const float x = -525.f + 150.f * static_cast<float>(i);
    s.card = UIFactory::Image(card, "Item" + std::to_string(i), sprites::kPanelSmall, {x, -22}, {136, 150},
                              {0.93f, 0.95f, 1.f, 1});
    s.card->type = UIImage::Type::Sliced;
    s.body = UIFactory::Image(s.card, "Body", sprites::kCircle, {0, 14}, {92, 92}, MenuColors::blue);
    // The picture starts without a sprite; Sync chooses the sprite, size and offset for the item
    // in the slot.
    s.picture = UIFactory::Image(s.body, "Picture", "", {0, 6}, {76, 52});
    s.picture->preserveAspect = true;
    s.sample = UIFactory::Label(s.card, "Sample", "Aa", 56, MenuColors::ink, {0, 14}, {120, 90});
    s.name = UIFactory::Label(s.card, "Name", "", 22, MenuColors::ink, {0, 8}, {128, 34}, 0.5f, 0, "bold");
    s.name->bestFit = true;
    s.name->minFontSize = 12;
    s.card->SetActive(false);
  }

  continueButton = MenuWidgets::Button(
      root, "ContinueButton", {0, 25}, {440, 140}, MenuColors::play,
      [this] { state_.ClickContinueButtonLevelUPMenu(); }, sprites::kPlay, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(continueButton->Find("Label")), "CONTINUE");
  // Hidden to match continueShown_, which starts false; Sync touches the button only when the two
  // flags differ.
  continueButton->SetActive(false);
}

// The turn and the breathing of the rays loop without end, and the breathing is started by a
// callback that holds this view, so they have to be stopped before the view goes.
LevelUpMenuView::~LevelUpMenuView() {
  Engine& e = menus_.engine();
  e.tweens().Kill(kRaysId);
  e.tweens().Kill(kRingId);
  e.tweens().Kill(kStarId);
  e.tweens().Kill(kRaysTurnId);
}

// Restarts the whole effect from its first frame. Each part kills its earlier tweens by id before
// resetting the fields they write; otherwise the breathing left over from the previous level would
// pull at the same scale as the new growth.
void LevelUpMenuView::Burst() {
  Engine& e = menus_.engine();
  // The rays grow out and keep breathing; a ring rushes out and fades; the star pops.
  e.tweens().Kill(kRaysId);
  // From 0.3 to full size in half a second; on completion the second tween swings between 1 and
  // 1.1, 1.2 seconds each way, under the same id so that the next burst ends it as well.
  rays->scale = {0.3f, 0.3f};
  DOScale(rays, 1, 0.5f).SetEase(Ease::OutBack).SetId(kRaysId).SetUpdate(true).OnComplete([this] {
    DOScale(rays, 1.1f, 1.2f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine).SetId(kRaysId).SetUpdate(true);
  });
  e.tweens().Kill(kRingId);
  ring->scale = {0.8f, 0.8f};
  // The previous burst left the ring faded to 0, so the alpha has to be restored. Scale and fade
  // share one id and one length, and a single Kill ends both.
  ring->alpha = 1;
  DOScale(ring, 2.4f, 0.7f).SetEase(Ease::OutCubic).SetId(kRingId).SetUpdate(true);
  DOGroupAlpha(ring, 0, 0.7f).SetEase(Ease::InQuad).SetId(kRingId).SetUpdate(true);
  e.tweens().Kill(kStarId);
  star->scale = {0.5f, 0.5f};
  DOScale(star, 1, 0.45f).SetEase(Ease::OutBack).SetId(kStarId).SetUpdate(true);
  ribbon->scale = {0.7f, 0.7f};
  DOScale(ribbon, 1, 0.35f).SetEase(Ease::OutBack).SetUpdate(true);
}

// Safe to repeat with unchanged state: texts and slots are simply written again, while the burst
// and the button's pop start only on a change. The time step is not needed, since the tweens do
// the moving.
void LevelUpMenuView::Sync(float) {
  const LevelUpMenu& s = state_;
  // The state drops the banner from 460 above its resting place (its y runs 230 -> -230).
  banner->anchoredPosition = {s.levelUPPanelPosition.x, kBannerY + s.levelUPPanelPosition.y + 230.f};
  // A shorter list means the count has started over. Having seen 3 with 1 now in the list, the
  // mark drops to 0 and that one level bursts. Several levels added between two ticks give one
  // burst.
  if (s.paidLevels.size() < paidSeen_) paidSeen_ = 0;
  if (s.paidLevels.size() > paidSeen_) {
    paidSeen_ = s.paidLevels.size();
    Burst();
  }
  levelText->text = s.levelValueTextLevelUPMenu;
  coinValue->text = Plus(s.rewardCoinValueTextLevelUPMenu);
  gemValue->text = Plus(s.rewardGemValueTextLevelUPMenu);

  // The skins first, then the fonts, side by side; the card goes when the level unlocks nothing.
  size_t k = 0;
  // Puts an item into the next free card. Empty state slots are skipped without using up a card,
  // so two skins and one font fill cards 0, 1 and 2 with no gap.
  auto put = [&](const ItemData* item, bool font) {
    if (!item || k >= items.size()) return;
    ItemSlot& slot = items[k++];
    slot.card->SetActive(true);
    slot.body->SetActive(!font);
    slot.sample->SetActive(font);
    slot.name->text = item->itemName;
    if (font) {
      const FontAsset& f = item->itemFontValue;
      // Has keeps a face from being registered again at each tick. The font's file is looked up in
      // the folder of the regular font, and a face that is still not available is shown in bold.
      if (!UIFonts::Has(f.name) && !f.file.empty())
        UIFonts::Register(f.name, (std::filesystem::path(UIFonts::FileOf("regular")).parent_path() / f.file).string());
      slot.sample->font = UIFonts::Has(f.name) ? f.name : "bold";
    } else {
      // The body takes its colour from the skin's card in the shop, or pink when there is no such
      // card.
      const ItemInShop* card = menus_.FindSkinCard(item->itemName);
      slot.body->color = card ? card->display.bodyColor : MenuColors::pink;
      const bool art = menus_.hasSprite && menus_.hasSprite(item->itemSkinSprite.name);
      // The skin's own picture over the body (as on the skins menu's cards), else a pair of eyes.
      slot.picture->sprite = art ? item->itemSkinSprite.name : "world/eyes";
      // With the body 92 wide, the art is about 89 with an eye mask and about 86 without. Size and
      // offset are set in both cases because the same card may have held another kind of picture
      // for the level before.
      const float side = slot.body->sizeDelta.x * (item->eyeMask ? 0.97f : 0.93f);
      slot.picture->sizeDelta = art ? Vec2{side, side} : Vec2{76, 52};
      slot.picture->anchoredPosition = art ? Vec2{0, 0} : Vec2{0, 6};
    }
  };
  for (const ItemData* item : s.unlockedSkinSlots) put(item, false);
  for (const ItemData* item : s.unlockedFontSlots) put(item, true);
  // Saved before the next loop runs k to the end; the panel's visibility and the centring both
  // need the number of cards in use. Three cards, for example, land at -150, 0 and 150.
  const size_t shown = k;
  for (; k < items.size(); ++k) items[k].card->SetActive(false);
  unlocked->SetActive(shown > 0);
  // The slots in use are centred.
  for (size_t i = 0; i < shown; ++i)
    items[i].card->anchoredPosition.x = 150.f * (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f);

  // Acts only when the flag changes, so the pop plays once as the button appears instead of
  // starting again at each tick.
  if (s.continueButtonShown != continueShown_) {
    continueShown_ = s.continueButtonShown;
    continueButton->SetActive(continueShown_);
    if (continueShown_) {
      continueButton->scale = {0.5f, 0.5f};
      DOScale(continueButton, 1, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    }
  }
}

}  // namespace mu
