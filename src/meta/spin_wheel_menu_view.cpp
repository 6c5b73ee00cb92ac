/*
 * Draws the spin-wheel menu and turns its wheel. The constructor lays out an empty disc, the
 * pointer and the buttons, and BuildWheel later hangs the wedges, prizes, lights and hub on the
 * disc, so that turning this one image carries them along. No angle is stored beside it:
 * SetWheelAngle and Spin write the disc's rotation and WheelAngle reads it back. Button taps go
 * out to the menu manager, and what the buttons show comes in through the Set methods.
 */
#include "meta/spin_wheel_menu_view.h"

#include <cmath>

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/tween.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

namespace {
// The disc, rim, lights and pointer scale with this, but the prize offsets and sizes in BuildWheel
// are fixed units and need checking when it changes.
constexpr float kWheel = 700;  // the wheel's diameter
// Red is in the top byte and alpha in the lowest, so 0xFF8000FF gives about {1, 0.5, 0, 1}. A
// colour written without its alpha byte would be misread.
Color FromRgba(uint32_t c) {
  return {((c >> 24) & 0xFF) / 255.f, ((c >> 16) & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, (c & 0xFF) / 255.f};
}
// Moves each channel the share k of its way to white and keeps alpha: 0.4 with k = 0.25 becomes
// 0.55.
Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
// Sets the angle outright, adding nothing to the old one. Positive is counter-clockwise, so the
// table's clockwise angles are passed in negated.
void Rotate(UIRect* r, float degrees) { r->transform.SetLocalEulerAngles({0, 0, degrees}); }
}  // namespace

// The button callbacks hold the manager by reference, so it must outlive this view.
SpinWheelMenuView::SpinWheelMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "SpinWheelMenu");
  // The wheel fills the left half, under the currency bar.
  wheelPanel = root->Add<UIRect>("Wheel");
  wheelPanel->Place(0.5f, 0.5f, {-300, -50}, {kWheel + 80, kWheel + 80});
  UIImage* halo = UIFactory::Image(wheelPanel, "Halo", sprites::kSparkle, {0, 0}, {kWheel * 1.45f, kWheel * 1.45f},
                                   {1.0f, 0.9f, 0.5f, 0.35f});
  // At 1015 units across, the halo reaches past the 780-unit panel, so it must not catch touches.
  halo->raycastTarget = false;
  DOScale(static_cast<UIRect*>(halo), 1.08f, 1.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  // Only this disc turns. The halo and the pointer are its siblings, not its children, so they
  // stay put during a spin.
  spinImageSpinWheelMenu = UIFactory::Image(wheelPanel, "SpinImage", sprites::kCircle, {0, 0}, {kWheel, kWheel},
                                            {0.12f, 0.14f, 0.36f, 1});
  spinImageSpinWheelMenu->shadow = true;
  spinImageSpinWheelMenu->shadowColor = {0.02f, 0.04f, 0.16f, 0.5f};
  spinImageSpinWheelMenu->shadowOffset = {0, -18};
  spinImageSpinWheelMenu->shadowSpread = 8;

  // The pointer on top: its pivot near its upper end, so the punch swings its tip.
  spinArrowSpinWheelMenu = UIFactory::Image(wheelPanel, "Pointer", sprites::kPointer, {0, kWheel * 0.5f + 50},
                                            {110, 140}, MenuColors::red);
  spinArrowSpinWheelMenu->pivot = {0.5f, 0.8f};
  spinArrowSpinWheelMenu->preserveAspect = true;
  spinArrowSpinWheelMenu->shadow = true;
  spinArrowSpinWheelMenu->shadowColor = {0.35f, 0.02f, 0.08f, 0.7f};
  spinArrowSpinWheelMenu->shadowOffset = {0, -6};

  title = MenuWidgets::Title(root, "Title", 92, {-40, -170}, {720, 110}, 1, 1);
  title->pivot = {0.5f, 1};
  // With the pivot now at the top centre, the position is set anew: 400 left of the right edge,
  // less half the 720 width, leaves the same 40 margin.
  title->anchoredPosition = {-400, -170};
  m.texts.Bind(title, "SPIN WHEEL");
  buttonsPanelSpinWheelMenu = root->Add<UIRect>("ButtonsPanel");
  buttonsPanelSpinWheelMenu->Place(1, 0.5f, {-90, -90}, {620, 420});
  freeSpinButtonSpinWheelMenu = MenuWidgets::Button(buttonsPanelSpinWheelMenu, "FreeSpinButton", {0, 100}, {560, 160},
                                                    MenuColors::play, [&m] {
                                                      m.ClickBuySpinButton(static_cast<int>(MenuUIManager::SpinWheelBuyType::Time));
                                                    }, sprites::kWheel);
  freeSpinButtonValueTextSpinWheelMenu = static_cast<UIText*>(freeSpinButtonSpinWheelMenu->Find("Label"));
  videoAdsButtonSpinWheelMenu = MenuWidgets::Button(buttonsPanelSpinWheelMenu, "VideoSpinButton", {0, -110}, {560, 160},
                                                    MenuColors::blue, [&m] {
                                                      m.ClickBuySpinButton(static_cast<int>(MenuUIManager::SpinWheelBuyType::Ads));
                                                    }, sprites::kVideo);
  m.texts.Bind(static_cast<UIText*>(videoAdsButtonSpinWheelMenu->Find("Label")), "SPIN");
  UIImage* na = MenuWidgets::Pill(videoAdsButtonSpinWheelMenu, "UnAvailablePanel", sprites::kVideo, {0, 12}, {260, 52},
                                  0.5f, 1);
  na->raycastTarget = false;
  m.texts.Bind(static_cast<UIText*>(na->Find("Value")), "NO VIDEO");
  videoAdsSpinButtonUnAvailablePanelSpinWheelMenu = na;
  backButtonSpinWheelMenu = MenuWidgets::BackButton(root, [&m] {
    m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::SpinWheelMenu));
  });
}

void SpinWheelMenuView::BuildWheel(const std::vector<SpinWheelSector>& sectors) {
  // The wedge list doubles as the "already built" mark, so a later call with another table changes
  // nothing.
  if (!wedges.empty()) return;
  UIImage* wheel = spinImageSpinWheelMenu;
  const float inner = kWheel - 56;  // the wedges inside the dark rim
  for (size_t i = 0; i < sectors.size(); ++i) {
    const SpinWheelSector& s = sectors[i];
    // A sector may run across the top: from 340 to 20 spans 360 - 340 + 20 = 40 degrees. Equal
    // angles give an empty wedge, not a full circle.
    const float span = s.fromAngle <= s.toAngle ? s.toAngle - s.fromAngle : 360 - s.fromAngle + s.toAngle;
    UIImage* w = UIFactory::Image(wheel, "Sector" + std::to_string(i), sprites::kCircle, {0, 0}, {inner, inner},
                                  FromRgba(s.color));
    w->type = UIImage::Type::Filled;
    w->fillMethod = UIImage::FillMethod::Radial360;
    w->fillClockwise = true;
    w->fillAmount = span / 360.f;
    Rotate(w, -s.fromAngle);  // starts at the sector's first angle, clockwise from the top
    w->raycastTarget = false;
    wedges.push_back(w);
    // A lighter inner half gives the wedge some depth.
    UIImage* shine = UIFactory::Image(w, "Shine", sprites::kCircle, {0, 0}, {inner * 0.62f, inner * 0.62f},
                                      Lighter(FromRgba(s.color), 0.25f));
    shine->type = UIImage::Type::Filled;
    // The shine is the wedge's child and takes its rotation from it, so only the fill has to
    // match.
    shine->fillAmount = w->fillAmount;
    shine->raycastTarget = false;
  }
  // A second pass, because later children are drawn over earlier ones: in a single loop the next
  // wedges would cover parts of the lines and prizes.
  for (size_t i = 0; i < sectors.size(); ++i) {
    const SpinWheelSector& s = sectors[i];
    // The white line where the sector starts.
    UIImage* line = UIFactory::Image(wheel, "Line" + std::to_string(i), "", {0, 0}, {7, inner * 0.5f},
                                     {1, 1, 1, 0.9f});
    // Pivoted at its lower end, the line stands on the wheel's centre and turns about it.
    line->pivot = {0.5f, 0};
    Rotate(line, -s.fromAngle);
    // The prize along the sector's middle, reading outwards.
    const float span = s.fromAngle <= s.toAngle ? s.toAngle - s.fromAngle : 360 - s.fromAngle + s.toAngle;
    const float mid = s.fromAngle + span * 0.5f;
    // A small holder at the wheel's centre, turned to the sector's middle. Children placed at {0,
    // r} then land r units out along that direction, already rotated.
    UIRect* prize = wheel->Add<UIRect>("Prize" + std::to_string(i));
    prize->Place(0.5f, 0.5f, {0, 0}, {10, 10});
    Rotate(prize, -mid);
    const bool jackpot = s.type == SpinWheelPrizeType::Jackpot;
    const char* icon = jackpot ? sprites::kCrown
                       : s.type == SpinWheelPrizeType::Coin ? sprites::kCoin
                       : s.type == SpinWheelPrizeType::Gem  ? sprites::kGem
                                                            : sprites::kStar;
    // The amount near the rim where the wedge is widest, the icon further in.
    const float textR = inner * 0.5f - 62, iconR = inner * 0.5f - 158;
    // The wedge's width at the text's radius, less a margin. With textR = 260, a 45 degree sector
    // gives 2 * 260 * tan(22.5) * 0.82, about 177; at 60 degrees it is about 246 and the 190 cap
    // applies. This holds only for spans under 180 degrees.
    const float arc = 2 * textR * std::tan(span * 0.5f * 3.14159265f / 180.f) * 0.82f;
    const float iconSize = jackpot ? 78 : span < 50 ? 70 : 84;
    UIImage* im = UIFactory::Image(prize, "Icon", icon, {0, iconR}, {iconSize, iconSize},
                                   s.type == SpinWheelPrizeType::XP ? Color{1, 0.92f, 0.4f, 1} : Color::White());
    im->preserveAspect = true;
    UIText* amount = MenuWidgets::Title(prize, "Amount", jackpot ? 30 : 46, {0, textR}, {std::min(190.f, arc), 58},
                                        0.5f, 0.5f);
    if (jackpot) {
      menus_.texts.Bind(amount, "JACKPOT");
    } else {
      amount->text = FormatN0(s.amount);
    }
  }
  // Lights round the rim, and the hub.
  const int lights = 24;
  for (int i = 0; i < lights; ++i) {
    const float a = static_cast<float>(i) / lights * 6.2831853f;
    // Radius 336 centres the lights in the dark rim, between the wedges' edge at 322 and the
    // disc's at 350.
    const float r = kWheel * 0.5f - 14;
    UIImage* l = UIFactory::Image(wheel, "Light" + std::to_string(i), sprites::kCircle,
                                  {std::sin(a) * r, std::cos(a) * r}, {18, 18},
                                  i % 2 ? Color{1, 0.95f, 0.7f, 1} : Color{1, 0.75f, 0.2f, 1});
    l->raycastTarget = false;
  }
  // Made last so that it covers the point where the wedges and lines meet.
  UIImage* hub = UIFactory::Image(wheel, "Hub", sprites::kCircle, {0, 0}, {130, 130}, MenuColors::gold);
  hub->shadow = true;
  hub->shadowColor = {0.5f, 0.3f, 0.0f, 0.6f};
  hub->shadowOffset = {0, -6};
  UIImage* star = UIFactory::Image(hub, "Star", sprites::kStar, {0, 0}, {80, 80});
  star->preserveAspect = true;
}

void SpinWheelMenuView::SetFreeSpin(const std::string& text, bool available) {
  freeSpinButtonValueTextSpinWheelMenu->text = text;
  freeSpinButtonSpinWheelMenu->interactable = available;
}

void SpinWheelMenuView::SetVideoAvailable(bool available) {
  videoAdsButtonSpinWheelMenu->interactable = available;
  videoAdsSpinButtonUnAvailablePanelSpinWheelMenu->SetActive(!available);
}

// The back button stays visible but dead, while the spin buttons vanish with their panel. Their
// own interactable flags are left as SetFreeSpin and SetVideoAvailable set them.
void SpinWheelMenuView::SetButtonsShown(bool shown) {
  backButtonSpinWheelMenu->interactable = shown;
  buttonsPanelSpinWheelMenu->SetActive(shown);
}

void SpinWheelMenuView::SetWheelAngle(float degrees) { Rotate(spinImageSpinWheelMenu, degrees); }

float SpinWheelMenuView::WheelAngle() const {
  float z = spinImageSpinWheelMenu->transform.localEulerAngles().z;
  // Read back from the rotation: snap the float noise so an angle on a boundary stays on it.
  z = std::round(z * 100.f) / 100.f;
  // Wrapping follows the rounding because 359.997 rounds up to 360 and must become 0.
  z = std::fmod(z, 360.f);
  // fmod keeps the sign, so -30 arrives here unchanged and becomes 330.
  return z < 0 ? z + 360.f : z;
}

// Does not block the buttons itself; that is SetButtonsShown's work.
void SpinWheelMenuView::Spin(float degrees, float seconds, std::function<void()> done) {
  TweenManager& tm = root->engine().tweens();
  // FastBeyond360 keeps the full turns instead of taking the shortest way, and the relative mode
  // adds them to the present angle: from 30, a spin of 1845 ends at 1875, which WheelAngle reads
  // as 75.
  tm.LocalRotate(spinImageSpinWheelMenu, {0, 0, degrees}, seconds, RotateMode::FastBeyond360)
      .SetRelative()
      .SetDelay(0.5f)
      .SetEase(Ease::OutExpo)
      .OnComplete(std::move(done));
  // Shares the wheel's delay so both start together, but lasts half as long, so the pointer is at
  // rest before the wheel stops.
  tm.PunchRotation(spinArrowSpinWheelMenu, {0, 0, -40}, seconds * 0.5f, 10, 0.f).SetDelay(0.5f).SetEase(Ease::OutExpo);
}

}  // namespace mu
