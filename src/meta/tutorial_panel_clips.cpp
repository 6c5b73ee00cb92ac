#include "meta/tutorial_panel_clips.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace mu {

namespace {
constexpr float kPi = 3.14159265f;
constexpr Color kPlayerColor{0.22f, 0.62f, 1.0f, 1};
constexpr Color kRivalColor{1.0f, 0.36f, 0.40f, 1};
constexpr Color kSmallColor{1.0f, 0.72f, 0.20f, 1};
constexpr Color kGhostColor{0.86f, 0.92f, 1.0f, 0.9f};
const char* const kFruit[] = {"food/Apples",  "food/Bananas", "food/Cherries", "food/Grapes",
                              "food/Oranges", "food/Pears",   "food/Lemons",   "food/Watermelons"};

// 0 before a, 1 after b, linear between.
float Step(float t, float a, float b) { return std::clamp((t - a) / (b - a), 0.f, 1.f); }
float Smooth(float x) { return x * x * (3 - 2 * x); }
Vec2 Mix(Vec2 a, Vec2 b, float k) { return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}; }
void Show(UIRect* r, bool on) {
  if (r->activeSelf() != on) r->SetActive(on);
}
}  // namespace

TutorialClip::TutorialClip(std::string objectName, UIRect* parent, Kind k)
    : UIRect(std::move(objectName), parent), kind(k) {
  Stretch();
  // Food on the grass for every clip, the monsters over it, the controls on top.
  for (int i = 0; i < 8; ++i) {
    UIImage* f = UIFactory::Image(this, "Food" + std::to_string(i), kFruit[i], {0, 0}, {58, 58});
    f->preserveAspect = true;
    food_.push_back(f);
  }
  for (int i = 0; i < 6; ++i) {
    UIImage* d = UIFactory::Image(this, "Trail" + std::to_string(i), sprites::kSoftDot, {0, 0}, {70, 70},
                                  {0.7f, 0.9f, 1.0f, 0.6f});
    d->SetActive(false);
    trail_.push_back(d);
  }
  bombRing_ = UIFactory::Image(this, "BombRing", sprites::kRing, {0, 0}, {100, 100}, {1.0f, 0.35f, 0.25f, 0.8f});
  bomb_ = UIFactory::Image(this, "Bomb", sprites::kBomb, {0, 0}, {60, 60});
  bomb_->preserveAspect = true;
  bonus_ = UIFactory::Image(this, "GhostBonus", sprites::kGhost, {0, 0}, {58, 58}, kGhostColor);
  UIImage* glow = UIFactory::Image(bonus_, "Glow", sprites::kSoftDot, {0, 0}, {110, 110}, {0.7f, 0.85f, 1.0f, 0.7f});
  glow->SetActive(true);
  small_ = MakeMonster("Small", kSmallColor, 64);
  other_ = MakeMonster("Rival", kRivalColor, 150);
  player_ = MakeMonster("Player", kPlayerColor, 100);

  // The controls where the HUD has them: the joystick bottom left, the action button bottom right.
  joystick_ = Add<UIRect>("Joystick");
  joystick_->Place(0, 0, {95, 95}, {130, 130});
  joystick_->pivot = {0.5f, 0.5f};
  UIFactory::Image(joystick_, "Ring", sprites::kRing, {0, 0}, {130, 130}, {1, 1, 1, 0.55f});
  knob_ = UIFactory::Image(joystick_, "Knob", sprites::kCircle, {0, 0}, {60, 60}, {1, 1, 1, 0.85f});
  const bool bombs = kind == Kind::Bombing;
  actionButton_ = Add<UIButton>("ActionButton");
  actionButton_->Place(1, 0, {-85, 85}, {110, 110});
  actionButton_->pivot = {0.5f, 0.5f};
  actionButton_->sprite = sprites::kCircle;
  actionButton_->color = bombs ? Color{1.0f, 0.42f, 0.30f, 1} : Color{0.22f, 0.70f, 1.0f, 1};
  actionButton_->raycastTarget = false;  // part of the picture, not a button of the panel
  actionFill_ = UIFactory::Image(actionButton_, "Fill", sprites::kCircle, {0, 0}, {110, 110}, {0, 0, 0, 0.35f});
  actionFill_->type = UIImage::Type::Filled;
  actionFill_->fillAmount = 0;
  UIImage* icon = UIFactory::Image(actionButton_, "Icon", bombs ? sprites::kBomb : sprites::kBolt, {0, 0}, {64, 64});
  icon->preserveAspect = true;
  // A fingertip that shows where the player touches.
  finger_ = UIFactory::Image(this, "Finger", sprites::kCircle, {0, 0}, {54, 54}, {1, 1, 1, 0.5f});
  finger_->shadow = true;
  finger_->shadowSprite = sprites::kRing;
  finger_->shadowColor = {1, 1, 1, 0.9f};
  finger_->shadowOffset = {0, 0};
  finger_->shadowSpread = 6;
  for (UIRect* r : childRects()) r->raycastTarget = false;
  actionButton_->SetActive(kind != Kind::Steering && kind != Kind::Ghosts);
  joystick_->SetActive(kind == Kind::Steering || kind == Kind::Ghosts);
  length = kind == Kind::Ghosts ? 5.f : 4.f;

  hook_ = engine().AddHook(Phase::Update, this, [this] {
    if (!playing_) return;
    time_ += engine().time.unscaledDeltaTime;
    if (time_ >= length) time_ = std::fmod(time_, length);
    Pose(time_);
  });
  Pose(0);
  SetActive(false);
}

TutorialClip::~TutorialClip() = default;

Vec2 TutorialClip::Half() const {
  const UIRect* screen = parentRect();
  return screen ? Vec2{screen->sizeDelta.x * 0.5f, screen->sizeDelta.y * 0.5f} : Vec2{390, 180};
}

TutorialClip::Monster TutorialClip::MakeMonster(const std::string& monsterName, Color color, float size) {
  Monster m;
  m.root = Add<UIRect>(monsterName);
  m.root->Place(0.5f, 0.5f, {0, 0}, {size, size});
  UIImage* shadow = UIFactory::Image(m.root, "Shadow", sprites::kCircle, {0, -size * 0.42f},
                                     {size * 0.8f, size * 0.22f}, {0.05f, 0.15f, 0.05f, 0.3f});
  shadow->raycastTarget = false;
  m.body = UIFactory::Image(m.root, "Body", sprites::kCircle, {0, 0}, {size, size}, color);
  UIFactory::Image(m.body, "Shine", sprites::kSoftDot, {-size * 0.2f, size * 0.22f}, {size * 0.55f, size * 0.5f},
                   {1, 1, 1, 0.45f});
  for (int side = -1; side <= 1; side += 2) {
    UIImage* eye = UIFactory::Image(m.body, side < 0 ? "LeftEye" : "RightEye", sprites::kCircle,
                                    {side * size * 0.17f, size * 0.12f}, {size * 0.28f, size * 0.32f}, Color::White());
    UIFactory::Image(eye, "Pupil", sprites::kCircle, {size * 0.04f, -size * 0.02f}, {size * 0.15f, size * 0.17f},
                     {0.08f, 0.09f, 0.16f, 1});
  }
  UIFactory::Image(m.body, "Mouth", sprites::kCircle, {0, -size * 0.2f}, {size * 0.26f, size * 0.13f},
                   {0.35f, 0.06f, 0.14f, 1});
  m.ghost = UIFactory::Image(m.root, "Ghost", sprites::kGhost, {0, 0}, {size * 1.1f, size * 1.1f}, kGhostColor);
  m.ghost->preserveAspect = true;
  // Dark eyes in the ghost picture's eye holes (it is drawn 128 units wide, the holes 16 off centre).
  const float k = size * 1.1f / 128;
  for (int side = -1; side <= 1; side += 2)
    UIFactory::Image(m.ghost, side < 0 ? "LeftEye" : "RightEye", sprites::kCircle, {side * 16 * k, 10 * k},
                     {20 * k, 28 * k}, {0.10f, 0.12f, 0.25f, 1});
  m.ghost->SetActive(false);
  return m;
}

void TutorialClip::Play() {
  playing_ = true;
  time_ = 0;
  Pose(0);
}

void TutorialClip::Stop() {
  playing_ = false;
  time_ = 0;
}

void TutorialClip::Pose(float t) {
  for (UIImage* d : trail_) Show(d, false);
  Show(bomb_, false);
  Show(bombRing_, false);
  Show(bonus_, false);
  Show(finger_, false);
  Show(small_.root, false);
  Show(other_.root, false);
  for (UIImage* f : food_) Show(f, false);
  switch (kind) {
    case Kind::Steering:
      PoseSteering(t);
      break;
    case Kind::Boosting:
      PoseBoosting(t);
      break;
    case Kind::Bombing:
      PoseBombing(t);
      break;
    case Kind::Ghosts:
      PoseGhosts(t);
      break;
  }
}

// The monster follows the joystick round a loop and eats the fruit on its way, growing a little
// with each; the knob and the fingertip point where it goes.
void TutorialClip::PoseSteering(float t) {
  const float a = t / length * 2 * kPi;
  const Vec2 pos{std::sin(a) * 230, std::sin(2 * a) * 70 + 20};
  const Vec2 dir{std::cos(a) * 230, std::cos(2 * a) * 140};
  const float len = std::max(1.f, std::sqrt(dir.x * dir.x + dir.y * dir.y));
  player_.root->anchoredPosition = pos;
  int eaten = 0;
  for (int i = 0; i < 8; ++i) {
    const float fa = (static_cast<float>(i) + 0.5f) / 8 * 2 * kPi;
    food_[i]->anchoredPosition = {std::sin(fa) * 230, std::sin(2 * fa) * 70 + 20};
    const bool gone = a > fa;
    eaten += gone ? 1 : 0;
    Show(food_[i], !gone);
  }
  const float s = 0.8f + 0.05f * static_cast<float>(eaten);
  player_.root->scale = {s, s};
  knob_->anchoredPosition = {dir.x / len * 34, dir.y / len * 34};
  Show(finger_, true);
  // The fingertip sits on the knob (the joystick's corner place, in the holder's centred frame).
  const Vec2 half = Half();
  finger_->anchoredPosition = {95 - half.x + knob_->anchoredPosition.x, 95 - half.y + knob_->anchoredPosition.y};
}

// The monster ambles right, the bolt is tapped, it dashes with a trail and comes out a little
// smaller; the button fills back over its cool-down.
void TutorialClip::PoseBoosting(float t) {
  const float tap = 1.2f, dashEnd = 1.8f;
  float x = -280 + 60 * std::min(t, tap);
  if (t > tap) x += 300 * Smooth(Step(t, tap, dashEnd));
  if (t > dashEnd) x += 30 * (t - dashEnd);
  player_.root->anchoredPosition = {x, 10};
  const float s = t < tap ? 1.f : 1.f - 0.12f * Step(t, tap, dashEnd);
  player_.root->scale = {s, s};
  const bool dashing = t > tap && t < dashEnd + 0.3f;
  for (size_t i = 0; i < trail_.size(); ++i) {
    UIImage* d = trail_[i];
    Show(d, dashing);
    const float k = static_cast<float>(i + 1) / static_cast<float>(trail_.size());
    d->anchoredPosition = {x - 55 * static_cast<float>(i + 1), 10};
    d->color.a = 0.6f * (1 - k);
  }
  for (int i = 0; i < 4; ++i) {
    food_[i]->anchoredPosition = {-120.f + 120.f * static_cast<float>(i), 120};
    Show(food_[i], true);
  }
  const bool pressed = t > tap - 0.15f && t < tap + 0.1f;
  actionButton_->scale = pressed ? Vec2{0.88f, 0.88f} : Vec2{1, 1};
  Show(finger_, t > tap - 0.5f && t < tap + 0.4f);
  finger_->anchoredPosition = {Half().x - 85, 85 - Half().y};
  actionFill_->fillAmount = t > tap ? 1 - Step(t, tap, length - 0.4f) : 0;
}

// A ghost chases the monster; the bomb is tapped and left behind, its ring grows, and the ghost
// that runs into it slows to a crawl.
void TutorialClip::PoseBombing(float t) {
  const float tap = 1.0f;
  const float px = -150 + 90 * t;
  player_.root->anchoredPosition = {px, 0};
  Show(other_.root, true);
  Show(other_.ghost, true);
  Show(other_.body, false);
  other_.root->scale = {0.75f, 0.75f};
  const Vec2 bombAt{-150 + 90 * tap - 60, 0};
  // Faster than the monster until it reaches the bomb's growing ring, then slowed to a crawl.
  const float hitTime = 1.5f;
  float gx = -420 + 150 * std::min(t, hitTime);
  if (t > hitTime) gx += 30 * (t - hitTime);
  other_.root->anchoredPosition = {gx, 0};
  // A rival's ghost (reddish), dimmed while the bomb slows it.
  other_.ghost->color = t > hitTime ? Color{0.75f, 0.55f, 0.6f, 0.7f} : Color{1.0f, 0.78f, 0.80f, 0.92f};
  if (t > tap) {
    Show(bomb_, true);
    Show(bombRing_, true);
    bomb_->anchoredPosition = bombAt;
    bombRing_->anchoredPosition = bombAt;
    const float r = 80 + 120 * Smooth(Step(t, tap, tap + 0.8f));
    bombRing_->sizeDelta = {r, r};
    bombRing_->color.a = 0.8f * (1 - Step(t, length - 0.6f, length));
  }
  const bool pressed = t > tap - 0.15f && t < tap + 0.1f;
  actionButton_->scale = pressed ? Vec2{0.88f, 0.88f} : Vec2{1, 1};
  Show(finger_, t > tap - 0.5f && t < tap + 0.4f);
  finger_->anchoredPosition = {Half().x - 85, 85 - Half().y};
  actionFill_->fillAmount = t > tap ? 1 - Step(t, tap, length - 0.3f) : 0;
}

// The monster picks up the ghost bonus and turns into a ghost, drains the bigger monster (which
// shrinks with every touch) and eats a smaller one.
void TutorialClip::PoseGhosts(float t) {
  const float pick = 0.9f, drainStart = 1.9f, drainEnd = 3.2f, eatSmall = 4.2f;
  const Vec2 start{-300, -10}, bonusAt{-160, -10}, rivalAt{60, 20}, smallAt{250, -60};
  Vec2 pos;
  if (t < pick)
    pos = Mix(start, bonusAt, Step(t, 0, pick));
  else if (t < drainStart)
    pos = Mix(bonusAt, {rivalAt.x - 95, rivalAt.y}, Step(t, pick, drainStart));
  else if (t < drainEnd)
    pos = {rivalAt.x - 95 + 10 * std::sin((t - drainStart) * 18), rivalAt.y};
  else
    pos = Mix({rivalAt.x - 95, rivalAt.y}, smallAt, Smooth(Step(t, drainEnd, eatSmall)));
  player_.root->anchoredPosition = pos;
  const bool ghost = t >= pick;
  Show(player_.body, !ghost);
  Show(player_.ghost, ghost);
  Show(bonus_, !ghost);
  bonus_->anchoredPosition = bonusAt;
  const float pulse = 1 + 0.08f * std::sin(t * 8);
  bonus_->scale = {pulse, pulse};
  // The rival loses a share with each drain tick.
  Show(other_.root, true);
  const int ticks = static_cast<int>(std::floor(Step(t, drainStart, drainEnd) * 5));
  const float rs = std::pow(0.9f, static_cast<float>(ticks));
  other_.root->scale = {rs, rs};
  other_.root->anchoredPosition = rivalAt;
  other_.body->color =
      t > drainStart && t < drainEnd && std::fmod(t * 6, 1.f) < 0.5f ? Color{1, 0.6f, 0.6f, 1} : kRivalColor;
  Show(small_.root, t < eatSmall);
  small_.root->anchoredPosition = smallAt;
  // Steering with the joystick as in the first clip.
  const Vec2 v = t < drainStart ? Vec2{1, 0} : (t < drainEnd ? Vec2{0.6f, 0} : Vec2{0.9f, -0.4f});
  knob_->anchoredPosition = {v.x * 34, v.y * 34};
  for (int i = 0; i < 3; ++i) {
    food_[i]->anchoredPosition = {-260.f + 200.f * static_cast<float>(i), 120};
    Show(food_[i], true);
  }
}

}  // namespace mu
