#pragma once
// The camera rig that follows a monster in a match: the target and the match view angle the match
// lifecycle sets, and how far back the main camera stands for a monster of a given cell size. The
// rig moves the main camera (core/camera.h, the renderer's camera) where the client draws.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class PlayerController;

class FollowCamera : public SceneObject {
 public:
  explicit FollowCamera(std::string objectName = "FollowCamera", SceneObject* parent = nullptr)
      : SceneObject(std::move(objectName), parent) {}

  PlayerController* target = nullptr;  // the monster followed; none between matches
  float inGameAngleX = -20.f;          // tilt of the main camera in a match, degrees
  float baseDistance = 20.f;           // camera distance to the smallest monster, world units
  float distancePerCellSize = 14.f;    // added distance per unit of cell size
  float maxDistance = 160.f;

  // How far back the camera stands from a monster of this cell size (grows with it).
  float DistanceFor(float cellSize) const {
    float d = baseDistance + distancePerCellSize * (cellSize > 0.f ? cellSize : 0.f);
    return d < maxDistance ? d : maxDistance;
  }
};

}  // namespace mu
