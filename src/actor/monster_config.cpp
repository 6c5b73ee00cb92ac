/*
 * Turns a JSON file into a checked MonsterConfig. The values are first read one by one into a
 * local copy, with a range given for each number, and then compared with one another. The caller's
 * struct is written only when both stages pass, so the monsters built from it can use the values
 * without checking them again.
 */
#include "actor/monster_config.h"

#include "platform/config.h"

namespace mu {

namespace {

// {"position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z]}
PartTransformValues ReadPart(ConfigReader& r, std::string_view key) {
  ConfigReader part = r.Object(key);
  // The order is part of the contract: PlayerController::PlacePart takes index 0 as position, 1 as
  // Euler angles and 2 as scale, and BuildParts reads the eye's resting height from [2].y.
  return {part.Vec3("position", {.min = -100, .max = 100}), part.Vec3("euler", {.min = -360, .max = 360}),
          part.Vec3("scale", {.min = 0, .max = 100})};
}

}  // namespace

bool LoadMonsterConfig(const std::string& path, MonsterConfig& out, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);
  MonsterConfig c;
  // Zero must stay out for sizeMultiplier above all, since GetCellSize and GetMaxCellSize divide
  // by it.
  const NumberRule positive{.min = 1e-6, .max = {}};
  const NumberRule nonNegative{.min = 0, .max = {}};
  c.sizeMultiplier = r.Float("sizeMultiplier", positive);
  c.ghostTime = r.Float("ghostTime", positive);
  c.ghostMovementSpeedMultiplier = r.Float("ghostMovementSpeedMultiplier", positive);
  c.ghostSlowMovementSpeedMultiplier = r.Float("ghostSlowMovementSpeedMultiplier", positive);
  c.maxUnSafeAreaCount = r.Int("maxUnSafeAreaCount", nonNegative);
  c.botRotationSpeed = r.Float("botRotationSpeed", positive);
  c.minMass = r.Int("minMass", nonNegative);
  c.startMovementSpeed = r.Float("startMovementSpeed", positive);
  c.minMovementSpeed = r.Float("minMovementSpeed", positive);
  c.minGhostTime = r.Float("minGhostTime", nonNegative);
  c.maxMass = r.Int("maxMass", {.min = 1, .max = {}});
  c.defaultPlayerSize = r.Vec3("defaultPlayerSize", {.min = 0, .max = 10});
  c.circleBoundsPosX = r.Float("circleBoundsPosX", positive);
  c.ghostBoundsPosX = r.Float("ghostBoundsPosX", positive);
  c.eyeMonsterTransformValues = ReadPart(r, "eyeMonsterTransformValues");
  c.eyeGhostTransformValues = ReadPart(r, "eyeGhostTransformValues");
  c.eyeMaskMonsterTransformValues = ReadPart(r, "eyeMaskMonsterTransformValues");
  c.eyeMaskGhostTransformValues = ReadPart(r, "eyeMaskGhostTransformValues");
  c.crownMonsterTransformValues = ReadPart(r, "crownMonsterTransformValues");
  c.crownGhostTransformValues = ReadPart(r, "crownGhostTransformValues");
  c.bodyRadius = r.Float("bodyRadius", positive);
  c.bodyMass = r.Float("bodyMass", positive);
  c.linearDamping = r.Float("linearDamping", nonNegative);
  c.heavyBodyInertia = r.Float("heavyBodyInertia", {.min = 1, .max = 20});
  c.bombRadius = r.Float("bombRadius", positive);
  c.centerColliderRadius = r.Float("centerColliderRadius", positive);
  // BuildParts creates this many scene objects for each monster, so the cap bounds a cost paid
  // once per monster; 0 gives an empty pool.
  c.eatParticleCount = r.Int("eatParticleCount", {.min = 0, .max = 64});
  c.trailTime = r.Float("trailTime", positive);
  // Rules between values: the speed floor lies below the start speed, the size cap above the
  // smallest size, the ghost blink inside the ghost period, and a life starts with a real size.
  if (r.ok() && c.minMovementSpeed > c.startMovementSpeed)
    r.Fail("minMovementSpeed", "expected at most startMovementSpeed");
  // With sizeMultiplier 1500 the least maxMass is 750, a size cap of 750 / 1500 = 0.5. At 600 the
  // cap would be 0.4, and GetCellSize would return less than its own floor of 0.5.
  if (r.ok() && static_cast<float>(c.maxMass) < 0.5f * c.sizeMultiplier)
    r.Fail("maxMass", "expected at least 0.5 x sizeMultiplier (the smallest cell size)");
  // Equal masses fail too.
  if (r.ok() && c.minMass >= c.maxMass) r.Fail("minMass", "expected less than maxMass");
  if (r.ok() && c.minGhostTime > c.ghostTime) r.Fail("minGhostTime", "expected at most ghostTime");
  // The range read above lets 0 through, so a flat axis is caught here; x also sets the first
  // collider radius, 2.5 x 0.5 = 1.25 with the defaults.
  if (r.ok() && (c.defaultPlayerSize.x <= 0 || c.defaultPlayerSize.y <= 0 || c.defaultPlayerSize.z <= 0))
    r.Fail("defaultPlayerSize", "expected three positive numbers");
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // The only write to `out`: every failure returns before it.
  out = c;
  return true;
}

}  // namespace mu
