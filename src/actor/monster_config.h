#pragma once
// The configured values of a monster (data/monster.json). Every monster of the arena is built from
// the same values, the way every monster is a copy of one template.
#include <array>
#include <cstdint>
#include <string>

#include "platform/math.h"

namespace mu {

// Local position, local Euler angles and local scale of an attached part (eye, eye mask, crown).
using PartTransformValues = std::array<Vec3, 3>;

struct MonsterConfig {
  // Mass per unit of scale: cell size = 0.5 + mass / sizeMultiplier.
  float sizeMultiplier = 1500;
  float ghostTime = 10;                       // s
  float ghostMovementSpeedMultiplier = 1.25f;
  float ghostSlowMovementSpeedMultiplier = 0.45f;
  int32_t maxUnSafeAreaCount = 3;
  float botRotationSpeed = 6;                 // the player's monster always turns at 8
  int32_t minMass = 100;
  float startMovementSpeed = 120;             // movement force per second at mass 0
  float minMovementSpeed = 55;
  float minGhostTime = 2;                     // s left when the ghost-ending blink starts
  int32_t maxMass = 30000;
  Vec3 defaultPlayerSize{0.5f, 0.5f, 0.5f};

  float circleBoundsPosX = 2.5f;  // edge markers of the monster body, at scale 1
  float ghostBoundsPosX = 2.7f;   // and of the ghost body

  PartTransformValues eyeMonsterTransformValues{};
  PartTransformValues eyeGhostTransformValues{};
  PartTransformValues eyeMaskMonsterTransformValues{};
  PartTransformValues eyeMaskGhostTransformValues{};
  PartTransformValues crownMonsterTransformValues{};
  PartTransformValues crownGhostTransformValues{};

  // The physics body: how impulses turn into speed.
  float bodyRadius = 2.5f;      // body collider radius at scale 1
  float bodyMass = 1;
  float linearDamping = 6;
  // Inertia of a body at maxMass relative to mass 0 (>= 1): mass x g and damping / g, so the top
  // speed is the speed rule's while starting, turning and stopping take g times longer.
  float heavyBodyInertia = 2.5f;
  float bombRadius = 2.5f;      // the bomb trigger at scale 1 (the bomb grows by scale)
  float centerColliderRadius = 0.5f;  // battle-royale centre trigger

  int32_t eatParticleCount = 6;  // size of the eat-particle pool
  float trailTime = 0.35f;       // s a boost trail point lives
};

// Reads and checks a monster configuration file. On failure returns false with one line in `error`
// naming the file, the key and what was expected; `out` is then left at its defaults.
bool LoadMonsterConfig(const std::string& path, MonsterConfig& out, std::string& error);

}  // namespace mu
