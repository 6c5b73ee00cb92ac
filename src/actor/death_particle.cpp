#include "actor/death_particle.h"

#include "actor/player_controller.h"
#include "platform/render_particles.h"

namespace mu {

DeathParticle::DeathParticle(std::string n, SceneObject* parent) : SceneObject(std::move(n), parent) {}

void DeathParticle::OnEnable() { StartRoutine(PlayBurst(this)); }

// Plays, checks every 0.1 s whether it still plays (at most 3 s), then goes back to the monster.
Routine DeathParticle::PlayBurst(DeathParticle* self) {
  if (self->particle) self->particle->Play();
  float elapsed = 0;
  do {
    co_await WaitSeconds(0.1f);
    elapsed += 0.1f;
  } while (self->IsPlaying() && elapsed < kMaxPlayTime);
  if (self->particle) self->particle->Stop();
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
