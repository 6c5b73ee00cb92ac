/*
 * Builds the quest menu's widgets and copies the state of QuestMenu onto them. The constructor
 * makes the fixed parts and a root that calls Sync on its tick. Sync creates missing cards through
 * MakeRow, then rewrites position, scale, texts, bar and buttons of each used card from the
 * matching entry in questItems. Clicks go the other way, into QuestMenu, and their effect shows at
 * the next Sync. The view holds a reference to that state, so the QuestMenu must outlive it.
 */
#include "meta/quest_menu_view.h"

#include <algorithm>
#include <string>

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "meta/quest_menu.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_fonts.h"

namespace mu {

namespace {
constexpr float kRowHeight = 190;
// Distance between the centres of neighbouring rows; with a height of 190 it leaves a gap of 22.
constexpr float kRowStep = 212;
}  // namespace

QuestMenuView::QuestMenuView(MenuUIManager& m, QuestMenu& state, UIRect* parent) : MenuView(m), state_(state) {
  // Comes first because the widgets below are attached to root.
  MakeTickingRoot(parent, "QuestMenu", [this](float dt) { Sync(dt); });
  MenuWidgets::BackButton(root, [this] { state_.ClickBackButtonQuestMenu(); });
  m.texts.Bind(MenuWidgets::Title(root, "Title", 72, {0, -110}, {800, 100}, 0.5f, 1), "QUESTS");
  rows = root->Add<UIRect>("Rows");
  rows->Place(0.5f, 0.5f, {0, -60}, {1320, 3 * kRowStep});
}

// Builds one card with placeholder contents; Sync fills and places it. The returned reference
// points into rowViews and holds only until another row is added, since the vector may move its
// elements.
QuestMenuView::Row& QuestMenuView::MakeRow(int index) {
  MenuUIManager& m = menus_;
  Row r;
  r.card = MenuWidgets::Card(rows, "QuestItem" + std::to_string(index), {0, 0}, {1320, kRowHeight});
  UIImage* reward =
      UIFactory::Image(r.card, "Reward", sprites::kCircle, {30, 0}, {150, 150}, {0.93f, 0.95f, 1.f, 1}, 0, 0.5f);
  r.rewardIcon = UIFactory::Image(reward, "Icon", sprites::kCoin, {0, 16}, {84, 84});
  r.rewardIcon->preserveAspect = true;
  r.rewardValue =
      UIFactory::Label(reward, "Value", "0", 40, MenuColors::ink, {0, -44}, {140, 50}, 0.5f, 0.5f, UIFonts::kDisplay);
  r.rewardValue->bestFit = true;
  r.text = MenuWidgets::Body(r.card, "Text", 38, MenuColors::ink, {210, -16}, {620, 64}, 0, 1);
  r.text->font = UIFonts::kDisplay;
  r.text->alignment = UIText::Align::MiddleLeft;
  r.text->wrap = false;
  // The one-game note as a tag beside the bar.
  r.note = UIFactory::Image(r.card, "OneGame", sprites::kPill, {210, 64}, {260, 44}, MenuColors::pink, 0, 0);
  r.note->type = UIImage::Type::Sliced;
  r.noteText =
      UIFactory::Label(r.note, "Text", "", 24, Color::White(), {0, 1}, {240, 40}, 0.5f, 0.5f, UIFonts::kDisplay);
  r.noteText->bestFit = true;
  r.noteText->minFontSize = 12;
  r.progress = UIFactory::Slider(r.card, "Progress", 0, 1, 0, {210, 36}, {600, 40}, 0, 0);
  r.progress->pivot = {0, 0.5f};
  r.progress->interactable = false;
  // The parts are looked up by child name and the casts are unchecked, so "Background" and "Fill"
  // must be UIImage children of the slider.
  if (auto* bg = static_cast<UIImage*>(r.progress->Find("Background"))) bg->color = {0.85f, 0.88f, 0.97f, 1};
  if (auto* fill = static_cast<UIImage*>(r.progress->Find("Fill"))) fill->color = MenuColors::orange;
  if (auto* handle = r.progress->Find("Handle")) handle->SetActive(false);
  r.progress->fillRect->sizeDelta = {0, 32};
  r.progressText = UIFactory::Label(r.progress, "ProgressText", "", 34, MenuColors::ink, {20, 0}, {170, 50}, 1, 0.5f,
                                    UIFonts::kDisplay);
  r.progressText->pivot = {0, 0.5f};  // right of the bar
  r.progressText->alignment = UIText::Align::MiddleLeft;
  r.progressText->bestFit = true;
  // The handler captures the index rather than the Row, so it stays valid when rowViews grows. The
  // index doubles as the quest slot passed to the claim.
  r.claimButton = MenuWidgets::Button(
      r.card, "ClaimButton", {-30, 0}, {280, 120}, MenuColors::play,
      [this, index] { state_.ClickClaimButtonQuestMenu(index); }, sprites::kCheck, 1, 0.5f);
  r.claimButton->pivot = {1, 0.5f};
  m.texts.Bind(static_cast<UIText*>(r.claimButton->Find("Label")), "CLAIM");
  r.waiting =
      UIFactory::Image(r.card, "Waiting", sprites::kScroll, {-100, 0}, {110, 110}, {0.75f, 0.78f, 0.88f, 1}, 1, 0.5f);
  r.waiting->preserveAspect = true;
  rowViews.push_back(r);
  return rowViews.back();
}

// Rows come into being in Sync, so before the first Sync even row 0 gives null.
UIImage* QuestMenuView::RewardImage(int row) const {
  return row >= 0 && row < static_cast<int>(rowViews.size()) ? rowViews[static_cast<size_t>(row)].rewardIcon : nullptr;
}

void QuestMenuView::Sync(float) {
  const std::vector<QuestMenu::QuestItems>& items = state_.questItems;
  while (rowViews.size() < items.size()) MakeRow(static_cast<int>(rowViews.size()));
  // Centres the stack on the middle of rows. Three items give top = (3 - 1) * 212 * 0.5 = 212, so
  // the cards stand at 212, 0 and -212; a single item stands at 0. The size is cast before the
  // subtraction, so an empty list cannot wrap around.
  const float top = (static_cast<float>(items.size()) - 1) * kRowStep * 0.5f;
  // Runs over the cards, not the items, so that cards beyond the current items get hidden.
  for (size_t i = 0; i < rowViews.size(); ++i) {
    Row& r = rowViews[i];
    const bool used = i < items.size();
    r.card->SetActive(used);
    if (!used) continue;
    const QuestMenu::QuestItems& q = items[i];
    r.card->anchoredPosition = {0, top - kRowStep * static_cast<float>(i)};
    // The claimed row's bounce plays on its scene object; the card follows it.
    const float k = q.itemTransform ? q.itemTransform->transform.localScale().x : 1.f;
    r.card->scale = {k, k};
    r.rewardIcon->sprite = q.rewardImage == "Gem" ? sprites::kGem : sprites::kCoin;
    r.rewardValue->text = q.rewardValueText;
    // The quest's text, and its one-game note (after a blank line) on the tag.
    const size_t cut = q.contentText.find("\n\n");
    // Without a blank line cut is npos and substr returns the whole text. For "WIN 3 GAMES\n\nIN
    // ONE GAME" cut is 11: the text takes the first 11 characters and the note starts at 13, past
    // both line breaks.
    r.text->text = q.contentText.substr(0, cut);
    r.note->SetActive(cut != std::string::npos);
    r.noteText->text = cut != std::string::npos ? q.contentText.substr(cut + 2) : std::string();
    r.progress->minValue = 0;
    // At least 1, so the bar keeps a range above zero even for a target of 0.
    r.progress->maxValue = static_cast<float>(std::max(1, q.remainingSliderMax));
    r.progress->SetValue(static_cast<float>(q.remainingSliderValue), false);
    r.progressText->text = q.remainingValueText;
    // The claim button and the waiting mark share the right side of the card, so exactly one of
    // them is active.
    r.claimButton->SetActive(q.claimButtonShown);
    r.waiting->SetActive(!q.claimButtonShown);
  }
}

}  // namespace mu
