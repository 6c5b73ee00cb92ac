/*
 * Builds the rating card with its face, question, row of stars and two buttons, and animates the
 * stars that are lit. The constructor also stores the card, the submit button and the stars in
 * MenuUIManager, and the clicks go back to that manager. ShowStars then reads the same star list
 * from the manager, so it depends on the constructor having filled it.
 */
#include "meta/rate_us_panel_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

RateUsPanelView::RateUsPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "RateUsPanel", {0, 0}, {1000, 720});
  root = card;
  m.texts.Bind(MenuWidgets::CardHeader(card, MenuColors::gold), "RATE US");
  // A happy monster face over the question.
  monster = UIFactory::Image(card, "Monster", sprites::kCircle, {0, 148}, {150, 150}, MenuColors::blue);
  monster->shadow = true;
  monster->shadowSprite = sprites::kCircle;
  monster->shadowColor = {0.05f, 0.1f, 0.35f, 0.4f};
  monster->shadowOffset = {0, -6};
  monster->raycastTarget = false;
  // Runs for -1 and 1, placing the eyes at x = -26 and 26; the pupils share one offset, so both
  // look the same way.
  for (int side = -1; side <= 1; side += 2) {
    UIImage* eye = UIFactory::Image(monster, side < 0 ? "LeftEye" : "RightEye", sprites::kCircle, {side * 26.f, 20},
                                    {44, 50}, Color::White());
    UIFactory::Image(eye, "Pupil", sprites::kCircle, {4, 6}, {22, 24}, {0.08f, 0.09f, 0.16f, 1});
  }
  UIImage* mouth = UIFactory::Image(monster, "Mouth", sprites::kCircle, {0, -32}, {52, 28}, {0.35f, 0.06f, 0.14f, 1});
  UIFactory::Image(mouth, "Tongue", sprites::kCircle, {0, -5}, {30, 12}, {1.0f, 0.45f, 0.55f, 1});
  UIText* question = MenuWidgets::Body(card, "Question", 44, MenuColors::ink, {0, 20}, {860, 90});
  m.texts.Bind(question, "Do you enjoy Munchora 3D? Tap the stars to rate it!");

  UIRect* stars = card->Add<UIRect>("Stars");
  stars->Place(0.5f, 0.5f, {0, -105}, {5 * 150.f, 130});
  // Clearing first keeps the list to this card's stars, as ShowStars finds a star by its position
  // in it.
  m.starButtonsRateUsPanel.clear();
  for (int k = 0; k < m.starCountRateUsPanel; ++k) {
    UIButton* star = stars->Add<UIButton>("Star" + std::to_string(k));
    // Centres run from 75 in steps of 150, so five stars end at 675 in a row 750 wide. The row's
    // width is fixed for five, and another count would sit off centre.
    star->Place(0, 0.5f, {75 + 150.f * static_cast<float>(k), 0}, {130, 130});
    star->pivot = {0.5f, 0.5f};
    star->sprite = m.emptyStarSprite;
    star->color = m.emptyStarColor;
    star->preserveAspect = true;
    star->pressedScale = 0.9f;
    star->shadow = true;
    star->shadowColor = {0.35f, 0.25f, 0.05f, 0.25f};
    star->shadowOffset = {0, -6};
    // Ratings count from 1 while the list counts from 0, so the first star sends 1.
    const int value = k + 1;
    star->onClick = [&m, value] { m.ClickStarRateUsPanel(value); };
    m.starButtonsRateUsPanel.push_back(star);
  }

  notNowButton = MenuWidgets::Button(
      card, "NotNowButton", {-215, 50}, {370, 130}, Color{0.45f, 0.52f, 0.68f, 1}, [&m] { m.ClickNotNowRateUsPanel(); },
      "", 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(notNowButton->Find("Label")), "NOT NOW");
  submitButton = MenuWidgets::Button(
      card, "SubmitButton", {215, 50}, {370, 130}, MenuColors::play, [&m] { m.ClickSubmitRateUsPanel(); },
      sprites::kCheck, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(submitButton->Find("Label")), "SUBMIT");
  // Submitting is off at the start, before a star has been chosen.
  submitButton->interactable = false;
  // Zero scale lets an opening animation grow the card from nothing; making it active alone would
  // not make it visible.
  card->scale = {0, 0};
  card->SetActive(false);
  m.rateUsPanel = card;
  m.submitButtonRateUsPanel = submitButton;
}

// Pops the first `lit` stars without touching their sprites or colours. Zero or less does nothing,
// and a number above the list's size stops at its end.
void RateUsPanelView::ShowStars(int lit) {
  TweenManager& tweens = card->engine().tweens();
  for (int k = 0; k < lit && k < static_cast<int>(menus_.starButtonsRateUsPanel.size()); ++k) {
    UIButton* star = menus_.starButtonsRateUsPanel[static_cast<size_t>(k)];
    const std::string id = "RateUsStar" + std::to_string(k);
    // A quick second tap would otherwise leave two tweens scaling the same star.
    tweens.Kill(id);
    star->scale = {0.7f, 0.7f};
    // Each star starts 0.05 seconds after the one before: with three lit, the last waits 0.1 and
    // finishes at 0.4 seconds.
    DOScale(static_cast<UIRect*>(star), 1, 0.3f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.05f * static_cast<float>(k))
        .SetId(id);
  }
}

}  // namespace mu
