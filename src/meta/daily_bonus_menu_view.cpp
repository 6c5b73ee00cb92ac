/*
 * Builds the daily reward screen in two stages: the constructor makes the holders, buttons and
 * countdown pill, and BuildTiles later fills the holders from the price list. The other methods
 * work on what already exists: SetMarks sets a tile's state, ShowClaimable swaps the claim buttons
 * for the back button and countdown, and SetDoubleAvailable and SetNextTime update single widgets.
 * Days are zero-based in the calls and shown from one. Until BuildTiles has run, SetMarks does
 * nothing and TileIconCenter gives a default point.
 */
#include "meta/daily_bonus_menu_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

namespace {
constexpr Vec2 kTile{250, 250};
constexpr float kGap = 26;
// The height equals two grid rows and their gap: 2 * 250 + 26 = 526. Change kTile or kGap and this
// has to follow.
constexpr Vec2 kSeventh{330, 526};
}  // namespace

DailyBonusMenuView::DailyBonusMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "DailyBonusMenu");
  title = MenuWidgets::Title(root, "Title", 96, {0, -40}, {1100, 110}, 0.5f, 1);
  m.texts.Bind(title, "DAILY BONUS");
  // The tiles' two holders: the grid of six left, the tall seventh right, together centred.
  const float gridW = 3 * kTile.x + 2 * kGap;
  // gridW is 3 * 250 + 2 * 26 = 802, so total is 802 + 26 + 330 = 1158. The holders' centres come
  // out at x = -178 and x = 414, which leaves the same gap of 26 between their edges.
  const float total = gridW + kGap + kSeventh.x;
  contentDailyBonusMenu = root->Add<UIRect>("Content");
  contentDailyBonusMenu->Place(0.5f, 0.5f, {-total * 0.5f + gridW * 0.5f, 50}, {gridW, kSeventh.y});
  contentDailyBonusSevenMenu = root->Add<UIRect>("ContentSeven");
  contentDailyBonusSevenMenu->Place(0.5f, 0.5f, {total * 0.5f - kSeventh.x * 0.5f, 50}, kSeventh);

  claimButtonDailyBonusMenu = MenuWidgets::Button(root, "ClaimButton", {-230, 60}, {420, 150}, MenuColors::play,
                                                  [&m] { m.ClickClaimButtonDailyBonusMenu(); }, sprites::kCheck, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(claimButtonDailyBonusMenu->Find("Label")), "CLAIM");
  doubleButtonDailyBonusMenu = MenuWidgets::Button(root, "DoubleButton", {230, 60}, {420, 150}, MenuColors::blue,
                                                   [&m] { m.ClickDoubleButtonDailyBonusMenu(); }, sprites::kVideo, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(doubleButtonDailyBonusMenu->Find("Label")), "CLAIM x2");
  // No video ready: a small dark pill over the button's corner says so.
  UIImage* na = MenuWidgets::Pill(doubleButtonDailyBonusMenu, "UnAvailablePanel", sprites::kVideo, {0, 12},
                                  {260, 52}, 0.5f, 1);
  na->raycastTarget = false;
  m.texts.Bind(static_cast<UIText*>(na->Find("Value")), "NO VIDEO");
  doubleButtonUnAvailablePanelDailyBonusMenu = na;

  backButton = MenuWidgets::BackButton(root, [&m] { m.ClickBackButtonDailyBonusMenu(); });
  nextTimePanel = MenuWidgets::Pill(root, "NextTime", sprites::kGift, {0, 80}, {720, 110}, 0.5f, 0);
  nextTimeText = static_cast<UIText*>(nextTimePanel->Find("Value"));
  nextTimeText->fontSize = 50;
  // The callback reads nextTime at each refresh, so the text follows the member; it captures this,
  // so the view must outlive the binding.
  m.texts.Bind(nextTimeText, "NEXT BONUS IN {0}", [this] { return std::vector<std::string>{nextTime}; });
  ShowClaimable(true);
}

void DailyBonusMenuView::BuildTiles(const std::vector<DailyBonusPrice>& prices) {
  // Builds once: a second call keeps the first tiles, even when it is given other prices.
  if (!tiles.empty()) return;
  const int n = static_cast<int>(prices.size());
  for (int d = 0; d < n; ++d) {
    // The last price in the list, not a fixed day number, gets the tall card; with seven prices
    // that is d = 6.
    const bool last = d == n - 1;
    const DailyBonusPrice& p = prices[static_cast<size_t>(d)];
    UIRect* parent = last ? contentDailyBonusSevenMenu : contentDailyBonusMenu;
    Vec2 size = last ? kSeventh : kTile;
    Vec2 pos{0, 0};
    if (!last) {
      const int col = d % 3, row = d / 3;
      // Centres steps of 276 on the holder: d = 0 lands at {-276, 138} and d = 4, column 1 of row
      // 1, at {0, -138}.
      pos = {(col - 1) * (kTile.x + kGap), row == 0 ? (kTile.y + kGap) * 0.5f : -(kTile.y + kGap) * 0.5f};
    }
    Tile t;
    t.card = MenuWidgets::Card(parent, "Day" + std::to_string(d + 1), pos, size);
    t.card->shadowSpread = 10;
    const Color band = last ? MenuColors::gem : p.itemType == DailyBonusItemType::Gem ? MenuColors::teal : MenuColors::orange;
    t.dayText = MenuWidgets::CardHeader(t.card, band, last ? 86 : 66);
    t.dayText->name = "DayText";
    t.dayText->sizeDelta = {-20, -6};
    // A copy for the callback, which may run again after the loop has moved on.
    const int day = d + 1;
    menus_.texts.Bind(t.dayText, "Day {0}", [day] { return std::vector<std::string>{std::to_string(day)}; });
    UIRect* item = t.card->Add<UIRect>("ItemPanel");
    item->Place(0.5f, 0.5f, {0, last ? -30.f : -22.f}, {size.x - 30, size.y - (last ? 110 : 84)});
    const float iconSize = last ? 230 : 110;
    UIImage* glow = UIFactory::Image(item, "Glow", sprites::kSparkle, {0, 30}, {iconSize * 1.5f, iconSize * 1.5f},
                                     p.itemType == DailyBonusItemType::Gem ? Color{0.75f, 0.45f, 1.f, 0.55f}
                                                                           : Color{1.f, 0.85f, 0.3f, 0.55f});
    glow->raycastTarget = false;
    t.itemImage = UIFactory::Image(item, "ItemImage", p.itemType == DailyBonusItemType::Gem ? sprites::kGem : sprites::kCoin,
                                   {0, last ? 40.f : 20.f}, {iconSize, iconSize});
    t.itemImage->preserveAspect = true;
    if (last) {
      // The last day's case of gems: a big gem with two smaller ones at its feet.
      for (float x : {-95.f, 95.f}) {
        UIImage* small = UIFactory::Image(item, "SideGem", sprites::kGem, {x, -50}, {90, 90});
        small->preserveAspect = true;
      }
    }
    t.valueText = MenuWidgets::Title(item, "ValueText", last ? 66 : 50, {0, 8}, {size.x - 40, last ? 80.f : 60.f}, 0.5f, 0);
    t.valueText->color = MenuColors::ink;
    t.valueText->shadowColor = {1, 1, 1, 0.6f};
    t.valueText->text = FormatN0(p.price);
    // Collected: the card greys out under a green check.
    UIImage* clear = UIFactory::Image(t.card, "Clear", sprites::kPanel, {0, 0}, {0, 0}, {0.05f, 0.12f, 0.3f, 0.55f});
    clear->Stretch();
    clear->type = UIImage::Type::Sliced;
    clear->raycastTarget = false;
    UIImage* check = UIFactory::Image(clear, "Check", sprites::kCircle, {0, 0}, {120, 120}, MenuColors::play);
    check->shadow = true;
    check->shadowColor = {0.1f, 0.35f, 0.05f, 0.8f};
    check->shadowOffset = {0, -6};
    UIImage* tick = UIFactory::Image(check, "Tick", sprites::kCheck, {0, 0}, {80, 80});
    tick->preserveAspect = true;
    t.clearDayPanel = clear;
    // Today's tile: a thick gold frame that breathes.
    UIImage* frame = t.card->Add<UIImage>("Frame");
    frame->Stretch(-12);
    frame->sprite = sprites::kOutline;
    frame->type = UIImage::Type::Sliced;
    frame->pixelsPerUnitMultiplier = 0.45f;
    frame->color = MenuColors::gold;
    frame->raycastTarget = false;
    t.frame = frame;
    // Endless and started once here; SetMarks only toggles the frame's visibility, so marking a
    // day again adds no second tween.
    DOGroupAlpha(frame, 0.55f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    // Both start hidden until SetMarks says which day is collected or framed.
    clear->SetActive(false);
    frame->SetActive(false);
    tiles.push_back(t);
  }
}

void DailyBonusMenuView::SetMarks(int day, bool collected, bool framed) {
  if (day < 0 || day >= static_cast<int>(tiles.size())) return;
  Tile& t = tiles[static_cast<size_t>(day)];
  t.clearDayPanel->SetActive(collected);
  t.frame->SetActive(framed);
  // Today's tile stands out a little bigger.
  t.card->scale = framed ? Vec2{1.06f, 1.06f} : Vec2{1, 1};
}

// The two sets are exact opposites: the player sees either the claim buttons or the way back with
// the countdown.
void DailyBonusMenuView::ShowClaimable(bool claimable) {
  claimButtonDailyBonusMenu->SetActive(claimable);
  doubleButtonDailyBonusMenu->SetActive(claimable);
  backButton->SetActive(!claimable);
  nextTimePanel->SetActive(!claimable);
}

// The button stays in place without a video: it stops taking presses and the pill over it tells
// why.
void DailyBonusMenuView::SetDoubleAvailable(bool available) {
  doubleButtonDailyBonusMenu->interactable = available;
  doubleButtonUnAvailablePanelDailyBonusMenu->SetActive(!available);
}

void DailyBonusMenuView::SetNextTime(const std::string& hms) {
  // Stored first, because the refresh reads it back through the callback bound in the constructor.
  nextTime = hms;
  menus_.texts.Refresh(nextTimeText);
}

// Uses the icon's rect on the canvas rather than its position in the card, so the point can be
// used outside this menu's holders.
Vec2 DailyBonusMenuView::TileIconCenter(int day) const {
  if (day < 0 || day >= static_cast<int>(tiles.size())) return {};
  return tiles[static_cast<size_t>(day)].itemImage->canvasRect().Center();
}

}  // namespace mu
