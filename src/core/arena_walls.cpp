/*
 * Surrounds a rectangle with four static boxes on a single body. The constructor fits them to a
 * default range, and a later Fit swaps the boxes while keeping the body.
 */
#include "core/arena_walls.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/physics_body.h"

namespace mu {

ArenaWalls::ArenaWalls(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  tag = kBlockTag;
  Fit({-100, 100}, {-100, 100});
}

ArenaWalls::~ArenaWalls() = default;

void ArenaWalls::Fit(const std::array<int32_t, 2>& rangeX, const std::array<int32_t, 2>& rangeY) {
  float minX = static_cast<float>(rangeX[0]), maxX = static_cast<float>(rangeX[1]);
  float minY = static_cast<float>(rangeY[0]), maxY = static_cast<float>(rangeY[1]);
  float t = kThickness;
  float cx = 0.5f * (minX + maxX), cy = 0.5f * (minY + maxY);
  // Vertical walls span the whole height, corners included; horizontal ones the width between.
  const Vec2 sizes[4] = {{t, maxY - minY + 2 * t}, {t, maxY - minY + 2 * t}, {maxX - minX, t}, {maxX - minX, t}};
  // With ranges of -100 to 100, the left wall is 20 by 240 centred on x -110, its inner face at
  // -100.
  const Vec2 centres[4] = {{minX - 0.5f * t, cy}, {maxX + 0.5f * t, cy}, {cx, minY - 0.5f * t}, {cx, maxY + 0.5f * t}};
  if (!body_) body_ = &engine().physics().AddBody(*this, Rigidbody::Type::Static);
  Vec2 at = transform.position().xy();
  for (int i = 0; i < 4; ++i) {
    if (colliders[i]) body_->RemoveCollider(*colliders[i]);
    // Box centres are relative to this object, so its position is subtracted.
    colliders[i] = &body_->AddBox(sizes[i], centres[i] - at);
  }
}

}  // namespace mu
