#pragma once
// The main camera: a scene object the renderer looks through. Orthographic in the menus,
// perspective in a match.
#include <string>

#include "platform/scene_object.h"

namespace mu {

class Camera : public SceneObject {
 public:
  explicit Camera(std::string name = "Main Camera", SceneObject* parent = nullptr)
      : SceneObject(std::move(name), parent) {}

  bool orthographic = true;
  float fieldOfView = 60.f;       // degrees, perspective
  float orthographicSize = 5.4f;  // half the view height, orthographic
};

}  // namespace mu
