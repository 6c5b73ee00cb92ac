#pragma once
// The camera rig that follows a monster in a match. Only what the match lifecycle needs lives here
// for now (the target and the match view angle); the follow and the distance by mass come with the
// camera work.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class PlayerController;

class FollowCamera : public SceneObject {
 public:
  explicit FollowCamera(std::string name = "FollowCamera", SceneObject* parent = nullptr)
      : SceneObject(std::move(name), parent) {}

  PlayerController* target = nullptr;  // the monster followed; none between matches
  float inGameAngleX = -20.f;          // tilt of the main camera in a match, degrees
};

}  // namespace mu
