/*
 * Eases the main camera, once per late update, towards a point offset from the followed monster.
 */
#include "core/follow_camera.h"

#include <algorithm>

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace mu {

FollowCamera::FollowCamera(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  // Removed with the object.
  engine().AddHook(Phase::LateUpdate, this, [this] { Follow(engine().time.deltaTime); });
}

void FollowCamera::Follow(float dt) {
  GameManager* gm = GameManager::instance;
  if (!target || !cameraTransform || !gm || gm->currentGameState != GameManager::GameState::Game) return;
  Vec3 t = target->transform.position();
  Vec3 goal{t.x, t.y - yOffset, -zOffset};
  // At followSpeed 6 a 0.02 s frame closes 12% of the remaining gap; the upper clamp keeps a long
  // frame from overshooting the goal.
  float k = std::clamp(dt * followSpeed, 0.f, 1.f);
  Vec3 p = cameraTransform->position();
  cameraTransform->SetPosition(p + (goal - p) * k);
}

}  // namespace mu
