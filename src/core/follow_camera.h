#pragma once
// The camera rig of a match: every frame (late, after the monsters moved) it moves the main camera
// smoothly towards its goal behind and above the followed monster. The goal's offsets are written
// by the followed monster (PlayerController::CheckCameraSize): bigger monsters pull the camera
// farther back. The game manager sets the target at match start, points it at the killer during
// the dead-camera sequence and clears it afterwards; in the menus the rig leaves the camera alone.
#include <cstdint>
#include <string>

#include "platform/scene_object.h"

namespace mu {

class PlayerController;
class Transform;

class FollowCamera : public SceneObject {
 public:
  explicit FollowCamera(std::string objectName = "FollowCamera", SceneObject* parent = nullptr);

  float inGameAngleX = -20.f;          // tilt of the main camera in a match, degrees (config)
  PlayerController* target = nullptr;  // the monster followed; none between matches
  float followSpeed = 6.f;             // smoothing rate, 1/s (config)
  float yOffset = 31.f;                // how far below the target (arena y) the camera stays
  float zOffset = 62.f;                // how far in front of the arena plane (-z) the camera stays

  // The transform the rig moves (the main camera's).
  Transform* cameraTransform = nullptr;

  // One step of the follow over dt seconds (the rig's late update calls it with the frame time).
  void Follow(float dt);
};

}  // namespace mu
