#pragma once
// The main camera: a scene object that is itself the renderer's camera (it looks down its own +Z).
// Orthographic in the menus, perspective in a match.
#include <string>

#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace mu {

class Camera : public SceneObject, public RenderCamera {
 public:
  explicit Camera(std::string objectName = "Main Camera", SceneObject* parent = nullptr)
      : SceneObject(std::move(objectName), parent), RenderCamera(this) {
    orthographic = true;
    fieldOfView = 60.f;
    orthographicSize = 5.4f;
  }
};

}  // namespace mu
