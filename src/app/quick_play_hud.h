#pragma once
// The match controls the client shows until the HUD work builds the full in-game screen: a
// floating move joystick under the first touch or click in the left part of the screen, boost and
// bomb buttons with their cool-down fills, the player's score, and the keyboard (WASD or arrows
// steer, Space boosts, B drops a bomb). Paths for scripts:
//   HUD/TouchArea, HUD/MoveJoystick, HUD/BoostButton (child Fill), HUD/BombButton (child Fill),
//   HUD/ScoreText
#include <cstdint>

#include "platform/math.h"

namespace mu {

class GameWorld;
class PlayerController;
class UICanvas;
class UIImage;
class UIInputRegion;
class UIRect;
class UIText;
class VirtualJoystick;

class QuickPlayHud {
 public:
  QuickPlayHud(UICanvas& canvas, GameWorld& world);
  ~QuickPlayHud();
  QuickPlayHud(const QuickPlayHud&) = delete;
  QuickPlayHud& operator=(const QuickPlayHud&) = delete;

  // The keys held this frame: a steering direction (x right, y up; zero = none) and the two
  // actions' key presses (true on the frame the key went down).
  void SetKeys(Vec2 steer, bool boostPressed, bool bombPressed);
  // Shows the controls while the player's monster plays and refreshes the fills and the score.
  void Refresh();
  void ClickBoost();
  void ClickBomb();

  UIRect* root = nullptr;
  UIInputRegion* touchArea = nullptr;
  VirtualJoystick* joystick = nullptr;
  UIImage* boostFill = nullptr;
  UIImage* bombFill = nullptr;
  UIText* score = nullptr;

 private:
  // The player's monster while it plays, else null.
  PlayerController* Playing() const;
  GameWorld& world_;
  Vec2 homePosition_{};   // the joystick's place before a finger moves it
  bool keySteering_ = false;
  uint64_t hook_ = 0;
};

}  // namespace mu
