// The food field: creating it, thinning the drawn food, mega food templates in turn, ghost-bonus
// spacing (and its bound), the refill timers, food colours, XpFood and the configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/farm_manager.h"
#include "core/food_config.h"
#include "core/food_xp.h"
#include "core/game_manager.h"
#include "platform/config.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics_contact_handler.h"
#include "platform/render_components.h"
#include "platform/scheduler.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

// The tests build small food fields by setting counts and ranges on a FarmManager, calling
// SpawnFoods, and then reading the resulting scene objects, renderers, physics queries and
// scheduler entries. Settings come first because SpawnFoods builds the field once and a second
// call adds nothing. Eating is imitated by switching objects off, and for food also by queueing
// them in inActiveFoods. The refill is then either called directly or reached by stepping the
// engine's clock. The last tests fill the same manager from an edited copy of the scene file.
constexpr int kPlayerLayer = 8;
constexpr int kFoodLayer = 12;

// The arena is deliberately not centred on the origin in y (-60 to 140, middle 40), so code that
// mixes up the axes or assumes symmetry gives positions outside it. Food has a layer number, while
// the other kinds have one-bit masks.
class FarmTest : public TestWorld {
 protected:
  FarmTest() {
    gm.areaRangeX = {-100, 100};
    gm.areaRangeY = {-60, 140};
    gm.playerLayerMask = 1u << kPlayerLayer;
    gm.megaFoodLayerMask = 1u << 9;
    gm.ghostBonusLayerMask = 1u << 10;
    farm.foodSprites = {"food/Apples", "food/Bananas", "food/Watermelons"};
    farm.foodLayer = kFoodLayer;
    farm.megaFoodTemplates = {Look("A", {1, 0, 0, 1}), Look("B", {0, 1, 0, 1}), Look("C", {0, 0, 1, 1})};
    farm.ghostBonusTemplate = Look("Ghost", {1, 1, 1, 1});
  }
  // The three mega templates differ in colour, which is how a test recognises the template an item
  // came from.
  static FarmManager::ItemTemplate Look(std::string name, Color c) { return {std::move(name), 1.f, 2.f, "sphere", c}; }

  static Vec2 At(const SceneObject& o) {
    Vec3 p = o.transform.position();
    return {p.x, p.y};
  }
  // The upper bounds are exclusive for whole-number positions: with margin 0, x runs from -100 to
  // 99 and y from -60 to 139. The margin is taken off both ends.
  bool InArena(Vec2 p, int margin) const {
    return p.x >= gm.areaRangeX[0] + margin && p.x <= gm.areaRangeX[1] - 1 - margin &&
           p.y >= gm.areaRangeY[0] + margin && p.y <= gm.areaRangeY[1] - 1 - margin;
  }
  static bool Whole(Vec2 p) { return p.x == std::floor(p.x) && p.y == std::floor(p.y); }
  // The first renderers drawn, checking that every later one is hidden.
  int ShownPrefix() const {
    // Counts enabled renderers from the front, then scans the rest. An enabled one after the first
    // gap gives -1, which matches no expected count, so a scattered selection cannot pass for a
    // prefix of the right length.
    int shown = 0;
    while (shown < static_cast<int>(farm.foodRenderers.size()) && farm.foodRenderers[shown]->enabled) ++shown;
    for (size_t i = shown; i < farm.foodRenderers.size(); ++i)
      if (farm.foodRenderers[i]->enabled) return -1;
    return shown;
  }
  // A monster body on the player layer covering a disc of the arena.
  SceneObject& Monster(Vec2 at, float radius) {
    // Each monster is held by pointer, so references returned earlier stay valid when the vector
    // grows.
    monsters.push_back(std::make_unique<SceneObject>("Monster"));
    SceneObject& m = *monsters.back();
    m.layer = kPlayerLayer;
    // The position is set before the body is added, so the body is created where the monster
    // stands.
    m.transform.SetPosition({at.x, at.y, 0});
    engine.physics().AddBody(m, Rigidbody::Type::Kinematic).AddCircle(radius);
    return m;
  }

  // Members are destroyed in reverse order: the monsters go first, then the farm, then the game
  // manager, and the base class with the engine goes last.
  GameManager gm;
  FarmManager farm;
  std::vector<std::unique_ptr<SceneObject>> monsters;
};

TEST_F(FarmTest, SpawnMakesEveryItemOnceWithItsTagNameLayerAndPlace) {
  farm.foodCount = 300;
  farm.inVisibleFoodCount = 50;
  farm.megaFoodCount = 9;
  farm.ghostBonusCount = 3;
  farm.SpawnFoods();
  farm.SpawnFoods();  // once per run
  // 300 food + 50 invisible + 9 mega + 3 ghost bonuses = 362. A second field from the repeated
  // call would double it.
  EXPECT_EQ(farm.itemCount(), 362u);
  // Invisible food has no entry in this list, so its size is foodCount alone.
  ASSERT_EQ(farm.foodRenderers.size(), 300u);
  int ordinary = 0, invisible = 0;
  for (SceneObject* o : farm.children().front()->children()) {
    Vec2 p = At(*o);
    EXPECT_TRUE(Whole(p)) << p.x << "," << p.y;
    EXPECT_EQ(o->transform.position().z, 0.f);
    if (o->CompareTag("Food") || o->CompareTag("InvisibleFood")) {
      EXPECT_TRUE(InArena(p, 0)) << p.x << "," << p.y;
      EXPECT_EQ(o->layer, kFoodLayer);
      (o->CompareTag("Food") ? ordinary : invisible) += 1;
      if (o->CompareTag("InvisibleFood")) {
        EXPECT_EQ(o->name, "InVisibleFood");
      }
    } else {
      // Mega food and ghost bonuses keep kInnerMargin away from each edge, while ordinary and
      // invisible food may lie right up to it.
      EXPECT_TRUE(InArena(p, FarmManager::kInnerMargin)) << o->name << " " << p.x << "," << p.y;
    }
  }
  EXPECT_EQ(ordinary, 300);
  EXPECT_EQ(invisible, 50);
  // Each fruit is named after its picture; all three pictures are used.
  int perSprite[3] = {};
  for (SpriteRenderer* r : farm.foodRenderers) {
    EXPECT_EQ(r->owner->name, FarmManager::FoodNameForSprite(r->sprite));
    for (int s = 0; s < 3; ++s) perSprite[s] += r->sprite == farm.foodSprites[s];
  }
  // An even draw gives about 100 per picture. The bound of 50 leaves wide room for chance but
  // catches a picture that is hardly ever picked.
  for (int n : perSprite) EXPECT_GT(n, 50);
  for (SceneObject* m : farm.megaFoods) {
    EXPECT_EQ(m->name, "MegaFood");
    EXPECT_EQ(m->tag, "MegaFood");
    // The layer is the bit number of the mask: 1u << 9 gives layer 9, and likewise 10 for the
    // ghost bonuses below.
    EXPECT_EQ(m->layer, 9);
  }
  for (SceneObject* b : farm.ghostBonuses) {
    EXPECT_EQ(b->name, "GhostBonus");
    EXPECT_EQ(b->tag, "GhostBonus");
    EXPECT_EQ(b->layer, 10);
  }
  // Monsters find mega food and ghost bonuses by their layers, and never the food.
  std::vector<Collider*> hits;
  // The circle is centred on the middle of the arena, and its radius of 1000 reaches past every
  // corner, so each query counts everything on its layer.
  EXPECT_EQ(engine.physics().OverlapCircleAll({0, 40}, 1000, gm.megaFoodLayerMask, hits), 9);
  EXPECT_EQ(engine.physics().OverlapCircleAll({0, 40}, 1000, gm.ghostBonusLayerMask, hits), 3);
  EXPECT_EQ(engine.physics().OverlapCircleAll({0, 40}, 1000, gm.playerLayerMask, hits), 0);
  EXPECT_TRUE(farm.IsInvoking("CheckFoods"));
}

// Matching is case-sensitive and needs the plural, so "Apple" and "eggplants" give an empty name.
// The fruit's rank decides, not its place in the text: "WatermelonsAndPears" becomes PearFood
// although Watermelons stands first.
TEST_F(FarmTest, FruitNamesComeFromTheFirstFruitWordOfTheSprite) {
  const std::pair<const char*, const char*> cases[] = {
      {"food/Apples", "AppleFood"},       {"Cherries_big", "CherryFood"},   {"EggPlants", "EggPlantFood"},
      {"WatermelonsAndPears", "PearFood"}, {"GrapesLemons", "GrapeFood"},    {"fruit/Oranges", "OrangeFood"},
      {"Apple", ""},                       {"", ""},                         {"eggplants", ""}};
  for (const auto& [sprite, name] : cases) EXPECT_EQ(FarmManager::FoodNameForSprite(sprite), name) << sprite;
}

TEST_F(FarmTest, ThinningShowsRenderersUpToFoodCountOverTheMultiplier) {
  farm.foodCount = 400;
  farm.ChangeFoodVisible(1.8f);  // a share asked for before the field exists holds once it does
  farm.SpawnFoods();
  // 400 / 1.8 = 222.2, rounded to 222. Index 222 is itself shown, which makes 223 renderers.
  ASSERT_EQ(ShownPrefix(), 223);
  farm.ChangeFoodVisible(1.f);
  ASSERT_EQ(ShownPrefix(), 400);
  // Renderers 0..a shown, a = 400 / multiplier rounded half to even; changes in any order.
  const std::pair<float, int> cases[] = {{1.8f, 223}, {4.5f, 90}, {3.f, 134}, {1.f, 400},
                                         {160.f, 3},  {80.f, 6},  {1.8f, 223}, {1000.f, 1}};
  // Worked cases: 400 / 160 = 2.5 rounds to the even 2, so 0..2 are shown, which is 3; rounding
  // halves up would show 4. 400 / 1000 rounds to 0 and still leaves one. A multiplier of 1 gives
  // index 400, past the end, so the count stops at 400. The list goes up and down because each
  // call must both hide and show again.
  for (const auto& [multiplier, shown] : cases) {
    farm.ChangeFoodVisible(multiplier);
    EXPECT_EQ(ShownPrefix(), shown) << multiplier;
  }
  // Hidden food is still there to be eaten.
  SceneObject* hidden = farm.foodRenderers[300]->owner;
  EXPECT_TRUE(hidden->activeInHierarchy());
  EXPECT_NE(engine.physics().OverlapCircle(At(*hidden), 0.1f, 1u << kFoodLayer), nullptr);
  farm.Initialize();  // every match starts with all food drawn
  EXPECT_EQ(ShownPrefix(), 400);
}

TEST_F(FarmTest, MegaFoodUsesTheTemplatesInTurnThenTheFirstAgain) {
  farm.megaFoodCount = 10;
  farm.SpawnFoods();
  ASSERT_EQ(farm.megaFoodRenderers.size(), 10u);
  // Ten items over three templates make blocks of 10 / 3 = 3. Item 9 is left over and goes back to
  // template 0.
  const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0};
  for (int i = 0; i < 10; ++i) {
    const MeshRenderer* r = farm.megaFoodRenderers[i];
    EXPECT_EQ(r->owner, farm.megaFoods[i]);
    ASSERT_NE(r->material, nullptr);
    EXPECT_EQ(r->material->color, farm.megaFoodTemplates[expected[i]].color) << "item " << i;
  }
  // Items of one template share its mesh.
  EXPECT_EQ(farm.megaFoodRenderers[0]->mesh, farm.megaFoodRenderers[9]->mesh);
  EXPECT_NE(farm.megaFoodRenderers[0]->mesh, farm.megaFoodRenderers[3]->mesh);
}

TEST_F(FarmTest, GhostBonusesKeepTheirRangeApart) {
  farm.ghostBonusCount = 8;
  farm.ghostBonusRange = 40;
  farm.SpawnFoods();
  // Checks each pair once and skips bonuses that are switched off, since an eaten one keeps an old
  // position that no longer counts.
  auto checkSpacing = [&] {
    for (size_t i = 0; i < farm.ghostBonuses.size(); ++i)
      for (size_t j = i + 1; j < farm.ghostBonuses.size(); ++j)
        if (farm.ghostBonuses[i]->activeSelf() && farm.ghostBonuses[j]->activeSelf()) {
          EXPECT_GE(Vec2::Distance(At(*farm.ghostBonuses[i]), At(*farm.ghostBonuses[j])), 40.f) << i << "," << j;
        }
  };
  checkSpacing();
  EXPECT_EQ(farm.spacingGiveUps, 0);
  // Eaten bonuses come back apart from the ones still lying there.
  for (int round = 0; round < 20; ++round) {
    // The two indices never coincide, because round and round * 3 + 1 differ by an odd number and
    // so cannot be equal modulo 8. Every round therefore takes away two different bonuses.
    farm.ghostBonuses[round % 8]->SetActive(false);
    farm.ghostBonuses[(round * 3 + 1) % 8]->SetActive(false);
    farm.CheckGhostBonuses();
    checkSpacing();
  }
  EXPECT_EQ(farm.spacingGiveUps, 0);
}

TEST_F(FarmTest, ACrowdedGhostBonusConfigurationEndsAtTheBestSpotAndLogsOnce) {
  farm.ghostBonusCount = 12;
  farm.ghostBonusRange = 1000;  // cannot be kept in a 176 x 176 inner area
  // Bounds the search for a spaced spot. Without a limit, a range that cannot be met would keep
  // the spawn drawing forever.
  farm.ghostBonusSpacingDraws = 16;
  int warnings = 0;
  SetLogSink([&](LogLevel level, std::string_view tag, std::string_view) {
    // Only warnings with the farm's own tag count, so messages from other parts of the engine do
    // not disturb the total.
    if (level == LogLevel::Warn && tag == "FarmManager") ++warnings;
  });
  farm.SpawnFoods();
  ASSERT_EQ(farm.ghostBonuses.size(), 12u);
  EXPECT_EQ(farm.spacingGiveUps, 11);  // the first bonus has no neighbour to keep away from
  for (SceneObject* b : farm.ghostBonuses) EXPECT_TRUE(InArena(At(*b), FarmManager::kInnerMargin));
  farm.ghostBonuses[4]->SetActive(false);
  farm.CheckGhostBonuses();
  EXPECT_TRUE(farm.ghostBonuses[4]->activeSelf());
  // The refill gives up on spacing as well, and the bonus still comes back. The counter rises each
  // time, whereas the warning is logged just once for all twelve.
  EXPECT_EQ(farm.spacingGiveUps, 12);
  // The lambda refers to the local counter, so it is replaced before that counter goes out of
  // scope.
  SetLogSink({});
  EXPECT_EQ(warnings, 1);
}

TEST_F(FarmTest, AGhostBonusWithMonstersNearEverySpotWaitsForALaterCall) {
  farm.ghostBonusCount = 2;
  farm.ghostBonusRange = 10;
  farm.SpawnFoods();
  SceneObject& bonus = *farm.ghostBonuses[1];
  bonus.SetActive(false);
  Vec3 before = bonus.transform.position();
  SceneObject& crowd = Monster({0, 40}, 400);  // within 20 units of every spot
  farm.CheckGhostBonuses();
  EXPECT_FALSE(bonus.activeSelf());
  // A refused bonus keeps its exact old position, so the spots tried in vain leave no trace on it.
  EXPECT_EQ(bonus.transform.position(), before);
  crowd.SetActive(false);
  // A monster near part of the arena only: the bonus comes back farther than 20 units from it.
  Monster({0, 40}, 3);
  farm.CheckGhostBonuses();
  // One call may find only spots near the monster and leave the bonus off, so the test allows up
  // to 50 more calls before it counts as missing.
  for (int i = 0; i < 50 && !bonus.activeSelf(); ++i) farm.CheckGhostBonuses();
  ASSERT_TRUE(bonus.activeSelf());
  // The 20 units are measured from the rim of the monster's circle, so its radius of 3 is added
  // for the distance between centres. The 0.01 absorbs rounding.
  EXPECT_GT(Vec2::Distance(At(bonus), {0, 40}), 20.f + 3.f - 0.01f);
}

TEST_F(FarmTest, EatenFoodComesBackElsewhereWithinFiveSeconds) {
  farm.foodCount = 50;
  farm.inVisibleFoodCount = 10;
  farm.SpawnFoods();
  StepSeconds(2);
  SceneObject& apple = *farm.foodRenderers[7]->owner;
  Vec3 was = apple.transform.position();
  apple.SetActive(false);
  // Switching the object off is not enough: the refill works from this list, so whoever eats a
  // piece must also queue it here.
  farm.inActiveFoods.push_back(&apple);
  SceneObject* hidden = nullptr;
  // Invisible food is not in foodRenderers, so it has to be found by its tag among the field's
  // children.
  for (SceneObject* o : farm.children().front()->children())
    if (o->CompareTag("InvisibleFood")) hidden = o;
  ASSERT_NE(hidden, nullptr);
  hidden->SetActive(false);
  farm.inActiveFoods.push_back(hidden);
  // 2 + 2.9 = 4.9 s since the spawn, just short of the timer. The next 0.2 s brings it to 5.1 s.
  // The wait runs from the timer's start, so a piece eaten late in a round returns sooner.
  StepSeconds(2.9);
  EXPECT_FALSE(apple.activeSelf());
  StepSeconds(0.2);  // the 5 s timer fired
  EXPECT_TRUE(apple.activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_TRUE(farm.inActiveFoods.empty());
  EXPECT_NE(apple.transform.position(), was);
  EXPECT_TRUE(InArena(At(apple), 0));
  // Its trigger moved with it: a monster arriving there touches it.
  struct Eater : ContactHandler {
    std::vector<SceneObject*> touched;
    void OnTriggerEnter(Collider&, Collider& other) override { touched.push_back(&other.object()); }
  } eater;
  // Starts 5 units to the side, so the first check shows that no contact is reported from a
  // distance. The second follows the move onto the apple.
  SceneObject& m = Monster(At(apple) + Vec2{5, 0}, 0.3f);
  Rigidbody& body = *engine.physics().FindBody(m);
  // Monster() makes a kinematic body. Here it becomes a dynamic one with a handler that records
  // the triggers it enters.
  body.SetType(Rigidbody::Type::Dynamic);
  body.SetHandler(&eater);
  // The monster may touch other pieces of the random field as well, so the test looks for the
  // apple and not for a single contact.
  auto touchedApple = [&] { return std::find(eater.touched.begin(), eater.touched.end(), &apple) != eater.touched.end(); };
  StepFrames(3);
  EXPECT_FALSE(touchedApple());
  m.transform.SetPosition({At(apple).x, At(apple).y, 0});
  StepFrames(3);
  EXPECT_TRUE(touchedApple());
}

TEST_F(FarmTest, MatchTimersBringMegaFoodBackAndStartAtTheirDrawnDelays) {
  farm.megaFoodCount = 6;
  farm.ghostBonusCount = 2;
  farm.SpawnFoods();
  Scheduler& s = engine.scheduler();
  for (auto mode : {GameManager::GameMode::FFA, GameManager::GameMode::BattleRoyale}) {
    // The mode is set before Initialize, because the ghost-bonus delay is drawn by mode: 10 to 19
    // s in FFA, 15 to 29 s in battle royale. Mega food uses 10 to 24 s in both.
    gm.currentGameMode = mode;
    for (int i = 0; i < 20; ++i) {
      farm.Initialize();
      float mega = s.TimeLeft(&farm, "CheckMegaFoods");
      float ghost = s.TimeLeft(&farm, "CheckGhostBonuses");
      EXPECT_TRUE(mega >= 10 && mega <= 24 && mega == std::floor(mega)) << mega;
      bool br = mode == GameManager::GameMode::BattleRoyale;
      EXPECT_TRUE(ghost >= (br ? 15 : 10) && ghost <= (br ? 29 : 19) && ghost == std::floor(ghost)) << ghost;
    }
  }
  // Restarting leaves one timer of each.
  EXPECT_EQ(s.PendingCount(), 3u);
  SceneObject& mega = *farm.megaFoods[2];
  mega.SetActive(false);
  // The delay is random, so the wait is read from the scheduler, with 0.05 s added to get past the
  // firing.
  StepSeconds(s.TimeLeft(&farm, "CheckMegaFoods") + 0.05);
  EXPECT_TRUE(mega.activeSelf());
  EXPECT_TRUE(InArena(At(mega), FarmManager::kInnerMargin));
}

// The lookup takes the whole object name, so "Apple" without its ending falls back to white, as do
// the empty name and invisible food.
TEST_F(FarmTest, FoodColourByObjectName) {
  farm.appleFoodColor = {1, 0, 0, 1};
  farm.eggplantFoodColor = {0.5f, 0, 0.5f, 1};
  farm.watermelonFoodColor = {0, 1, 0, 1};
  const std::pair<const char*, Color> cases[] = {{"AppleFood", {1, 0, 0, 1}},
                                                 {"EggPlantFood", {0.5f, 0, 0.5f, 1}},
                                                 {"WatermelonFood", {0, 1, 0, 1}},
                                                 {"InVisibleFood", Color::White()},
                                                 {"", Color::White()},
                                                 {"Apple", Color::White()}};
  for (const auto& [name, colour] : cases) EXPECT_EQ(farm.GetFoodColor(name), colour) << name;
}

TEST_F(FarmTest, XpFoodSwitchesItsTriggerOnInsideTheArena) {
  // A piece beyond an edge is put 2 units inside it: x = -130 becomes -100 + 2 = -98, and y = 150
  // becomes 140 - 2 = 138. Each axis is handled separately, and z becomes 0 even for a piece that
  // was inside already.
  struct Case {
    Vec3 at;
    Vec3 after;
  } cases[] = {
      {{-130, 50, 3}, {-98, 50, 0}},  {{120, 50, 0}, {98, 50, 0}},   {{0, -61, 0}, {0, -58, 0}},
      {{0, 150, 0}, {0, 138, 0}},     {{-101, 141, 1}, {-98, 138, 0}}, {{10, 10, 2}, {10, 10, 0}},
  };
  for (const Case& c : cases) {
    XpFood piece("XpFood", nullptr, 0.4f);
    // Switching off and on again restarts the wait, and the position is set in between, so the
    // time runs from the spot under test.
    piece.SetActive(false);
    piece.transform.SetPosition(c.at);
    piece.SetActive(true);
    StepSeconds(0.85);
    EXPECT_FALSE(piece.collider->enabled());
    StepSeconds(0.1);
    EXPECT_TRUE(piece.collider->enabled());
    EXPECT_EQ(piece.transform.position(), c.after) << c.at.x << "," << c.at.y;
  }
  // Switched off before its time, it stays off.
  XpFood piece;
  piece.SetActive(false);
  piece.SetActive(true);
  StepSeconds(0.5);
  piece.SetActive(false);
  piece.SetActive(true);
  // 1.0 s has passed since the first switching on but only 0.5 s since the second, so a wait
  // carried over from the first would already have enabled the collider.
  StepSeconds(0.5);
  EXPECT_FALSE(piece.collider->enabled());
  StepSeconds(0.5);
  EXPECT_TRUE(piece.collider->enabled());
}

// ---- Configuration ----

class FarmConfigTest : public FarmTest {
 protected:
  // The shipped scene file with one member of "FarmManager" replaced.
  bool LoadWith(const std::string& key, const std::string& json, std::string& error) {
    std::ifstream in(DataPath(DefaultDataDir(), "scene.json"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!key.empty()) {
      // The search for the key starts at the "FarmManager" section, so a member of the same name
      // earlier in the file is not touched.
      size_t at = text.find("\"" + key + "\":", text.find("\"FarmManager\""));
      size_t value = text.find_first_not_of(" ", text.find(':', at) + 1);
      // An array ends at its first closing bracket, so the member must not contain nested arrays.
      // A plain value ends at the comma or line break.
      size_t end = text[value] == '[' ? text.find(']', value) + 1 : text.find_first_of(",\n", value);
      // A key that is not found returns false with an empty error. The bad-value test then fails
      // on its message checks and does not pass by accident.
      if (at == std::string::npos || end == std::string::npos) return false;
      text.replace(at, end - at, "\"" + key + "\": " + json);
    }
    std::string path = dataDir.str() + "/scene.json";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the loader opens the file.
    std::ofstream(path) << text;
    return LoadFarmConfig(path, gm, farm, error);
  }
};

TEST_F(FarmConfigTest, TheShippedFieldLoadsAndKeepsItsRules) {
  // The shipped values are meant for a larger arena than the fixture's, and the spacing of the
  // ghost bonuses depends on that size.
  gm.areaRangeX = {-200, 200};
  gm.areaRangeY = {-200, 200};
  gm.unSafeAreaLayerMask = 1u << 11;
  std::string error;
  ASSERT_TRUE(LoadWith("", "", error)) << error;
  EXPECT_GT(farm.foodCount, 0);
  EXPECT_GE(farm.megaFoodCount, static_cast<int>(farm.megaFoodTemplates.size()));
  for (const std::string& s : farm.foodSprites) EXPECT_FALSE(FarmManager::FoodNameForSprite(s).empty()) << s;
  farm.SpawnFoods();
  EXPECT_EQ(farm.spacingGiveUps, 0);  // the configured bonuses fit their range
  EXPECT_NE(farm.GetFoodColor("AppleFood"), Color::White());
}

TEST_F(FarmConfigTest, ABadValueNamesTheFileAndKey) {
  gm.areaRangeX = {-200, 200};
  gm.areaRangeY = {-200, 200};
  // Each value breaks one rule. Layer 8 is already the player layer in this fixture, a range of
  // 200 is too wide for the bonuses in a 400 x 400 arena, "Kiwis" contains no known fruit word,
  // and 3 is not accepted for debugEnabled.
  const struct {
    const char* key;
    const char* value;
    const char* expect;
  } cases[] = {
      {"foodCount", "-1", "FarmManager.foodCount"},
      {"foodLayer", "8", "FarmManager.foodLayer: expected a layer of its own"},
      {"ghostBonusRange", "200", "FarmManager.ghostBonusRange: expected room"},
      {"megaFoodCount", "2", "FarmManager.megaFoodCount: expected at least one mega food per template"},
      {"foodSprites", "[\"food/Kiwis\"]", "FarmManager.foodSprites[0]"},
      {"debugEnabled", "3", "FarmManager.debugEnabled"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadWith(c.key, c.value, error)) << c.key;
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace mu::testing
