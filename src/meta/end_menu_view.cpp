/*
 * Builds the widgets of the results panel once, then keeps them in step with the fields of
 * EndMenu. Opened resets the view for a new match, and Sync runs on each tick of the root to copy
 * texts, advance the rolling figures and notice changes. What is animated on a change is compared
 * with a remembered copy, such as buttonsShown_, level_ or targetCoins_, so that its tween starts
 * once and not on every tick. The game's state is changed only through the button callbacks.
 */
#include "meta/end_menu_view.h"

#include <algorithm>
#include <cmath>

#include "meta/end_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/ease.h"
#include "platform/engine.h"
#include "platform/format.h"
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

// A stat row: a round coloured badge with the icon, the caption and the value right-aligned.
UIText* Row(MenuUIManager& m, UIRect* parent, const std::string& name, const std::string& icon, Color color,
            const char* caption, float y, UIRect** rowOut = nullptr) {
  UIImage* row = UIFactory::Image(parent, name, sprites::kPanelSmall, {0, y}, {0, 96}, {0.93f, 0.95f, 1.f, 1});
  row->SetAnchors({0, 0.5f}, {1, 0.5f});
  // The anchors stretch across the parent, so a width of 0 here means the parent's full width;
  // only the height is a size of its own.
  row->sizeDelta = {0, 96};
  row->type = UIImage::Type::Sliced;
  UIImage* badge = UIFactory::Image(row, "Badge", sprites::kCircle, {14, 0}, {78, 78}, color, 0, 0.5f);
  UIImage* i = UIFactory::Image(badge, "Icon", icon, {0, 0}, {52, 52});
  i->preserveAspect = true;
  UIText* c =
      UIFactory::Label(row, "Caption", "", 34, MenuColors::ink, {110, 0}, {260, 80}, 0, 0.5f, UIFonts::kDisplay);
  c->alignment = UIText::Align::MiddleLeft;
  c->bestFit = true;
  c->minFontSize = 18;
  m.texts.Bind(c, caption);
  UIText* v = UIFactory::Label(row, "Value", "0", 50, MenuColors::ink, {-22, 0}, {260, 84}, 1, 0.5f, UIFonts::kDisplay);
  v->alignment = UIText::Align::MiddleRight;
  v->bestFit = true;
  v->minFontSize = 22;
  if (rowOut) *rowOut = row;
  return v;
}

// A short pop: up past full size and back.
void Pop(Engine& e, UIRect* r, float to = 1.25f, float seconds = 0.18f) {
  // Ends a pop still under way and returns to full size first, otherwise the new one would start
  // from a half-grown scale and come back to that. The id is built from the name alone, so rects
  // of the same name, such as the "Value" text of each row, share one pop.
  e.tweens().Kill("Pop" + r->name);
  r->scale = {1, 1};
  DOScale(r, to, seconds).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutQuad).SetId("Pop" + r->name).SetUpdate(true);
}

}  // namespace

// Fast at first, then slowing: halfway through, the cubic curve is at 1 - 0.5 * 0.5 * 0.5 = 0.875,
// so a roll from 0 to 400 already shows 350.
double EndMenuView::Roll::Now() const {
  const double k = EaseValue(Ease::OutCubic, std::clamp(t, 0.f, 1.f));
  return from + (to - from) * k;
}

// Keeps references to the state and the menus, in the button callbacks as well, so both must
// outlive the view. Parts that depend on the match start hidden and wait for Sync.
EndMenuView::EndMenuView(MenuUIManager& m, EndMenu& state, UIRect* parent) : MenuView(m), state_(state) {
  MakeTickingRoot(parent, "EndMenu", [this](float dt) { Sync(dt); });

  endText = MenuWidgets::Title(root, "EndText", 86, {0, -150}, {1300, kTextHeight}, 0.5f, 1);

  card = MenuWidgets::Card(root, "Card", {0, 25}, {1240, kCardHeight});
  // The statistics on the left, what the match paid on the right.
  UIRect* stats = card->Add<UIRect>("Stats");
  stats->Place(0, 0.5f, {40, 0}, {560, kCardHeight - 40});
  // The heights of these four rows are only placeholders: Sync stacks them anew on each tick,
  // depending on whether the place is shown.
  scoreValue = Row(m, stats, "ScoreRow", sprites::kStar, MenuColors::gold, "SCORE", 0);
  placeValue = Row(m, stats, "PlaceRow", sprites::kCrown, MenuColors::orange, "PLACE", 0, &placeRow);
  killsValue = Row(m, stats, "KillsRow", sprites::kSwords, MenuColors::red, "KILLS", 0);
  timeValue = Row(m, stats, "TimeRow", sprites::kHeart, MenuColors::pink, "TIME ALIVE", 0);

  UIImage* divider = UIFactory::Image(card, "Divider", "", {0, 0}, {6, kCardHeight - 100}, {0.85f, 0.88f, 0.96f, 1});
  divider->raycastTarget = false;

  UIRect* rewards = card->Add<UIRect>("Rewards");
  rewards->Place(1, 0.5f, {-40, 0}, {560, kCardHeight - 40});
  rewards->pivot = {1, 0.5f};
  UIRect* coinRow = nullptr;
  earnedCoinValue = Row(m, rewards, "CoinRow", sprites::kCoin, MenuColors::gold, "COINS", 160, &coinRow);
  // Found by the name Row gives it; the two must be changed together.
  earnedCoinImage = static_cast<UIImage*>(coinRow->Find("Badge"));
  // The double-coin offer sits in the coin row, pulsing, once the XP is counted.
  doubleCoinButton = MenuWidgets::Button(
      coinRow, "DoubleButton", {-6, 0}, {200, 100}, MenuColors::gem, [this] { state_.ClickGetDoubleButtonEndMenu(); },
      sprites::kVideo, 1, 0.5f);
  doubleCoinButton->pivot = {1, 0.5f};
  // Set directly and not bound to a phrase, as it reads the same in any language.
  static_cast<UIText*>(doubleCoinButton->Find("Label"))->text = "x2";
  doubleCoinButton->SetActive(false);
  earnedTrophyValue = Row(m, rewards, "TrophyRow", sprites::kTrophy, MenuColors::orange, "TROPHIES", 52);

  // The level bar: the star with the level, the bar filling with the XP, the XP earned.
  UIRect* levelBar = rewards->Add<UIRect>("LevelBar");
  levelBar->Place(0.5f, 0.5f, {0, -115}, {560, 180});
  UIText* caption =
      UIFactory::Label(levelBar, "Caption", "", 34, MenuColors::ink, {130, -14}, {220, 50}, 0, 1, UIFonts::kDisplay);
  caption->alignment = UIText::Align::MiddleLeft;
  caption->bestFit = true;
  m.texts.Bind(caption, "EXPERIENCE");
  xpSlider = UIFactory::Slider(levelBar, "XPSlider", 0, 1, 0, {130, -20}, {410, 56}, 0, 0.5f);
  xpSlider->pivot = {0, 0.5f};
  // The bar only displays progress, so it takes no input and its handle is hidden.
  xpSlider->interactable = false;
  if (auto* bg = static_cast<UIImage*>(xpSlider->Find("Background"))) bg->color = {0.85f, 0.88f, 0.97f, 1};
  if (auto* fill = static_cast<UIImage*>(xpSlider->Find("Fill"))) fill->color = MenuColors::xp;
  if (auto* handle = xpSlider->Find("Handle")) handle->SetActive(false);
  xpSlider->fillRect->sizeDelta = {0, 40};
  // The XP earned on the caption's line, at the bar's right end.
  xpText = UIFactory::Label(levelBar, "XPText", "", 34, MenuColors::xp, {-20, -14}, {180, 50}, 1, 1, UIFonts::kDisplay);
  xpText->alignment = UIText::Align::MiddleRight;
  xpText->bestFit = true;
  levelStar = UIFactory::Image(levelBar, "Star", sprites::kStar, {58, -10}, {150, 150}, Color::White(), 0, 0.5f);
  levelStar->pivot = {0.5f, 0.5f};
  levelText = UIFactory::Label(levelStar, "LevelText", "1", 50, Color::White(), {0, -3}, {100, 70}, 0.5f, 0.5f,
                               UIFonts::kDisplay);
  levelText->shadow = true;
  levelText->shadowColor = {0.55f, 0.30f, 0.0f, 0.9f};
  levelText->bestFit = true;

  // A new record: the score row's caption gives way to a ribbon, with rays turning over the
  // row's star.
  UIRect* scoreRow = scoreValue->parentRect();
  // Kept so that Sync can hide the caption while the ribbon takes its place.
  scoreCaption_ = static_cast<UIRect*>(scoreRow->Find("Caption"));
  newRecord = scoreRow->Add<UIRect>("NewRecord");
  newRecord->Place(0, 0.5f, {100, 0}, {270, 70});
  newRecordBurst =
      UIFactory::Image(newRecord, "Burst", sprites::kSparkle, {-182, 0}, {210, 210}, {1, 0.9f, 0.4f, 0.7f});
  newRecordBurst->raycastTarget = false;
  // Each loop adds a full turn in ten seconds, without end, so the destructor has to stop it by
  // its id.
  m.engine()
      .tweens()
      .LocalRotate(newRecordBurst, {0, 0, -360}, 10.f, RotateMode::FastBeyond360)
      .SetRelative()
      .SetLoops(-1)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .SetId("EndMenuBurstTurn");
  UIImage* ribbon = UIFactory::Image(newRecord, "Ribbon", sprites::kPill, {0, 0}, {270, 70}, MenuColors::pink);
  ribbon->type = UIImage::Type::Sliced;
  ribbon->shadow = true;
  ribbon->shadowColor = {0.45f, 0.05f, 0.25f, 0.6f};
  UIText* recordText = MenuWidgets::Title(ribbon, "Text", 38, {0, 2}, {246, 60});
  m.texts.Bind(recordText, "NEW RECORD!");
  newRecord->SetActive(false);

  // The buttons along the bottom, once the XP is counted.
  buttonsPanel = root->Add<UIRect>("Buttons");
  // The height of 160 is used again in Place to find the room above the buttons; change both
  // together.
  buttonsPanel->Place(0.5f, 0, {0, kButtonsBottom}, {1240, 160});
  buttonsPanel->pivot = {0.5f, 0};
  homeButton = MenuWidgets::Button(
      buttonsPanel, "HomeButton", {0, 0}, {330, 140}, MenuColors::blue, [&m] { m.ClickHomeButtonEndMenu(); },
      sprites::kBack, 0, 0.5f);
  homeButton->pivot = {0, 0.5f};
  m.texts.Bind(static_cast<UIText*>(homeButton->Find("Label")), "HOME");
  playAgainButton = MenuWidgets::Button(
      buttonsPanel, "PlayAgainButton", {0, 0}, {460, 160}, MenuColors::play, [&m] { m.ClickPlayAgainButtonEndMenu(); },
      sprites::kPlay, 0.5f, 0.5f);
  m.texts.Bind(static_cast<UIText*>(playAgainButton->Find("Label")), "PLAY AGAIN");
  questButton = MenuWidgets::Button(
      buttonsPanel, "QuestButton", {0, 0}, {330, 140}, MenuColors::orange, [&m] { m.ClickQuestButtonEndMenu(); },
      sprites::kScroll, 1, 0.5f);
  questButton->pivot = {1, 0.5f};
  m.texts.Bind(static_cast<UIText*>(questButton->Find("Label")), "QUESTS");
  questMark = MenuWidgets::Mark(questButton, "Mark");
  questMark->SetActive(false);
  buttonsPanel->SetActive(false);
}

// These three tweens loop for ever and act on this view's widgets, so they must not run on after
// it.
EndMenuView::~EndMenuView() {
  menus_.engine().tweens().Kill("EndMenuBurst");
  menus_.engine().tweens().Kill("EndMenuBurstTurn");
  menus_.engine().tweens().Kill("EndMenuDouble");
}

// The second figure lets a roll carry on from the number on screen and not jump back.
void EndMenuView::Restart(Roll& r, double to, double from) {
  r.from = from;
  r.to = to;
  r.t = 0;
}

// The fields of EndMenu must already hold the new match's results, because the rolls take their
// targets here; afterwards Sync follows a change of the coins alone.
void EndMenuView::Opened() {
  const EndMenu& s = state_;
  Restart(score_, s.scoreValue);
  Restart(kills_, s.killsValue);
  Restart(time_, s.timeAliveValue);
  Restart(coins_, s.earnedCoinValue);
  Restart(trophies_, s.earnedTrophyValue);
  // Matches the target just set, so the first Sync does not take the new match's coins for a
  // doubling and pop the text.
  targetCoins_ = s.earnedCoinValue;
  // An empty text marks the level as not yet shown, so the first Sync writes it without bouncing
  // the star.
  level_.clear();
  // Cleared together with hiding the widgets below. If the flags and the widgets disagreed, Sync
  // would miss the change that should bring them in.
  newRecordShown_ = buttonsShown_ = doubleShown_ = false;
  newRecord->SetActive(false);
  buttonsPanel->SetActive(false);
  doubleCoinButton->SetActive(false);
  // The card comes in with an overshoot.
  card->scale = {0.6f, 0.6f};
  menus_.engine().tweens().Kill("EndMenuCard");
  DOScale(card, 1, 0.35f).SetEase(Ease::OutBack).SetId("EndMenuCard").SetUpdate(true);
  // Fills in all the texts at once without advancing the rolls, so no figures of the last match
  // are left on the card.
  Sync(0);
}

void EndMenuView::Place() {
  // The text and the card share the height between the buttons and the currency bar, centred in
  // it (the 20:9 canvas is the shortest).
  const float h = root->size().y;
  // The buttons' top edge, from their bottom margin and height of 160, plus a gap of 10.
  const float bottom = kButtonsBottom + 160 + 10;
  const float content = kCardHeight + 10 + kTextHeight;
  // Half of the spare height goes below the block. When there is none, the block stands right
  // above the buttons and does not slide over them.
  const float y0 = bottom + std::max(0.f, (h - kBarHeight - bottom - content) * 0.5f);
  // The heights so far count from the bottom of the root. The card is placed from the centre,
  // hence less half the height, and the text from the top edge, hence less all of it.
  card->anchoredPosition.y = y0 + kCardHeight * 0.5f - h * 0.5f;
  endText->anchoredPosition.y = y0 + content - h;
}

void EndMenuView::Sync(float dt) {
  const EndMenu& s = state_;
  Place();
  // Progress is a share of kRollSeconds and stops at 1, where a roll shows its exact target.
  for (Roll* r : {&score_, &kills_, &time_, &coins_, &trophies_}) r->t = std::min(1.f, r->t + dt / kRollSeconds);

  endText->text = s.endTextEndMenu;
  scoreValue->text = FormatN0(std::llround(score_.Now()));
  killsValue->text = std::to_string(std::llround(kills_.Now()));
  timeValue->text = EndMenu::TimeAliveText(static_cast<float>(time_.Now()));
  placeRow->SetActive(s.battleRoyalePositionTextShown);
  placeValue->text = s.battleRoyalePositionTextEndMenu;
  // Three rows, or four with the place on top.
  const float step = s.battleRoyalePositionTextShown ? 112.f : 140.f;
  const float top = s.battleRoyalePositionTextShown ? 168.f : 140.f;
  float y = top;
  // Hidden rows take no space. With the place the rows stand at 168, 56, -56 and -168, without it
  // at 140, 0 and -140, so both stacks are centred in the card.
  for (UIRect* row : {placeRow, scoreValue->parentRect(), killsValue->parentRect(), timeValue->parentRect()}) {
    if (!row->activeSelf()) continue;
    row->anchoredPosition.y = y;
    y -= step;
  }

  // The coins roll on to the doubled amount once the video has paid.
  if (s.earnedCoinValue != targetCoins_) {
    // Starts from the figure now on screen, even in mid-roll: 500 coins doubled roll from 500 to
    // 1000. Storing the new target below makes this happen once.
    Restart(coins_, s.earnedCoinValue, coins_.Now());
    targetCoins_ = s.earnedCoinValue;
    Pop(menus_.engine(), earnedCoinValue, 1.3f);
  }
  earnedCoinValue->text = Plus(FormatN0(std::llround(coins_.Now())));
  // Moves the figure left of the offer's button, which is 200 wide and set 6 in from the edge;
  // otherwise it keeps the margin that Row gave it.
  earnedCoinValue->anchoredPosition.x = s.doubleCoinButtonShown ? -232.f : -22.f;
  earnedTrophyValue->text = Plus(FormatN0(std::llround(trophies_.Now())));

  // The level bar follows the menu's animation; a level gained bounces the star.
  const EndMenu::Slider& bar = s.rewardLevelXPSliderEndMenu;
  xpSlider->minValue = bar.minValue;
  // At the top level the menu sets both ends to the same threshold; a width of at least 1 keeps
  // the slider's range from being empty.
  xpSlider->maxValue = std::max(bar.maxValue, bar.minValue + 1);
  xpSlider->SetValue(bar.value, false);
  if (s.rewardLevelValueTextEndMenu != level_) {
    // The text is empty only just after opening, so the star bounces for levels gained and not for
    // the level the panel opens with.
    if (!level_.empty()) Pop(menus_.engine(), levelStar, 1.35f, 0.22f);
    level_ = s.rewardLevelValueTextEndMenu;
    levelText->text = level_;
  }
  xpText->text = menus_.texts.Format("+{0} XP", {FormatN0(s.earnedXpValue)});

  scoreCaption_->SetActive(!newRecord->activeSelf());
  // The ribbon waits until the score has rolled to its end, so it does not give the result away.
  // The flag keeps the tweens below from starting again on each tick.
  if (s.newRecordTextShown && !newRecordShown_ && score_.t >= 1) {
    newRecordShown_ = true;
    newRecord->SetActive(true);
    newRecord->scale = {0, 0};
    DOScale(newRecord, 1, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    newRecordBurst->scale = {0.4f, 0.4f};
    // The pulse of an earlier record loops without end and would otherwise run against the new
    // one.
    menus_.engine().tweens().Kill("EndMenuBurst");
    DOScale(newRecordBurst, 1.2f, 0.9f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine)
        .SetId("EndMenuBurst")
        .SetUpdate(true);
  }
  if (!s.newRecordTextShown) newRecord->SetActive(false);

  // Acts only on a change, so the buttons grow in once; repeating it each tick would hold them at
  // half size.
  if (s.buttonsPanelShown != buttonsShown_) {
    buttonsShown_ = s.buttonsPanelShown;
    buttonsPanel->SetActive(buttonsShown_);
    if (buttonsShown_) {
      buttonsPanel->scale = {0.5f, 0.5f};
      DOScale(buttonsPanel, 1, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    }
  }
  questButton->SetActive(s.questButtonShown);
  questMark->SetActive(s.questButtonNotificationShown);

  if (s.doubleCoinButtonShown != doubleShown_) {
    doubleShown_ = s.doubleCoinButtonShown;
    doubleCoinButton->SetActive(doubleShown_);
    // Stops the pulse in both cases and restores full size, so the button neither gathers several
    // pulses nor keeps a scale from the middle of one.
    menus_.engine().tweens().Kill("EndMenuDouble");
    doubleCoinButton->scale = {1, 1};
    if (doubleShown_)
      DOScale(doubleCoinButton, 1.08f, 0.5f)
          .SetLoops(-1, LoopType::Yoyo)
          .SetEase(Ease::InOutSine)
          .SetId("EndMenuDouble")
          .SetUpdate(true);
  }
}

}  // namespace mu
