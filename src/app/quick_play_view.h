#pragma once
// How the client looks at the game until the camera and appearance work lands in the game code:
// the main camera follows the followed monster (the player's, or its killer's after a death) at a
// distance that grows with its cell size, tilted by the match view angle, and shows the whole arena
// from above in the menu state; each body is drawn in its monster's colour and material, and the
// arena's walls (physics only in the game) get a low fence to show where the floor ends.
#include <cstdint>
#include <memory>
#include <unordered_set>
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

  // Moves the camera for this frame and colours the bodies (after the game's own late update).
  void LateUpdate();

  float followSharpness = 8.f;  // how fast the camera catches up with its target, 1/s
  float overviewMargin = 1.04f; // the overview shows a little more than the arena
  float eyeSize = 2.4f;         // the eye picture's side before its part's scale (the body is 5 wide)
  float bodyDepth = 0.8f;       // depth of the placeholder body against its width
  float plateBase = 0.9f;       // name plate text height, world units, plus per cell size:
  float platePerCellSize = 0.6f;

 private:
  void PlaceCamera(float dt);
  void PaintBodies();
  // A low fence on the inner faces of the arena walls.
  void BuildFence();
  std::vector<std::unique_ptr<SceneObject>> fenceParts_;
  std::unique_ptr<Mesh> fenceMesh_;
  std::unique_ptr<RenderMaterial> fenceMaterial_;
  std::vector<std::unique_ptr<MeshRenderer>> fenceRenderers_;
  void FitPlaceholderBody(PlayerController& p);
  std::unordered_set<const Mesh*> flattened_;
  GameWorld& world_;
  UICanvas& canvas_;
  bool following_ = false;  // the camera was on a target last frame (else it jumps there)
  uint64_t hook_ = 0;
};

}  // namespace mu
