// How a monster looks: its art (AttachRenderers), body colours from the prepared tables, skins
// and their particles, eye, mask and crown, the blink, eat particles and the death burst, the name
// plate and flag, the shadow, the draw order, the visibility of bots, the food visibility stage and
// the camera distance. Nothing here draws: it sets the render components the renderer reads.
// Nothing here draws from the engine's shared random source either: the match's rules use it, and
// the look of a monster must never change what happens in a match.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "actor/bomb.h"
#include "actor/death_particle.h"
#include "actor/monster_art.h"
#include "actor/player_controller.h"
#include "core/camera.h"
#include "core/catalogue.h"
#include "core/farm_manager.h"
#include "core/follow_camera.h"
#include "core/game_manager.h"
#include "core/item_data.h"
#include "core/material.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/render_particles.h"
#include "platform/tween.h"

namespace mu {

namespace {

using GameMode = GameManager::GameMode;

GameManager* GM() { return GameManager::instance; }

// Sorting layers of the monsters' pictures: bombs under the bodies, crowns over them.
constexpr int kSortingLayerBomb = 1;
constexpr int kSortingLayerPlayer = 2;
constexpr int kSortingLayerCrown = 3;

// Seconds between two eat particles, and of one eye blink (close, then open).
constexpr float kEatParticlePeriod = 0.1f;
constexpr float kEyeBlinkHalf = 0.14f;

// Sizes of the pictures before their part's scale (the body is 5 wide at scale 1).
constexpr float kEyePictureSide = 2.9f;
constexpr float kEyeMaskSide = 2.2f;
// The shadow's picture side at scale 1; CheckShadow scales it by 2.6 x the cell size (at the
// smallest cell, 0.5, it is about half the body's width: the soft dot's edge fades out).
constexpr float kShadowSide = 1.05f;
// Where the shadow lies, per unit of cell size: a little towards the light.
constexpr Vec3 kShadowOffset{0.15f, -0.2f, 0.02f};

// The name plate: text height per unit of the plate's scale, the gap below the body, and the flag.
constexpr float kPlateTextBase = 0.8f;
constexpr float kPlateTextPerCell = 0.38f;
constexpr float kPlateGap = 0.5f;
constexpr float kFlagWidthPerText = 1.35f;

// The widest screen shape the game supports (20:9): the sides of the visibility test.
constexpr float kWidestAspect = 20.f / 9.f;

Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// The prepared colours of this life: the elite table for an Elite skin in the free modes, otherwise
// the monster table; the first entry when the colour is in neither.
const GameManager::PlayerVertexColorData* CurrentColorVertexData(Color32 currentColor, SkinType currentSkinType) {
  using PlayerVertexColorData = GameManager::PlayerVertexColorData;
  GameManager* gm = GM();
  if (!gm || gm->playerVertexColors.empty()) return nullptr;
  const PlayerVertexColorData* data = &gm->playerVertexColors[0];
  auto same = [currentColor](Color32 c) {
    return c.r == currentColor.r && c.g == currentColor.g && c.b == currentColor.b;
  };
  bool eliteColours = currentSkinType == SkinType::Elite && gm->currentGameMode != GameMode::Teams &&
                      gm->currentGameMode != GameMode::Tag;
  const std::vector<Color32>& table = eliteColours ? gm->playerEliteColors : gm->playerColors;
  const std::vector<PlayerVertexColorData>& prepared =
      eliteColours ? gm->playerVertexEliteColors : gm->playerVertexColors;
  for (size_t i = 0; i < table.size() && i < prepared.size(); ++i)
    if (same(table[i])) data = &prepared[i];
  return data;
}

}  // namespace

// ---- The art ----

// The drawing data of every part: the bodies (their own copies of the shared shapes), the face, the
// crown, the shadow, the bomb, the trail, the particles and the name plate.
void PlayerController::AttachRenderers() {
  auto mesh = [&](Mesh m) {
    meshes_.push_back(std::make_unique<Mesh>(std::move(m)));
    return meshes_.back().get();
  };
  // Every monster is built from the same shapes (of its configured radius); each paints its own.
  monsterRenderer = Own<SkinnedMeshRenderer>(monsterGO, mesh(monster_art::MonsterBody(config_.bodyRadius)));
  ghostRenderer = Own<SkinnedMeshRenderer>(ghostGO, mesh(monster_art::GhostBody(config_.bodyRadius)));
  eyeRenderer = Own<SpriteRenderer>(eyeGO);
  eyeRenderer->size = {kEyePictureSide, kEyePictureSide};
  eyeMaskRenderer = Own<MeshRenderer>(eyeMaskGO, mesh(monster_art::FaceQuad(kEyeMaskSide)));
  crownRenderer = Own<MeshRenderer>(crownGO, mesh(monster_art::Crown()));
  shadowRenderer = Own<SpriteRenderer>(shadowGO, "fx/soft_dot");
  shadowRenderer->color = Color{0.05f, 0.12f, 0.02f, 0.3f};
  shadowRenderer->size = {kShadowSide, kShadowSide};
  CheckShadow();

  // The bomb: a dark ball over a red blast ring that grows with it.
  bombRenderer = Own<MeshRenderer>(myBomb, mesh(monster_art::BombCore()));
  bombRingRenderer = Own<SpriteRenderer>(myBomb, "world/bomb_ring");
  bombRingRenderer->size = {2 * config_.bombRadius, 2 * config_.bombRadius};
  bombRingRenderer->color = Rgb(255, 60, 40, 0.8f);

  // Skin particles: premium stars, a special aura, country sparkles.
  premiumParticle = Own<ParticleSystem>(premiumParticleGO, 24);
  monster_art::SetUpSkinParticle(*premiumParticle, SkinParticleKind::Premium);
  specialParticle = Own<ParticleSystem>(specialParticleGO, 40);
  monster_art::SetUpSkinParticle(*specialParticle, SkinParticleKind::Special);
  countryParticle = Own<ParticleSystem>(countryParticleGO, 30);
  monster_art::SetUpSkinParticle(*countryParticle, SkinParticleKind::Country);
  monster_art::PlaceSkinParticles(*premiumParticleGO, *specialParticleGO, *countryParticleGO, false);

  // Eat particles: a small pop of crumbs in the food's colour.
  for (SceneObject* p : eatParticleGOs) {
    ParticleSystem* ps = Own<ParticleSystem>(p, 12);
    ps->burstCount = 8;
    ps->startLifetime = 0.45f;
    ps->startSpeed = 1.6f;
    ps->startSize = 0.22f;
    ps->duration = 0.45f;
    ps->worldSpace = false;
    eatParticles.push_back(ps);
  }
  // The death burst: a ring of blobs in the monster's colour, and sparks.
  deathParticle->particle = Own<ParticleSystem>(deathParticle, 48);
  deathParticle->particle->burstCount = 40;
  deathParticle->particle->startLifetime = 0.75f;
  deathParticle->particle->startSpeed = 3.2f;
  deathParticle->particle->startSize = 0.55f;
  deathParticle->particle->duration = 0.9f;

  thisTrailRenderer = Own<TrailRenderer>(this);
  thisTrailRenderer->time = config_.trailTime;
  thisTrailRenderer->SetEmitting(false);
  thisTrailRenderer->enabled = false;
  thisTrailRenderer->startWidth = 2.2f * config_.bodyRadius * config_.defaultPlayerSize.x;
  thisTrailRenderer->offset = {0, 0, 0.3f};
  nickNameText = Own<TextRenderer>(infoCanvas->owner());
  flagImage = Own<SpriteRenderer>(flagGO);
  flagImage->size = {1.5f, 1.f};
}

// ---- Body colour ----

void PlayerController::InitMeshColors() {
  const GameManager::PlayerVertexColorData* d = CurrentColorVertexData(currentColor, currentSkinType);
  if (!d) return;
  Mesh* body = monsterRenderer->mesh;
  Mesh* ghost = ghostRenderer->mesh;
  if (body && d->monsterMeshColors.size() == body->vertices.size()) body->SetColors(d->monsterMeshColors);
  if (ghost && d->ghostMeshColors.size() == ghost->vertices.size()) ghost->SetColors(d->ghostMeshColors);
}

void PlayerController::CreateMesh() {
  for (SkinnedMeshRenderer* r : {monsterRenderer, ghostRenderer}) {
    if (!r || !r->mesh) continue;
    Mesh* old = r->mesh;
    meshes_.push_back(std::make_unique<Mesh>(*old));
    r->mesh = meshes_.back().get();
    r->mesh->MarkChanged();
    meshes_.erase(std::find_if(meshes_.begin(), meshes_.end(), [old](const auto& m) { return m.get() == old; }));
  }
}

// ---- Skin ----

void PlayerController::ChangeSkin(const Sprite& skinSprite, SkinType skinType, bool eyeMask) {
  if (skinType == SkinType::Mask || (skinType == SkinType::Country && eyeMask)) {
    eyeMaskMaterialPropertyBlock.mainTex = skinSprite.name;
    eyeMaskRenderer->texture = skinSprite.name;
    eyeMaskRenderer->tint = eyeMaskMaterialPropertyBlock.color;
    currentSkinRenderer = SkinRenderer::EyeMask;
  } else {
    eyeSpriteName = skinSprite.name;
    eyeRenderer->sprite = skinSprite.name;
    currentSkinRenderer = SkinRenderer::Eye;
  }
  currentSkinType = skinType;
}

void PlayerController::ChangeNickNameFont(const FontAsset& font) {
  if (nickNameFontName == font.name) return;
  nickNameFontName = font.name;
  nickNameText->font = font.name;
}

void PlayerController::ChangeFlag(int32_t index) {
  GameManager* gm = GM();
  const std::vector<Sprite>* flags = gm && gm->catalogue ? &gm->catalogue->flags : nullptr;
  int count = flags ? static_cast<int>(flags->size()) : 0;
  if (index == -1 && count > 0) index = engine().random.Range(0, count);
  flagIndex = index;
  if (index >= 0 && index < count) flagImage->sprite = (*flags)[index].name;
}

void PlayerController::SetEyeMaskMaterialPropertyBlock() {
  eyeMaskMaterialPropertyBlock = EyeMaskPropertyBlock{};
  eyeMaskRenderer->tint = eyeMaskMaterialPropertyBlock.color;
}

void PlayerController::SetSkinRenderer() {
  bool mask = currentSkinRenderer == SkinRenderer::EyeMask;
  SetPartActive(eyeGO, !mask);
  SetPartActive(eyeMaskGO, mask);
}

// Skin particles and timers of this life's skin type.
void PlayerController::SetSkinType() {
  Color c = currentColor.ToColor();
  switch (currentSkinType) {
    case SkinType::Moving:
      eyeAnimTimer = 1;
      break;
    case SkinType::Premium:
      premiumParticleTimer = 2;
      premiumParticle->startColor = GameManager::GetPremiumParticleColor(c);
      // The tint is faint by design (it falls as green rises); the stars still read as sparkles.
      premiumParticle->startColor.a = std::max(premiumParticle->startColor.a * 4.f, 0.35f);
      SetPartActive(premiumParticleGO, true);
      break;
    case SkinType::Special:
      specialParticle->startColor = GameManager::GetSpecialParticleColor(c);
      // Like the premium stars: strong enough to read over the grass.
      specialParticle->startColor.a = std::max(specialParticle->startColor.a * 1.6f, 0.6f);
      SetPartActive(specialParticleGO, true);
      specialParticle->Play();
      break;
    case SkinType::Country:
      SetPartActive(countryParticleGO, true);
      countryParticle->Play();
      break;
    default:
      break;
  }
}

// Premium skins replay their particle every 4 s (first 2 s after the life starts); moving skins
// blink every second.
void PlayerController::CheckSkinType() {
  float dt = engine().time.deltaTime;
  if (currentSkinType == SkinType::Premium) {
    premiumParticleTimer -= dt;
    if (premiumParticleTimer <= 0) {
      premiumParticleTimer = 4;
      premiumParticle->Play();
    }
  } else if (currentSkinType == SkinType::Moving) {
    eyeAnimTimer -= dt;
    if (eyeAnimTimer <= 0) {
      eyeAnimTimer = 1;
      EyeTween();
    }
  }
}

// The blink: the eye closes to a line and opens again.
void PlayerController::EyeTween() {
  eyeBlink_.Kill();
  Vec3 s = eyeGO->transform.localScale();
  eyeGO->transform.SetLocalScale({s.x, startEyeYScale, s.z});
  eyeBlink_ = engine()
                  .tweens()
                  .Scale(eyeGO, Vec3{s.x, 0, s.z}, kEyeBlinkHalf)
                  .SetEase(Ease::InOutSine)
                  .SetLoops(2, LoopType::Yoyo);
}

// ---- Eye, mask and crown ----

void PlayerController::SetEyeTransform() {
  bool ghost = currentCharacterType == CharacterType::Ghost;
  Transform* parent = ghost ? eyeGhostParent : eyeMonsterParent;
  if (currentSkinRenderer == SkinRenderer::Eye) {
    eyeBlink_.Kill();
    const PartTransformValues& v = ghost ? config_.eyeGhostTransformValues : config_.eyeMonsterTransformValues;
    PlacePart(eyeGO, parent, v);
    startEyeYScale = v[2].y;
  } else {
    PlacePart(eyeMaskGO, parent, ghost ? config_.eyeMaskGhostTransformValues : config_.eyeMaskMonsterTransformValues);
  }
  eyeAnimTimer = 1;
}

void PlayerController::SetCrownTransform() {
  bool ghost = currentCharacterType == CharacterType::Ghost;
  PlacePart(crownGO, ghost ? eyeGhostParent : eyeMonsterParent,
            ghost ? config_.crownGhostTransformValues : config_.crownMonsterTransformValues);
  KeepCrownUpright();
}

// The crown turns about the body's centre (its origin sits on the body's axis, so the heading does
// not move it) and keeps one lean in the arena whatever the heading: leant back towards the top of
// the screen, it sits on the crown of the head as the tilted camera sees it, points up.
void PlayerController::KeepCrownUpright() {
  bool ghost = currentCharacterType == CharacterType::Ghost;
  const PartTransformValues& v = ghost ? config_.crownGhostTransformValues : config_.crownMonsterTransformValues;
  crownGO->transform.SetRotation(Quat::Euler(v[1]));
}

// ---- Name plate and shadow ----

// The plate sits just below the body (in the arena's y) and grows with the mass, so a name always
// reads as its owner's; its text height follows the plate's scale.
void PlayerController::CheckInfoCanvas() {
  float m = static_cast<float>(std::min(currentMass, config_.maxMass));
  float s = 0.005f + 0.000004f * m;
  // Text height: readable on a small monster, not a banner on a big one.
  float text = kPlateTextBase + kPlateTextPerCell * GetCellSize();
  float bodyEdge = config_.bodyRadius * GetCellSize() * (currentCharacterType == CharacterType::Ghost ? 1.2f : 1.f);
  Vec3 p = infoCanvas->localPosition();
  infoCanvas->SetLocalPosition({p.x, -(bodyEdge + kPlateGap + 0.5f * text), 0});
  infoCanvas->SetLocalScale({s, s, s});
  nickNameText->fontSize = text;
  // The flag stands left of the name (the plate's transform only places it; the sizes are in world
  // units, so the scale is undone).
  float width = 0.58f * text * static_cast<float>(std::max<size_t>(1, playerName.size()));
  flagGO->transform.SetLocalPosition({-(0.5f * width + 0.8f * text) / s, 0, 0});
  flagImage->size = {kFlagWidthPerText * text / s, text / s};
}

void PlayerController::ShowPlate(bool shown) {
  SetPartActive(plate_, shown);
  plateShown_ = shown;
}

bool PlayerController::PlateShown() const {
  assert(plateShown_ == plate_->activeSelf() && "the name plate was switched outside ShowPlate");
  return plateShown_;
}

void PlayerController::CheckInfoCanvasVisible() {
  bool shown = PlateShown();
  if (isRendererVisible && isInfoCanvasEnabled) {
    if (!shown) {
      ShowPlate(true);
      CheckInfoCanvas();
    }
  } else if (shown) {
    ShowPlate(false);
  }
}

void PlayerController::CheckShadow() {
  float cell = GetCellSize();
  float s = 2.6f * cell;
  Transform& t = shadowRenderer->owner->transform;
  t.SetLocalScale({s, s, s});
  t.SetLocalPosition(kShadowOffset * cell);
}

// The shadow shows while the body is fully opaque.
void PlayerController::CheckShadowRenderer() {
  bool show = eyeRenderer->color.a == 1.f && eyeMaskMaterialPropertyBlock.color.a == 1.f;
  if (shadowRenderer->enabled != show) shadowRenderer->enabled = show;
}

// ---- Draw order ----

void PlayerController::SetSortingLayers() {
  for (SpriteRenderer* r : {eyeRenderer}) {
    r->sortingLayer = kSortingLayerPlayer;
    r->sortingOrder = 0;
  }
  for (MeshRenderer* r :
       {static_cast<MeshRenderer*>(monsterRenderer), static_cast<MeshRenderer*>(ghostRenderer), eyeMaskRenderer})
    r->sortingOrder = 0;
  crownRenderer->sortingOrder = 0;
  bombRingRenderer->sortingLayer = kSortingLayerBomb;
  bombRingRenderer->sortingOrder = 0;
  shadowRenderer->sortingLayer = 0;
  flagImage->sortingLayer = kSortingLayerCrown;
}

// Heavier monsters draw over lighter ones: the order is the place in the ascending mass ranking.
void PlayerController::CheckSortingOrder() {
  GameManager* gm = GM();
  if (!gm) return;
  const auto& sorted = gm->sortedPlayerList;
  auto it = std::find(sorted.begin(), sorted.end(), this);
  if (it == sorted.end()) return;
  int n = static_cast<int>(it - sorted.begin());
  MeshRenderer* body = GetCurrentBodyRenderer();
  bool mask = currentSkinRenderer == SkinRenderer::EyeMask;
  int skinOrder = mask ? eyeMaskRenderer->sortingOrder : eyeRenderer->sortingOrder;
  if (body->sortingOrder == n && skinOrder == n) return;
  body->sortingOrder = n;
  if (mask)
    eyeMaskRenderer->sortingOrder = n;
  else
    eyeRenderer->sortingOrder = n;
  crownRenderer->sortingOrder = n;
  switch (currentSkinType) {
    case SkinType::Premium:
      premiumParticle->renderer.sortingOrder = n;
      break;
    case SkinType::Special:
      specialParticle->renderer.sortingOrder = n;
      break;
    case SkinType::Country:
      countryParticle->renderer.sortingOrder = n;
      break;
    default:
      break;
  }
}

// ---- Visibility ----

// Whether the body is inside the main camera's view (with its size as a margin). The widest screen
// the game supports (20:9) decides the sides, so a bot is never hidden while it shows.
void PlayerController::CheckRendererVisible() {
  GameManager* gm = GM();
  bool visible = false;
  if (gm && gm->mainCamera && gm->mainCamera->enabled) {
    const Camera& cam = *gm->mainCamera;
    Vec3 p = transform.position();
    Vec3 v = cam.WorldToViewportPoint(p, kWidestAspect);
    float r = config_.bodyRadius * characterTransform->localScale().x * 1.6f + 4.f;
    float depth = std::max(v.z, 1.f);
    float marginY = cam.orthographic ? r / (2 * cam.orthographicSize)
                                     : r / (2 * depth * cam.HalfFovTan());
    float marginX = marginY / kWidestAspect;
    visible = v.z > 0 && v.x > -marginX && v.x < 1 + marginX && v.y > -marginY && v.y < 1 + marginY;
  }
  // (The renderer draws the transforms the physics step leaves, so there is no interpolation mode
  // to switch with the visibility.)
  isRendererVisible = visible;
}

// ---- Food visibility ----

// The player's size picks how much food stays drawn: four stages by the share of maxMass. A mass
// exactly on a band edge keeps the stage it had.
void PlayerController::CheckFoodMeshVisible() {
  float big = static_cast<float>(config_.maxMass), m = static_cast<float>(currentMass);
  float stage = currentFoodVisibleStage, factor = 0;
  if (stage != 1 && m < 0.5f * big) {
    stage = 1, factor = 1;
  } else if (stage != 2 && m > 0.5f * big && m < 0.6f * big) {
    stage = 2, factor = 1.8f;
  } else if (stage != 3 && m > 0.6f * big && m < 0.8f * big) {
    stage = 3, factor = 3;
  } else if (stage != 4 && m > 0.8f * big) {
    stage = 4, factor = 4.5f;
  } else {
    return;
  }
  currentFoodVisibleStage = stage;
  if (FarmManager::instance) FarmManager::instance->ChangeFoodVisible(factor);
}

// ---- Eat particles and the death burst ----

void PlayerController::CheckEatParticle(Color32 color) {
  if (eatParticleTimer != 0) return;
  for (size_t i = 0; i < eatParticles.size(); ++i) {
    if (eatParticleGOs[i]->activeSelf()) continue;
    StartRoutine(EatParticle(eatParticles[i], color));
    eatParticleTimer = kEatParticlePeriod;
    return;
  }
}

Routine PlayerController::EatParticle(ParticleSystem* particle, Color32 color) {
  SceneObject* o = particle->owner;
  particle->startColor = color.ToColor();
  o->transform.SetParent(&transform, false);
  o->transform.SetLocalPosition({0, 0, -1.f});
  o->transform.SetLocalRotation(Quat::Identity());
  // The pop shrinks as the monster grows (the multiplier falls with the mass).
  float k = std::max(0.5f, eatParticleMultiplier);
  particle->startSize = 0.13f * k;
  particle->startSpeed = 0.9f * k;
  o->SetActive(true);
  particle->Play();
  do {
    co_await WaitSeconds(0.1f);
  } while (particle->IsPlaying());
  particle->Stop();
  o->SetActive(false);
  o->transform.SetParent(eatParticlesParent, false);
}

void PlayerController::PlayDeathParticle() {
  GameManager* gm = GM();
  deathParticle->player = this;
  // Without a place to leave it the burst would wait under the dead monster and play at its next
  // life, so it is skipped.
  if (!gm || !gm->deathParticlesParent) return;
  // The burst is as big as the body was.
  float size = std::max(1.f, characterTransform->localScale().x * 2.f);
  deathParticle->transform.SetParent(&gm->deathParticlesParent->transform, true);
  deathParticle->particle->startSize = 0.95f * size;
  deathParticle->particle->startSpeed = 5.f * size;
  deathParticle->SetActive(true);
}

// ---- Camera ----

// How far the match camera stands from this monster: farther for bigger monsters, no farther
// once maxMass is reached.
void PlayerController::CheckCameraSize() {
  GameManager* gm = GM();
  if (!gm || !gm->followCamera) return;
  float m = static_cast<float>(std::min(currentMass, config_.maxMass));
  FollowCamera& cam = *gm->followCamera;
  cam.zOffset = m / 40.f + 62.f + m * -0.0095f;
  cam.yOffset = cam.zOffset / (m * 0.000017f + 2.f);
}

}  // namespace mu
