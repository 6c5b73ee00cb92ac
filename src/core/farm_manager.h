#pragma once
// The food field: ordinary food (fruit pictures), invisible food, mega food and ghost bonuses. Every
// item is made once, at the end of loading, as a pooled child object carrying a trigger circle on
// the farm's one static body; from then on an eaten item is only moved and switched on again by
// the refill timers. The farm also thins the drawn food as the player's monster grows (the camera
// then sees more of the arena) and gives each fruit's colour for the eating particles.
//
//   farm.SpawnFoods();                 // loading: creates everything, starts "CheckFoods"
//   farm.Initialize();                 // every match: all food drawn, mega/ghost timers restarted
//   farm.ChangeFoodVisible(1.8f);      // the player's size stage changed
//   farm.inActiveFoods.push_back(&f);  // a monster ate ordinary or invisible food f (and hid it)
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene_object.h"

namespace mu {

struct Mesh;
struct RenderMaterial;
class MeshRenderer;
class SpriteRenderer;
class Rigidbody;

class FarmManager : public SceneObject {
 public:
  // What the items of one kind are copied from: their trigger and how they are drawn.
  struct ItemTemplate {
    std::string name;             // for logs and the data file
    float radius = 0.5f;          // trigger circle, world units
    float size = 1.f;             // drawn size, world units (sprite side, or mesh diameter)
    std::string mesh = "sphere";  // mesh items: "sphere", "box" or "cylinder"
    Color color = Color::White(); // mesh colour
  };

  // Sprite sorting layers of the field (sprites draw in increasing layer order).
  static constexpr int kBackgroundSortingLayer = -100;
  static constexpr int kFoodSortingLayer = 0;
  // Monsters this close to a spot keep a ghost bonus from coming back there.
  static constexpr float kGhostBonusFreeRadius = 20.f;
  // Failed tries (a monster too close) after which a ghost bonus waits for the next timer call.
  static constexpr int kGhostBonusAttempts = 4;
  // Margin of the inner area, where mega food and ghost bonuses go.
  static constexpr int kInnerMargin = 12;

  explicit FarmManager(std::string name = "FarmManager", SceneObject* parent = nullptr);
  ~FarmManager() override;
  static FarmManager* instance;

  // --- Configured (data/scene.json, "FarmManager") ---
  std::vector<std::string> foodSprites;  // each name holds its fruit's plural ("Apples", "Bananas"...)
  std::vector<ItemTemplate> megaFoodTemplates;
  ItemTemplate foodTemplate{"Food", 0.5f, 1.6f, "", Color::White()};
  ItemTemplate inVisibleFoodTemplate{"InvisibleFood", 0.5f, 0.f, "", Color::White()};
  ItemTemplate ghostBonusTemplate{"GhostBonus", 1.2f, 2.4f, "sphere", Color{0.85f, 0.9f, 1.f, 1.f}};
  int32_t ghostBonusRange = 40;     // least distance between two ghost bonuses, world units
  int32_t foodCount = 0;
  int32_t inVisibleFoodCount = 0;
  int32_t megaFoodCount = 0;
  int32_t ghostBonusCount = 0;
  int foodLayer = 0;                // physics layer of ordinary and invisible food
  // Random spots tried for a ghost bonus that must keep ghostBonusRange from the others; after that
  // many the farthest one found is taken (a crowded configuration must not hang the game).
  int ghostBonusSpacingDraws = 64;
  Color groundColor{0.55f, 0.8f, 0.42f, 1.f};
  Color waterColor{0.3f, 0.62f, 0.9f, 1.f};
  float waterMargin = 60.f;         // water around the arena floor, world units
  // Eat-particle colour of each kind of food.
  Color appleFoodColor = Color::White(), bananaFoodColor = Color::White(), carrotFoodColor = Color::White();
  Color cherryFoodColor = Color::White(), eggplantFoodColor = Color::White(), grapeFoodColor = Color::White();
  Color lemonFoodColor = Color::White(), orangeFoodColor = Color::White(), pearFoodColor = Color::White();
  Color watermelonFoodColor = Color::White();
  bool debugEnabled = false;

  // --- State ---
  bool isSpawned = false;
  int initializeCount = 0;
  float foodVisibleMultiplier = 1.f;
  // Eaten ordinary and invisible food waiting to come back; the monster that eats one appends it.
  std::vector<SceneObject*> inActiveFoods;
  std::vector<SpriteRenderer*> foodRenderers;     // every ordinary food's picture, in creation order
  std::vector<SceneObject*> megaFoods;
  std::vector<MeshRenderer*> megaFoodRenderers;   // parallel to megaFoods
  std::vector<SceneObject*> ghostBonuses;
  MeshRenderer* groundRenderer = nullptr;
  MeshRenderer* waterRenderer = nullptr;
  int64_t spacingGiveUps = 0;  // ghost-bonus placements that took the best spot instead of a free one

  // Creates the food field once (loading sequence) and starts the "CheckFoods" timer.
  void SpawnFoods();
  // Shows all ordinary food and restarts the mega-food and ghost-bonus timers (every match).
  void Initialize();
  // Draws only the first foodCount / multiplier ordinary food; the rest stays edible, unseen.
  void ChangeFoodVisible(float multiplier);
  // The eat-particle colour of a food object by its name ("AppleFood"...); opaque white otherwise.
  Color GetFoodColor(std::string_view foodName) const;
  // Timer "CheckFoods": eaten ordinary and invisible food comes back at random places.
  void CheckFoods();
  // Timer "CheckMegaFoods": eaten mega food comes back in the inner area.
  void CheckMegaFoods();
  // Timer "CheckGhostBonuses": eaten ghost bonuses come back apart from the others, away from monsters.
  void CheckGhostBonuses();

  // The object name of a food drawn with that sprite ("food/Apples" -> "AppleFood"; "" for none).
  static std::string_view FoodNameForSprite(std::string_view sprite);
  // Number of the item objects (all kinds) the field is made of.
  size_t itemCount() const { return items_.size(); }

 private:
  // A new item under the field: named, tagged, on its layer, with its trigger circle.
  SceneObject& MakeItem(std::string_view name, const char* tag, int layer, float radius, Vec2 at);
  // A mesh renderer for a mesh item made from a template (meshes and materials shared per template).
  MeshRenderer& AddMeshRenderer(SceneObject& item, size_t templateSlot);
  size_t AddTemplateLook(const ItemTemplate& t);
  void MakeGround();
  // Random spot in the arena / in the inner area (integers, upper ends excluded).
  Vec2 RandomPosition();
  Vec2 RandomInnerPosition();
  // An inner spot at least ghostBonusRange from every active bonus (skipping `self`); bounded.
  Vec2 GhostBonusSpot(const SceneObject* self);
  float NearestBonusDistance(Vec2 p, const SceneObject* self) const;
  bool MonsterNear(Vec2 p) const;
  static void Place(SceneObject& item, Vec2 p);

  std::unique_ptr<SceneObject> field_;  // carries the static body; every item hangs under it
  Rigidbody* fieldBody_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> items_;
  std::vector<std::unique_ptr<SpriteRenderer>> sprites_;
  std::vector<std::unique_ptr<MeshRenderer>> meshRenderers_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<std::unique_ptr<RenderMaterial>> materials_;
  std::unique_ptr<SceneObject> ground_, water_;
  int shownFoods_ = 0;  // foodRenderers[0, shownFoods_) are drawn
  bool spacingLogged_ = false;
};

}  // namespace mu
