#include "platform/render_particles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace mu {

ParticleSystem::ParticleSystem(SceneObject* o, int capacity) : owner(o), capacity_(std::max(1, capacity)) {
  particles_.reserve(capacity_);
  rng_ ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
  RenderRegistry::Get().particles.push_back(this);
  // Simulated in late update, after the owner moved this frame, while the system plays (also
  // while the owner is switched off, so that particles already emitted keep fading). An idle
  // system (most of them, most of the time) is not in the engine's list at all.
  work_ = &owner->engine().Work(Phase::LateUpdate, 0, &ParticleSystem::RunFrame);
  work_->AddMember();
}

ParticleSystem::~ParticleSystem() {
  if (Engine::Exists()) work_->RemoveMember(&workSlot_);
  RenderRegistry::Remove(RenderRegistry::Get().particles, this);
}

static_assert(WorkList::kOut == UINT32_MAX);

void ParticleSystem::RunFrame(void* self, Engine& engine) {
  static_cast<ParticleSystem*>(self)->Frame(engine.time.deltaTime);
}

// A frame of the engine's. A frame's simulation reads nothing outside the system but its settings,
// and the owner's place when it emits particles in world space. Frames that do not read the owner
// are put aside and simulated together (one pass over the particles in the cache instead of one a
// frame), unless a setting changed since they were put aside (they are simulated with the old
// ones first). Only Play starts emitting again, and it brings the system up to date first.
void ParticleSystem::Frame(float dt) {
  if (waiting_ > 0 && !Same(waitingSettings_, Capture())) RunWaiting();
  const bool readsOwner = worldSpace && emitting_ && (rateOverTime > 0 || (looping && burstCount > 0));
  if (readsOwner || framesPerBatch_ <= 1) {
    CatchUp();
    SimulateNow(dt);
    return;
  }
  if (waiting_ == 0) waitingSettings_ = Capture();
  waitingDt_[waiting_++] = dt;
  if (waiting_ >= framesPerBatch_) RunWaiting();
}

void ParticleSystem::RunWaiting() {
  const int n = waiting_;
  waiting_ = 0;
  const Settings now = Capture();
  Apply(waitingSettings_);
  for (int i = 0; i < n; ++i) SimulateNow(waitingDt_[i]);
  Apply(now);
}

void ParticleSystem::SetFramesPerBatch(int frames) {
  CatchUp();
  framesPerBatch_ = std::clamp(frames, 1, kMaxFramesPerBatch);
}

ParticleSystem::Settings ParticleSystem::Capture() const {
  return Settings{startColor, startLifetime, startSpeed, startSize, gravity,   duration,
                  rateOverTime, spread,     burstCount, looping,   worldSpace};
}

void ParticleSystem::Apply(const Settings& s) {
  startColor = s.startColor;
  startLifetime = s.startLifetime;
  startSpeed = s.startSpeed;
  startSize = s.startSize;
  gravity = s.gravity;
  duration = s.duration;
  rateOverTime = s.rateOverTime;
  spread = s.spread;
  burstCount = s.burstCount;
  looping = s.looping;
  worldSpace = s.worldSpace;
}

bool ParticleSystem::Same(const Settings& a, const Settings& b) {
  // Bit for bit: a setting written with the value it had changes nothing.
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return bits(a.startColor.r) == bits(b.startColor.r) && bits(a.startColor.g) == bits(b.startColor.g) &&
         bits(a.startColor.b) == bits(b.startColor.b) && bits(a.startColor.a) == bits(b.startColor.a) &&
         bits(a.startLifetime) == bits(b.startLifetime) && bits(a.startSpeed) == bits(b.startSpeed) &&
         bits(a.startSize) == bits(b.startSize) && bits(a.gravity) == bits(b.gravity) &&
         bits(a.duration) == bits(b.duration) && bits(a.rateOverTime) == bits(b.rateOverTime) &&
         bits(a.spread) == bits(b.spread) && a.burstCount == b.burstCount && a.looping == b.looping &&
         a.worldSpace == b.worldSpace;
}

void ParticleSystem::SetBusy(bool busy) {
  if (busy) work_->Join(this, &workSlot_);
  else work_->Leave(&workSlot_);
}

float ParticleSystem::Rand01() {
  // xorshift: particles must not disturb the game's seeded random sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return (rng_ & 0xFFFFFF) / 16777215.f;
}

void ParticleSystem::Play() {
  CatchUp();
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  SetBusy(true);
  EmitNow(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  CatchUp();
  emitting_ = false;
  if (clear) particles_.clear();
  SetBusy(IsPlaying());
}

void ParticleSystem::Emit(int n) {
  CatchUp();
  EmitNow(n);
}

void ParticleSystem::EmitNow(int n) {
  // A steady rate emits nothing in most frames; only world-space particles need the owner's place.
  if (n <= 0) return;
  Vec3 origin = worldSpace ? owner->transform.position() : Vec3{};
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < capacity_; ++i) {
    Particle p;
    // A direction inside a cone around up, as wide as `spread` (1 = a full sphere).
    float z = 1 - 2 * spread * Rand01();
    float a = 6.2831853f * Rand01();
    float s = std::sqrt(std::max(0.f, 1 - z * z));
    Vec3 dir{s * std::cos(a), z, s * std::sin(a)};
    p.position = origin;
    p.velocity = dir * (startSpeed * (0.6f + 0.4f * Rand01()));
    p.color = startColor;
    p.size = startSize * (0.7f + 0.3f * Rand01());
    p.lifetime = startLifetime * (0.75f + 0.25f * Rand01());
    particles_.push_back(p);
  }
  if (!particles_.empty()) SetBusy(true);
}

void ParticleSystem::Simulate(float dt) {
  CatchUp();
  SimulateNow(dt);
}

void ParticleSystem::SimulateNow(float dt) {
  if (dt <= 0) return;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) {
    SetBusy(!particles_.empty());
    return;
  }
  cycleTime_ += dt;
  if (rateOverTime > 0) {
    rateCarry_ += rateOverTime * dt;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= n;
    EmitNow(n);
  }
  if (cycleTime_ >= duration) {
    if (looping) {
      cycleTime_ -= duration;
      EmitNow(burstCount);
    } else {
      emitting_ = false;
    }
  }
  SetBusy(IsPlaying());
}

TrailRenderer::TrailRenderer(SceneObject* o) : owner(o) {
  points_.reserve(maxPoints);
  RenderRegistry::Get().trails.push_back(this);
  // Updated in late update while the owner is active and the trail emits or has points left to
  // drop; a trail with neither is not in the engine's list at all.
  work_ = &owner->engine().Work(Phase::LateUpdate, 0, &TrailRenderer::RunFrame);
  work_->AddMember();
  RefreshWork();
}

TrailRenderer::~TrailRenderer() {
  if (Engine::Exists()) work_->RemoveMember(&workSlot_);
  RenderRegistry::Remove(RenderRegistry::Get().trails, this);
}

void TrailRenderer::RunFrame(void* self, Engine& engine) {
  auto* trail = static_cast<TrailRenderer*>(self);
  if (trail->owner->activeInHierarchy()) trail->Update(engine.time.time);
}

void TrailRenderer::RefreshWork() {
  if (emitting_ || !points_.empty()) work_->Join(this, &workSlot_);
  else work_->Leave(&workSlot_);
}

void TrailRenderer::SetEmitting(bool on) {
  emitting_ = on;
  RefreshWork();
}

void TrailRenderer::Update(float t) {
  now_ = t;
  while (!points_.empty() && t - points_.front().birth > time) points_.erase(points_.begin());
  if (!emitting_) {
    if (points_.empty()) RefreshWork();
    return;
  }
  Vec3 p = owner->transform.position() + offset;
  if (points_.empty() || Vec3::Distance(points_.back().position, p) >= minVertexDistance) {
    if (points_.size() >= maxPoints) points_.erase(points_.begin());
    points_.push_back({p, t});
  } else {
    // The head follows the owner exactly even between recorded points.
    points_.back().position = p;
  }
}

bool TrailRenderer::Visible() const { return enabled && owner && owner->activeInHierarchy() && points_.size() >= 2; }

}  // namespace mu
