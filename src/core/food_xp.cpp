/*
 * Keeps a new food piece from being eaten for a moment, then makes it live and inside the arena.
 * OnEnable arms a named timer, OnDisable and the destructor cancel it, and EnableCollider does the
 * work when it fires.
 */
#include "core/food_xp.h"

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace mu {

XpFood::XpFood(std::string objectName, SceneObject* parent, float radius) : SceneObject(std::move(objectName), parent) {
  tag = "Food";
  body = &engine().physics().AddBody(*this, Rigidbody::Type::Kinematic);
  collider = &body->AddCircle(radius);
  collider->SetTrigger(true);
  collider->SetEnabled(false);
}

XpFood::~XpFood() { CancelInvoke(); }

void XpFood::OnEnable() {
  Invoke("EnableCollider", kEnableDelay, [this] { EnableCollider(); });
}

void XpFood::OnDisable() { CancelInvoke("EnableCollider"); }

void XpFood::EnableCollider() {
  collider->SetEnabled(true);
  Vec3 p = transform.position();
  if (GameManager* gm = GameManager::instance) {
    float minX = static_cast<float>(gm->areaRangeX[0]), maxX = static_cast<float>(gm->areaRangeX[1]);
    float minY = static_cast<float>(gm->areaRangeY[0]), maxY = static_cast<float>(gm->areaRangeY[1]);
    // Only a piece beyond an edge is moved: with minX at -100, x = -103 becomes -98 while -99.5
    // stays.
    if (p.x < minX) p.x = minX + kEdgeInset;
    else if (p.x > maxX) p.x = maxX - kEdgeInset;
    if (p.y < minY) p.y = minY + kEdgeInset;
    else if (p.y > maxY) p.y = maxY - kEdgeInset;
  }
  p.z = 0;
  transform.SetPosition(p);
}

}  // namespace mu
