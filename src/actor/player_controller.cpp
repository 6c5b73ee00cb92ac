#include "actor/player_controller.h"

#include "actor/monster_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "actor/bomb.h"
#include "actor/death_particle.h"
#include "actor/monster_art.h"
#include "ai/ai_controller.h"
#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "core/match_events.h"
#include "core/catalogue.h"
#include "core/item_data.h"
#include "core/material.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics_body.h"
#include "platform/physics_collider.h"
#include "platform/prefs.h"
#include "platform/render_components.h"
#include "platform/render_particles.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu {

namespace {

using GameMode = GameManager::GameMode;
using SkillLevel = GameManager::SkillLevel;

constexpr float kPlayerRotationSpeed = 8;
constexpr float kBotShieldTime = 0.2f;
constexpr float kPlayerShieldTime = 1.5f;
constexpr float kNickNameDelayPerIndex = 0.08f;
constexpr int kSpawnMargin = 4;

GameManager* GM() { return GameManager::instance; }

// The HUD the monsters report to (the game manager's do-nothing one when no screens are wired).
MatchHud* Hud() { return GM() ? GM()->hud : nullptr; }

void Progress(QuestType type) {
  if (GameManager* gm = GM()) gm->quests->ProgressQuest(type, GameMode::FFA, 0);
}

// Vector move towards a target by at most maxDelta in length (the scale approach).
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float len = d.Length();
  if (len <= maxDelta || len < 1e-9f) return target;
  return cur + d * (maxDelta / len);
}

// A nickname that shows nothing hides the name plate for the whole life.
bool IsBlankName(const std::string& n) { return n.empty() || n == " " || n == "   "; }

// Distance from p to the edge of the nearest other monster among the colliders a spawn query hit
// (the largest float when none of them is another monster's). Any monster the query missed lies at
// least the free radius away, so when one was hit this is the nearest of all the monsters.
float NearestHitMonsterDistance(const std::vector<Collider*>& hits, const Rigidbody* own, Vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (Collider* c : hits) {
    if (own && &c->body() == own) continue;
    auto* m = dynamic_cast<PlayerController*>(&c->body().object());
    if (!m || !m->activeInHierarchy()) continue;
    float r = m->thisCollider ? m->thisCollider->radius() : 0;
    best = std::min(best, Vec2::Distance(p, m->Position2D()) - r);
  }
  return best;
}

// The other living monsters as one spawn search sees them: gathered once per search (nothing moves
// during it), so the tries walk a small packed list instead of the scene.
struct SpawnRival {
  Vec2 pos;      // Position2D()
  float radius;  // the body collider's radius, 0 without one
  PlayerController* monster;
};
std::vector<SpawnRival> spawnRivals;

// The gathered monsters sorted into square cells over the arena (in list order inside a cell), so
// that a try looks at the monsters around it first and stops once every other one is surely
// farther than the nearest found. Its size follows the monster count, which a match keeps, so only
// the first search allocates.
struct SpawnGrid {
  float x0 = 0, y0 = 0, cell = 1;
  int side = 0;                   // cells a side
  float maxRadius = 0;            // the largest body radius gathered
  std::vector<int> start;         // first entry of each cell in `order`, then the end
  std::vector<int> next;          // the filling cursor of each cell
  std::vector<int> order;         // indices into spawnRivals, cell by cell
  std::vector<float> cellRadius;  // the largest body radius in each cell

  int CellX(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0) / cell)), 0, side - 1); }
  int CellY(float y) const { return std::clamp(static_cast<int>(std::floor((y - y0) / cell)), 0, side - 1); }
  size_t CellOf(Vec2 p) const { return static_cast<size_t>(CellY(p.y)) * static_cast<size_t>(side) + CellX(p.x); }

  // The grid covers the arena's range; monsters outside it go to the edge cells, which only makes
  // them farther than their cell from any point inside the range.
  void Build(const std::array<int32_t, 2>& rx, const std::array<int32_t, 2>& ry, size_t monsters) {
    const float w = static_cast<float>(rx[1] - rx[0]), h = static_cast<float>(ry[1] - ry[0]);
    side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(monsters)))), 1, 64);
    x0 = static_cast<float>(rx[0]);
    y0 = static_cast<float>(ry[0]);
    cell = std::max({w, h, 1.f}) / static_cast<float>(side);
    const size_t cells = static_cast<size_t>(side) * static_cast<size_t>(side);
    start.assign(cells + 1, 0);
    cellRadius.assign(cells, 0.f);
    maxRadius = 0;
    for (const SpawnRival& r : spawnRivals) {
      const size_t c = CellOf(r.pos);
      ++start[c + 1];
      cellRadius[c] = std::max(cellRadius[c], r.radius);
      maxRadius = std::max(maxRadius, r.radius);
    }
    for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    next.assign(start.begin(), start.end() - 1);
    order.reserve(monsters);
    order.resize(spawnRivals.size());
    for (size_t i = 0; i < spawnRivals.size(); ++i)
      order[static_cast<size_t>(next[CellOf(spawnRivals[i].pos)]++)] = static_cast<int>(i);
  }

  // The nearest gathered monster to p by the distance NearestMonsterDistance measures (the first in
  // list order among equals), or -1 when none was gathered. Cells and rings are passed over only
  // when all they hold is farther than the nearest found by more than a unit (a margin that dwarfs
  // rounding), so the result is the one a walk over the whole list gives.
  int Nearest(Vec2 p, float& best) const {
    best = std::numeric_limits<float>::max();
    int who = -1;
    const int cx = CellX(p.x), cy = CellY(p.y);
    for (int k = 0; k < side; ++k) {
      // Every cell of ring k lies at least (k - 1) cells from p.
      if (who >= 0 && static_cast<float>(k - 1) * cell - maxRadius - 1 > best) break;
      const int ylo = std::max(cy - k, 0), yhi = std::min(cy + k, side - 1);
      for (int y = ylo; y <= yhi; ++y) {
        const bool edgeRow = y == cy - k || y == cy + k;
        const int step = edgeRow ? 1 : 2 * k;
        for (int x = cx - k; x <= cx + k; x += step > 0 ? step : 1) {
          if (x < 0 || x >= side) continue;
          const size_t c = static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x);
          const int b = start[c], e = start[c + 1];
          if (b == e) continue;
          if (who >= 0) {
            const float lx = x0 + static_cast<float>(x) * cell, ly = y0 + static_cast<float>(y) * cell;
            const float dx = std::max({lx - p.x, p.x - (lx + cell), 0.f});
            const float dy = std::max({ly - p.y, p.y - (ly + cell), 0.f});
            const float reach = best + cellRadius[c] + 1;
            if (reach < 0 || dx * dx + dy * dy > reach * reach) continue;
          }
          for (int j = b; j < e; ++j) {
            const int i = order[static_cast<size_t>(j)];
            const SpawnRival& s = spawnRivals[static_cast<size_t>(i)];
            if (who >= 0) {
              const float dx = p.x - s.pos.x, dy = p.y - s.pos.y, reach = best + s.radius + 1;
              if (reach < 0 || dx * dx + dy * dy > reach * reach) continue;
            }
            const float dm = Vec2::Distance(p, s.pos) - s.radius;
            if (who < 0 || dm < best || (dm == best && i < who)) {
              best = dm;
              who = i;
            }
          }
        }
      }
    }
    return who;
  }
};
SpawnGrid spawnGrid;

// For a point whose nearest other monster (by the distance NearestMonsterDistance measures)
// is within the free radius, and that monster's live body collider passes the spawn query's
// own test there: the query would have hit it, so the point is taken without asking the physics
// world, and `d` is exactly what the hits would have given (the nearest of all the monsters, hit).
// False when the nearest one is not certain to be hit: the caller then runs the query.
bool NearestSurelyHit(Vec2 p, uint32_t mask, float& d) {
  float best;
  const int i = spawnGrid.Nearest(p, best);

  if (i < 0 || !(best < PlayerController::kSpawnFreeRadius)) return false;
  const Collider* body = spawnRivals[static_cast<size_t>(i)].monster->thisCollider;
  if (!body || !body->IsLive() || !((mask >> body->layer()) & 1u)) return false;
  if (!PhysicsWorld::OverlapsCircle(*body, p, PlayerController::kSpawnFreeRadius)) return false;
  d = best;
  return true;
}


}  // namespace

std::vector<Collider*> PlayerController::hits_;

PlayerController::PlayerController(const MonsterConfig& config, std::string n, SceneObject* parent)
    : SceneObject(std::move(n), parent), config_(config) {
  tag = kPlayerTag;
  layer = kPlayerLayer;
  rotationSpeed = config.botRotationSpeed;
  isHaveShield = true;
  BuildParts();
  AttachRenderers();
  SetUpPhysics();
}

PlayerController::~PlayerController() {
  StopAllRoutines();  // the blinks touch the meshes, which go first
  // Renderers go before the objects they draw at; parts go children first.
  while (!components_.empty()) components_.pop_back();
  while (!parts_.empty()) parts_.pop_back();
}

SceneObject* PlayerController::MakePart(const std::string& partName, SceneObject* parent) {
  parts_.push_back(std::make_unique<SceneObject>(partName, parent));
  return parts_.back().get();
}

// Builds the child objects every monster carries (see the header for the tree).
void PlayerController::BuildParts() {
  SceneObject* character = MakePart("Character", this);
  characterTransform = &character->transform;
  characterTransform->SetLocalScale(config_.defaultPlayerSize);

  monsterGO = MakePart("Monster", character);
  ghostGO = MakePart("Ghost", character);
  ghostGO->SetActive(false);
  eyeMonsterParent = &MakePart("EyeMonsterParent", monsterGO)->transform;
  eyeGhostParent = &MakePart("EyeGhostParent", ghostGO)->transform;
  // The character turns its +x towards the heading; the face pictures look up their +y, so the
  // parents of eye, mask and crown turn a quarter to put the face's top at the front.
  eyeMonsterParent->SetLocalEulerAngles({0, 0, -90});
  eyeGhostParent->SetLocalEulerAngles({0, 0, -90});

  eyeGO = MakePart("Eye", monsterGO);
  eyeMaskGO = MakePart("EyeMask", monsterGO);
  eyeMaskGO->SetActive(false);
  crownGO = MakePart("Crown", monsterGO);
  crownGO->SetActive(false);
  // The ghost's eye parent takes the same three parts at every ghost life. Parking them there once
  // sizes its list of children (a list keeps its room), so turning into a ghost allocates nothing.
  for (SceneObject* part : {eyeGO, eyeMaskGO, crownGO}) part->transform.SetParent(eyeGhostParent, false);
  PlacePart(eyeGO, eyeMonsterParent, config_.eyeMonsterTransformValues);
  PlacePart(eyeMaskGO, eyeMonsterParent, config_.eyeMaskMonsterTransformValues);
  PlacePart(crownGO, eyeMonsterParent, config_.crownMonsterTransformValues);
  startEyeYScale = config_.eyeMonsterTransformValues[2].y;

  shadowGO = MakePart("Shadow", this);
  premiumParticleGO = MakePart("PremiumParticle", character);
  specialParticleGO = MakePart("SpecialParticle", character);
  countryParticleGO = MakePart("CountryParticle", character);
  for (SceneObject* p : {premiumParticleGO, specialParticleGO, countryParticleGO}) p->SetActive(false);

  parts_.push_back(std::make_unique<DeathParticle>("DeathParticle", character));
  deathParticle = static_cast<DeathParticle*>(parts_.back().get());
  deathParticle->player = this;
  deathParticle->transform.SetLocalScale({8, 8, 8});
  deathParticle->SetActive(false);

  SceneObject* bounds = MakePart("Bounds", this);
  boundsParent = &bounds->transform;
  boundsParent->SetLocalScale(config_.defaultPlayerSize);
  boundUP = &MakePart("BoundUp", bounds)->transform;
  boundDown = &MakePart("BoundDown", bounds)->transform;
  boundLeft = &MakePart("BoundLeft", bounds)->transform;
  boundRight = &MakePart("BoundRight", bounds)->transform;
  boundUP->SetLocalPosition({0, config_.circleBoundsPosX, 0});
  boundDown->SetLocalPosition({0, -config_.circleBoundsPosX, 0});
  SetBoundsPosX(config_.circleBoundsPosX);

  parts_.push_back(std::make_unique<Bomb>("Bomb", this));
  myBomb = static_cast<Bomb*>(parts_.back().get());
  myBomb->transform.SetLocalScale({0, 0, 0});
  myBomb->SetActive(false);

  battleRoyaleCenterColliderGO = MakePart("BattleRoyaleCenterCollider", this);
  battleRoyaleCenterColliderGO->tag = "BattleRoyaleCenterCollider";
  battleRoyaleCenterColliderGO->SetActive(false);

  SceneObject* plate = MakePart("InfoCanvas", this);
  infoCanvas = &plate->transform;
  plate_ = plate;
  flagGO = MakePart("Flag", plate);

  SceneObject* eatParent = MakePart("EatParticles", this);
  eatParticlesParent = &eatParent->transform;
  for (int i = 0; i < config_.eatParticleCount; ++i) {
    SceneObject* p = MakePart("EatParticle", eatParent);
    p->SetActive(false);
    eatParticleGOs.push_back(p);
  }
}

// The physics body with its collider, the bomb's own trigger body and the centre trigger.
void PlayerController::SetUpPhysics() {
  PhysicsWorld& world = engine().physics();
  Rigidbody& body = world.AddBody(*this, Rigidbody::Type::Dynamic);
  body.SetMass(config_.bodyMass);
  body.SetLinearDamping(config_.linearDamping);
  body.SetFixedRotation(true);
  rb = &body;
  body.SetHandler(this);  // contacts: player_controller_contacts.cpp
  thisCollider = &body.AddCircle(config_.bodyRadius * config_.defaultPlayerSize.x);
  bodyColliderEnabled = true;

  // The centre trigger rides on the monster's body (only its centre counts for the safe area).
  Collider& center = body.AddCircle(config_.centerColliderRadius, {}, battleRoyaleCenterColliderGO);
  center.SetTrigger(true);

  // The bomb is left in the arena where it was thrown, so it has a body of its own.
  Rigidbody& bombBody = world.AddBody(*myBomb, Rigidbody::Type::Kinematic);
  Collider& bombTrigger = bombBody.AddCircle(config_.bombRadius);
  bombTrigger.SetTrigger(true);
  myBomb->collider = &bombTrigger;
  bombCollider = &bombTrigger;
}

// ---- Sizes ----

float PlayerController::GetCellSize() const {
  float c = (config_.sizeMultiplier * 0.5f + static_cast<float>(currentMass)) / config_.sizeMultiplier;
  if (c < 0.5f) return 0.5f;
  return std::min(c, GetMaxCellSize());
}

float PlayerController::GetMaxCellSize() const { return static_cast<float>(config_.maxMass) / config_.sizeMultiplier; }

void PlayerController::CheckPlayerSize() {
  float t = GetCellSize();
  Vec3 scale = characterTransform->localScale();
  cellSizeLerpSpeed = std::fabs(t - scale.x) * 15.f;
  Vec3 next = MoveTowards(scale, {t, t, t}, engine().time.deltaTime * cellSizeLerpSpeed);
  eatParticleMultiplier = 5.f - 0.00029f * static_cast<float>(currentMass);
  // Settled at the size last handed to the bounds and the body: nothing to write (the life's
  // start puts the character and the bounds back to one size together).
  if (next == scale && next == sizeGiven_) return;
  // A size that has settled is not written again: an unchanged scale would still walk the parts.
  if (next != scale) characterTransform->SetLocalScale(next);
  if (boundsParent->localScale() != next) boundsParent->SetLocalScale(next);
  // Colliders do not follow the transform's scale: the body grows with the character.
  if (thisCollider) thisCollider->SetRadius(config_.bodyRadius * next.x);
  sizeGiven_ = next;
}

void PlayerController::CheckInfo() {
  GameManager* gm = GM();
  if (!isDeath)
    currentMovementSpeed = std::max(config_.minMovementSpeed, config_.startMovementSpeed - 0.021f * static_cast<float>(currentMass));
  // The boost and the body's inertia follow the mass too, also when the game manager sets a mass
  // directly (start bigger, extra life, a bot's starting mass).
  CheckBoostSpeed();
  if (infoCanvas && PlateShown()) CheckInfoCanvas();
  CheckShadow();
  if (playerType == PlayerType::AI) {
    // The bots' handicap follows the player's measured skill; applied to the fresh value each
    // time, so it never compounds.
    float f = 1;
    bool br = gm && gm->currentGameMode == GameMode::BattleRoyale;
    switch (gm ? gm->currentPlayerSkill : SkillLevel::Last) {
      case SkillLevel::Professional: f = br ? 1.022f : 1.018f; break;
      case SkillLevel::Normal: f = br ? 0.97f : 0.96f; break;
      case SkillLevel::Beginner: f = br ? 0.95f : 0.93f; break;
      default: f = 1; break;
    }
    currentMovementSpeed *= f;
  } else {
    if (MatchHud* hud = Hud()) hud->CheckScoreText();
    CheckFoodMeshVisible();
    Progress(QuestType::ReachScore);
  }
}

// ---- Life ----

float PlayerController::NearestMonsterDistance(Vec2 p) const {
  float best = std::numeric_limits<float>::max();
  GameManager* gm = GM();
  if (!gm) return best;
  for (PlayerController* m : gm->playerList) {
    if (!m || m == this || !m->activeInHierarchy()) continue;
    float r = m->thisCollider ? m->thisCollider->radius() : 0;
    best = std::min(best, Vec2::Distance(p, m->Position2D()) - r);
  }
  return best;
}

bool PlayerController::IsSpawnPointFree(Vec2 p) const {
  GameManager* gm = GM();
  // An unset mask stands for the monsters' own layer, so the search still avoids them.
  uint32_t mask = gm && gm->playerLayerMask != 0 ? gm->playerLayerMask : (1u << kPlayerLayer);
  engine().physics().OverlapCircleAll(p, kSpawnFreeRadius, mask, hits_);
  for (Collider* c : hits_) {
    if (rb && &c->body() == rb) continue;  // this monster's own colliders are moved with it
    return false;
  }
  return true;
}

Vec2 PlayerController::FindSpawnPoint() {
  GameManager* gm = GM();
  std::array<int32_t, 2> rx = gm ? gm->areaRangeX : std::array<int32_t, 2>{-100, 100};
  std::array<int32_t, 2> ry = gm ? gm->areaRangeY : std::array<int32_t, 2>{-100, 100};
  Random& random = engine().random;
  // Room for every collider a spawn query can meet (a body and two triggers a monster), made at the
  // first life so that later respawns never grow it.
  if (gm && hits_.capacity() < 3 * gm->playerList.size() + 8) hits_.reserve(3 * gm->playerList.size() + 8);
  if (gm && spawnRivals.capacity() < gm->playerList.size()) spawnRivals.reserve(gm->playerList.size());
  bool gathered = false;
  uint32_t mask = gm && gm->playerLayerMask != 0 ? gm->playerLayerMask : (1u << kPlayerLayer);
  // The search is bounded: a crowded arena may have no free point at all. When none of the tries
  // is free, the tried point farthest from every monster is taken.
  Vec2 best{};
  float bestDistance = -std::numeric_limits<float>::max();
  for (int i = 0; i < kMaxSpawnTries; ++i) {
    int x = random.Range(rx[0] + kSpawnMargin, rx[1] - kSpawnMargin);
    int y = random.Range(ry[0] + kSpawnMargin, ry[1] - kSpawnMargin);
    Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    // In a crowded arena most tries land next to a monster: that needs no query. The monsters are
    // gathered only once a try was blocked (in an open arena the first try is mostly free, and a
    // walk over every monster would cost more than the query).
    if (i == 1 && gm) {
      spawnRivals.clear();
      for (PlayerController* m : gm->playerList) {
        if (!m || m == this || !m->activeInHierarchy()) continue;
        spawnRivals.push_back({m->Position2D(), m->thisCollider ? m->thisCollider->radius() : 0, m});
      }
      spawnGrid.Build(rx, ry, gm->playerList.size());
      gathered = true;
    }
    float d;
    if (!gathered || !NearestSurelyHit(p, mask, d)) {
      if (IsSpawnPointFree(p)) return p;
      // The query's hits already hold the nearest monster; the walk over all of them is only for a
      // point blocked by something else on the monsters' layer.
      d = NearestHitMonsterDistance(hits_, rb, p);
      if (d >= kSpawnFreeRadius) d = NearestMonsterDistance(p);
    }
    if (d > bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  if (gm && gm->debugEnabled) LogDebug("PlayerController", "{}: no free spawn point, taking the farthest", name);
  return best;
}

void PlayerController::ApplyModeColorAndMass() {
  GameManager* gm = GM();
  if (!gm) return;
  bool bot = playerType == PlayerType::AI;
  // A bot's own colour: an Elite skin's fixed colour, otherwise any colour of the table.
  auto botColor = [&] {
    if (currentSkinType == SkinType::Elite) {
      const ItemData* item = gm->GetSkinData(eyeSpriteName);
      int i = item ? item->itemColorIndex : 0;
      if (i >= 0 && i < static_cast<int>(gm->playerEliteColors.size())) {
        currentColor = gm->playerEliteColors[i];
        return;
      }
    }
    if (!gm->playerColors.empty())
      currentColor = gm->playerColors[engine().random.Range(0, static_cast<int>(gm->playerColors.size()))];
  };
  // The player's colour in free modes: the one saved for the skin in use.
  auto savedColor = [&] {
    std::string key = GetSkinName() + "Color";
    if (gm->prefs && gm->prefs->HasKey(key)) {
      currentColor = Color32::FromColor(gm->prefs->GetColor(key));
    } else if (!gm->playerColors.empty()) {
      currentColor = gm->playerColors[0];  // a profile without the key: the first colour
    }
  };
  switch (gm->currentGameMode) {
    case GameMode::FFA:
      if (bot) {
        botColor();
        gm->SetRandomAiInfo(this, gm->GetFirstPlayerScore());
      } else {
        savedColor();
      }
      break;
    case GameMode::Teams:
      currentColor = currentTeamModeColor == TeamModeColor::Blue ? gm->teamModeBlueColor : gm->teamModeRedColor;
      if (bot) gm->SetRandomAiInfo(this, gm->GetFirstPlayerScore());
      break;
    case GameMode::Tag:
      currentTagModeColor = temporaryTagModeColor;
      switch (currentTagModeColor) {
        case TagModeColor::Blue: currentColor = gm->tagModeBlueColor; break;
        case TagModeColor::Red: currentColor = gm->tagModeRedColor; break;
        case TagModeColor::Green: currentColor = gm->tagModeGreenColor; break;
        case TagModeColor::Purple: currentColor = gm->tagModePurpleColor; break;
      }
      if (bot) gm->SetRandomAiInfo(this, 1500);
      break;
    case GameMode::BattleRoyale:
      battleRoyaleCenterColliderGO->SetActive(true);
      if (bot) botColor();  // keeps minMass
      else savedColor();
      break;
    case GameMode::Last:
      break;
  }
}

void PlayerController::Initialize() {
  GameManager* gm = GM();
  bool bot = playerType == PlayerType::AI;

  // 1. Spawn point (the normal arena range in every mode).
  Vec2 spawn = FindSpawnPoint();
  transform.SetPosition({spawn.x, spawn.y, 0});
  if (rb) rb->SetVelocity({});

  // 2. Heading and size.
  newRotation = characterTransform->rotation();
  characterTransform->SetLocalScale(config_.defaultPlayerSize);
  boundsParent->SetLocalScale(config_.defaultPlayerSize);

  // 3. Per-life state.
  isHaveShield = true;
  isFirst = false;
  isBattleRoyaleSafe = true;
  isBattleRoyaleNextSafe = false;
  isInfoCanvasEnabled = true;
  isDeath = isGhostEndAnim = isSlowMove = false;
  isCanThrowBomb = isCanBoost = true;
  unSafeAreaTimer = 0.8f;
  currentUnSafeAreaCount = 0;
  totalKill = 0;
  bombCount = 3;
  timeAlive = currentBreakTime = absorbTimer = boostTimer = bombTimer = 0;
  currentMass = config_.minMass;
  currentFoodVisibleStage = 1;
  eatParticleMultiplier = 5;
  lastLeaderBoardRank = highestLeaderBoardRank = gm ? gm->playerCount : 0;
  canChangeRank = true;
  ghostOutlineTimer = 0;
  isGhostOutline = false;
  SetPartActive(crownGO, false);
  SetPartActive(shadowGO, true);
  isTrailEmitting = false;
  thisTrailRenderer->enabled = false;
  thisTrailRenderer->SetEmitting(false);
  for (SceneObject* part : {premiumParticleGO, specialParticleGO, countryParticleGO}) SetPartActive(part, false);
  SetPartActive(battleRoyaleCenterColliderGO, false);
  SetBodyColliderEnabled(true);

  // 4. Cached skin-particle renderers, idle eat particles back in their pool, the skin renderer.
  if (!premiumParticleRenderer) premiumParticleRenderer = &premiumParticle->renderer;
  if (!specialParticleRenderer) specialParticleRenderer = &specialParticle->renderer;
  if (!countryParticleRenderer) countryParticleRenderer = &countryParticle->renderer;
  for (SceneObject* p : eatParticleGOs) {
    if (p->parent() != eatParticlesParent->owner()) p->transform.SetParent(eatParticlesParent, false);
    p->SetActive(false);
  }
  SetSkinRenderer();

  // 5. Colour and starting mass by mode.
  ApplyModeColorAndMass();

  // 6. Name plate, brain and shield time.
  float shieldTime = kBotShieldTime;
  if (bot) {
    ShowPlate(true);
    SetPartActive(flagGO, true);
    Invoke("ChangeNickNameText", static_cast<float>(playerIndex) * kNickNameDelayPerIndex,
           [this] { ChangeNickNameText(); });
    InitializeAi();
    CancelInvoke("AiSpawnAgain");
  } else {
    playerName = gm && gm->prefs ? gm->prefs->GetString("PlayerNickname") : std::string();
    ShowPlate(true);
    SetPartActive(flagGO, false);
    ChangeNickNameText();
    rotationSpeed = kPlayerRotationSpeed;
    if (MatchHud* hud = Hud()) hud->isExit = false;
    InvokeRepeating("CheckBehindObjects", 0.2f, 0.2f, [this] { CheckBehindObjects(); });
    InvokeRepeating("CheckGhostOverlap", 0.5f, 0.5f, [this] { CheckGhostOverlap(); });
    shieldTime = kPlayerShieldTime;
  }

  // 7. Skin, derived values, body.
  SetSkinType();
  CheckInfo();
  CheckBoostSpeed();
  ChangeCharacterType(CharacterType::Circle);
  InitMeshColors();

  // 8. A blank nickname hides a bot's plate for the whole life (the player's says "YOU").
  if (bot && IsBlankName(playerName)) {
    ShowPlate(false);
    isInfoCanvasEnabled = false;
  }

  // 9. Spawn protection. The blinks keep the bodies' own colours while they flash: room for them is
  // made here (the first life is set-up time), so a blink in a match allocates nothing.
  if (monsterRenderer && monsterRenderer->mesh) shieldBlinkKept_.reserve(monsterRenderer->mesh->colors.size());
  if (ghostRenderer && ghostRenderer->mesh) ghostBlinkKept_.reserve(ghostRenderer->mesh->colors.size());
  SetShield(shieldTime);

  // 10. Burst and trail colours follow the body colour; draw order layers.
  Color c = currentColor.ToColor();
  deathParticle->particle->startColor = c;
  thisTrailRenderer->startColor = c;
  thisTrailRenderer->endColor = c;
  SetSortingLayers();
}

void PlayerController::UpdateMe() {
  GameManager* gm = GM();
  float dt = engine().time.deltaTime;
  bool br = gm && gm->currentGameMode == GameMode::BattleRoyale;

  TurnCharacter(dt);
  CheckCharacterType();
  CheckPlayerType();  // a bot's view test is made in there
  // A bot outside the camera's view (its size and more as a margin) skips the checks that only
  // change how it is drawn: in the frame it comes into view they run at this same place again.
  bool drawn = playerType != PlayerType::AI || isRendererVisible;
  CheckPlayerSize();
  CheckSkinType();
  if (drawn) CheckShadowRenderer();
  Material* bodyMaterial = currentCharacterType == CharacterType::Ghost ? ghostMaterial : monsterMaterial;
  if (gm && bodyMaterial && bodyMaterial == gm->playerVertexTransparentMaterial) CheckPlayerVertexTransparentMaterial();
  if (br) {
    CheckBattleRoyaleSafe();
  } else if (drawn) {
    CheckCrown();
  }
  if (br && !isBattleRoyaleSafe) unSafeAreaTimer = std::max(0.f, unSafeAreaTimer - dt);
}

// The character turns towards newRotation (a world rotation). The arena never turns the monster
// itself, so the world and local rotations agree and the parent walk is skipped; the result is the
// same as through the world rotation.
void PlayerController::TurnCharacter(float dt) {
  Transform* parent = characterTransform->parent();
  float step = dt * rotationSpeed;
  if (!parent || parent->UnrotatedAbove() || parent->rotation() == Quat::Identity()) {
    Quat from = characterTransform->localRotation();
    // A settled heading: the last step gave back the very rotation it was handed, and rotation,
    // target and step are the same bits again, so the slerp would give it back once more (writing
    // it would only tell listeners below, so the skip waits until there are none).
    if (turnSettled_ && SameBits(from, turnRest_) && SameBits(newRotation, turnTarget_) && SameBits(step, turnStep_) &&
        characterTransform->listenersInTree() == 0)
      return;
    Quat to = Quat::Slerp(from, newRotation, step);
    turnSettled_ = SameBits(to, from);
    turnRest_ = to;
    turnTarget_ = newRotation;
    turnStep_ = step;
    characterTransform->SetLocalRotation(to);
    return;
  }
  turnSettled_ = false;
  characterTransform->SetRotation(Quat::Slerp(characterTransform->rotation(), newRotation, step));
}

void PlayerController::CheckCharacterType() {
  if (currentCharacterType == CharacterType::Ghost) {
    CheckGhostTimer();
    return;
  }
  if (!isCanBoost) CheckBoostTimer();
  if (!isCanThrowBomb) CheckBombTimer();
}

void PlayerController::CheckPlayerType() {
  if (playerType == PlayerType::AI) {
    CheckPlayerTypeAI();
  } else {
    CheckPlayerTypePlayer();
  }
}

void PlayerController::CheckPlayerTypeAI() {
  GameManager* gm = GM();
  UpdateAiState();
  if (gm && gm->currentGameMode == GameMode::BattleRoyale && gm->isMovingSafeArea) CheckAiBattleRoyaleSafeArea();
  CheckRendererVisible();
  CheckInfoCanvasVisible();
  if (isRendererVisible) CheckSortingOrder();
  if (ghostOutlineTimer != 0) {
    ghostOutlineTimer -= engine().time.deltaTime;
    if (ghostOutlineTimer <= 0) {
      ghostOutlineTimer = 0;
      isGhostOutline = false;
    }
  }
}

void PlayerController::CheckPlayerTypePlayer() {
  GameManager* gm = GM();
  float dt = engine().time.deltaTime;
  timeAlive += dt;
  currentBreakTime += dt;
  CheckCameraSize();
  eatParticleTimer = std::max(0.f, eatParticleTimer - dt);
  CheckSortingOrder();
  bool adsOn = AdsManager::instance && AdsManager::instance->isEnabledAds;
  if (gm && gm->currentGameMode != GameMode::BattleRoyale && gm->maxBreakTime != 0 && adsOn) CheckBreakTime();
  Progress(QuestType::SurviveTime);
}

void PlayerController::CheckBreakTime() {
  GameManager* gm = GM();
  if (!gm) return;
  MatchHud* hud = gm->hud;
  float d = gm->maxBreakTime - currentBreakTime;
  if (d > 0 && d <= 5) {
    hud->ShowBreakTimeNotification(d + 1);
  } else if (d <= 0 && !hud->isBreakTimePanelShown) {
    hud->ShowBreakTimePanel();
    gm->SetBreakTimeOn();
  } else if (hud->isBreakTimeNotificationShown) {
    hud->HideBreakTimeNotification();
  }
}

void PlayerController::ChangeCharacterType(CharacterType type) {
  GameManager* gm = GM();
  SetBodyColliderEnabled(false);
  if (type == CharacterType::Ghost) {
    currentCharacterType = CharacterType::Ghost;
    monsterGO->SetActive(false);
    ghostGO->SetActive(true);
    SetEyeTransform();
    SetCrownTransform();
    Move({1, 1, 1});
    isGhostEndAnim = false;
    ghostTimer = config_.ghostTime;
    monster_art::PlaceSkinParticles(*premiumParticleGO, *specialParticleGO, *countryParticleGO, true);
    SetBoundsPosX(config_.ghostBoundsPosX);
    if (PlateShown()) CheckInfoCanvas();
    CheckShadow();
  } else {
    currentCharacterType = CharacterType::Circle;
    monsterGO->SetActive(true);
    ghostGO->SetActive(false);
    SetEyeTransform();
    SetCrownTransform();
    isGhostEndAnim = false;
    isSlowMove = false;
    slowMoveTimer = 0;
    monster_art::PlaceSkinParticles(*premiumParticleGO, *specialParticleGO, *countryParticleGO, false);
    SetBoundsPosX(config_.circleBoundsPosX);
    CheckInfo();
  }
  // Either way the body is drawn opaque again with the ordinary material.
  eyeRenderer->color.a = 1;
  eyeMaskMaterialPropertyBlock.color.a = 1;
  eyeMaskRenderer->tint = eyeMaskMaterialPropertyBlock.color;
  currentMaterialType = PlayerVertexMaterialType::PlayerVertex;
  monsterMaterial = ghostMaterial = gm ? gm->playerVertexMaterial : nullptr;
  monsterRenderer->material = ghostRenderer->material = monsterMaterial;
  SetBodyColliderEnabled(true);
}

void PlayerController::CheckCrown() {
  bool show = isFirst && eyeRenderer->color.a == 1.f && eyeMaskMaterialPropertyBlock.color.a == 1.f;
  SetPartActive(crownGO, show);
  if (show) KeepCrownUpright();
}

void PlayerController::ChangeRank(int32_t rank) {
  if (!canChangeRank) return;
  currentRank = rank;
  highestLeaderBoardRank = std::min(highestLeaderBoardRank, rank);
  Progress(QuestType::ReachPlace);
}

void PlayerController::OnDeath(int32_t lastScore, int32_t lastMass, PlayerController* killer) {
  if (isDeath) return;
  isDeath = true;
  isCanThrowBomb = isCanBoost = false;
  SetBodyColliderEnabled(false);
  currentMovementSpeed = 0;
  if (playerType == PlayerType::Player) {
    if (MatchHud* hud = Hud()) {
      hud->isPauseButtonInteractable = false;
      if (hud->isBreakTimePanelShown) {
        hud->HideBreakTimePanel();
        if (GM()) GM()->SetBreakTimeOff();
      }
    }
    CancelInvoke("CheckBehindObjects");
    CancelInvoke("CheckGhostOverlap");
  }
  Death(lastScore, lastMass, killer);
}

void PlayerController::Death(int32_t lastScore, int32_t lastMass, PlayerController* killer) {
  GameManager* gm = GM();
  SetActive(false);
  PlayDeathParticle();
  bool br = gm && gm->currentGameMode == GameMode::BattleRoyale;
  if (playerType == PlayerType::AI) {
    OnDeathAi();
    if (gm && !gm->isClosingArena && !br) Invoke("AiSpawnAgain", kAiRespawnDelay, [this] { AiSpawnAgain(); });
  } else if (gm) {
    GameManager::EndGameInfo end;
    end.lastScore = lastScore;
    end.totalKills = totalKill;
    end.lastMass = lastMass;
    end.bombCount = bombCount;
    end.battleRoyalePos = gm->alivePlayersCount;
    end.killerAI = killer;
    end.lastLeaderBoardRank = lastLeaderBoardRank;
    end.timeAlive = timeAlive;
    end.highestLeaderBoardRank = highestLeaderBoardRank;
    gm->EndGame(end);
  }
  // Battle royale: the game manager counts the monsters still alive (the player's place was taken
  // by EndGame above, before this decrement).
  if (br) gm->CheckDeadPlayerBattleRoyale();
}

void PlayerController::AiSpawnAgain() {
  GameManager* gm = GM();
  if (gm && gm->isClosingArena) return;
  SetActive(true);
  Initialize();
  if (MatchEvents* ev = MatchEvents::instance) ev->Respawn(this);
}

void PlayerController::ChangeNickNameText() {
  // The player without a nickname yet still finds their own monster: the plate says "YOU".
  // (Assigned, not built in a temporary: a respawn reuses the label's memory.)
  MatchHud* hud = playerType == PlayerType::Player && IsBlankName(playerName) ? Hud() : nullptr;
  if (hud) nickNameText->text = hud->OwnNameLabel();
  else nickNameText->text = playerName;
}

SkinnedMeshRenderer* PlayerController::GetCurrentBodyRenderer() const {
  return currentCharacterType == CharacterType::Ghost ? ghostRenderer : monsterRenderer;
}

std::string PlayerController::GetSkinName() const {
  return currentSkinRenderer == SkinRenderer::EyeMask ? eyeMaskMaterialPropertyBlock.mainTex : eyeSpriteName;
}

// ---- Small helpers ----

void PlayerController::SetBodyColliderEnabled(bool enabled) {
  bodyColliderEnabled = enabled;
  if (thisCollider) thisCollider->SetEnabled(enabled);
}

void PlayerController::SetBoundsPosX(float x) {
  boundLeft->SetLocalPosition({-x, 0, 0});
  boundRight->SetLocalPosition({x, 0, 0});
}

void PlayerController::SetPartActive(SceneObject* part, bool active) {
  if (part && part->activeSelf() != active) part->SetActive(active);
}

void PlayerController::PlacePart(SceneObject* part, Transform* parent, const PartTransformValues& values) {
  part->transform.SetParent(parent, false);
  part->transform.SetLocalPosition(values[0]);
  part->transform.SetLocalEulerAngles(values[1]);
  part->transform.SetLocalScale(values[2]);
}

// ---- Movement, boost and bombs: player_controller_movement.cpp ----

void PlayerController::DisableTrail() {
  isTrailEmitting = false;
  thisTrailRenderer->enabled = false;
  thisTrailRenderer->SetEmitting(false);
}

// ---- Eating, damage, ghost and shield: player_controller_contacts.cpp ----

// ---- Appearance: player_controller_appearance.cpp; see-through bodies and outlines:
// player_controller_see_through.cpp ----

// ---- Bot brain ----

void PlayerController::UpdateAiState() {
  if (!aiController) return;
  aiController->UpdateState();
  aiController->CheckTimer();
}

void PlayerController::CheckAiBattleRoyaleSafeArea() {
  if (aiController) aiController->CheckBattleRoyaleSafeArea();
}

void PlayerController::InitializeAi() {
  if (aiController) aiController->Initialize();
}

void PlayerController::OnDeathAi() {
  if (aiController) aiController->OnDeath();
}

}  // namespace mu
