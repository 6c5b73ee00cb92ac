#include "platform/render_particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace mu {

ParticleSystem::ParticleSystem(SceneObject* o, int capacity) : owner(o), capacity_(std::max(1, capacity)) {
  particles_.reserve(capacity_);
  rng_ ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
  RenderRegistry::Get().particles.push_back(this);
  // Simulated in late update, after the owner moved this frame. The hook has no owner so that
  // particles already emitted keep fading when the owner is switched off. An idle system (most
  // of them, most of the time) costs its hook nothing but a flag test.
  busy_ = owner->engine().NewRunFlag(false);
  hook_ = owner->engine().AddHook(
      Phase::LateUpdate, nullptr, [this] { Simulate(owner->engine().time.deltaTime); }, 0, busy_);
}

ParticleSystem::~ParticleSystem() {
  if (Engine::Exists()) {
    owner->engine().RemoveHook(hook_);
    owner->engine().ReleaseRunFlag(busy_);
  }
  RenderRegistry::Remove(RenderRegistry::Get().particles, this);
}

float ParticleSystem::Rand01() {
  // xorshift: particles must not disturb the game's seeded random sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return (rng_ & 0xFFFFFF) / 16777215.f;
}

void ParticleSystem::Play() {
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  SetBusy(true);
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  SetBusy(IsPlaying());
}

void ParticleSystem::Emit(int n) {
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
    Emit(n);
  }
  if (cycleTime_ >= duration) {
    if (looping) {
      cycleTime_ -= duration;
      Emit(burstCount);
    } else {
      emitting_ = false;
    }
  }
  SetBusy(IsPlaying());
}

TrailRenderer::TrailRenderer(SceneObject* o) : owner(o) {
  points_.reserve(maxPoints);
  RenderRegistry::Get().trails.push_back(this);
  hook_ = owner->engine().AddHook(Phase::LateUpdate, owner, [this] { Update(owner->engine().time.time); });
}

TrailRenderer::~TrailRenderer() {
  if (Engine::Exists()) owner->engine().RemoveHook(hook_);
  RenderRegistry::Remove(RenderRegistry::Get().trails, this);
}

void TrailRenderer::Update(float t) {
  now_ = t;
  while (!points_.empty() && t - points_.front().birth > time) points_.erase(points_.begin());
  if (!emitting) return;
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
