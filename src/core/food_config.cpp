/*
 * Fills a FarmManager from the "FarmManager" object of the configuration and checks the rules that
 * tie several values together. Values go straight into the farm as they are read, so a false
 * result can leave it partly overwritten. The layer masks and area ranges of the GameManager are
 * inputs to the checks and must be set before loading.
 */
#include "core/food_config.h"

#include <cmath>

#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "platform/config.h"

namespace mu {

namespace {

FarmManager::ItemTemplate ReadTemplate(ConfigReader r, bool drawnAsMesh) {
  FarmManager::ItemTemplate t;
  t.name = r.String("name", {.nonEmpty = true});
  t.radius = r.Float("radius", {.min = 0.05, .max = 20});
  t.size = r.Float("size", {.min = 0, .max = 40});
  if (drawnAsMesh) {
    t.mesh = r.String("mesh", {.nonEmpty = true});
    if (r.ok() && t.mesh != "sphere" && t.mesh != "box" && t.mesh != "cylinder")
      r.Fail("mesh", "expected \"sphere\", \"box\" or \"cylinder\"");
    t.color = r.Color("color").ToColor();
  } else {
    // A new template starts with the mesh "sphere", so the name has to be emptied for kinds not
    // drawn as a mesh.
    t.mesh.clear();
  }
  return t;
}

}  // namespace

bool LoadFarmConfig(const std::string& path, const GameManager& gm, FarmManager& farm, std::string& error) {
  return LoadFarmConfig(ConfigReader::Load(path), gm, farm, error);
}

bool LoadFarmConfig(ConfigReader root, const GameManager& gm, FarmManager& farm, std::string& error) {
  ConfigReader r = root.Object("FarmManager");
  farm.foodCount = r.Int("foodCount", {.min = 0, .max = 200000});
  farm.inVisibleFoodCount = r.Int("inVisibleFoodCount", {.min = 0, .max = 200000});
  farm.megaFoodCount = r.Int("megaFoodCount", {.min = 0, .max = 10000});
  farm.ghostBonusCount = r.Int("ghostBonusCount", {.min = 0, .max = 1000});
  farm.ghostBonusRange = r.Int("ghostBonusRange", {.min = 0, .max = 10000});
  farm.ghostBonusSpacingDraws = r.Int("ghostBonusSpacingDraws", {.min = 1, .max = 100000});
  farm.foodLayer = r.Int("foodLayer", {.min = 0, .max = 31});
  // The shift below needs a layer already known to be within 0 to 31, as shifting a 32-bit value
  // by 32 or more is undefined. Layer 8, for example, gives bit 256, which must be absent from all
  // four masks.
  if (r.ok()) {
    uint32_t bit = 1u << farm.foodLayer;
    if (bit & (gm.playerLayerMask | gm.megaFoodLayerMask | gm.ghostBonusLayerMask | gm.unSafeAreaLayerMask))
      r.Fail("foodLayer", "expected a layer of its own (not in the player, mega food, ghost bonus or unsafe-area masks)");
  }

  farm.foodSprites = r.StringArray("foodSprites", {.minSize = 1});
  // Stops at the first name without a known fruit, so the error carries that entry's index.
  for (size_t i = 0; i < farm.foodSprites.size() && r.ok(); ++i)
    if (FarmManager::FoodNameForSprite(farm.foodSprites[i]).empty())
      r.Fail("foodSprites[" + std::to_string(i) + "]",
             "expected a name holding a fruit (Apples, Bananas, Carrots, Cherries, EggPlants, Grapes, Lemons, "
             "Oranges, Pears or Watermelons)");

  farm.foodTemplate = ReadTemplate(r.Object("foodTemplate"), false);
  farm.inVisibleFoodTemplate = ReadTemplate(r.Object("inVisibleFoodTemplate"), false);
  farm.ghostBonusTemplate = ReadTemplate(r.Object("ghostBonusTemplate"), true);
  // Emptied first so that loading into the same farm again replaces the templates instead of
  // adding to them.
  farm.megaFoodTemplates.clear();
  for (ConfigReader& t : r.Array("megaFoodTemplates", {.minSize = 1})) farm.megaFoodTemplates.push_back(ReadTemplate(t, true));
  // Zero is accepted and means no mega food; with four templates, counts of 1 to 3 are rejected.
  if (r.ok() && farm.megaFoodCount > 0 && farm.megaFoodCount < static_cast<int>(farm.megaFoodTemplates.size()))
    r.Fail("megaFoodCount", "expected at least one mega food per template");

  // The bonuses must fit ghostBonusRange apart in the inner area (a loose packing bound: a square of
  // side ghostBonusRange each, over half the area).
  if (r.ok() && farm.ghostBonusCount > 1) {
    double w = gm.areaRangeX[1] - gm.areaRangeX[0] - 2 * FarmManager::kInnerMargin;
    double h = gm.areaRangeY[1] - gm.areaRangeY[0] - 2 * FarmManager::kInnerMargin;
    // Starting with 2.0 keeps the whole product in double, since 1000 bonuses at range 10000 would
    // overflow an int. Ten bonuses at range 40 need 32000 square units, which fits a 400 by 400
    // arena, whose inner area is 376 by 376.
    double need = 2.0 * farm.ghostBonusCount * farm.ghostBonusRange * farm.ghostBonusRange;
    if (need > w * h)
      r.Fail("ghostBonusRange", "expected room for ghostBonusCount bonuses that far apart in the inner area "
                                "(2 x count x range^2 <= inner width x height)");
  }

  farm.groundColor = r.Color("groundColor").ToColor();
  farm.waterColor = r.Color("waterColor").ToColor();
  farm.waterMargin = r.Float("waterMargin", {.min = 0, .max = 10000});

  ConfigReader c = r.Object("foodColors");
  farm.appleFoodColor = c.Color("apple").ToColor();
  farm.bananaFoodColor = c.Color("banana").ToColor();
  farm.carrotFoodColor = c.Color("carrot").ToColor();
  farm.cherryFoodColor = c.Color("cherry").ToColor();
  farm.eggplantFoodColor = c.Color("eggplant").ToColor();
  farm.grapeFoodColor = c.Color("grape").ToColor();
  farm.lemonFoodColor = c.Color("lemon").ToColor();
  farm.orangeFoodColor = c.Color("orange").ToColor();
  farm.pearFoodColor = c.Color("pear").ToColor();
  farm.watermelonFoodColor = c.Color("watermelon").ToColor();
  farm.debugEnabled = r.Bool("debugEnabled", false);

  // Failures noted through the nested readers are collected here, in one check on the root.
  if (!root.ok()) {
    error = root.error();
    return false;
  }
  return true;
}

}  // namespace mu
