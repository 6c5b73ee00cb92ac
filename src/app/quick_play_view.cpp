#include "app/quick_play_view.h"

#include <algorithm>
#include <cmath>

#include "actor/player_controller.h"
#include "core/camera.h"
#include "core/follow_camera.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/ui/ui_canvas.h"

namespace mu {

QuickPlayView::QuickPlayView(GameWorld& world, UICanvas& canvas) : world_(world), canvas_(canvas) {
  Camera& cam = *world_.mainCamera;
  cam.backgroundColor = Color{0.36f, 0.70f, 0.95f, 1};
  // The match camera stands 60 to 600 units from the floor: a near plane well away from the eye
  // keeps the depth precise enough for the floor, the water and the food lying close together.
  cam.nearClip = 5;
  cam.farClip = 1500;
  BuildFence();
  // Late in the late update: after the monsters have moved and the game has placed its camera.
  hook_ = world_.engine.AddHook(Phase::LateUpdate, world_.mainCamera.get(), [this] { LateUpdate(); }, 900);
}

QuickPlayView::~QuickPlayView() {
  world_.engine.RemoveHook(hook_);
  fenceRenderers_.clear();
}

void QuickPlayView::BuildFence() {
  GameManager& gm = *world_.gameManager;
  const float x0 = static_cast<float>(gm.areaRangeX[0]), x1 = static_cast<float>(gm.areaRangeX[1]);
  const float y0 = static_cast<float>(gm.areaRangeY[0]), y1 = static_cast<float>(gm.areaRangeY[1]);
  const float t = 1.6f, h = 2.4f;  // thickness on the floor, height towards the camera
  fenceMesh_ = std::make_unique<Mesh>(Mesh::Box({1, 1, 1}));
  fenceMesh_->SetColor(Color32{214, 170, 110, 255});
  fenceMaterial_ = std::make_unique<RenderMaterial>(RenderMaterial::Plain("ArenaFence"));
  struct Side { Vec3 centre, size; };
  const Side sides[] = {{{x0 - t * 0.5f, 0.5f * (y0 + y1), -h * 0.5f}, {t, y1 - y0 + 2 * t, h}},
                        {{x1 + t * 0.5f, 0.5f * (y0 + y1), -h * 0.5f}, {t, y1 - y0 + 2 * t, h}},
                        {{0.5f * (x0 + x1), y0 - t * 0.5f, -h * 0.5f}, {x1 - x0, t, h}},
                        {{0.5f * (x0 + x1), y1 + t * 0.5f, -h * 0.5f}, {x1 - x0, t, h}}};
  for (const Side& side : sides) {
    fenceParts_.push_back(std::make_unique<SceneObject>("ArenaFence"));
    SceneObject& o = *fenceParts_.back();
    o.transform.SetPosition(side.centre);
    o.transform.SetLocalScale(side.size);
    fenceRenderers_.push_back(std::make_unique<MeshRenderer>(&o, fenceMesh_.get(), fenceMaterial_.get()));
  }
}

void QuickPlayView::LateUpdate() { PlaceCamera(); }

// In a match the game's follow camera moves the main camera. Until the menus have a scene of their
// own to look at, the menus (and the end of a match after the dead camera) overlook the arena.
void QuickPlayView::PlaceCamera() {
  GameManager& gm = *world_.gameManager;
  Camera& cam = *world_.mainCamera;
  bool inMatch = gm.currentGameState == GameManager::GameState::Game;
  if (inMatch && (world_.followCamera->target || gm.isDeadCameraAnimationRunning)) return;
  if (inMatch && gm.playerInGame && gm.playerInGame->activeSelf()) return;
  // The whole arena from straight above.
  float cx = 0.5f * static_cast<float>(gm.areaRangeX[0] + gm.areaRangeX[1]);
  float cy = 0.5f * static_cast<float>(gm.areaRangeY[0] + gm.areaRangeY[1]);
  float halfW = 0.5f * static_cast<float>(gm.areaRangeX[1] - gm.areaRangeX[0]);
  float halfH = 0.5f * static_cast<float>(gm.areaRangeY[1] - gm.areaRangeY[0]);
  UIBox band = canvas_.viewport();
  float aspect = band.h > 0 ? band.w / band.h : 16.f / 9.f;
  cam.orthographic = true;
  cam.orthographicSize = std::max(halfH, halfW / std::max(aspect, 0.1f)) * overviewMargin;
  cam.transform.SetRotation(Quat::Identity());
  cam.transform.SetPosition({cx, cy, world_.cameraSettings.z});
}

}  // namespace mu
