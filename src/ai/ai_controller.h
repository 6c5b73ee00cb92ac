#pragma once
// The brain of one bot monster. It perceives its surroundings with circle scans of the physics
// world (limited by layer masks), keeps one target (`followGO`: a rival monster, a mega food, a
// ghost bonus or the battle-royale safe-area centre), decides from the target which behaviour state
// the bot is in, and schedules boosts and bombs with delays that depend on its skill.
//
// Two scans run on repeating timers by name: "GetClosestObject" (every 0.25 s) picks the target,
// "CheckFollowGO" (every 0.15 s) picks the state. The state's movement (UpdateState) and the boost
// and bomb delays (CheckTimer) run every frame from the monster's update.
//
// The brain only steers through the monster's own Move, Boost and ThrowBomb, so it can drive any
// PlayerController, the player's monster included (an autopilot): set `playerController` and
// `skillLevel`, call Initialize at the start of each life, UpdateState then CheckTimer every frame
// while alive, and OnDeath when the life ends.
//
// After warm-up the brain allocates nothing: its scan buffers are kept and reused.
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_settings.h"
#include "ai/ai_state.h"
#include "ai/attack_state.h"
#include "ai/avoiding_state.h"
#include "ai/patrol_state.h"
#include "core/game_manager.h"
#include "platform/math.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerController;
class Collider;

class AiController : public SceneObject {
 public:
  using SkillLevel = GameManager::SkillLevel;

  // The one comparison used to sort monster lists by mass, largest first (shared by all bots).
  struct MassComparer {
    bool operator()(const PlayerController* a, const PlayerController* b) const;
  };
  static const MassComparer massComparer;

  // The bots' tuning, shared by all of them (data/ai.json; the defaults are the shipped values).
  static AiSettings settings;

  explicit AiController(std::string name = "AiController", SceneObject* parent = nullptr);
  ~AiController() override;

  // ---- State, in declared order ----
  // What every frame reads comes first, together, then the three states themselves: a few cache
  // lines per bot, not scattered ones (with hundreds of bots their brains are rarely in cache).
  // (Not over-aligned: an aligned allocation per brain moved the monsters' other objects apart
  // and cost more than it saved.)
  PlayerController* playerController = nullptr;  // the monster this brain drives
  IAiState* currentState = nullptr;              // one of the three below
  PatrolState* patrolState = nullptr;            // set by the first Initialize
  AttackState* attackState = nullptr;
  AvoidingState* avoidingState = nullptr;
  float attackBoostTimer = 0;   // delay of a scheduled boost while attacking
  float avoidBoostTimer = 0;    // delay of a scheduled boost while avoiding
  float avoidBombTimer = 0;     // delay of a scheduled bomb while avoiding
  float avoidOtherTimer = 0;    // while > 0 the bot does not enter the avoiding state
  int updateCount = 0;          // state updates run (for tests and the headless summary)
  bool checkAttackBoostTimer = false;  // the matching delay is running
  bool checkAvoidBoostTimer = false;
  bool checkAvoidBombTimer = false;
  bool isCanBoost = false;      // the target is a rival within reach: boosts and bombs may fire
  bool isChangePositionAI = false;  // just turned away from a team mate; no second turn until the next direction change
  Vec3 moveVector{};            // last steering vector (x, 0, z); while avoiding it points at the threat
  SceneObject* followGO = nullptr;  // the target; may be empty
  Transform* followGOBoundsUP = nullptr;  // the edge markers of the last monster target
  Transform* followGOBoundsDown = nullptr;
  Transform* followGOBoundsLeft = nullptr;
  Transform* followGOBoundsRight = nullptr;
  bool isCorner = false;        // corner state: the decision step patrols instead of attacking or fleeing
  SkillLevel skillLevel = SkillLevel::Beginner;

 private:
  PatrolState patrol_{*this};
  AttackState attack_{*this};
  AvoidingState avoiding_{*this};

 public:
  // Counters for tests and the headless summary (updateCount is above).
  int initializeCount = 0;      // lives started
  int changePositionPatrolCount = 0;   // team-mate turn requests received
  int reversePatrolDirectionCount = 0; // scenery and unsafe-area turn requests received

  // ---- Lifecycle ----

  // Start of every life: the three states (once), patrol in a new direction, the two scans.
  void Initialize();
  // The monster died: the scans stop.
  void OnDeath();

  // ---- Every frame, from the monster's update ----

  // The current state's movement.
  void UpdateState();
  // avoidOtherTimer, then the three boost and bomb delays (frozen while patrolling or out of reach).
  void CheckTimer();

  // ---- The two scans ----

  // Chooses the target and whether boosts may fire.
  void GetClosestObject();
  // Chooses the state from the target and schedules boosts and bombs.
  void CheckFollowGO();

  // ---- Requests from the monster and the scene ----

  // A heavier monster of the bot's own colour ahead: a patrolling bot turns round once.
  void ChangePositionPatrol();
  // Scenery ("Block") or the unsafe area ahead: a patrolling bot turns round.
  void ReversePatrolDirection();
  // Corner state for a while: patrol instead of attacking or fleeing; "CornerStateFalse" ends it.
  void ChangeCornerState();
  void CornerStateFalse();

  // ---- Battle royale ----

  // Targets the safe-area centre and heads for it.
  void GoNextSafeAreaBattleRoyale();
  // True outside battle royale; otherwise false (and heading for the centre) when the unsafe area
  // is near the bot.
  bool IsAiInBattleRoyaleSafeArea();
  // While the area shrinks: a patrolling bot outside the next safe area heads there; one inside it
  // that walks to the centre patrols again once the unsafe area is out of reach.
  void CheckBattleRoyaleSafeArea();

  // ---- Helpers ----

  // Squared distance of two points of the arena plane.
  static float GetDistance(Vec2 a, Vec2 b) { return (a - b).SqrLength(); }
  // The base scan radius of the bot: 9 cell sizes + 35.
  float ScanRadius() const;
  bool IsPatrolling() const;
  // "patrol", "attack", "avoid" (or "none") for one of this brain's states, for log lines.
  const char* StateName(const IAiState* state) const;
  bool IsAttacking() const;
  bool IsAvoiding() const;
  // The target is the battle-royale safe-area centre.
  bool IsSafeAreaTarget() const;
  // The monster behind a target, or null when the target is not a monster.
  PlayerController* FollowedPlayer() const;
  // The three delays and their flags back to 0 and off.
  void ClearDelays();
  // The tuning of this bot's skill, or null for a value outside the three levels.
  const AiSkillSettings* Skill() const;

 private:
  // Sizes the scan buffers once for the most a scan can return.
  void ReserveScanBuffers();
  // Rivals within `radius` into `out`, each with the collider it was found by, in the query's
  // order: other monsters of the player layer, without team mates in Teams and same-colour monsters
  // in Tag; nobody in a mode past Tag. One entry per collider.
  struct RivalHit {
    PlayerController* monster;
    Collider* collider;
  };
  void FindRivals(float radius, std::vector<RivalHit>& out);
  // The monster whose body a collider belongs to, or null.
  PlayerController* MonsterOf(const Collider& c) const;
  bool IsRival(const PlayerController& other) const;
  // The object of the nearest collider of a list by squared distance; ties keep the earlier one.
  SceneObject* NearestObject(const std::vector<Collider*>& list) const;
  // The scan of a fleeing bot: keep the threat in view, side-step a second one.
  void GetClosestObjectAvoiding();
  // The scan of a patrolling or attacking bot: choose between rivals, mega food and ghost bonuses.
  void GetClosestObjectHunting();
  // isCanBoost = the target is among the rivals within radius × reach. `scanned` is the radius of
  // the target scan just kept in scan_ round the same centre: a smaller circle is read from it.
  void CheckBoostPermission(float reach, float scanned);
  // Targets a monster and keeps copies of its edge markers.
  void FollowPlayer(PlayerController* p);
  // Drops the target unless it is the safe-area centre.
  void DropTarget();
  // Steps of CheckFollowGO for a monster target.
  void DecideAgainstPlayer(PlayerController& o);
  void Flee();
  void ScheduleAttackBoost();
  void ToAvoidingIfAllowed();
  // Starts a delay of whole seconds from the skill's range; outside the three levels only the flag.
  void ScheduleDelay(float& delay, bool& flag, AiDelayRange AiSkillSettings::* range);
  // One delay of CheckTimer: counts down and fires `fire` when it reaches 0.
  void RunDelay(float& delay, bool& flag, float dt, void (AiController::*fire)());
  void FireBoost();
  void FireBomb();
  GameManager* GM() const { return GameManager::instance; }

  // Scan buffers, reused by every scan and shared by every bot: a scan runs to its end on the game
  // thread before the next one starts, and one set sized for the arena stays small however many
  // bots there are.
  static std::vector<Collider*> hits_;
  static std::vector<RivalHit> scan_;   // the target scan's rivals, kept for the boost check
  static std::vector<RivalHit> reach_;  // a boost check's own scan
};

}  // namespace mu
