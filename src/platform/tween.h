#pragma once
// Tweens (to be filled in).
namespace mu {
class Engine;
class SceneObject;
class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  void Update(float scaledDt, float unscaledDt) {}
  void KillOwner(const SceneObject* owner) {}
 private:
  Engine& engine_;
};
}  // namespace mu
