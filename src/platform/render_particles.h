#pragma once
// Particle systems and trails: simulated by the engine's frame (headless too), drawn by the GL
// renderer. Particles are pooled (a fixed capacity, no allocation while playing).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace mu {

class SceneObject;
class ParticleSystem;
struct RenderMaterial;

// How a particle system is drawn: a sprite per particle, in a sorting order.
class ParticleSystemRenderer {
 public:
  explicit ParticleSystemRenderer(ParticleSystem* drawn) : system(drawn) {}
  ParticleSystem* system;
  std::string sprite = "fx/soft_dot";
  RenderMaterial* material = nullptr;  // only its colour is used (a tint on every particle)
  int sortingOrder = 0;
  bool enabled = true;
};

class ParticleSystem {
 public:
  struct Particle {
    Vec3 position, velocity;
    Color color;
    float size = 0, age = 0, lifetime = 1;
  };

  explicit ParticleSystem(SceneObject* owner, int capacity = 64);
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  SceneObject* owner;
  ParticleSystemRenderer renderer{this};
  Color startColor = Color::White();
  float startLifetime = 0.8f;
  float startSpeed = 3;
  float startSize = 0.3f;
  float gravity = 0;              // world units / s^2 along -Y
  float duration = 1;             // seconds of one cycle
  bool looping = false;
  float rateOverTime = 0;         // particles per second while playing
  int burstCount = 12;            // emitted at the start of each cycle
  float spread = 1;               // 1 = every direction, 0 = straight along the owner's up
  bool worldSpace = true;         // particles stay where they were emitted when the owner moves
  bool shrink = true;             // size goes to zero at the end of life
  bool fadeOut = true;

  // Starts a cycle (the burst comes now).
  void Play();
  // Stops emitting; with clear the live particles vanish too.
  void Stop(bool clear = false);
  // Playing while emitting or while particles are still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  // Emits n particles now.
  void Emit(int n);
  void Clear() { particles_.clear(); }
  // Advances the particles by dt seconds (the engine does this each frame).
  void Simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  int capacity() const { return capacity_; }

 private:
  std::vector<Particle> particles_;
  int capacity_;
  bool emitting_ = false;
  // IsPlaying() as of the last change (a flag kept by the engine): the frame hook is skipped
  // while it is false.
  bool* busy_ = nullptr;
  void SetBusy(bool busy) { *busy_ = busy; }
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  uint64_t hook_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
  float Rand01();
};

// A ribbon behind a moving object: points drop off after `time` seconds.
class TrailRenderer {
 public:
  struct Point {
    Vec3 position;
    float birth = 0;
  };

  explicit TrailRenderer(SceneObject* owner);
  ~TrailRenderer();
  TrailRenderer(const TrailRenderer&) = delete;
  TrailRenderer& operator=(const TrailRenderer&) = delete;

  SceneObject* owner;
  float time = 0.5f;              // seconds a point lives
  float startWidth = 0.5f;
  float endWidth = 0;
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool enabled = true;
  int sortingOrder = 0;
  Vec3 offset{};                  // from the owner's position
  size_t maxPoints = 64;

  // Forgets every point (after a teleport, so no ribbon streaks across the arena).
  void Clear() { points_.clear(); }
  // Records the owner's position and drops old points (the engine does this each frame).
  void Update(float now);
  const std::vector<Point>& points() const { return points_; }
  float now() const { return now_; }
  bool Visible() const;

 private:
  std::vector<Point> points_;
  float now_ = 0;
  uint64_t hook_ = 0;
};

}  // namespace mu
