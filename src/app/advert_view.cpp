/*
 * Builds a full-screen advert once, hidden, and from then on redraws it from the SDK's state
 * alone. The constructor lays out the widgets and registers Refresh as a late-update hook. Refresh
 * reads ScreenState, turns root on or off when visibility changes, and derives the animation,
 * countdown and reward text from the advert's own times. Show dresses the screen for the next
 * house advert, once per showing. Closing runs the other way: the button asks the SDK, and the
 * view goes away when a later state says it is no longer visible.
 */
#include "app/advert_view.h"

#include <algorithm>
#include <cmath>

#include "platform/device/ads_sdk.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/ui/ui_factory.h"

namespace mu {

// One house advert: a feature of the game, its colours and its monster.
struct AdvertView::HouseAdvert {
  // Both texts are phrase keys as well as the English wording, so rewording one here also changes
  // what Phrase looks up.
  const char* title;
  const char* line;
  Color top, bottom;   // the background's gradient
  Color monster;
};

namespace {

const AdvertView::HouseAdvert kHouse[] = {
    {"BATTLE ROYALE", "The arena shrinks. Be the last monster standing!", {0.99f, 0.55f, 0.22f, 1},
     {0.85f, 0.18f, 0.35f, 1}, {1.0f, 0.82f, 0.22f, 1}},
    {"60+ SKINS", "Glasses, masks, flags and elite looks for your monster.", {0.55f, 0.36f, 0.98f, 1},
     {0.24f, 0.16f, 0.62f, 1}, {0.36f, 0.86f, 0.96f, 1}},
    {"SPIN THE WHEEL", "A free spin every day: coins, gems and skins to win!", {0.22f, 0.80f, 0.45f, 1},
     {0.06f, 0.45f, 0.42f, 1}, {1.0f, 0.45f, 0.62f, 1}},
    {"TEAM UP", "Red against blue: eat together, win together.", {0.25f, 0.62f, 1.0f, 1},
     {0.12f, 0.24f, 0.66f, 1}, {1.0f, 0.36f, 0.36f, 1}},
};

}  // namespace

// Later children are drawn over earlier ones, so the parts go in from back to front: blocker,
// background, card, then the badges and buttons.
AdvertView::AdvertView(UICanvas& canvas, AdsSdk& sdk, const Localization* phrases) : sdk_(sdk), phrases_(phrases) {
  root = canvas.Add<UIRect>("Advert");
  root->Stretch();
  // Taps anywhere but the close button end here: nothing under the advert can be pressed.
  UIBlocker* blocker = root->Add<UIBlocker>("Blocker");
  blocker->color = {0.03f, 0.03f, 0.08f, 1};
  background_ = root->Add<UIImage>("Background");
  background_->Stretch();
  background_->sprite = sprites::kGradient;
  // The background lies over the blocker, so it lets taps through to it.
  background_->raycastTarget = false;

  // The card in the middle: the monster on the left, the feature on the right.
  card_ = root->Add<UIRect>("Card");
  card_->Place(0.5f, 0.5f, {0, 10}, {1500, 640});
  UIImage* panel = UIFactory::Panel(card_, "Panel", {0, 0}, {1500, 640}, {1, 1, 1, 0.14f});
  panel->raycastTarget = false;

  monster_ = card_->Add<UIRect>("Monster");
  monster_->Place(0.5f, 0.5f, {-400, 0}, {420, 420});
  UIImage* shadow = UIFactory::Image(monster_, "Shadow", sprites::kShadow, {0, -210}, {340, 70}, {0, 0, 0, 0.3f});
  shadow->raycastTarget = false;
  body_ = UIFactory::Image(monster_, "Body", sprites::kCircle, {0, 0}, {400, 400});
  UIFactory::Image(monster_, "Outline", sprites::kRing, {0, 0}, {408, 408}, {0, 0, 0, 0.16f});
  UIFactory::Image(monster_, "Shine", sprites::kSoftDot, {-95, 110}, {120, 90}, {1, 1, 1, 0.45f});
  // Refresh recomputes the pupils from the same 78 and 55, so moving the eyes means changing both
  // places.
  for (int e = 0; e < 2; ++e) {
    const float x = e == 0 ? -78.f : 78.f;
    UIFactory::Image(monster_, e == 0 ? "EyeLeft" : "EyeRight", sprites::kCircle, {x, 55}, {118, 118});
    pupils_[e] = UIFactory::Image(monster_, e == 0 ? "PupilLeft" : "PupilRight", sprites::kCircle, {x, 55}, {56, 56},
                                  {0.12f, 0.10f, 0.18f, 1});
  }
  UIFactory::Image(monster_, "Mouth", sprites::kPill, {0, -80}, {130, 46}, {0.35f, 0.08f, 0.16f, 1});
  UIFactory::Image(monster_, "Tongue", sprites::kPill, {0, -92}, {70, 22}, {1.0f, 0.45f, 0.55f, 1});
  const Color foods[] = {{1, 0.3f, 0.35f, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}, {0.35f, 0.7f, 1, 1},
                         {1, 0.55f, 0.85f, 1}};
  // The food hangs on the card, not on the monster, so the monster's squash and stretch does not
  // deform it. The position {0, 0} is a placeholder: Refresh sets the real one before the first
  // showing is drawn.
  for (int k = 0; k < 5; ++k) {
    food_[k] = UIFactory::Image(card_, "Food" + std::to_string(k), sprites::kCircle, {0, 0}, {44, 44}, foods[k]);
    food_[k]->raycastTarget = false;
  }
  // Has to come after the parts are added, since it reaches just the children the monster has by
  // now.
  for (UIRect* r : monster_->childRects()) r->raycastTarget = false;

  title = UIFactory::Label(card_, "Title", "", 96, Color::White(), {260, 90}, {860, 140});
  title->shadow = true;
  title->bestFit = true;
  title->minFontSize = 40;
  line_ = UIFactory::Label(card_, "Line", "", 46, Color::White(), {260, -40}, {820, 150}, 0.5f, 0.5f, "regular");
  line_->wrap = true;
  line_->shadow = true;
  UIImage* pill = UIFactory::Image(card_, "FreeToPlay", sprites::kPill, {260, -190}, {520, 92}, {1, 1, 1, 0.95f});
  pill->type = UIImage::Type::Sliced;
  pill->raycastTarget = false;
  UIText* free = UIFactory::Label(pill, "Text", Phrase("FREE IN MUNCHORA 3D"), 38, {0.2f, 0.16f, 0.36f, 1}, {0, 2},
                                  {500, 80});
  free->bestFit = true;

  // The advert badge, top left.
  UIImage* badge = UIFactory::Image(root, "AdBadge", sprites::kPill, {60, -50}, {150, 64}, {1.0f, 0.80f, 0.20f, 1},
                                    0, 1);
  badge->type = UIImage::Type::Sliced;
  UIFactory::Label(badge, "Text", Phrase("AD"), 36, {0.25f, 0.18f, 0.05f, 1}, {0, 2}, {140, 60});
  badge->SetAnchors({0, 1}, {0, 1});

  // Top right: the countdown, and the close button in its place once the advert may be closed.
  countdown_ = root->Add<UIRect>("Countdown");
  countdown_->Place(1, 1, {-60, -50}, {130, 130});
  countdown_->SetAnchors({1, 1}, {1, 1});
  UIFactory::Image(countdown_, "Back", sprites::kCircle, {0, 0}, {130, 130}, {0, 0, 0, 0.45f});
  countdownRing_ = UIFactory::Image(countdown_, "Ring", sprites::kRing, {0, 0}, {130, 130}, Color::White());
  countdownRing_->type = UIImage::Type::Filled;
  countdownText = UIFactory::Label(countdown_, "Text", "", 56, Color::White(), {0, 2}, {120, 100});
  closeButton = UIFactory::Button(root, "CloseButton", "", {-60, -50}, {130, 130}, {0.95f, 0.30f, 0.38f, 1},
                                  [this] { ClickClose(); }, 1, 1);
  // Offset and size repeat the countdown's, so nothing jumps when Refresh swaps the two; change
  // them together.
  closeButton->SetAnchors({1, 1}, {1, 1});
  closeButton->sprite = sprites::kCircle;
  closeButton->type = UIImage::Type::Simple;
  if (SceneObject* gloss = closeButton->Find("Gloss")) gloss->SetActive(false);  // a panel's shine, not a disc's
  UIImage* x = UIFactory::Image(closeButton, "Icon", sprites::kClose, {0, 2}, {64, 64});
  x->raycastTarget = false;

  // Rewarded videos: what the player gets for watching to the end.
  rewardBadge_ = UIFactory::Image(root, "RewardBadge", sprites::kPill, {-230, -50}, {560, 84}, {0, 0, 0, 0.45f}, 1, 1);
  rewardBadge_->type = UIImage::Type::Sliced;
  rewardBadge_->SetAnchors({1, 1}, {1, 1});
  rewardText = UIFactory::Label(rewardBadge_, "Text", "", 36, Color::White(), {0, 2}, {530, 76});
  rewardText->bestFit = true;

  // Bottom: how far the advert has run.
  // Across the bottom of whatever shape the screen has, 120 units in from each side.
  UIImage* track = UIFactory::Image(root, "Progress", sprites::kPill, {0, 50}, {1680, 22}, {0, 0, 0, 0.35f}, 0.5f, 0);
  track->type = UIImage::Type::Sliced;
  track->SetAnchors({0, 0}, {1, 0});
  // With the anchors stretched from side to side, this width is added to the parent's: a canvas
  // 1920 wide gives 1920 - 240 = 1680. It must replace the 1680 passed above, which would
  // otherwise come on top of the full width.
  track->sizeDelta = {-240, 22};
  progressFill_ = UIFactory::Image(track, "Fill", "", {0, 0}, {1680, 22}, {1, 1, 1, 0.9f});
  progressFill_->Stretch();
  progressFill_->type = UIImage::Type::Filled;
  progressFill_->fillMethod = UIImage::FillMethod::Horizontal;

  // Refresh has to run while root is off in order to turn it on, so its hook is registered with
  // the canvas and not with root.
  root->SetActive(false);
  // After the game's own late updates, before the canvas lays out and draws.
  hook_ = root->engine().AddHook(Phase::LateUpdate, &canvas, [this] { Refresh(); }, 1100);
}

// The hook holds this pointer, so it must go before the view does. Root is used to reach the
// engine, so it must still exist here.
AdvertView::~AdvertView() { root->engine().RemoveHook(hook_); }

std::string AdvertView::Phrase(const char* key) const { return phrases_ ? phrases_->Get(key) : std::string(key); }

void AdvertView::Show(const HouseAdvert& ad) {
  background_->color = ad.top;
  // The blocker is the opaque layer behind the gradient and supplies its second colour.
  if (auto* b = dynamic_cast<UIImage*>(root->Find("Blocker"))) b->color = ad.bottom;
  body_->color = ad.monster;
  title->text = Phrase(ad.title);
  line_->text = Phrase(ad.line);
  // Drawn over everything the game built since.
  UIRect* canvas = root->parentRect();
  const auto& siblings = canvas->children();
  // Widgets added to the canvas after this view would cover it. Detaching root and attaching it
  // again puts it at the end of the child list; when it is already last, nothing is touched.
  if (!siblings.empty() && siblings.back() != root) {
    root->transform.SetParent(nullptr, false);
    root->transform.SetParent(&canvas->transform, false);
  }
}

// Hides nothing itself: root stays on until Refresh reads a state that is not visible.
void AdvertView::ClickClose() { sdk_.CloseAdvert(); }

void AdvertView::Refresh() {
  const AdScreenState s = sdk_.ScreenState();
  if (!s.visible) {
    if (wasVisible_) root->SetActive(false);
    wasVisible_ = false;
    return;
  }
  if (!wasVisible_) {
    // Counts up after the pick and wraps round: with four adverts, shown values 0 to 3 take each
    // in turn and 4 starts again at the first.
    Show(kHouse[static_cast<size_t>(shown) % std::size(kHouse)]);
    ++shown;
    // Values that no running advert produces, so the countdown and reward texts are written afresh
    // even if the last advert ended on the same ones.
    lastSeconds_ = -1;
    lastRewardState_ = -1;
    root->SetActive(true);
    wasVisible_ = true;
  }
  // The whole animation is a function of the advert's elapsed time, not of frame steps, so the
  // same moment gives the same picture at any frame rate.
  const float t = static_cast<float>(s.elapsed);
  // A bouncing, eating monster; its eyes follow the food circling it.
  const float bounce = std::sin(t * 5.5f);
  // Squash and stretch: at bounce 1 the body is 1.04 wide and 0.96 tall, at -1 the reverse. The
  // height below uses the absolute value, so the monster hops twice in each sine period and never
  // sinks below its resting place.
  monster_->scale = {1.f + 0.04f * bounce, 1.f - 0.04f * bounce};
  monster_->anchoredPosition = {-400, 12 * std::fabs(bounce)};
  for (int k = 0; k < 5; ++k) {
    // 1.2566 is a fifth of a full turn in radians, which spaces the five pieces 72 degrees apart.
    // The -400 in the orbit's centre is the monster's x.
    const float a = t * 1.3f + k * 1.2566f;
    food_[k]->anchoredPosition = {-400 + 228 * std::cos(a), 10 + 235 * std::sin(a)};
    const float pulse = 1.f + 0.15f * std::sin(t * 7.f + k);
    food_[k]->scale = {pulse, pulse};
  }
  // The same angle as food 0, so the eyes follow that piece. A pupil of radius 28 moved by 22
  // reaches 50 from the eye's centre, inside the eye's radius of 59.
  const float look = t * 1.3f;
  for (int e = 0; e < 2; ++e) {
    const float x = e == 0 ? -78.f : 78.f;
    pupils_[e]->anchoredPosition = {x + 22 * std::cos(look), 55 + 22 * std::sin(look)};
  }
  // 3 s of a 12 s advert fill a quarter. An advert without a duration shows a full bar instead of
  // dividing by zero.
  progressFill_->fillAmount = s.duration > 0 ? static_cast<float>(std::min(1.0, s.elapsed / s.duration)) : 1.f;

  // The countdown shows until the close button may replace it.
  countdown_->SetActive(!s.canClose);
  closeButton->SetActive(s.canClose);
  // Rounds up, so 4.2 s left reads 5 and 0 appears only at the end. The tiny subtraction keeps a
  // rounding error such as 5.0000001 from reading 6.
  const int seconds = static_cast<int>(std::ceil(s.secondsLeft - 1e-6));
  if (seconds != lastSeconds_) {
    countdownText->text = std::to_string(std::max(0, seconds));
    lastSeconds_ = seconds;
  }
  const double untilClose = s.duration > 0 ? s.secondsLeft / s.duration : 0;
  countdownRing_->fillAmount = static_cast<float>(std::clamp(untilClose, 0.0, 1.0));

  const bool rewarded = s.unit == AdUnit::RewardedVideo;
  rewardBadge_->SetActive(rewarded);
  if (rewarded) {
    // 0: reward coming, 1: closing now loses it, 2: earned.
    const int state = s.rewardEarned ? 2 : s.canClose ? 1 : 0;
    // States 0 and 1 carry the seconds, so their text is rebuilt every frame; the earned text is
    // fixed and is written once.
    if (state != lastRewardState_ || state != 2) {
      if (state == 2) {
        rewardText->text = Phrase("REWARD EARNED!");
        rewardBadge_->color = {0.22f, 0.72f, 0.35f, 0.95f};
      } else {
        const std::string fmtText = Phrase(state == 1 ? "Close now and lose the reward ({0} s)" : "Reward in {0} s");
        std::string text = fmtText;
        // The number goes in after translation, so each language can place {0} where it needs it.
        // A phrase without {0} is shown unchanged.
        const size_t at = text.find("{0}");
        if (at != std::string::npos) text.replace(at, 3, std::to_string(std::max(0, seconds)));
        rewardText->text = text;
        rewardBadge_->color = state == 1 ? Color{0.85f, 0.25f, 0.3f, 0.9f} : Color{0, 0, 0, 0.45f};
      }
      lastRewardState_ = state;
    }
    closeButton->SetActive(s.canClose);
  }
}

}  // namespace mu
