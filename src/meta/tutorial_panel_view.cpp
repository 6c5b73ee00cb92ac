/*
 * Builds the tutorial card once, in the constructor; after that ShowPage switches what the card
 * shows. Clips, tips and dots are made in loops over the same kind count, so one index stands for
 * the same page in all three lists. Clicks on the arrows and the close button go to the
 * MenuUIManager, which is also handed the clips, their number and the arrows. ShowPage touches
 * tips and dots but not the clips.
 */
#include "meta/tutorial_panel_view.h"

#include <iterator>

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "meta/tutorial_panel_clips.h"

namespace mu {

namespace {
constexpr Vec2 kScreen{780, 360};
// Indexed by the TutorialClip::Kind value: the order must follow that enum, and a new kind needs a
// tip here, because the constructor reads kTips[k] for every k below kKindCount.
const char* const kTips[] = {
    "Drag on the left of the screen to steer. Eat food to grow!",
    "Tap the bolt to boost: a quick dash that costs a little mass.",
    "Tap the bomb to drop it behind you: it slows the ghosts chasing you.",
    "Grab a ghost bonus to become a ghost: drain bigger monsters, eat smaller ones!",
};
}  // namespace

TutorialPanelView::TutorialPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "TutorialPanel", {0, 0}, {1120, 740});
  root = card;
  m.texts.Bind(MenuWidgets::CardHeader(card, MenuColors::blue), "HOW TO PLAY");
  // The clips play on a patch of the arena's grass.
  UIImage* screen = UIFactory::Panel(card, "ClipScreen", {0, 30}, kScreen, {0.40f, 0.74f, 0.34f, 1}, 0.5f, 0.5f, false);
  screen->clipChildren = true;
  // Lighter tufts scattered over it, as on the arena's floor.
  const Vec2 tufts[] = {{-320, 130}, {-190, -40}, {-60, 150},   {40, -120},  {150, 60},
                        {290, 140},  {330, -30},  {-300, -140}, {230, -150}, {-120, 40}};
  for (size_t i = 0; i < std::size(tufts); ++i) {
    UIImage* tuft = UIFactory::Image(screen, "Tuft" + std::to_string(i), sprites::kSoftDot, tufts[i], {70, 34},
                                     {0.62f, 0.88f, 0.50f, 0.55f});
    tuft->raycastTarget = false;
  }
  clipScreen = screen;
  for (int k = 0; k < TutorialClip::kKindCount; ++k)
    clips.push_back(screen->Add<TutorialClip>("Clip" + std::to_string(k), static_cast<TutorialClip::Kind>(k)));
  // A darker rim over the clips.
  UIImage* rim = screen->Add<UIImage>("Frame");
  rim->Stretch();
  rim->sprite = sprites::kOutline;
  rim->type = UIImage::Type::Sliced;
  rim->color = {0.16f, 0.42f, 0.16f, 1};
  rim->raycastTarget = false;

  // The handlers keep a reference to the manager, so it has to outlive these buttons.
  previousArrow = MenuWidgets::IconButton(card, "PreviousArrow", sprites::kArrowLeft, {-478, 30}, 112, MenuColors::blue,
                                          [&m] { m.ClickTutorialPanelArrow(-1); });
  nextArrow = MenuWidgets::IconButton(card, "NextArrow", sprites::kArrowRight, {478, 30}, 112, MenuColors::blue,
                                      [&m] { m.ClickTutorialPanelArrow(1); });
  for (int k = 0; k < TutorialClip::kKindCount; ++k) {
    UIText* tip = MenuWidgets::Body(card, "Tip" + std::to_string(k), 38, MenuColors::ink, {0, -235}, {960, 100});
    m.texts.Bind(tip, kTips[k]);
    tip->SetActive(k == 0);
    tips.push_back(tip);
  }
  UIRect* dots = card->Add<UIRect>("Pages");
  // Each dot gets a cell 40 wide and sits in its middle: four pages make a row of 160 with dots at
  // 20, 60, 100 and 140.
  dots->Place(0.5f, 0, {0, 36}, {TutorialClip::kKindCount * 40.f, 24});
  for (int k = 0; k < TutorialClip::kKindCount; ++k) {
    UIImage* dot = UIFactory::Image(dots, "Dot" + std::to_string(k), sprites::kCircle, {20 + 40.f * k, 0}, {22, 22},
                                    MenuColors::cardBorder, 0, 0.5f);
    dot->pivot = {0.5f, 0.5f};
    pageDots.push_back(dot);
  }
  closeButton = MenuWidgets::CloseButton(
      card, [&m] { m.ClickExitButton(static_cast<int>(MenuUIManager::ExitType::TutorialPanel)); });
  // The card starts both inactive and at zero scale, so opening it takes activating it and scaling
  // it up.
  card->scale = {0, 0};
  card->SetActive(false);

  m.videoClipsTutorialPanel = clips;
  m.tutorialClipCount = static_cast<int>(clips.size());
  m.arrowButtonsTutorialPanel = {previousArrow, nextArrow};
  // Comes last because ShowPage walks tips and pageDots, which are empty until the loops above
  // have run.
  ShowPage(0, static_cast<int>(clips.size()));
}

void TutorialPanelView::ShowPage(int index, int count) {
  // An index outside the list is not clamped: it hides all the tips.
  for (int k = 0; k < static_cast<int>(tips.size()); ++k) tips[static_cast<size_t>(k)]->SetActive(k == index);
  for (int k = 0; k < static_cast<int>(pageDots.size()); ++k) {
    UIImage* dot = pageDots[static_cast<size_t>(k)];
    // Dots from `count` on are hidden: ShowPage(1, 3) with four dots highlights the second and
    // hides the fourth.
    dot->SetActive(k < count);
    dot->color = k == index ? MenuColors::blue : Color{0.80f, 0.83f, 0.90f, 1};
    dot->scale = k == index ? Vec2{1.3f, 1.3f} : Vec2{1, 1};
  }
}

}  // namespace mu
