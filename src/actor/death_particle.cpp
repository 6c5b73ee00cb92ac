#include "actor/death_particle.h"

#include "actor/player_controller.h"
#include "platform/render_particles.h"

namespace mu {

DeathParticle::DeathParticle(std::string n, SceneObject* parent)
    : SceneObject(std::move(n), parent), nextBurst_(PlayBurst(this)), hasNextBurst_(true) {}

void DeathParticle::OnEnable() {
  if (!hasNextBurst_) {  // the last burst was cut short (its owner switched off while it played)
    nextBurst_ = PlayBurst(this);
  }
  hasNextBurst_ = false;
  StartRoutine(std::move(nextBurst_));
}

// Plays, checks every 0.1 s whether it still plays (at most 3 s), then goes back to the monster.
Routine DeathParticle::PlayBurst(DeathParticle* self) {
  if (self->particle) self->particle->Play();
  float elapsed = 0;
  do {
    co_await WaitSeconds(0.1f);
    elapsed += 0.1f;
  } while (self->IsPlaying() && elapsed < kMaxPlayTime);
  if (self->particle) self->particle->Stop();
  // Made while this routine still holds its frame, which the pool gets back right after.
  self->nextBurst_ = PlayBurst(self);
  self->hasNextBurst_ = true;
  self->Park();
}

bool DeathParticle::IsPlaying() const { return particle && particle->IsPlaying(); }

void DeathParticle::Park() {
  if (player && player->characterTransform) transform.SetParent(player->characterTransform, false);
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalEulerAngles({0, 0, 0});
  transform.SetLocalScale({8, 8, 8});
  SetActive(false);
}

}  // namespace mu
