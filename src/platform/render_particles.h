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
class WorkList;
class Engine;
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
  ParticleSystemRenderer renderer{this};

  // Starts a cycle (the burst comes now).
  void Play();
  // Stops emitting; with clear the live particles vanish too.
  void Stop(bool clear = false);
  // Playing while emitting or while particles are still alive.
  bool IsPlaying() const {
    CatchUp();
    return emitting_ || !particles_.empty();
  }
  bool isEmitting() const {
    CatchUp();
    return emitting_;
  }
  // Emits n particles now.
  void Emit(int n);
  void Clear() {
    CatchUp();
    particles_.clear();
  }
  // Advances the particles by dt seconds (the engine does this each frame).
  void Simulate(float dt);
  const std::vector<Particle>& particles() const {
    CatchUp();
    return particles_;
  }
  int capacity() const { return capacity_; }
  // The engine's frames of a system in its owner's space are simulated up to this many at a time
  // (1: every frame), each with its own time step, in the same operations as one by one. Reading
  // the system, starting or stopping it, and a changed setting bring it up to date first, so
  // whoever looks at it sees exactly the particles it would have had.
  void SetFramesPerBatch(int frames);
  static constexpr int kMaxFramesPerBatch = 32;
  // The particles' own random sequence (each system starts from its own).
  void SetRandomSeed(uint32_t seed) {
    CatchUp();
    rng_ = seed ? seed : 0x9e3779b9u;
  }

 private:
  // What the simulation reads besides its own state; frames waiting to be simulated ran with the
  // settings captured when the first of them was put aside.
  struct Settings {
    Color startColor;
    float startLifetime, startSpeed, startSize, gravity, duration, rateOverTime, spread;
    int burstCount;
    bool looping, worldSpace;
  };
  Settings Capture() const;
  void Apply(const Settings& s);
  static bool Same(const Settings& a, const Settings& b);
  // Simulates the frames put aside (with the settings they ran with).
  void CatchUp() const {
    if (waiting_ > 0) const_cast<ParticleSystem*>(this)->RunWaiting();
  }
  void RunWaiting();
  void Frame(float dt);
  void EmitNow(int n);
  void SimulateNow(float dt);
  std::vector<Particle> particles_;
  int capacity_;
  bool emitting_ = false;
  // The engine's work list of playing systems: in it while IsPlaying() (as of the last change).
  WorkList* work_ = nullptr;
  uint32_t workSlot_ = UINT32_MAX;  // WorkList::kOut
  void SetBusy(bool busy);
  static void RunFrame(void* self, Engine& engine);
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
  float Rand01();
  int framesPerBatch_ = kMaxFramesPerBatch;
  int waiting_ = 0;                              // frames put aside
  Settings waitingSettings_{};
  float waitingDt_[kMaxFramesPerBatch] = {};     // their time steps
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
  bool enabled = true;
  int sortingOrder = 0;
  Vec3 offset{};                  // from the owner's position
  size_t maxPoints = 64;

  // Forgets every point (after a teleport, so no ribbon streaks across the arena).
  void Clear() {
    points_.clear();
    RefreshWork();
  }
  // Records the owner's position and drops old points (the engine does this each frame).
  void Update(float now);
  const std::vector<Point>& points() const { return points_; }
  float now() const { return now_; }
  bool Visible() const;
  // While emitting, each frame records the owner's place.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on);

 private:
  std::vector<Point> points_;
  float now_ = 0;
  bool emitting_ = true;
  // The engine's work list of trails that emit or still have points.
  WorkList* work_ = nullptr;
  uint32_t workSlot_ = UINT32_MAX;  // WorkList::kOut
  void RefreshWork();
  static void RunFrame(void* self, Engine& engine);
};

}  // namespace mu
