#pragma once
// What the client adds to the game's own look: a fence on the arena's walls (physics only in the
// game), and, until the menus have a scene of their own, a view of the whole arena from above
// whenever the match camera does not follow anyone. In a match the game's follow camera places the
// camera and the monsters' appearance paints and dresses the bodies.
#include <cstdint>
#include <memory>
#include <vector>

namespace mu {

class GameWorld;
class MeshRenderer;
class PlayerController;
class SceneObject;
struct Mesh;
struct RenderMaterial;
class UICanvas;

class QuickPlayView {
 public:
  QuickPlayView(GameWorld& world, UICanvas& canvas);
  ~QuickPlayView();
  QuickPlayView(const QuickPlayView&) = delete;
  QuickPlayView& operator=(const QuickPlayView&) = delete;

  // Places the camera for this frame when the game does not (after the game's own late update).
  void LateUpdate();

  float overviewMargin = 1.04f; // the overview shows a little more than the arena

 private:
  void PlaceCamera();
  // A low fence on the inner faces of the arena walls.
  void BuildFence();
  std::vector<std::unique_ptr<SceneObject>> fenceParts_;
  std::unique_ptr<Mesh> fenceMesh_;
  std::unique_ptr<RenderMaterial> fenceMaterial_;
  std::vector<std::unique_ptr<MeshRenderer>> fenceRenderers_;
  GameWorld& world_;
  UICanvas& canvas_;
  uint64_t hook_ = 0;
};

}  // namespace mu
