#pragma once
// The UI test screen (--ui-demo): every widget kind on one bright screen, with a small 3D scene
// in the middle (meshes, an outlined and a see-through body, a trail, particles, a name plate and
// a sprite), used by the client smoke test and to check the look by eye.
#include <memory>
#include <vector>

namespace mu {

class UICanvas;
class UIRect;
class UIText;
class UIImage;
class SceneObject;
struct Mesh;
struct RenderMaterial;
class MeshRenderer;
class RenderCamera;
class SpriteRenderer;
class TextRenderer;
class ParticleSystem;
class TrailRenderer;

class UIDemo {
 public:
  explicit UIDemo(UICanvas& canvas);
  ~UIDemo();
  UIDemo(const UIDemo&) = delete;
  UIDemo& operator=(const UIDemo&) = delete;

  UIRect* root = nullptr;
  int clicks = 0;

 private:
  void BuildTopBar();
  void BuildControls();
  void BuildShop();
  void BuildJoystick();
  void BuildDialog();
  void BuildWorld();
  // Animates the demo (fills, the circling body) once a frame.
  void Update(float dt);

  UICanvas& canvas_;
  UIText* status_ = nullptr;
  UIImage* cooldown_ = nullptr;
  UIImage* xpFill_ = nullptr;
  UIImage* knob_ = nullptr;
  UIRect* dialog_ = nullptr;
  float t_ = 0;
  uint64_t hook_ = 0;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<std::unique_ptr<RenderMaterial>> materials_;
  std::vector<std::unique_ptr<MeshRenderer>> meshRenderers_;
  std::unique_ptr<RenderCamera> camera_;
  std::unique_ptr<SpriteRenderer> sprite_;
  std::vector<std::unique_ptr<TextRenderer>> plates_;
  std::unique_ptr<ParticleSystem> particles_;
  std::unique_ptr<TrailRenderer> trail_;
  SceneObject* orbiter_ = nullptr;
};

}  // namespace mu
