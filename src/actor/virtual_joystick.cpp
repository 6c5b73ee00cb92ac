/*
 * Turns finger positions into a steering direction and feeds it to the player's monster at the
 * physics rate. Pointer events only store state: ShowAt and Drag mark the stick as held, Drag sets
 * InputDirection, and OnDeath clears both. FixedStep reads that state, so a finger resting still
 * keeps steering with the last direction.
 */
#include "actor/virtual_joystick.h"

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_region.h"

namespace mu {

VirtualJoystick::VirtualJoystick(std::string n, UIRect* parent) : UIRect(std::move(n), parent) {
  sizeDelta = {300, 300};
  bgImg = Add<UIImage>("Background");
  bgImg->Stretch();
  bgImg->sprite = "ui/circle";
  jsImg = bgImg->Add<UIImage>("Knob");
  jsImg->Place(0.5f, 0.5f, {0, 0}, {130, 130});
  jsImg->sprite = "ui/circle";
  InputDirection = {};
  SetImages(invisible, invisible, false);
  fixedHook_ = engine().AddHook(Phase::FixedUpdate, this, [this] { FixedStep(); });
}

// The hook's callback captures this, so it must not outlive the joystick.
VirtualJoystick::~VirtualJoystick() { engine().RemoveHook(fixedHook_); }

void VirtualJoystick::FixedStep() {
  GameManager* gm = GameManager::instance;
  // The step that picks up the monster does not steer yet; while there is none, each step tries
  // again.
  if (!playerScript) {
    if (gm) playerScript = gm->playerInGame;
    return;
  }
  if (isClicked && !(gm && gm->isBreakTime)) playerScript->Move(InputDirection);
}

void VirtualJoystick::Drag(Vec2 p) {
  isClicked = true;
  Vec2 size = bgImg->size();
  Vec2 bgScale = bgImg->worldScale();
  // A background without area (not laid out, or scaled to nothing) has no local point.
  if (size.x <= 0 || size.y <= 0 || bgScale.x == 0 || bgScale.y == 0) return;
  Vec2 q = bgImg->CanvasToLocal(p);
  q.x /= size.x;
  q.y /= size.y;
  // On a 300-wide background, a finger 60 right of the centre gives 0.2, so x is 0.35 and the knob
  // moves 23.3. Move uses just the heading, so a longer drag does not push harder.
  Vec3 d{kDirectionGain * q.x, 0, kDirectionGain * q.y};
  if (d.Length() > 1) d = d.Normalized();
  InputDirection = d;
  jsImg->anchoredPosition = {d.x * size.x / kKnobTravelDivisor, d.z * size.y / kKnobTravelDivisor};
}

void VirtualJoystick::OnDeath() {
  InputDirection = {};
  jsImg->anchoredPosition = {0, 0};
  if (GameManager* gm = GameManager::instance) gm->hud->isClickedMoveJoystick = false;
  if (playerScript) playerScript->Move(InputDirection);  // a zero direction: changes nothing
  SetImages(invisible, invisible, false);
  isClicked = false;
}

void VirtualJoystick::ShowAt(Vec2 p) {
  SetImages(bgVisible, joystickVisible, true);
  isClicked = true;
  // Shift the anchored position by the finger's offset from the centre, in the parent's units.
  Vec2 d = p - canvasPivot();
  Vec2 ps = parentRect() ? parentRect()->worldScale() : Vec2{1, 1};
  // With a parent scale of 2, a finger 40 canvas units away shifts the position by 20.
  if (ps.x != 0 && ps.y != 0) anchoredPosition = anchoredPosition + Vec2{d.x / ps.x, d.y / ps.y};
}

void VirtualJoystick::TakeDragsOf(UIInputRegion& area) {
  // Both callbacks hold this, so the region must not call them once the joystick is destroyed.
  area.onDrag = [this](Vec2 p) { Drag(p); };
  area.onRelease = [this](Vec2) { OnDeath(); };
}

void VirtualJoystick::SetImages(Color background, Color knob, bool catchInput) {
  bgImg->color = background;
  jsImg->color = knob;
  bgImg->raycastTarget = jsImg->raycastTarget = catchInput;
}

}  // namespace mu
