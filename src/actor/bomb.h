#pragma once
// A monster's single bomb: a short-lived growing trigger ("Bomb") that stays where the monster left
// it and slows enemy ghosts. Idle it is an inactive child of its owner; ThrowBomb moves it under the
// game manager's bombsParent and activates it, which starts its life:
//   wait 0.17 s -> grow to max(2.07 x the owner's cell size, 1) over 1 s with a back-out ease
//   (overshoots, then settles) -> scale 0, back under the owner at (0, 0, 0), inactive.
// So a bomb is out for 1.17 s per throw, well inside the owner's 5 s cool-down.
#include <string>

#include "platform/scene_object.h"
#include "platform/tween.h"

namespace mu {

class PlayerController;
class Collider;

class Bomb : public SceneObject {
 public:
  static constexpr const char* kBombTag = "Bomb";
  static constexpr float kGrowDelay = 0.17f;     // s before the bomb starts growing
  static constexpr float kGrowDuration = 1.f;    // s of the growing tween
  static constexpr float kSizePerCell = 2.07f;   // final scale per cell size of the owner
  static constexpr float kMinSize = 1.f;         // final scale at least

  explicit Bomb(std::string name = "Bomb", SceneObject* parent = nullptr);

  PlayerController* player = nullptr;   // the monster that threw it
  Collider* collider = nullptr;         // its trigger, a circle that grows with the scale

  // The scale the bomb grows to for its owner's current size.
  float TargetSize() const;
  // Ends the life: scale 0, back under the owner at its centre, inactive.
  void EndLife();
  // Whether the growing tween runs (the bomb is out in the arena).
  bool IsGrowing() const { return grow_.IsActive(); }

 protected:
  // Activation starts the life.
  void OnEnable() override;

 private:
  // The trigger follows the tweened scale (colliders do not follow transform scale by themselves).
  void SyncTrigger();
  Tween grow_;
};

}  // namespace mu
