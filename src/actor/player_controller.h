#pragma once
// One monster of the arena: the player's own (PlayerType::Player) or a bot's (PlayerType::AI, which
// also carries an AiController). It owns its numbers (mass, score, speed, timers, counters), its
// kind (monster or ghost), its team or tag colour, its skin, its body parts and its per-frame update.
//
// Every monster is created once at start-up by the game manager and reused for every match and
// life: inactive -> Initialize -> alive (monster or ghost) -> OnDeath -> dead and inactive ->
// (bots only, after 8 s) AiSpawnAgain -> alive again. Monsters have no per-frame hook of their own:
// the frame driver calls UpdateMe of every active monster in list order.
//
// Child objects (created by the constructor, owned by the monster):
//   <monster>                        the moving root: physics body, body collider ("Player", layer
//                                    kPlayerLayer); placed in the arena plane at (x, y, 0)
//     Character                      characterTransform: turns and scales
//       Monster / Ghost              monsterGO / ghostGO, exactly one active
//         EyeMonsterParent / EyeGhostParent
//       Eye, EyeMask, Crown          attached to the current body's eye parent
//       DeathParticle, skin particles
//     Shadow                         on the floor under the body; sized by CheckShadow, not by the
//                                    character's scale (a child of that would take the cell size twice)
//     Bounds                         boundsParent, follows the character's scale
//       BoundUp, BoundDown, BoundLeft, BoundRight   edge markers read by the bots
//     Bomb                           myBomb (trigger "Bomb"), idle while a child
//     BattleRoyaleCenterCollider     centre trigger used in battle royale
//     InfoCanvas                     the name plate
//     EatParticles                   eatParticlesParent, the idle eat-particle pool
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "actor/monster_config.h"
#include "actor/monster_types.h"
#include "platform/math.h"
#include "platform/physics_contact_handler.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/tween.h"

namespace mu {

class AiController;
class Bomb;
class DeathParticle;
class Rigidbody;
class Collider;
class SpriteRenderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class TrailRenderer;
class TextRenderer;
class RenderCamera;
struct Mesh;
struct RenderMaterial;
using Material = RenderMaterial;  // core/material.h
struct Sprite;
struct FontAsset;

// The eye mask's per-monster material values: the mask skin texture and its colour.
struct EyeMaskPropertyBlock {
  std::string mainTex;                 // "_MainTex": name of the mask skin's texture
  Color color = Color::White();        // "_Color": alpha follows the body's see-through drawing
};

// The world-space canvas of a name plate: the camera it faces.
struct NamePlateCanvas {
  RenderCamera* worldCamera = nullptr;
};

// An axis-aligned box in world space.
struct Bounds3 {
  Vec3 center{};
  Vec3 size{};
};

// Everything a monster is built of, made once by its constructor (BuildParts, AttachRenderers,
// SetUpPhysics) and owned by it: the child objects, their transforms, the render components and the
// physics parts. Kept in one place so the tree in the comment above reads straight off the code;
// PlayerController carries these fields as its own.
struct MonsterParts {
  // Physics.
  Rigidbody* rb = nullptr;
  Collider* thisCollider = nullptr;           // the body circle, grows with the cell size
  Collider* bombCollider = nullptr;           // the bomb's own trigger
  // Objects and transforms.
  Transform* characterTransform = nullptr;    // turns and scales
  SceneObject* monsterGO = nullptr;           // the two bodies, exactly one active
  SceneObject* ghostGO = nullptr;
  Transform* eyeMonsterParent = nullptr;      // where eye, mask and crown sit on each body
  Transform* eyeGhostParent = nullptr;
  SceneObject* eyeGO = nullptr;
  SceneObject* eyeMaskGO = nullptr;
  SceneObject* crownGO = nullptr;
  SceneObject* shadowGO = nullptr;
  SceneObject* premiumParticleGO = nullptr;
  SceneObject* specialParticleGO = nullptr;
  SceneObject* countryParticleGO = nullptr;
  Transform* boundsParent = nullptr;          // follows the character's scale
  Transform* boundUP = nullptr;
  Transform* boundDown = nullptr;
  Transform* boundLeft = nullptr;
  Transform* boundRight = nullptr;
  Bomb* myBomb = nullptr;
  DeathParticle* deathParticle = nullptr;
  SceneObject* battleRoyaleCenterColliderGO = nullptr;
  Transform* infoCanvas = nullptr;            // the name plate
  SceneObject* flagGO = nullptr;
  Transform* eatParticlesParent = nullptr;    // the idle eat-particle pool
  std::vector<SceneObject*> eatParticleGOs;
  // Renderers.
  SkinnedMeshRenderer* monsterRenderer = nullptr;
  SkinnedMeshRenderer* ghostRenderer = nullptr;
  SpriteRenderer* eyeRenderer = nullptr;
  MeshRenderer* eyeMaskRenderer = nullptr;
  MeshRenderer* crownRenderer = nullptr;
  SpriteRenderer* shadowRenderer = nullptr;
  MeshRenderer* bombRenderer = nullptr;       // the bomb's ball
  SpriteRenderer* bombRingRenderer = nullptr; // the bomb's blast ring on the floor
  TrailRenderer* thisTrailRenderer = nullptr;
  TextRenderer* nickNameText = nullptr;
  SpriteRenderer* flagImage = nullptr;
  ParticleSystem* premiumParticle = nullptr;
  ParticleSystem* specialParticle = nullptr;
  ParticleSystem* countryParticle = nullptr;
  std::vector<ParticleSystem*> eatParticles;
};

class PlayerController : public SceneObject, public ContactHandler, public MonsterParts {
 public:
  using Parts = MonsterParts;
  // Which renderer shows the skin: the eye sprite or the eye-mask texture.
  enum class SkinRenderer : int32_t { Eye = 0, EyeMask = 1 };

  // Physics layer and tag of every monster's body collider.
  static constexpr int kPlayerLayer = 8;
  static constexpr const char* kPlayerTag = "Player";
  // Spawn search: a point is free when no monster collider lies within this radius.
  static constexpr float kSpawnFreeRadius = 40;
  // Tries of the spawn search before the best tried point is taken.
  static constexpr int kMaxSpawnTries = 64;
  // Seconds before a dead bot comes back.
  static constexpr float kAiRespawnDelay = 8;

  explicit PlayerController(const MonsterConfig& config, std::string name = "Monster", SceneObject* parent = nullptr);
  ~PlayerController() override;

  // ---- State and configuration, in declared order ----
  float currentMovementSpeed = 0;   // movement force per second; 0 once dead
  float cellSizeLerpSpeed = 0;      // speed of the scale approach, recomputed every frame
  Color32 currentColor{};           // body colour of this life
  Quat newRotation{};               // heading the character turns towards
  bool isDeath = false;
  bool isGhostEndAnim = false;
  bool isSlowMove = false;
  float eyeAnimTimer = 0;
  float premiumParticleTimer = 0;
  float currentFoodVisibleStage = 0;  // 1 to 4 (player only)
  float eatParticleTimer = 0;
  float eatParticleMultiplier = 0;
  PlayerVertexMaterialType currentMaterialType = PlayerVertexMaterialType::PlayerVertex;
  bool isRendererVisible = false;
  bool isInfoCanvasEnabled = false;
  ParticleSystemRenderer* specialParticleRenderer = nullptr;
  ParticleSystemRenderer* premiumParticleRenderer = nullptr;
  ParticleSystemRenderer* countryParticleRenderer = nullptr;
  int32_t lastLeaderBoardRank = 0;
  int32_t highestLeaderBoardRank = 0;
  bool canChangeRank = false;
  EyeMaskPropertyBlock eyeMaskMaterialPropertyBlock;
  SkinRenderer currentSkinRenderer = SkinRenderer::Eye;
  int32_t boostSpeed = 0;
  float startEyeYScale = 0;
  float unSafeAreaTimer = 0;
  int32_t currentUnSafeAreaCount = 0;
  bool isBattleRoyaleSafe = false;
  bool isBattleRoyaleNextSafe = false;
  AiController* aiController = nullptr;        // null for the player
  CharacterType currentCharacterType = CharacterType::Circle;
  PlayerType playerType = PlayerType::Player;
  TeamModeColor currentTeamModeColor = TeamModeColor::Blue;
  TagModeColor temporaryTagModeColor = TagModeColor::Blue;
  TagModeColor currentTagModeColor = TagModeColor::Blue;
  SkinType currentSkinType = SkinType::Classic;
  int32_t playerIndex = 0;
  bool isCanThrowBomb = false;
  bool isCanBoost = false;
  float ghostTimer = 0;
  bool invincible = false;         // only the developer cheat menu sets it
  bool isHaveShield = true;        // true after construction
  bool isFirst = false;            // leads the ranking
  float timeAlive = 0;
  float currentBreakTime = 0;
  float absorbTimer = 0;
  float boostTimer = 0;
  float bombTimer = 0;
  float slowMoveTimer = 0;
  int32_t totalKill = 0;
  float rotationSpeed = 0;         // config for bots, 8 for the player
  int32_t currentMass = 0;         // never below 0
  int32_t maxScore = 0;            // highest mass of this life
  std::string playerName;
  NamePlateCanvas nickNameTextCanvas;     // its camera is set by the game manager
  int32_t bombCount = 0;
  int32_t currentRank = 0;
  bool isGhostOutline = false;
  float ghostOutlineTimer = 0;
  std::string eyeSpriteName;        // name of the skin sprite on the eye ("Skin0"...)
  std::string nickNameFontName;     // font of the name label
  int32_t flagIndex = -1;           // entry of the menus' flag list beside the name (bots)
  bool isTrailEmitting = false;     // the boost trail is switched on
  bool bodyColliderEnabled = false; // the body collider takes part in contacts
  Material* monsterMaterial = nullptr;  // materials of the two bodies (Material of the game manager)
  Material* ghostMaterial = nullptr;

  // ---- Life and update (this class) ----

  // Start of every life: spawn point, resets, colour and starting mass by mode, name plate, shield.
  void Initialize();
  // Every frame while active (called by the frame driver), in the documented order.
  void UpdateMe();
  // Refreshes the derived values after a mass change: speed (with the bot handicap), name plate,
  // shadow, and for the player the HUD score, food visibility and the score quest.
  void CheckInfo();
  // Moves the character's scale towards the cell size, a little every frame.
  void CheckPlayerSize();
  // The monster's size unit: 0.5 + mass / sizeMultiplier, within [0.5, maxMass / sizeMultiplier].
  float GetCellSize() const;
  float GetMaxCellSize() const;
  // Switches between the monster and the ghost body.
  void ChangeCharacterType(CharacterType type);
  // Shows the crown exactly while this monster leads and is fully opaque (outside battle royale).
  void CheckCrown();
  // A new scoreboard rank (ignored once the life is over).
  void ChangeRank(int32_t rank);
  // First step of dying; runs once per life.
  void OnDeath(int32_t lastScore, int32_t lastMass, PlayerController* killer);
  // Deactivates the monster and hands the death on (bot respawn timer or the end of the match).
  void Death(int32_t lastScore, int32_t lastMass, PlayerController* killer);
  // Brings a dead bot back to a new life (scheduled by name 8 s after its death).
  void AiSpawnAgain();
  // Sets the name label to playerName (scheduled for bots at Initialize).
  void ChangeNickNameText();
  // The current body renderer: the ghost's while a ghost, otherwise the monster's.
  SkinnedMeshRenderer* GetCurrentBodyRenderer() const;
  // The skin's name: the eye sprite's, or with the eye-mask renderer the mask texture's.
  std::string GetSkinName() const;
  // The world position in the arena plane.
  Vec2 Position2D() const { return transform.position().xy(); }

  // ---- Movement, boost and bombs (player_controller_movement.cpp) ----

  // Seconds of the boost and bomb cool-downs.
  static constexpr float kBoostCoolDown = 2.5f;
  static constexpr float kBombCoolDown = 5.f;

  // Heading of a steering direction (x, z) in degrees, counter-clockwise from +x, in [0, 360]; 0 for
  // a zero direction.
  static float GetAngle2DFloat(Vec3 v);
  // The rotation about the arena's normal (the scene's z axis) by that heading.
  static Quat GetAngle2DQuaternion(Vec3 v);
  // Steers one step in the direction (x, z): an impulse of the current speed x deltaTime, and the
  // heading to turn to. A zero direction changes nothing.
  void Move(Vec3 inputVector);
  // A dash along the steering direction, paid with 5 % of the mass, then a 2.5 s cool-down.
  void Boost();
  // Leaves the bomb where the monster stands, then a 5 s cool-down (callers check bombCount).
  void ThrowBomb();
  // Every frame while the cool-downs run (paused while a ghost).
  void CheckBoostTimer();
  void CheckBombTimer();
  // After every mass change: boostSpeed = 100 + 0.02 x min(mass, maxMass), truncated, and the
  // body's inertia, which grows with mass.
  void CheckBoostSpeed();
  void DisableTrail();
  // Camera distance from the player's size (cameras).
  void CheckCameraSize();

  // ---- Eating, damage, ghost and shield ----

  // Adds xp (may be negative) to the mass; mass never drops below 0.
  void EatFood(int32_t xp);
  // Kills this monster; killer is the monster that ate it, or null.
  void TakingDamage(PlayerController* killer);
  // Protects the monster for `duration` seconds ("ShieldOff" by name ends it).
  void SetShield(float duration);
  void ShieldOff();
  // Every frame while a ghost: the ghost period with its ending blink, the drain pause, the slow.
  void CheckGhostTimer();
  // Every frame in battle royale: the penalty for staying outside the safe area.
  void CheckBattleRoyaleSafe();
  // A bot whose centre enters the unsafe area turns back (acts only while patrolling).
  void BattleRoyaleAIChangePositionUnSafeArea();
  // The blink of the last seconds of a ghost: the ghost body flashes in the shield colours.
  Routine GhostEndAnimation();
  // The blink of the player's shield: the monster body flashes in the shield colours.
  Routine ShieldAnimation();
  // Food, mega food and invisible food eaten at the given mass (tables by mode and skill).
  static int32_t FoodGain(bool isPlayer, int32_t mass);
  static int32_t MegaFoodGain(bool isPlayer, int32_t mass);

  // ---- Contacts (delivered after each physics step to the body's colliders) ----

  // Food, mega food, ghost bonuses, bombs and the next safe area entering the body.
  void OnTriggerEnter(Collider& self, Collider& other) override;
  void OnTriggerExit(Collider& self, Collider& other) override;
  // Other monsters (every step while touching) and scenery (on first touch).
  void OnCollisionEnter(Collider& self, Collider& other) override;
  void OnCollisionStay(Collider& self, Collider& other) override;

  // ---- Appearance ----

  // The skin: a sprite on the eye, or (Mask, and Country with eyeMask) a texture on the eye mask.
  void ChangeSkin(const Sprite& skinSprite, SkinType skinType, bool eyeMask);
  // The name label's font, changed only when different.
  void ChangeNickNameFont(const FontAsset& font);
  // Flag index into the menus' flag list; -1 picks one at random.
  void ChangeFlag(int32_t flagIndex);
  void ChangeMeshMaterial(Material* material, PlayerVertexMaterialType type);
  Bounds3 GetMeshBounds() const;
  void CreateMesh();
  void SetEyeMaskMaterialPropertyBlock();
  void SetSkinRenderer();
  void SetSkinType();
  void InitMeshColors();
  void SetSortingLayers();
  void SetEyeTransform();
  void SetCrownTransform();
  // Gives the crown its lean in the arena (the crown values' angles), undoing the heading.
  void KeepCrownUpright();
  void CheckInfoCanvas();
  void CheckShadow();
  void CheckFoodMeshVisible();
  void CheckSkinType();
  void EyeTween();
  void CheckShadowRenderer();
  void CheckSortingOrder();
  void CheckRendererVisible();
  void CheckInfoCanvasVisible();
  void CheckEatParticle(Color32 color);
  void PlayDeathParticle();

  // ---- See-through bodies and warning outlines ----

  void SetGhostOutline();
  void CheckBehindObjects();
  void CheckGhostOverlap();
  void CheckPlayerVertexTransparentMaterial();

  // ---- Bot brain (filled in with the bots) ----

  // Runs the bot's current state and its timers.
  void UpdateAiState();
  // Battle royale: sends a patrolling bot towards the next safe area while the area moves.
  void CheckAiBattleRoyaleSafeArea();
  // Starts a new life of the bot's brain.
  void InitializeAi();
  // Tells the bot's brain that the monster died.
  void OnDeathAi();

  // The configuration this monster was built from (sizeMultiplier, maxMass, minMass, the ghost
  // times, the part placements...): read from here, never copied. Tests and the developer's cheat
  // menu may tune one monster through the non-const form.
  const MonsterConfig& config() const { return config_; }
  MonsterConfig& config() { return config_; }

 private:
  // The character size CheckPlayerSize last gave the bounds and the body collider.
  Vec3 sizeGiven_{-1, -1, -1};
  // The name plate's object (infoCanvas is its transform), read every frame for its switch.
  SceneObject* plate_ = nullptr;
  // Whether the plate is switched on: the plate is switched only through ShowPlate, so this is
  // its activeSelf without a read of the plate's object every frame (debug builds check it).
  bool plateShown_ = true;
  void ShowPlate(bool shown);
  bool PlateShown() const;
  // Move's last steering direction and what its heading gave (a bot keeps one direction for
  // seconds): the same bits in give the same push direction and turn target out.
  Vec3 moveInput_{0, 0, 0};
  Vec2 moveHeading_{};
  Quat moveTarget_{};
  bool moveKnown_ = false;
  // TurnCharacter's last step when it left the rotation as it found it: the same rotation,
  // target and step give the same result again, so the write is skipped.
  Quat turnRest_{};
  Quat turnTarget_{};
  float turnStep_ = 0;
  bool turnSettled_ = false;
  void BuildParts();
  SceneObject* MakePart(const std::string& partName, SceneObject* parent);
  // The body, its collider, the bomb trigger and the battle-royale centre trigger.
  void SetUpPhysics();
  // Spawn search: a random point inside the arena bounds that no monster is near.
  Vec2 FindSpawnPoint();
  // Whether no monster collider lies within kSpawnFreeRadius of p.
  bool IsSpawnPointFree(Vec2 p) const;
  // Distance from p to the edge of the nearest other monster in the arena (a large value if none).
  float NearestMonsterDistance(Vec2 p) const;
  // Colour and starting mass of this life by game mode.
  void ApplyModeColorAndMass();
  // Turns the character a step towards newRotation.
  void TurnCharacter(float dt);
  void CheckCharacterType();
  void CheckPlayerType();
  void CheckPlayerTypeAI();
  void CheckPlayerTypePlayer();
  // Break time of the player: notification, then the break panel.
  void CheckBreakTime();
  void SetBodyColliderEnabled(bool enabled);
  void SetBoundsPosX(float x);
  // Shows or hides a part, switching it only when its state differs.
  static void SetPartActive(SceneObject* part, bool active);
  // Places a part under a parent with local position, Euler angles and scale.
  static void PlacePart(SceneObject* part, Transform* parent, const PartTransformValues& values);

  // Owns one render component (destroyed before the parts they draw).
  template <typename T, typename... A>
  T* Own(A&&... args) {
    T* c = new T(std::forward<A>(args)...);
    components_.emplace_back(c, [](void* p) { delete static_cast<T*>(p); });
    return c;
  }
  // The art of every part (player_controller_appearance.cpp).
  void AttachRenderers();
  // One eat particle's life: placed on the monster, played, then back in the pool.
  Routine EatParticle(ParticleSystem* particle, Color32 color);
  // Whether two mesh boxes overlap in the arena plane (x and z).
  static bool IsIntersectBounds(const Bounds3& a, const Bounds3& b);
  Tween eyeBlink_;

  // Contacts: the encounter filter for a touching monster, and each trigger kind.
  void TouchMonster(PlayerController& other);
  void EatFoodItem(SceneObject& food, bool visibleFood);
  void EatMegaFood(SceneObject& food);
  void TakeGhostBonus(SceneObject& bonus);
  void HitByBomb(Collider& bomb);

  MonsterConfig config_;
  // A life can end in the middle of a blink: the bodies get their own colours back.
  void OnDisable() override;

  // The blinks keep the body's own colours here while they show the shield colours.
  std::vector<Color32> shieldBlinkKept_;
  std::vector<Color32> ghostBlinkKept_;
  RoutineHandle shieldBlink_;
  RoutineHandle ghostBlink_;
  bool shieldPainted_ = false;  // the body shows the shield colours right now
  bool ghostPainted_ = false;
  // Reused by every monster's spawn search (one search runs at a time), so its size grows with the
  // monster count, not with its square.
  static std::vector<Collider*> hits_;
  std::vector<std::unique_ptr<Mesh>> meshes_;  // this monster's own copies of its meshes
  std::vector<std::unique_ptr<SceneObject>> parts_;
  std::vector<std::unique_ptr<void, void (*)(void*)>> components_;
};

}  // namespace mu
