#include "ai/ai_controller.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "actor/player_controller.h"
#include "ai/attack_state.h"
#include "ai/avoiding_state.h"
#include "ai/patrol_state.h"
#include "core/farm_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace mu {

namespace {

using GameMode = GameManager::GameMode;
using SkillLevel = GameManager::SkillLevel;

// Side-step geometry: the sideways share and the forward share of the new direction.
constexpr float kSideStepSide = 0.55f;
constexpr float kSideStepForward = 0.45f;
// A second threat this much heavier than the bot makes any heading a reason to side-step.
constexpr int32_t kHeavyThreatMass = 3500;
// Prey below this share of what the bot can eat is not worth a chase; above the second share a
// chase gets a boost.
constexpr float kWorthChasing = 0.3f;
constexpr float kWorthBoosting = 0.44f;

bool IsGhost(const PlayerController& p) { return p.currentCharacterType == CharacterType::Ghost; }

bool AtMaxSize(const PlayerController& p) { return p.GetCellSize() >= p.GetMaxCellSize(); }

}  // namespace

bool AiController::MassComparer::operator()(const PlayerController* a, const PlayerController* b) const {
  // Equal masses keep list order, so every standard library sorts the same way.
  if (a->currentMass != b->currentMass) return a->currentMass > b->currentMass;
  return a->playerIndex < b->playerIndex;
}

const AiController::MassComparer AiController::massComparer{};
AiSettings AiController::settings{};
std::vector<Collider*> AiController::hits_;
std::vector<AiController::RivalHit> AiController::scan_;
std::vector<AiController::RivalHit> AiController::reach_;

AiController::AiController(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {}

AiController::~AiController() = default;

// ---------------------------------------------------------------------------------------------
// Lifecycle

void AiController::Initialize() {
  ++initializeCount;
  if (!patrolState || !attackState || !avoidingState) {
    patrolState = &patrol_;
    attackState = &attack_;
    avoidingState = &avoiding_;
  }
  ReserveScanBuffers();
  patrolState->ChangePosition();
  currentState = patrolState;
  avoidOtherTimer = 0;
  // A new match re-initialises living bots without a death: never run the scans twice.
  CancelInvoke("GetClosestObject");
  CancelInvoke("CheckFollowGO");
  InvokeRepeating("GetClosestObject", settings.getClosestObjectPeriod, settings.getClosestObjectPeriod,
                  [this] { GetClosestObject(); });
  InvokeRepeating("CheckFollowGO", settings.checkFollowGOPeriod, settings.checkFollowGOPeriod,
                  [this] { CheckFollowGO(); });
}

void AiController::ReserveScanBuffers() {
  GameManager* gm = GM();
  if (!gm) return;
  // The most one scan can return: every monster's colliders (a body and two triggers each), every
  // mega food or ghost bonus, the few parts of the unsafe area. Made at the first life of the first
  // bot, so the scans never grow a buffer later.
  size_t rivals = 3 * gm->playerList.size() + 8;  // one entry per collider
  size_t most = rivals;
  if (FarmManager* farm = FarmManager::instance)
    most = std::max({most, farm->megaFoods.size() + 8, farm->ghostBonuses.size() + 8});
  if (hits_.capacity() < most) hits_.reserve(most);
  for (auto* list : {&scan_, &reach_})
    if (list->capacity() < rivals) list->reserve(rivals);
}

void AiController::OnDeath() {
  CancelInvoke("GetClosestObject");
  CancelInvoke("CheckFollowGO");
}

// ---------------------------------------------------------------------------------------------
// Every frame

void AiController::UpdateState() {
  ++updateCount;
  if (currentState && playerController) currentState->UpdateState();
}

void AiController::CheckTimer() {
  float dt = engine().time.deltaTime;
  avoidOtherTimer = std::max(0.f, avoidOtherTimer - dt);
  // Frozen, not cancelled, while patrolling or without a rival in reach.
  if (IsPatrolling() || !isCanBoost) return;
  RunDelay(attackBoostTimer, checkAttackBoostTimer, dt, &AiController::FireBoost);
  RunDelay(avoidBoostTimer, checkAvoidBoostTimer, dt, &AiController::FireBoost);
  RunDelay(avoidBombTimer, checkAvoidBombTimer, dt, &AiController::FireBomb);
}

void AiController::RunDelay(float& delay, bool& flag, float dt, void (AiController::*fire)()) {
  if (!flag) return;
  delay -= dt;
  if (delay > 0) return;
  flag = false;
  delay = 0;
  (this->*fire)();
}

void AiController::FireBoost() { playerController->Boost(); }

void AiController::FireBomb() {
  // A bomb is only scheduled with one in hand; never throw one that is not there.
  if (playerController->bombCount >= 1) playerController->ThrowBomb();
}

// ---------------------------------------------------------------------------------------------
// Perception

float AiController::ScanRadius() const {
  float c = playerController->GetCellSize();
  return c * 7 + (c * 2 + 35);
}

PlayerController* AiController::MonsterOf(const Collider& c) const {
  SceneObject& obj = c.body().object();
  // Every monster is a PlayerController itself: the exact type is checked without a cast search.
  auto* p = typeid(obj) == typeid(PlayerController) ? static_cast<PlayerController*>(&obj)
                                                     : dynamic_cast<PlayerController*>(&obj);
  if (!p) return nullptr;
  GameManager* gm = GM();
  if (!gm) return p;
  // Only the arena's own monsters count (the list never changes after start-up).
  const auto& list = gm->playerList;
  size_t i = static_cast<size_t>(p->playerIndex);
  if (i < list.size() && list[i] == p) return p;
  return gm->GetPlayerController(p);
}

bool AiController::IsRival(const PlayerController& other) const {
  if (&other == playerController) return false;
  GameManager* gm = GM();
  GameMode mode = gm ? gm->currentGameMode : GameMode::FFA;
  switch (mode) {
    case GameMode::FFA:
    case GameMode::BattleRoyale:
      return true;
    case GameMode::Teams:
      return other.currentTeamModeColor != playerController->currentTeamModeColor;
    case GameMode::Tag:
      return other.currentTagModeColor != playerController->currentTagModeColor;
    default:
      return false;
  }
}

void AiController::FindRivals(float radius, std::vector<RivalHit>& out) {
  out.clear();
  GameManager* gm = GM();
  if (!gm) return;
  engine().physics().OverlapCircleAll(playerController->Position2D(), radius, gm->playerLayerMask, hits_);
  for (Collider* c : hits_) {
    PlayerController* p = MonsterOf(*c);
    if (p && IsRival(*p)) out.push_back({p, c});
  }
}

SceneObject* AiController::NearestObject(const std::vector<Collider*>& list) const {
  if (list.empty()) return nullptr;
  Vec2 me = playerController->Position2D();
  SceneObject* best = &list.front()->object();
  float bestD = GetDistance(me, best->transform.position().xy());
  for (Collider* c : list) {
    float d = GetDistance(me, c->object().transform.position().xy());
    if (d < bestD) {
      best = &c->object();
      bestD = d;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Targeting

void AiController::GetClosestObject() {
  if (!playerController || !playerController->activeInHierarchy() || !currentState) return;
  if (IsAvoiding()) {
    GetClosestObjectAvoiding();
  } else {
    GetClosestObjectHunting();
  }
}

void AiController::GetClosestObjectAvoiding() {
  GameManager* gm = GM();
  if (!gm) return;
  PlayerController& me = *playerController;
  float radius = ScanRadius();
  float scanned = radius * 1.3f;
  FindRivals(scanned, scan_);

  // One pass: whether the threat is still in sight, and the nearest second threat (the first of
  // the scan's order at the least distance).
  bool inSight = false;
  PlayerController* n = nullptr;
  float nD = 0;
  Vec2 pos = me.Position2D();
  const float tol = gm->eatingTolerance;
  const float myMass = static_cast<float>(me.currentMass);
  for (const RivalHit& h : scan_) {
    PlayerController* p = h.monster;
    if (p == followGO) {
      inSight = true;
      continue;
    }
    if (!(tol * static_cast<float>(p->currentMass) > myMass || IsGhost(*p))) continue;
    float d = GetDistance(pos, p->Position2D());
    if (!n || d < nD) {
      n = p;
      nD = d;
    }
  }

  if (!inSight) {
    // The threat is out of sight: stop fleeing (a walk to the safe area goes on).
    if (!IsSafeAreaTarget()) {
      followGO = nullptr;
      currentState->ToPatrolState();
    }
  } else {
    // A second threat closer than the first: side-step it when it lies ahead.
    if (n) {
      if (nD < 1.5f * GetDistance(pos, followGO->transform.position().xy())) {
        Vec2 u = (n->Position2D() - pos).Normalized();
        float mx = moveVector.x, mz = moveVector.z;
        float f = n->currentMass - me.currentMass < kHeavyThreatMass ? 0.25f : 1.f;
        bool step = false;
        Vec2 nv;
        if (std::fabs(mx) > std::fabs(mz)) {
          if (std::fabs(std::fabs(mx) - std::fabs(u.x)) < f) {
            nv = {kSideStepForward * mx, mz >= 0 ? -kSideStepSide : kSideStepSide};
            step = true;
          }
        } else if (std::fabs(std::fabs(mz) - std::fabs(u.y)) < f) {
          nv = {mx >= 0 ? -kSideStepSide : kSideStepSide, kSideStepForward * mz};
          step = true;
        }
        if (step) {
          moveVector = {nv.x, 0, nv.y};
          patrolState->randomMovementVector = {nv.x, nv.y, 0};
          patrolState->timer = settings.sideStepTime;
          currentState = patrolState;  // straight to patrol, without the transition work
          avoidOtherTimer = settings.avoidOtherTime;
          if (settings.debugEnabled) LogDebug("AiController", "{} side-steps {}", me.playerName, n->playerName);
        }
      }
    }
  }
  const AiSkillSettings* skill = Skill();
  CheckBoostPermission(skill ? skill->fleeBoostReach : -1.f, scanned);
}

void AiController::GetClosestObjectHunting() {
  GameManager* gm = GM();
  if (!gm) return;
  PlayerController& me = *playerController;
  bool br = gm->currentGameMode == GameMode::BattleRoyale;
  // 1. Outside the coming safe area the walk to its centre comes first.
  if (br && !IsAiInBattleRoyaleSafeArea()) return;

  // 2. What lies within reach.
  float radius = ScanRadius();
  Vec2 pos = me.Position2D();
  PhysicsWorld& physics = engine().physics();
  physics.OverlapCircleAll(pos, radius, gm->megaFoodLayerMask, hits_);
  SceneObject* m = NearestObject(hits_);

  FindRivals(radius, scan_);
  bool professional = skillLevel == SkillLevel::Professional;
  SceneObject* g = nullptr;
  if (professional) {
    physics.OverlapCircleAll(pos, radius, gm->ghostBonusLayerMask, hits_);
    g = NearestObject(hits_);
  }

  // 3. The rival worth watching: the heaviest, or the nearest ghost (of equal distances the one
  // first by mass). Two monsters at the largest size cannot eat each other: at that size the bot
  // passes over the others there.
  float tol = gm->eatingTolerance;
  float myMass = static_cast<float>(me.currentMass);
  bool meGhost = IsGhost(me);
  bool meAtMax = AtMaxSize(me);
  PlayerController* h = nullptr;      // the heaviest
  PlayerController* ghost = nullptr;  // the nearest ghost
  float ghostD = 0;
  for (const RivalHit& hit : scan_) {
    PlayerController* r = hit.monster;
    if (meAtMax && AtMaxSize(*r)) continue;
    if (!h || massComparer(r, h)) h = r;
    if (meGhost || !IsGhost(*r)) continue;
    float d = GetDistance(pos, r->Position2D());
    if (!ghost || d < ghostD || (d == ghostD && massComparer(r, ghost))) {
      ghost = r;
      ghostD = d;
    }
  }
  PlayerController* p = nullptr;
  if (h) {
    if (meGhost) {
      p = h;
    } else {
      float hMass = static_cast<float>(h->currentMass);
      if (IsGhost(*h) || tol * myMass > hMass || tol * hMass > myMass) p = h;
      if (ghost) p = ghost;
    }
  }

  // 4. Rival or mega food.
  if (p && m) {
    bool food = !meGhost && 2 * GetDistance(pos, m->transform.position().xy()) < GetDistance(pos, p->Position2D());
    if (food) {
      followGO = m;
    } else {
      FollowPlayer(p);
    }
  } else if (p) {
    FollowPlayer(p);
  } else if (m) {
    if (meGhost) {
      DropTarget();
    } else {
      followGO = m;
    }
  } else {
    DropTarget();
  }

  // 5. A professional goes for a ghost bonus rather than food.
  if (g && (!followGO || followGO == m)) followGO = g;

  // 6. Small prey is not worth missing the coming safe area for.
  if (p && followGO == p && br && gm->isMovingSafeArea && !me.isBattleRoyaleNextSafe &&
      static_cast<float>(p->currentMass) < tol * kWorthChasing * myMass) {
    GoNextSafeAreaBattleRoyale();
  }

  // 7. Nothing to do: wander.
  if (!followGO) {
    currentState->ToPatrolState();
    return;
  }
  const AiSkillSettings* skill = Skill();
  CheckBoostPermission(skill ? skill->huntBoostReach : -1.f, radius);
}

void AiController::CheckBoostPermission(float reach, float scanned) {
  if (!followGO) return;
  if (reach < 0) {
    isCanBoost = false;  // a skill outside the three levels never gets a reach
    return;
  }
  float r = ScanRadius() * reach;
  if (r > scanned) {
    // A tuning that reaches past the target scan needs a scan of its own.
    FindRivals(r, reach_);
    isCanBoost = std::any_of(reach_.begin(), reach_.end(), [this](const RivalHit& h) { return h.monster == followGO; });
    return;
  }
  // Every rival within r was found by the target scan, with the colliders it was found by: only
  // the target's colliders are tested against the smaller circle.
  Vec2 pos = playerController->Position2D();
  isCanBoost = false;
  for (const RivalHit& h : scan_) {
    if (h.monster == followGO && PhysicsWorld::OverlapsCircle(*h.collider, pos, r)) {
      isCanBoost = true;
      break;
    }
  }
}

void AiController::FollowPlayer(PlayerController* p) {
  followGO = p;
  followGOBoundsUP = p->boundUP;
  followGOBoundsDown = p->boundDown;
  followGOBoundsLeft = p->boundLeft;
  followGOBoundsRight = p->boundRight;
}

void AiController::DropTarget() {
  if (!IsSafeAreaTarget()) followGO = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Decisions

void AiController::CheckFollowGO() {
  if (!playerController || !playerController->activeInHierarchy() || !currentState) return;
  // 1. No target, or one that is gone.
  if (!followGO) return;
  if (!followGO->activeInHierarchy()) {
    followGO = nullptr;
    currentState->ToPatrolState();
    return;
  }
  IAiState* before = currentState;
  // 2. A rival.
  if (followGO->CompareTag(PlayerController::kPlayerTag)) {
    if (PlayerController* o = FollowedPlayer()) DecideAgainstPlayer(*o);
  }
  // 3. Food and bonuses are chased; the safe-area walk ends inside the coming area.
  if (followGO->CompareTag("MegaFood") || followGO->CompareTag("GhostBonus")) {
    currentState->ToAttackState();
  } else if (IsSafeAreaTarget() && playerController->isBattleRoyaleNextSafe) {
    currentState->ToPatrolState();
  }
  if (settings.debugEnabled && currentState != before)
    LogDebug("AiController", "{} {} -> {} ({})", playerController->playerName, StateName(before), StateName(currentState),
             followGO ? followGO->name : std::string("no target"));
}

void AiController::DecideAgainstPlayer(PlayerController& o) {
  GameManager* gm = GM();
  if (!gm) return;
  PlayerController& b = *playerController;
  float tol = gm->eatingTolerance;
  float bMass = static_cast<float>(b.currentMass);
  float oMass = static_cast<float>(o.currentMass);

  if (IsGhost(o)) {
    // A ghost eats anything: flee, and cover the escape with a bomb or a boost.
    if (IsGhost(b) || isCorner) {
      currentState->ToPatrolState();
      return;
    }
    ToAvoidingIfAllowed();
    if (!isCanBoost) return;
    if (b.bombCount >= 1) {
      if (avoidBombTimer == 0) ScheduleDelay(avoidBombTimer, checkAvoidBombTimer, &AiSkillSettings::ghostDefenceBombDelay);
    } else if (avoidBoostTimer == 0) {
      ScheduleDelay(avoidBoostTimer, checkAvoidBoostTimer, &AiSkillSettings::ghostDefenceBoostDelay);
    }
    return;
  }

  if (IsGhost(b)) {
    // The bot is the ghost: hunt while the ghost time lasts; near its end it depends on skill.
    if (b.ghostTimer > b.config().minGhostTime) {
      currentState->ToAttackState();
      return;
    }
    switch (skillLevel) {
      case SkillLevel::Beginner:
        currentState->ToAttackState();
        break;
      case SkillLevel::Normal:
        ToAvoidingIfAllowed();
        break;
      case SkillLevel::Professional:
        if (bMass < oMass) {
          ToAvoidingIfAllowed();
        } else {
          currentState->ToAttackState();
        }
        break;
      default:
        break;
    }
    return;
  }

  if (gm->currentGameMode == GameMode::BattleRoyale && gm->isLastSafeAreaStage) {
    // The last stage leaves no room to run far: any size difference decides.
    if (bMass < oMass) {
      if (isCorner) {
        currentState->ToPatrolState();
      } else {
        Flee();
      }
    } else if (bMass > oMass && !isCorner) {
      currentState->ToAttackState();
      ScheduleAttackBoost();
    } else {
      currentState->ToPatrolState();
    }
    return;
  }

  if (tol * oMass > bMass) {
    if (isCorner) {
      currentState->ToPatrolState();
    } else {
      Flee();
    }
  } else if (oMass < tol * bMass && !isCorner) {
    if (oMass >= tol * kWorthChasing * bMass) {
      currentState->ToAttackState();
      if (oMass > tol * kWorthBoosting * bMass) ScheduleAttackBoost();
    } else {
      currentState->ToPatrolState();
    }
  } else {
    currentState->ToPatrolState();
  }
}

void AiController::Flee() {
  ToAvoidingIfAllowed();
  if (isCanBoost && avoidBoostTimer == 0)
    ScheduleDelay(avoidBoostTimer, checkAvoidBoostTimer, &AiSkillSettings::fleeBoostDelay);
}

void AiController::ScheduleAttackBoost() {
  if (isCanBoost && attackBoostTimer == 0)
    ScheduleDelay(attackBoostTimer, checkAttackBoostTimer, &AiSkillSettings::attackBoostDelay);
}

void AiController::ToAvoidingIfAllowed() {
  if (avoidOtherTimer == 0) currentState->ToAvoidingState();
}

void AiController::ScheduleDelay(float& delay, bool& flag, AiDelayRange AiSkillSettings::* range) {
  flag = true;
  if (const AiSkillSettings* skill = Skill()) {
    const AiDelayRange& r = skill->*range;
    delay = static_cast<float>(engine().random.Range(r.min, r.maxExclusive));
  }
}

void AiController::ClearDelays() {
  attackBoostTimer = avoidBoostTimer = avoidBombTimer = 0;
  checkAttackBoostTimer = checkAvoidBoostTimer = checkAvoidBombTimer = false;
}

const AiSkillSettings* AiController::Skill() const {
  int i = static_cast<int>(skillLevel);
  if (i < 0 || i >= static_cast<int>(settings.skills.size())) return nullptr;
  return &settings.skills[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------------------------------------
// Requests from the monster and the scene

void AiController::ChangePositionPatrol() {
  ++changePositionPatrolCount;
  if (IsPatrolling()) patrolState->ReverseFromTeamMate();
}

void AiController::ReversePatrolDirection() {
  ++reversePatrolDirectionCount;
  if (IsPatrolling()) patrolState->ReverseDirection();
}

void AiController::ChangeCornerState() {
  isCorner = true;
  if (currentState) currentState->ToPatrolState();
  CancelInvoke("CornerStateFalse");
  Invoke("CornerStateFalse", settings.cornerStateTime, [this] { CornerStateFalse(); });
}

void AiController::CornerStateFalse() { isCorner = false; }

// ---------------------------------------------------------------------------------------------
// Battle royale

void AiController::GoNextSafeAreaBattleRoyale() {
  GameManager* gm = GM();
  if (!gm || !gm->safeAreaPivotTransform) return;
  followGO = gm->safeAreaPivotTransform->owner();
  if (currentState) currentState->ToAttackState();
}

bool AiController::IsAiInBattleRoyaleSafeArea() {
  GameManager* gm = GM();
  if (!gm || gm->currentGameMode != GameMode::BattleRoyale) return true;
  float c = playerController->GetCellSize();
  float k = gm->isLastSafeAreaStage ? 0.1f : 0.4f;
  float radius = (c * 5 + (c * 2 + 35)) * k;
  if (engine().physics().OverlapCircleAll(playerController->Position2D(), radius, gm->unSafeAreaLayerMask, hits_) > 0) {
    GoNextSafeAreaBattleRoyale();
    return false;
  }
  return true;
}

void AiController::CheckBattleRoyaleSafeArea() {
  if (!currentState || !playerController) return;
  if (IsPatrolling() && !playerController->isBattleRoyaleNextSafe) {
    GoNextSafeAreaBattleRoyale();
  } else if (playerController->isBattleRoyaleNextSafe && IsSafeAreaTarget()) {
    if (IsAiInBattleRoyaleSafeArea()) currentState->ToPatrolState();
  }
}

// ---------------------------------------------------------------------------------------------
// Helpers

const char* AiController::StateName(const IAiState* state) const {
  if (state && state == patrolState) return "patrol";
  if (state && state == attackState) return "attack";
  if (state && state == avoidingState) return "avoid";
  return "none";
}

bool AiController::IsPatrolling() const { return currentState && currentState == patrolState; }
bool AiController::IsAttacking() const { return currentState && currentState == attackState; }
bool AiController::IsAvoiding() const { return currentState && currentState == avoidingState; }

bool AiController::IsSafeAreaTarget() const {
  if (!followGO) return false;
  if (followGO->CompareTag("SafeArea")) return true;
  GameManager* gm = GM();
  return gm && gm->safeAreaPivotTransform && followGO == gm->safeAreaPivotTransform->owner();
}

PlayerController* AiController::FollowedPlayer() const {
  if (!followGO || !followGO->CompareTag(PlayerController::kPlayerTag)) return nullptr;
  if (typeid(*followGO) == typeid(PlayerController)) return static_cast<PlayerController*>(followGO);
  return dynamic_cast<PlayerController*>(followGO);
}

}  // namespace mu
