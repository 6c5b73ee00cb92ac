#pragma once
// The on-screen move joystick: a background (the touch area) with a knob, which turns a drag into a
// steering direction and steers the player's monster with it in every physics step.
//
//   VirtualJoystick* js = hudRoot->Add<VirtualJoystick>("MoveJoystick");
//   js->Place(0.5f, 0.5f, {0, 0}, {300, 300});
//   area->onPress = [js](Vec2 p) { js->ShowAt(p); };   // the HUD shows it under the finger
//   js->TakeDragsOf(*area);                               // and the same finger steers at once
//
// Released, both images are invisible and catch no input. A drag places the knob and sets
// InputDirection = 1.75 x (the finger's offset from the background's centre, in background sizes),
// at most 1 long; releasing (OnDeath) puts everything back. The physics step then moves the monster
// along InputDirection while the joystick is held and the game is not in break time.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/ui/ui_rect.h"

namespace mu {

class PlayerController;
class UIImage;
class UIInputRegion;

class VirtualJoystick : public UIRect {
 public:
  // InputDirection = kDirectionGain x the offset in background sizes (a drag to the edge gives 0.875).
  static constexpr float kDirectionGain = 1.75f;
  // The knob sits at InputDirection x the background's size / kKnobTravelDivisor from the centre.
  static constexpr float kKnobTravelDivisor = 4.5f;

  explicit VirtualJoystick(std::string name = "MoveJoystick", UIRect* parent = nullptr);
  ~VirtualJoystick() override;

  // ---- Fields, in declared order ----
  PlayerController* playerScript = nullptr;  // taken from the game manager's playerInGame when empty
  UIImage* bgImg = nullptr;                  // background: the touch area
  UIImage* jsImg = nullptr;                  // knob
  Color bgVisible{1, 1, 1, 0.35f};           // background while held; config
  Color joystickVisible{1, 1, 1, 0.85f};     // knob while held; config
  Color invisible{1, 1, 1, 0};               // both while released; config
  Vec3 InputDirection{};                     // (x, 0, z), length at most 1
  bool isClicked = false;                    // being dragged

  // Every physics step: steers the monster while held (not in break time).
  void FixedStep();
  // A drag at a canvas point: the new direction and knob place.
  void Drag(Vec2 canvasPoint);
  // Releases the joystick: no direction, knob centred, invisible, not catching input.
  void OnDeath();
  // The HUD's press on the joystick area: visible colours, catching input, held, its centre under
  // the finger.
  void ShowAt(Vec2 canvasPoint);
  // The drags and the release of the region the finger went down on come to the joystick, so a
  // finger that lands beside the joystick and slides on steers at once.
  void TakeDragsOf(UIInputRegion& area);

  const char* Kind() const override { return "Joystick"; }
  bool HandlesDrag() const override { return true; }
  bool DragsImmediately() const override { return true; }
  void OnDrag(const UIPointer& p) override { Drag(p.position); }
  void OnEndDrag(const UIPointer&) override { OnDeath(); }

 private:
  // Colours and hit-testing of both images.
  void SetImages(Color background, Color knob, bool catchInput);
  uint64_t fixedHook_ = 0;
};

}  // namespace mu
