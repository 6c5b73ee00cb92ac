/*
 * Builds the ranking menu's widgets and keeps pointers to the parts that change later, while
 * clicks and scroll changes are handed to MenuUIManager. The constructor makes a hidden root with
 * the tabs and three hidden pages. BuildLeagueCards and BuildListRows fill those pages afterwards,
 * and each returns at once when its vector already has entries. Building a card only records a
 * reward's type and amount; LeagueRewardItem::Initialize later picks the panel to show. While the
 * root ticks, it drives RankingMenuView::Tick, which moves the loading dots and compares the
 * scroll position of each visible list with the last one seen.
 */
#include "meta/ranking_menu_view.h"

#include <cmath>

#include "core/item_data.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/ui_fonts.h"

namespace mu {

namespace {

// The menu's root: ticks the view every frame it is shown.
class TickedRoot : public UIRect {
 public:
  // Takes the view as a plain pointer, because the root is created inside the view's own
  // constructor, before that constructor has finished. Nothing may be called through it here.
  TickedRoot(std::string n, UIRect* parent, RankingMenuView* view) : UIRect(std::move(n), parent), view_(view) {}
  void Tick(float dt) override { view_->Tick(dt); }

 private:
  // Not owned and not checked for null, so the view has to live at least as long as this root is
  // ticked.
  RankingMenuView* view_;
};

// The card size also sets the ladder's height and cell size, the focus frame and the width shared
// by the rewards, so a change here moves all of these together.
constexpr Vec2 kCard{360, 620};
constexpr float kCardSpacing = 46;
constexpr float kRowHeight = 112;
// The header and bar heights also decide how much room the scroll list gets in BuildListPage.
constexpr float kHeaderHeight = 112;
constexpr float kBarHeight = 124;

// Each league's colour: its header band and badge.
constexpr Color kLeagueColors[kLeagueCount] = {
    {0.80f, 0.50f, 0.25f, 1}, {0.62f, 0.68f, 0.78f, 1}, {1.00f, 0.74f, 0.12f, 1}, {0.25f, 0.80f, 0.95f, 1},
    {0.70f, 0.30f, 0.95f, 1}, {0.20f, 0.72f, 0.45f, 1}, {1.00f, 0.36f, 0.36f, 1}, {0.95f, 0.40f, 0.70f, 1},
    {0.98f, 0.55f, 0.12f, 1},
};

// Makes an outlined label that starts empty and may shrink to 45% of its size to fit the box; at
// size 48 the smallest font is 21.6. Callers set or bind the text afterwards.
UIText* Bold(UIRect* parent, const std::string& name, float size, Color color, Vec2 pos, Vec2 box, float ax = 0.5f,
             float ay = 0.5f) {
  UIText* t = UIFactory::Label(parent, name, "", size, color, pos, box, ax, ay, UIFonts::kDisplay);
  t->shadow = true;
  t->shadowColor = MenuColors::outline;
  t->shadowOffset = {0, -3};
  t->bestFit = true;
  t->minFontSize = size * 0.45f;
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reward displays

void LeagueRewardItem::Initialize(const MenuUIManager& m) {
  // Both panels go off first, so a repeated call after a change of type cannot leave the old panel
  // showing beside the new one.
  currencyPanel->SetActive(false);
  skinPanel->SetActive(false);
  switch (currentRewardType) {
    case LeagueRewardType::Coin:
    case LeagueRewardType::Gem:
    case LeagueRewardType::XP:
      currencyPanel->SetActive(true);
      currencyImage->sprite = currentRewardType == LeagueRewardType::Coin  ? sprites::kCoin
                              : currentRewardType == LeagueRewardType::Gem ? sprites::kGem
                                                                           : sprites::kStar;
      // Coins, gems and XP differ only in their icon; the amount is formatted the same way for the
      // three of them.
      currencyValueText->text = FormatN0(value);
      break;
    case LeagueRewardType::Skin: {
      skinPanel->SetActive(true);
      // Every catalogue skin has its art; a renderer that says otherwise keeps the plain body.
      const bool art = itemData && (!m.hasSprite || m.hasSprite(itemData->itemSkinSprite.name));
      // Without itemData the sprite and the name are empty and the picture is hidden, so only the
      // body is left in the skin panel.
      skinImage->sprite = itemData ? itemData->itemSkinSprite.name : "";
      skinImage->SetActive(art);
      fontText->text = itemData ? itemData->itemName : "";
      CheckSkinColor(m);
      break;
    }
  }
}

// Looks up the colour under the item's name followed by "Color". A stored colour with some alpha
// is used fully opaque, so {0.2, 0.4, 0.6, 0.5} becomes {0.2, 0.4, 0.6, 1}; an alpha of 0 counts
// as no colour and gives blue. With no prefs the body turns white. Without an item or a body
// nothing changes.
void LeagueRewardItem::CheckSkinColor(const MenuUIManager& m) {
  if (!itemData || !playerBodyImage) return;
  Color c = m.prefs ? m.prefs->GetColor(itemData->itemName + "Color") : Color::White();
  playerBodyImage->color = c.a > 0 ? Color{c.r, c.g, c.b, 1} : MenuColors::blue;
}

// ---------------------------------------------------------------------------------------------
// The menu

RankingMenuView::RankingMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  root = parent->Add<TickedRoot>("RankingMenu", this);
  root->Stretch();
  // The menu starts hidden, so building it does not put it on screen.
  root->SetActive(false);
  // The callback holds the manager by reference, as do the other buttons here, so the manager must
  // outlive these widgets.
  backButton = MenuWidgets::BackButton(root, [&m] { m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::RankingMenu)); });

  // The left column: the player's trophies and the three tabs.
  UIImage* trophies = MenuWidgets::Pill(root, "TrophyPanel", sprites::kTrophy, {90, -222}, {290, 84}, 0, 1);
  trophies->raycastTarget = false;
  // Relies on the pill having a text child named "Value"; the pointer is kept so that the trophy
  // count can be changed without another search.
  trophyPanelValueTextRankingMenu = static_cast<UIText*>(trophies->Find("Value"));
  UIRect* tabs = root->Add<UIRect>("Tabs");
  tabs->SetAnchors({0, 1}, {0, 1});
  tabs->pivot = {0, 1};
  tabs->sizeDelta = {360, 480};
  tabs->anchoredPosition = {40, -336};
  struct Tab {
    const char* name;
    const char* icon;
    const char* key;
  } const specs[3] = {{"LeagueTab", sprites::kTrophy, "LEAGUES"},
                      {"LeaderboardTab", sprites::kCrown, "LEADERBOARD"},
                      {"FriendsTab", sprites::kTeams, "FRIENDS"}};
  for (int i = 0; i < 3; ++i) {
    // Tabs are 150 apart and 124 high, which leaves a gap of 26. The third starts at -300 and ends
    // at -424, inside the 480 high column. The index is captured by value because it is the panel
    // number sent to the manager, in the order of RankingMenuPanels.
    UIButton* b = MenuWidgets::Button(tabs, specs[i].name, {0, -i * 150.f}, {340, 124}, MenuColors::blue,
                                      [&m, i] { m.ClickPanelButtonRankingMenu(i); }, specs[i].icon, 0, 1);
    b->disabledTint = Color::White();  // the chosen tab stays bright
    if (auto* label = static_cast<UIText*>(b->Find("Label"))) {
      label->fontSize = 40;
      m.texts.Bind(label, specs[i].key);
    }
    leftMenuButtonsRankingMenu[static_cast<size_t>(i)] = b;
  }

  // The pages: right of the column, under the currency bar.
  auto page = [this](const char* name) {
    UIRect* p = root->Add<UIRect>(name);
    p->SetAnchors({0, 0}, {1, 1});
    p->pivot = {0, 0};
    // 440 from the left, 40 from the right, 150 from the top, 30 from the bottom.
    p->sizeDelta = {-480, -180};
    p->anchoredPosition = {440, 30};
    // Pages start hidden, and the constructor shows none of them; choosing the visible one is left
    // to the code that handles the tabs.
    p->SetActive(false);
    return p;
  };
  leaguePanelRankingMenu = page("LeaguePanel");
  leaguePanelScrollRectRankingMenu =
      UIFactory::HorizontalScroll(leaguePanelRankingMenu, "Ladder", {0, 0}, {1000, kCard.y + 80}, kCard, kCardSpacing);
  // The new anchors make the ladder follow the page's width, so the 1000 passed at creation is
  // replaced by a size delta of 0. The height stays fixed at 620 + 80 = 700, centred on the page.
  leaguePanelScrollRectRankingMenu->SetAnchors({0, 0.5f}, {1, 0.5f});
  leaguePanelScrollRectRankingMenu->sizeDelta = {0, kCard.y + 80};
  leaguePanelScrollRectRankingMenu->anchoredPosition = {0, 0};
  leaguePanelScrollRectRankingMenu->clipChildren = true;

  // Both page pointers have to be set before BuildListPage runs, since it adds its widgets under
  // v.page.
  leaderboard.page = page("LeaderboardPanel");
  friends.page = page("FriendsPanel");
  BuildListPage(leaderboard, "Leaderboard", false);
  BuildListPage(friends, "Friends", true);
}

// Creates one card for each league and stores them in the same order, so leagueCards[i] belongs to
// leagues[i]. Claim state and focus are not decided here.
void RankingMenuView::BuildLeagueCards(const std::vector<LeagueItem>& leagues) {
  // A second call is ignored even if the leagues passed in differ; changed thresholds or rewards
  // would not reach cards that already exist. An empty ladder leaves the vector empty, so a later
  // call can still build.
  if (!leagueCards.empty()) return;
  MenuUIManager& m = menus_;
  UIRect* content = leaguePanelScrollRectRankingMenu->content;
  // The cap at kLeagueCount keeps the index inside kLeagueColors, which has one entry per league.
  for (size_t i = 0; i < leagues.size() && i < static_cast<size_t>(kLeagueCount); ++i) {
    const LeagueItem& league = leagues[i];
    const Color color = kLeagueColors[i];
    LeagueCardView c;
    // The card sits in a holder the grid places, so the bounce can scale the card and its frame.
    UIRect* holder = content->Add<UIRect>(LeagueKey(league.leagueType));
    holder->sizeDelta = kCard;
    // At 390 by 650 the frame reaches 15 past the card on each side, which is the part seen as a
    // border.
    c.focusFrame = UIFactory::Image(holder, "FocusFrame", sprites::kPanel, {0, 0}, kCard + Vec2{30, 30}, MenuColors::gold);
    c.focusFrame->type = UIImage::Type::Sliced;
    c.focusFrame->shadow = true;
    c.focusFrame->shadowSprite = sprites::kShadow;
    c.focusFrame->shadowColor = {1.f, 0.85f, 0.3f, 0.55f};
    c.focusFrame->shadowSpread = 26;
    c.focusFrame->shadowOffset = {0, 0};
    c.itemTransform = MenuWidgets::Card(holder, "Card", {0, 0}, kCard);
    UIText* name = MenuWidgets::CardHeader(c.itemTransform, color, 96);
    name->sizeDelta = {-24, -8};
    // The title is bound to the league's phrase, while the holder above is named with LeagueKey,
    // which is the part used in widget paths.
    m.texts.Bind(name, LeagueName(league.leagueType));
    // The badge: a ring in the league's colour around its emblem (trophy, then star, then crown).
    UIImage* glow = UIFactory::Image(c.itemTransform, "Glow", sprites::kSparkle, {0, 120}, {230, 230},
                                     {color.r, color.g, color.b, 0.55f});
    glow->raycastTarget = false;
    UIImage* badge = UIFactory::Image(c.itemTransform, "Badge", sprites::kCircle, {0, 120}, {160, 160}, color);
    badge->shadow = true;
    badge->shadowColor = {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1};
    badge->shadowOffset = {0, -8};
    UIImage* ring = UIFactory::Image(badge, "Ring", sprites::kRing, {0, 0}, {160, 160}, {1, 1, 1, 0.75f});
    ring->raycastTarget = false;
    // The emblem on a deep disc inside the league's ring, so a gold emblem reads on a gold league.
    UIImage* disc = UIFactory::Image(badge, "Disc", sprites::kCircle, {0, 4}, {118, 118}, {0.10f, 0.14f, 0.34f, 1});
    disc->raycastTarget = false;
    // The emblem changes with every third league: index 2 still has a trophy, 3 to 5 have a star
    // and 6 to 8 a crown.
    const char* emblem = i < 3 ? sprites::kTrophy : i < 6 ? sprites::kStar : sprites::kCrown;
    UIImage* icon = UIFactory::Image(badge, "Emblem", emblem, {0, 6}, {84, 84});
    icon->preserveAspect = true;
    // Roman-like pips under the emblem: the league's step inside its group of three.
    for (size_t k = 0; k <= i % 3; ++k) {
      // Centres the pips around 0 with 26 between them. For index 4, i % 3 is 1, so two pips sit
      // at -13 and 13; for index 5 three sit at -26, 0 and 26.
      const float x = (static_cast<float>(k) - static_cast<float>(i % 3) * 0.5f) * 26.f;
      UIFactory::Image(badge, "Pip" + std::to_string(k), sprites::kCircle, {x, -64}, {16, 16}, Color::White());
    }
    UIImage* need = MenuWidgets::Pill(c.itemTransform, "RequiredTrophy", sprites::kTrophy, {18, 6}, {210, 64});
    c.requiredTrophyValueText = static_cast<UIText*>(need->Find("Value"));
    c.requiredTrophyValueText->text = FormatN0(league.requiredTrophy);
    // The rewards in a row.
    c.rewardsContent = c.itemTransform->Add<UIRect>("Rewards");
    c.rewardsContent->Place(0.5f, 0.5f, {0, -112}, {kCard.x - 30, 136});
    const float n = static_cast<float>(league.rewards.size());
    // Each reward gets up to 110 of width, less when the row is crowded: two rewards get 110 each,
    // four get 320 / 4 = 80. The maximum with 1 avoids a division by zero for a league without
    // rewards.
    const float w = std::min(110.f, (kCard.x - 40) / std::max(1.f, n));
    for (size_t r = 0; r < league.rewards.size(); ++r) {
      const LeagueReward& reward = league.rewards[r];
      LeagueRewardItem item;
      // Spreads the slots evenly around the middle of the row. With two rewards and w = 110 they
      // land at -55 and 55; a single reward lands at 0.
      const float x = (static_cast<float>(r) - (n - 1) * 0.5f) * w;
      item.root = c.rewardsContent->Add<UIRect>("Reward" + std::to_string(r));
      item.root->Place(0.5f, 0.5f, {x, 0}, {w - 8, 136});
      UIImage* back = UIFactory::Image(item.root, "Back", sprites::kPanel, {0, 0}, {w - 8, 136}, {0.90f, 0.93f, 1.f, 1});
      back->type = UIImage::Type::Sliced;
      back->raycastTarget = false;
      item.currencyPanel = item.root->Add<UIRect>("CurrencyPanel");
      item.currencyPanel->Stretch();
      item.currencyImage = UIFactory::Image(item.currencyPanel, "Icon", sprites::kCoin, {0, 22}, {70, 70});
      item.currencyImage->preserveAspect = true;
      item.currencyValueText = UIFactory::Label(item.currencyPanel, "Value", "", 30, MenuColors::ink, {0, -40}, {w - 14, 40},
                                                0.5f, 0.5f, UIFonts::kDisplay);
      item.currencyValueText->bestFit = true;
      item.currencyValueText->minFontSize = 16;
      item.skinPanel = item.root->Add<UIRect>("SkinPanel");
      item.skinPanel->Stretch();
      // This blue is also what remains when CheckSkinColor returns early for a reward without an
      // item.
      item.playerBodyImage = UIFactory::Image(item.skinPanel, "Body", sprites::kCircle, {0, 0}, {96, 96}, MenuColors::blue);
      item.playerBodyImage->shadow = true;
      item.playerBodyImage->shadowColor = {0.05f, 0.08f, 0.25f, 0.3f};
      item.playerBodyImage->shadowOffset = {0, -5};
      item.skinImage = UIFactory::Image(item.playerBodyImage, "Picture", "", {0, 8}, {80, 54});
      item.skinImage->preserveAspect = true;
      // The skin speaks for itself: its catalogue name is an identifier, not a phrase.
      item.fontText = MenuWidgets::Body(item.skinPanel, "Name", 20, MenuColors::ink, {0, -52}, {w - 14, 26});
      item.fontText->SetActive(false);
      // Only the type and the amount are copied; itemData stays null. A Skin reward needs it set
      // before Initialize is called, otherwise its picture stays hidden.
      item.currentRewardType = reward.rewardType;
      item.value = reward.value;
      // The copy holds the same widget pointers, so changes made through the stored item reach the
      // widgets just created.
      c.rewardItems.push_back(item);
    }
    // The callback needs its own copy of the index, because the loop variable has moved on by the
    // time a click arrives. It is the card's position in the ladder, counted from 0.
    const int index = static_cast<int>(i);
    c.claimButton = MenuWidgets::Button(c.itemTransform, "ClaimButton", {0, -236}, {260, 104}, MenuColors::play,
                                        [&m, index] { m.ClickClaimButtonLeagueRankingMenu(index); });
    m.texts.Bind(static_cast<UIText*>(c.claimButton->Find("Label")), "CLAIM");
    // The claim button, this mark and the lock share one place on the card, so no more than one of
    // them should be active at a time.
    c.claimedMark = UIFactory::Image(c.itemTransform, "ClaimedMark", sprites::kCircle, {0, -236}, {96, 96}, MenuColors::play);
    c.claimedMark->shadow = true;
    c.claimedMark->shadowColor = {0.12f, 0.45f, 0.1f, 1};
    c.claimedMark->shadowOffset = {0, -6};
    UIImage* check = UIFactory::Image(c.claimedMark, "Check", sprites::kCheck, {0, 0}, {60, 60});
    check->preserveAspect = true;
    // A league still ahead shows a lock where its button will be.
    c.lockedMark = UIFactory::Image(c.itemTransform, "LockedMark", sprites::kCircle, {0, -236}, {96, 96}, {0.62f, 0.66f, 0.78f, 1});
    c.lockedMark->shadow = true;
    c.lockedMark->shadowColor = {0.38f, 0.42f, 0.55f, 1};
    c.lockedMark->shadowOffset = {0, -6};
    UIImage* lock = UIFactory::Image(c.lockedMark, "Lock", sprites::kLock, {0, 2}, {54, 54});
    lock->preserveAspect = true;
    // All the state widgets start off, so a fresh card shows neither button nor mark until its
    // state has been applied.
    c.claimButton->SetActive(false);
    c.focusFrame->SetActive(false);
    c.claimedMark->SetActive(false);
    c.lockedMark->SetActive(false);
    leagueCards.push_back(std::move(c));
  }
}

// ---------------------------------------------------------------------------------------------
// The list pages

RankingListItem RankingMenuView::MakeRow(UIRect* parent, const std::string& name, bool bar) {
  // The row template: the background with "OrderPanel" (MedalImage, OrderText), the picture
  // ("AndroidProfileImagePanel/Mask/ProfileImage", and "IOSProfileImage", always hidden),
  // "NicknameText" and "TypePanel" (TypeImage, TypeText).
  RankingListItem r;
  // The same template serves list rows and the pinned bar; `bar` changes only the height, 124
  // instead of 112, and the parts sized from it.
  r.itemImage = parent->Add<UIImage>(name);
  r.itemImage->sprite = sprites::kPanel;
  r.itemImage->type = UIImage::Type::Sliced;
  r.itemImage->sizeDelta = {0, bar ? kBarHeight : kRowHeight};
  const float h = bar ? kBarHeight : kRowHeight;
  UIRect* order = r.itemImage->Add<UIRect>("OrderPanel");
  order->Place(0, 0.5f, {20, 0}, {110, h});
  r.medalImage = UIFactory::Image(order, "MedalImage", sprites::kCrown, {55, 0}, {84, 84}, MenuColors::gold, 0, 0.5f);
  // The factory call anchors the medal to the left edge. With a centred pivot, x = 55 is the
  // middle of the 110 wide panel, the same point the rank text uses, so either one can stand
  // there.
  r.medalImage->pivot = {0.5f, 0.5f};
  r.medalImage->preserveAspect = true;
  r.orderText = Bold(order, "OrderText", 48, Color::White(), {55, 0}, {110, h - 10}, 0, 0.5f);
  r.orderText->pivot = {0.5f, 0.5f};
  UIRect* picturePanel = r.itemImage->Add<UIRect>("AndroidProfileImagePanel");
  picturePanel->Place(0, 0.5f, {150, 0}, {h - 20, h - 20});
  UIImage* mask = UIFactory::Image(picturePanel, "Mask", sprites::kPanelSmall, {0, 0}, {h - 20, h - 20}, {0.85f, 0.88f, 0.96f, 1});
  mask->type = UIImage::Type::Sliced;
  mask->Stretch();
  // Clipping keeps a profile picture inside the mask's area.
  mask->clipChildren = true;
  r.profileImage = UIFactory::Image(mask, "ProfileImage", sprites::kCircle, {0, 0}, {h - 28, h - 28}, {0.55f, 0.62f, 0.8f, 1});
  r.profileImage->Stretch(4);
  r.iosProfileImage = UIFactory::Image(r.itemImage, "IOSProfileImage", sprites::kCircle, {150, 0}, {h - 20, h - 20}, Color::White(), 0, 0.5f);
  r.iosProfileImage->SetActive(false);
  r.nicknameText = UIFactory::Label(r.itemImage, "NicknameText", "", 42, Color::White(), {0, 0}, {0, h}, 0, 0.5f, UIFonts::kDisplay);
  r.nicknameText->SetAnchors({0, 0.5f}, {1, 0.5f});
  r.nicknameText->pivot = {0, 0.5f};
  r.nicknameText->anchoredPosition = {150 + h, 0};
  // The nickname takes the width left between the picture and the score. It starts at 150 + h, and
  // 330 stays free on the right for the 300 wide pill with its inset of 20 and a gap of 10. In a
  // list row 1400 wide that gives 1400 - 262 - 330 = 808.
  r.nicknameText->sizeDelta = {-(150 + h) - 330, h - 16};
  r.nicknameText->alignment = UIText::Align::MiddleLeft;
  r.nicknameText->shadow = true;
  r.nicknameText->shadowColor = MenuColors::outline;
  r.nicknameText->bestFit = true;
  r.nicknameText->minFontSize = 22;
  UIImage* typePanel = UIFactory::Image(r.itemImage, "TypePanel", sprites::kPill, {-20, 0}, {300, 76}, MenuColors::pillDark, 1, 0.5f);
  typePanel->type = UIImage::Type::Sliced;
  r.typeImage = UIFactory::Image(typePanel, "TypeImage", sprites::kTrophy, {8, 0}, {64, 64}, Color::White(), 0, 0.5f);
  r.typeImage->preserveAspect = true;
  r.typeValueText = Bold(typePanel, "TypeText", 40, Color::White(), {-16, 0}, {210, 70}, 1, 0.5f);
  r.typeValueText->alignment = UIText::Align::MiddleRight;
  return r;
}

// Builds one list page under v.page, which must already exist. The two pages differ here in the
// manager method their headers call and in the failure message.
void RankingMenuView::BuildListPage(RankingListView& v, const char* name, bool isFriends) {
  MenuUIManager& m = menus_;
  // The header buttons over the top of the page.
  UIRect* header = v.page->Add<UIRect>("Header");
  header->SetAnchors({0, 1}, {1, 1});
  header->pivot = {0.5f, 1};
  header->sizeDelta = {0, kHeaderHeight};
  struct H {
    const char* name;
    const char* icon;
    const char* key;
  } const specs[3] = {{"TrophiesButton", sprites::kTrophy, "TROPHIES"},
                      {"BestScoreButton", sprites::kStar, "BEST SCORE"},
                      {"TotalKillsButton", sprites::kSwords, "TOTAL KILLS"}};
  for (int i = 0; i < 3; ++i) {
    // Puts the three headers at -380, 0 and 380. The focus image is 372 by 112 behind a 350 by 98
    // button, so it shows as a border of 11 at the sides and 7 above and below.
    const float x = (i - 1) * 380.f;
    UIImage* focus = UIFactory::Image(header, std::string(specs[i].name) + "Focus", sprites::kPanel, {x, -kHeaderHeight * 0.5f},
                                      {372, 112}, MenuColors::gold, 0.5f, 1);
    focus->pivot = {0.5f, 0.5f};
    focus->type = UIImage::Type::Sliced;
    v.headerButtonsFocus[static_cast<size_t>(i)] = focus;
    // The index sent to the manager follows the order of LeaderboardRankingType, so the entries in
    // specs must keep that order: 0 trophies, 1 best score, 2 total kills.
    UIButton* b = MenuWidgets::Button(header, specs[i].name, {x, -kHeaderHeight * 0.5f}, {350, 98}, MenuColors::blue,
                                      [&m, i, isFriends] {
                                        if (isFriends) m.ClickFriendsHeaderButtonRankingMenu(i);
                                        else m.ClickLeaderboardHeaderButtonRankingMenu(i);
                                      },
                                      specs[i].icon, 0.5f, 1);
    b->pivot = {0.5f, 0.5f};
    b->disabledTint = Color::White();
    if (auto* label = static_cast<UIText*>(b->Find("Label"))) {
      label->fontSize = 34;
      m.texts.Bind(label, specs[i].key);
    }
    v.headerButtons[static_cast<size_t>(i)] = b;
    focus->SetActive(false);
  }
  // The list between the header and the pinned bar.
  v.scroll = UIFactory::VerticalScroll(v.page, "List", {0, 0}, {0, 0});
  v.scroll->SetAnchors({0, 0}, {1, 1});
  v.scroll->pivot = {0.5f, 0.5f};
  // Leaves 112 + 16 = 128 free at the top and 124 + 16 = 140 at the bottom, so the list is 268
  // shorter than the page. As the gaps are unequal, the next line moves its centre up by (140 -
  // 128) / 2 = 6.
  v.scroll->sizeDelta = {0, -(kHeaderHeight + 16 + kBarHeight + 16)};
  v.scroll->anchoredPosition = {0, (kBarHeight + 16 - kHeaderHeight - 16) * 0.5f};
  v.scroll->color = {0.04f, 0.08f, 0.24f, 0.35f};
  v.scroll->sprite = sprites::kPanel;
  v.scroll->type = UIImage::Type::Sliced;
  v.content = v.scroll->content;
  // Spacing and padding belong to the vertical layout type; content of another type is left as it
  // is.
  if (auto* layout = dynamic_cast<UIVerticalLayout*>(v.content)) {
    layout->spacing = 10;
    layout->padding = {12, 12, 12, 12};
  }
  // The pinned bar along the bottom.
  v.playerBarPanel = v.page->Add<UIImage>("PlayerBar");
  v.playerBarPanel->SetAnchors({0, 0}, {1, 0});
  v.playerBarPanel->pivot = {0.5f, 0};
  v.playerBarPanel->sizeDelta = {0, kBarHeight + 12};
  v.playerBarPanel->sprite = sprites::kPanel;
  v.playerBarPanel->type = UIImage::Type::Sliced;
  v.playerBarPanel->color = MenuColors::gold;
  v.playerBarPanel->shadow = true;
  v.playerBarPanel->shadowSprite = sprites::kShadow;
  v.playerBarPanel->shadowColor = {0.02f, 0.04f, 0.14f, 0.45f};
  v.playerBarPanel->shadowSpread = 16;
  v.playerBar = MakeRow(v.playerBarPanel, "Item", true);
  // Stretching with an inset of 6 replaces the size set by MakeRow. The panel is 124 + 12 = 136
  // high, so the row keeps its 124 and the gold behind it shows as a border.
  v.playerBar.itemImage->Stretch(6);
  // The colour is read once while building; changing it in the manager later does not recolour
  // this bar.
  v.playerBar.itemImage->color = m.rankingListLightColorRankingMenu;
  v.playerBarPanel->SetActive(false);

  // Loading: three dots that hop in turn over the list.
  v.loadingPanel = v.page->Add<UIRect>("LoadingPanel");
  v.loadingPanel->Place(0.5f, 0.5f, {0, 0}, {600, 200});
  UIText* loading = Bold(v.loadingPanel, "Text", 54, Color::White(), {0, -40}, {600, 80});
  m.texts.Bind(loading, "LOADING...");
  // Tick finds these dots by name and rests them at y = 50, so their names, count and height must
  // match the values used there.
  for (int i = 0; i < 3; ++i)
    UIFactory::Image(v.loadingPanel, "Dot" + std::to_string(i), sprites::kCircle, {(i - 1) * 60.f, 50}, {40, 40}, MenuColors::gold);
  v.loadingPanel->SetActive(false);

  // Failed: a card with the reason and the sign-in button.
  UIImage* fail = MenuWidgets::Card(v.page, "FailPanel", {0, 0}, {760, 420});
  v.failPanel = fail;
  UIImage* icon = UIFactory::Image(fail, "Icon", sprites::kNoSignal, {0, 110}, {120, 120}, MenuColors::red);
  icon->preserveAspect = true;
  UIText* why = MenuWidgets::Body(fail, "Text", 38, MenuColors::ink, {0, -10}, {680, 110});
  m.texts.Bind(why, isFriends ? "Your friends could not be loaded." : "The leaderboard could not be loaded.");
  v.signInButton = MenuWidgets::Button(fail, "SignInButton", {0, -140}, {340, 110}, MenuColors::blue,
                                       [&m] { m.ClickManuallySignIn(); });
  m.texts.Bind(static_cast<UIText*>(v.signInButton->Find("Label")), "SIGN IN");
  // The loading and fail panels both cover the middle of the list and start hidden; showing one
  // does not hide the other by itself.
  v.failPanel->SetActive(false);
  (void)name;
}

// Adds `count` hidden-state-free rows, named Row0 onwards, under the scroll content. Once rows
// exist the call does nothing, so the first positive count fixes how many there are; a count of 0
// adds none and leaves a later call free to build them.
void RankingMenuView::BuildListRows(RankingListView& v, int count) {
  if (!v.rows.empty()) return;
  for (int i = 0; i < count; ++i) v.rows.push_back(MakeRow(v.content, "Row" + std::to_string(i), false));
}

void RankingMenuView::Tick(float dt) {
  // Time adds up only while the root ticks, and both lists use the same clock for their dots.
  time_ += dt;
  for (RankingListView* v : {&leaderboard, &friends}) {
    if (v->loadingPanel->activeInHierarchy())
      for (int i = 0; i < 3; ++i)
        if (auto* dot = v->loadingPanel->Find("Dot" + std::to_string(i))) {
          // Each dot follows the upper half of a sine wave and rests during the lower half. One
          // cycle takes about 1.05 seconds, and each dot trails the one before by 0.9 / 6 = 0.15
          // seconds. At time 0.26 the first dot is near its top at y = 76, while the second is at
          // about 66.
          const float hop = std::max(0.f, std::sin(time_ * 6.f - i * 0.9f));
          static_cast<UIRect*>(dot)->anchoredPosition.y = 50 + hop * 26;
        }
    // A hidden page is skipped and keeps its old lastScrollY, so a move made while it was hidden
    // is reported on the first tick after it is shown again.
    if (!v->page->activeInHierarchy() || !v->content) continue;
    const float y = v->content->anchoredPosition.y;
    // The small tolerance ignores tiny float differences, so a list at rest does not call the
    // manager on each frame.
    if (std::fabs(y - v->lastScrollY) > 0.01f) {
      // Stored before the callback runs, so if the callback itself moves the content, the next
      // tick sees that as a new change.
      v->lastScrollY = y;
      if (v == &friends) menus_.FriendsListScrollRankingMenuOnValueChanged();
      else menus_.LeaderboardListScrollRankingMenuOnValueChanged();
    }
  }
}

}  // namespace mu
