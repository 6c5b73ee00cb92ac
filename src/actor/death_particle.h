#pragma once
// A monster's death burst: parked under its character while idle, left where the monster died while
// it plays, then parked again.
#include <string>

#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerController;
class ParticleSystem;

class DeathParticle : public SceneObject {
 public:
  static constexpr float kMaxPlayTime = 3;  // a burst that keeps playing is stopped after this
  explicit DeathParticle(std::string name = "DeathParticle", SceneObject* parent = nullptr);

  PlayerController* player = nullptr;   // the monster it belongs to
  ParticleSystem* particle = nullptr;   // its particle system
  // Whether the burst still plays.
  bool IsPlaying() const;
  // Back under the monster's character, idle.
  void Park();

 protected:
  void OnEnable() override;

 private:
  static Routine PlayBurst(DeathParticle* self);
  // The next burst's routine, made when the last one ends (the first with the particle): every
  // monster's burst keeps one routine frame for the whole match, so a burst never grows the pool.
  Routine nextBurst_;
  bool hasNextBurst_ = false;
};

}  // namespace mu
