#include "core/farm_manager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/food_art.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render_components.h"

namespace mu {

namespace {

constexpr const char* kTag = "FarmManager";
constexpr float kFoodRefillPeriod = 5.f;  // s; eaten food is gone for at most about this long
constexpr float kGroundZ = 0.15f;         // just behind the food (the camera looks along +z)
constexpr float kWaterZ = 0.3f;

// The first physics layer of a mask (the game manager's masks each name one layer).
int LayerOf(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

GameManager* GM() { return GameManager::instance; }

}  // namespace

FarmManager* FarmManager::instance = nullptr;

FarmManager::FarmManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

FarmManager::~FarmManager() {
  CancelInvoke();
  // The field first: its body and shapes go at once and its children are let go in one sweep,
  // so the thousands of items below are then destroyed without searching sibling lists.
  field_.reset();
  fieldBody_ = nullptr;
  // The render registry fills a removed entry with its last one: dropping the first picture and
  // then the rest from the back keeps every search at that one slot instead of walking the list.
  if (!sprites_.empty()) {
    sprites_.front().reset();
    for (size_t i = sprites_.size(); i-- > 1;) sprites_[i].reset();
  }
  sprites_.clear();
  meshRenderers_.clear();
  items_.clear();
  if (instance == this) instance = nullptr;
}

std::string_view FarmManager::FoodNameForSprite(std::string_view sprite) {
  static constexpr std::pair<std::string_view, std::string_view> kFruits[] = {
      {"Apples", "AppleFood"},   {"Bananas", "BananaFood"},   {"Carrots", "CarrotFood"},
      {"Cherries", "CherryFood"}, {"EggPlants", "EggPlantFood"}, {"Grapes", "GrapeFood"},
      {"Lemons", "LemonFood"},   {"Oranges", "OrangeFood"},   {"Pears", "PearFood"},
      {"Watermelons", "WatermelonFood"}};
  for (const auto& [word, name] : kFruits)
    if (sprite.find(word) != std::string_view::npos) return name;
  return {};
}

// ---- Creating the field ----

void FarmManager::SpawnFoods() {
  if (isSpawned) return;  // once per run
  isSpawned = true;
  GameManager* gm = GM();
  int megaLayer = gm ? LayerOf(gm->megaFoodLayerMask) : 0;
  int ghostLayer = gm ? LayerOf(gm->ghostBonusLayerMask) : 0;
  size_t total = static_cast<size_t>(std::max(0, foodCount)) + std::max(0, inVisibleFoodCount) +
                 std::max(0, megaFoodCount) + std::max(0, ghostBonusCount);
  items_.reserve(total);

  // The items' triggers go into the physics world together once all are made, far faster than
  // one at a time (see PhysicsWorld::ShapeBatch); nothing below asks the world about them.
  PhysicsWorld& physics = engine().physics();
  physics.BeginShapeBatch(total);
  field_ = std::make_unique<SceneObject>("Field", this);
  fieldBody_ = &physics.AddBody(*field_, Rigidbody::Type::Static);

  // 1. Ordinary food: a random fruit each, named after its fruit.
  foodRenderers.reserve(std::max(0, foodCount));
  sprites_.reserve(std::max(0, foodCount));
  for (int i = 0; i < foodCount; ++i) {
    Vec2 at = RandomPosition();
    std::string_view sprite;
    if (!foodSprites.empty())
      sprite = foodSprites[engine().random.Range(0, static_cast<int>(foodSprites.size()))];
    SceneObject& food = MakeItem(FoodNameForSprite(sprite), "Food", foodLayer, foodTemplate.radius, at);
    auto renderer = std::make_unique<SpriteRenderer>(&food, std::string(sprite));
    renderer->size = {foodTemplate.size, foodTemplate.size};
    renderer->sortingLayer = kFoodSortingLayer;
    foodRenderers.push_back(renderer.get());
    sprites_.push_back(std::move(renderer));
  }
  shownFoods_ = static_cast<int>(foodRenderers.size());  // renderers start drawn
  ChangeFoodVisible(foodVisibleMultiplier);

  // Room for every food to be eaten at once, so eating never grows the list during a match.
  inActiveFoods.reserve(static_cast<size_t>(std::max(0, foodCount)) + std::max(0, inVisibleFoodCount));

  // 2. Invisible food: edible, never drawn.
  for (int i = 0; i < inVisibleFoodCount; ++i)
    MakeItem("InVisibleFood", "InvisibleFood", foodLayer, inVisibleFoodTemplate.radius, RandomPosition());

  // 3. Mega food: the templates in turn, `per` items each, then from the first again.
  if (megaFoodCount > 0 && !megaFoodTemplates.empty()) {
    size_t firstLook = materials_.size();
    for (const ItemTemplate& t : megaFoodTemplates) AddTemplateLook(t);
    int kinds = static_cast<int>(megaFoodTemplates.size());
    int per = std::max(1, megaFoodCount / kinds);
    megaFoods.reserve(megaFoodCount);
    megaFoodRenderers.reserve(megaFoodCount);
    for (int i = 0; i < megaFoodCount; ++i) {
      int kind = (i / per) % kinds;
      const ItemTemplate& t = megaFoodTemplates[kind];
      SceneObject& mega = MakeItem("MegaFood", "MegaFood", megaLayer, t.radius, RandomInnerPosition());
      megaFoods.push_back(&mega);
      megaFoodRenderers.push_back(&AddMeshRenderer(mega, firstLook + kind));
    }
  }

  // 4. Ghost bonuses, kept ghostBonusRange apart.
  if (ghostBonusCount > 0) {
    size_t look = AddTemplateLook(ghostBonusTemplate);
    ghostBonuses.reserve(ghostBonusCount);
    for (int i = 0; i < ghostBonusCount; ++i) {
      Vec2 at = GhostBonusSpot(nullptr);
      SceneObject& bonus = MakeItem("GhostBonus", "GhostBonus", ghostLayer, ghostBonusTemplate.radius, at);
      ghostBonuses.push_back(&bonus);
      AddMeshRenderer(bonus, look);
    }
  }

  physics.EndShapeBatch();

  // 5. The floor and the water behind everything.
  MakeGround();

  // 6. Eaten food comes back every few seconds for the rest of the run, in the menus as well.
  InvokeRepeating("CheckFoods", kFoodRefillPeriod, kFoodRefillPeriod, [this] { CheckFoods(); });
  if (debugEnabled)
    LogInfo(kTag, "field made: {} food, {} invisible, {} mega food, {} ghost bonuses", foodCount,
            inVisibleFoodCount, megaFoods.size(), ghostBonuses.size());
}

SceneObject& FarmManager::MakeItem(std::string_view itemName, const char* itemTag, int itemLayer, float radius, Vec2 at) {
  items_.push_back(std::make_unique<SceneObject>(std::string(itemName), field_.get()));
  SceneObject& item = *items_.back();
  item.tag = itemTag;
  item.layer = itemLayer;
  Place(item, at);
  Collider& trigger = fieldBody_->AddCircle(radius, {}, &item);
  trigger.SetTrigger(true);
  return item;
}

size_t FarmManager::AddTemplateLook(const ItemTemplate& t) {
  float r = t.size * 0.5f;
  Mesh art;
  if (food_art::Make(t.name, t.size, art)) {
    // Drawn in its own colours: the template's colour stays for the eat particles.
    meshes_.push_back(std::make_unique<Mesh>(std::move(art)));
    materials_.push_back(std::make_unique<RenderMaterial>(RenderMaterial::Plain(t.name)));
    materials_.back()->rim = 0.6f;
    return materials_.size() - 1;
  }
  Mesh mesh = t.mesh == "box" ? Mesh::Box({t.size, t.size, t.size})
              : t.mesh == "cylinder" ? Mesh::Cylinder(r, t.size * 0.6f)
                                     : Mesh::Sphere(r, 10, 16);
  if (t.mesh == "cylinder") {
    // Stood on the arena floor: its axis towards the camera, so it reads as a round dish.
    Quat up = Quat::Euler({90, 0, 0});
    for (Vec3& v : mesh.vertices) v = up * v;
    for (Vec3& n : mesh.normals) n = up * n;
    mesh.MarkChanged();
  }
  mesh.name = t.name;
  meshes_.push_back(std::make_unique<Mesh>(std::move(mesh)));
  materials_.push_back(std::make_unique<RenderMaterial>(RenderMaterial::Plain(t.name, t.color)));
  return materials_.size() - 1;
}

MeshRenderer& FarmManager::AddMeshRenderer(SceneObject& item, size_t slot) {
  meshRenderers_.push_back(std::make_unique<MeshRenderer>(&item, meshes_[slot].get(), materials_[slot].get()));
  MeshRenderer& r = *meshRenderers_.back();
  r.sortingOrder = 0;
  return r;
}

void FarmManager::MakeGround() {
  GameManager* gm = GM();
  if (!gm || ground_) return;
  float w = static_cast<float>(gm->areaRangeX[1] - gm->areaRangeX[0]);
  float h = static_cast<float>(gm->areaRangeY[1] - gm->areaRangeY[0]);
  Vec2 c{(gm->areaRangeX[0] + gm->areaRangeX[1]) * 0.5f, (gm->areaRangeY[0] + gm->areaRangeY[1]) * 0.5f};
  auto make = [&](const char* partName, Vec2 size, float z, Color color, std::unique_ptr<SceneObject>& obj) {
    obj = std::make_unique<SceneObject>(partName, this);
    obj->transform.SetPosition({c.x, c.y, z});
    bool ground = std::string_view(partName) == "Ground";
    Mesh quad = ground ? food_art::Floor(size, color) : food_art::Water(size, {w, h}, color);
    color = Color::White();  // the tiles carry their colours
    quad.name = partName;
    meshes_.push_back(std::make_unique<Mesh>(std::move(quad)));
    materials_.push_back(std::make_unique<RenderMaterial>(RenderMaterial::Plain(partName, color)));
    materials_.back()->unlit = true;
    materials_.back()->background = true;  // the floor and the water lie under everything else
    meshRenderers_.push_back(std::make_unique<MeshRenderer>(obj.get(), meshes_.back().get(), materials_.back().get()));
    return meshRenderers_.back().get();
  };
  groundRenderer = make("Ground", {w, h}, kGroundZ, groundColor, ground_);
  waterRenderer = make("Water", {w + 2 * waterMargin, h + 2 * waterMargin}, kWaterZ, waterColor, water_);
}

// ---- Per match ----

void FarmManager::Initialize() {
  ++initializeCount;
  ChangeFoodVisible(1.f);
  CancelInvoke("CheckMegaFoods");
  CancelInvoke("CheckGhostBonuses");
  Random& rnd = engine().random;
  float megaFirst = static_cast<float>(rnd.Range(10, 25));
  float megaPeriod = static_cast<float>(rnd.Range(20, 40));
  InvokeRepeating("CheckMegaFoods", megaFirst, megaPeriod, [this] { CheckMegaFoods(); });
  bool br = GM() && GM()->currentGameMode == GameManager::GameMode::BattleRoyale;
  float ghostFirst = static_cast<float>(br ? rnd.Range(15, 30) : rnd.Range(10, 20));
  float ghostPeriod = static_cast<float>(br ? rnd.Range(15, 30) : rnd.Range(10, 20));
  InvokeRepeating("CheckGhostBonuses", ghostFirst, ghostPeriod, [this] { CheckGhostBonuses(); });
  if (debugEnabled)
    LogInfo(kTag, "match timers: mega food {} s then every {} s, ghost bonuses {} s then every {} s", megaFirst,
            megaPeriod, ghostFirst, ghostPeriod);
}

void FarmManager::ChangeFoodVisible(float multiplier) {
  foodVisibleMultiplier = multiplier;
  int count = static_cast<int>(foodRenderers.size());
  // Renderers 0..a are drawn, a = foodCount / multiplier rounded half to even.
  int shown = count;
  if (multiplier > 0) {
    double a = std::nearbyint(static_cast<double>(foodCount) / multiplier);
    shown = static_cast<int>(std::clamp(a + 1.0, 0.0, static_cast<double>(count)));
  }
  // Only the renderers between the old and the new boundary change.
  for (int i = std::min(shown, shownFoods_); i < std::max(shown, shownFoods_); ++i) foodRenderers[i]->enabled = i < shown;
  shownFoods_ = shown;
}

Color FarmManager::GetFoodColor(std::string_view foodName) const {
  if (foodName == "AppleFood") return appleFoodColor;
  if (foodName == "BananaFood") return bananaFoodColor;
  if (foodName == "CarrotFood") return carrotFoodColor;
  if (foodName == "CherryFood") return cherryFoodColor;
  if (foodName == "EggPlantFood") return eggplantFoodColor;
  if (foodName == "GrapeFood") return grapeFoodColor;
  if (foodName == "LemonFood") return lemonFoodColor;
  if (foodName == "OrangeFood") return orangeFoodColor;
  if (foodName == "PearFood") return pearFoodColor;
  if (foodName == "WatermelonFood") return watermelonFoodColor;
  return Color::White();
}

// ---- Refill timers ----

void FarmManager::CheckFoods() {
  for (SceneObject* food : inActiveFoods) {
    if (food->activeSelf()) continue;
    Place(*food, RandomPosition());
    food->SetActive(true);
  }
  inActiveFoods.clear();
}

void FarmManager::CheckMegaFoods() {
  for (SceneObject* mega : megaFoods) {
    if (mega->activeSelf()) continue;
    Place(*mega, RandomInnerPosition());
    mega->SetActive(true);
  }
}

void FarmManager::CheckGhostBonuses() {
  for (SceneObject* bonus : ghostBonuses) {
    if (bonus->activeSelf()) continue;
    for (int attempt = 0; attempt < kGhostBonusAttempts; ++attempt) {
      Vec2 at = GhostBonusSpot(bonus);
      if (MonsterNear(at)) continue;
      Place(*bonus, at);
      bonus->SetActive(true);
      break;
    }
  }
}

// ---- Places ----

Vec2 FarmManager::RandomPosition() {
  GameManager* gm = GM();
  std::array<int32_t, 2> rx = gm ? gm->areaRangeX : std::array<int32_t, 2>{-100, 100};
  std::array<int32_t, 2> ry = gm ? gm->areaRangeY : std::array<int32_t, 2>{-100, 100};
  Random& rnd = engine().random;
  float x = static_cast<float>(rnd.Range(rx[0], rx[1]));
  float y = static_cast<float>(rnd.Range(ry[0], ry[1]));
  return {x, y};
}

Vec2 FarmManager::RandomInnerPosition() {
  GameManager* gm = GM();
  std::array<int32_t, 2> rx = gm ? gm->areaRangeX : std::array<int32_t, 2>{-100, 100};
  std::array<int32_t, 2> ry = gm ? gm->areaRangeY : std::array<int32_t, 2>{-100, 100};
  Random& rnd = engine().random;
  float x = static_cast<float>(rnd.Range(rx[0] + kInnerMargin, rx[1] - kInnerMargin));
  float y = static_cast<float>(rnd.Range(ry[0] + kInnerMargin, ry[1] - kInnerMargin));
  return {x, y};
}

Vec2 FarmManager::GhostBonusSpot(const SceneObject* self) {
  Vec2 best{};
  float bestDistance = -1.f;
  int draws = std::max(1, ghostBonusSpacingDraws);
  for (int i = 0; i < draws; ++i) {
    Vec2 p = RandomInnerPosition();
    float d = NearestBonusDistance(p, self);
    if (d >= static_cast<float>(ghostBonusRange)) return p;
    if (d > bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  ++spacingGiveUps;
  if (!spacingLogged_) {
    spacingLogged_ = true;
    LogWarn(kTag, "ghost bonuses cannot keep {} units apart ({} of them in the inner area): after {} tries the "
            "farthest spot found ({:.1f} units from the nearest) is used",
            ghostBonusRange, ghostBonusCount, draws, bestDistance);
  }
  return best;
}

float FarmManager::NearestBonusDistance(Vec2 p, const SceneObject* self) const {
  float nearest = std::numeric_limits<float>::max();
  for (const SceneObject* b : ghostBonuses) {
    if (b == self || !b->activeSelf()) continue;
    Vec3 q = b->transform.position();
    nearest = std::min(nearest, Vec2::Distance(p, {q.x, q.y}));
  }
  return nearest;
}

bool FarmManager::MonsterNear(Vec2 p) const {
  GameManager* gm = GM();
  if (!gm || gm->playerLayerMask == 0) return false;
  return engine().physics().OverlapCircle(p, kGhostBonusFreeRadius, gm->playerLayerMask) != nullptr;
}

void FarmManager::Place(SceneObject& item, Vec2 p) { item.transform.SetPosition({p.x, p.y, 0}); }

}  // namespace mu
