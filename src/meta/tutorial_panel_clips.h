#pragma once
// The tutorial's clips: short looping scenes played in the tutorial panel's clip screen, made of
// the menus' own pictures (the monster as the menus draw it, the fruit, the joystick, the boost and
// bomb buttons, the ghost) and moved by code frame by frame, so they need no video files and
// follow the game's look. Each clip is the holder of its scene: shown while it plays, hidden when
// stopped. Kinds in the order the panel shows them: steering, boosting, bombing, ghosts.
#include <string>
#include <vector>

#include "platform/ui/ui_factory.h"

namespace mu {

class TutorialClip : public UIRect {
 public:
  enum class Kind { Steering = 0, Boosting = 1, Bombing = 2, Ghosts = 3 };
  static constexpr int kKindCount = 4;

  TutorialClip(std::string name, UIRect* parent, Kind kind);
  ~TutorialClip() override;

  Kind kind;
  UIRect* holder = this;  // the clip's holder object (the clip itself)
  float length = 4.f;     // seconds of one loop

  // Starts the clip from its beginning (its holder must be active for it to move).
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the current loop.
  float time() const { return time_; }
  // Puts the scene at `t` seconds into the loop (the frame hook calls this).
  void Pose(float t);

  // The parts of a small monster: body, shine, eyes (the ghost's is the ghost picture).
  struct Monster {
    UIRect* root = nullptr;
    UIImage* body = nullptr;
    UIImage* ghost = nullptr;
  };

 private:
  // Half the clip screen's size (the holder's centred frame reaches this far).
  Vec2 Half() const;
  Monster MakeMonster(const std::string& name, Color color, float size);
  void PoseSteering(float t);
  void PoseBoosting(float t);
  void PoseBombing(float t);
  void PoseGhosts(float t);

  Monster player_, other_, small_;
  UIRect* joystick_ = nullptr;
  UIImage* knob_ = nullptr;
  UIButton* actionButton_ = nullptr;
  UIImage* actionFill_ = nullptr;
  UIImage* finger_ = nullptr;
  UIImage* bomb_ = nullptr;
  UIImage* bombRing_ = nullptr;
  UIImage* bonus_ = nullptr;
  std::vector<UIImage*> food_;
  std::vector<UIImage*> trail_;
  bool playing_ = false;
  float time_ = 0;
  uint64_t hook_ = 0;
};

}  // namespace mu
