// Look-ups, colour tables, the catalogue and the scene data.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/core_world.h"
#include "core/catalogue.h"
#include "core/scene_config.h"
#include "platform/render_components.h"

namespace mu::testing {
namespace {

// Compares the name look-ups, particle tints and vertex colour tables with known answers, then
// checks the shipped catalogue and scene against the rules other code relies on. Tests that need
// monsters call Boot or BootAndPlay first, because the player list and the colour tables are
// filled there. The shield test steps frames and reads the colours painted into the player's mesh.
// The final group writes copies of the data files with one edit each and expects loading or
// cross-checking to fail with a message naming the culprit.
class Lookups : public CoreWorld {};

// A type word may stand anywhere in the name, and Premium outranks Mask: both "PremiumMaskFox" and
// "MaskPremium" are Premium. Names without a type word fall back to Classic, and so does "moving",
// because case matters.
TEST_F(Lookups, SkinTypeFromTheName) {
  struct Case { const char* name; SkinType type; };
  const Case cases[] = {{"Skin0", SkinType::Classic},       {"MovingBlink1", SkinType::Moving},
                        {"PremiumMaskFox", SkinType::Premium}, {"MaskPremium", SkinType::Premium},
                        {"GlassesRound", SkinType::Glasses},  {"SpecialFlame", SkinType::Special},
                        {"MaskPanda", SkinType::Mask},        {"EliteGold", SkinType::Elite},
                        {"CountryJapan", SkinType::Country},  {"moving", SkinType::Classic}};
  for (const Case& c : cases) EXPECT_EQ(GameManager::GetSkinType(c.name), c.type) << c.name;
  EXPECT_EQ(GameManager::GetFontType("Font7"), FontType::Classic);
}

TEST_F(Lookups, ParticleTints) {
  // The channels do not all shift by the same amount: red 1 and blue 0 stay put while green rises
  // from 0.5 to 0.7. The opaque input comes out with an alpha of 0.091.
  Color premium = GameManager::GetPremiumParticleColor({1, 0.5f, 0, 1});
  EXPECT_FLOAT_EQ(premium.r, 1);
  EXPECT_NEAR(premium.g, 0.7f, 1e-6);
  EXPECT_FLOAT_EQ(premium.b, 0);
  EXPECT_NEAR(premium.a, 0.091f, 1e-6);
  Color special = GameManager::GetSpecialParticleColor({1, 0.5f, 0, 0.2f});  // input alpha ignored
  EXPECT_NEAR(special.g, 0.618f, 1e-6);
  EXPECT_NEAR(special.a, 0.4301f, 1e-6);
}

TEST_F(Lookups, MonstersAndCatalogueItemsByName) {
  Boot();
  EXPECT_EQ(gm().GetPlayerController(gm().playerList[4]), gm().playerList[4]);
  // An object that is not a monster gives null, and so does a null argument, so callers can pass
  // whatever object they have and test the result.
  EXPECT_EQ(gm().GetPlayerController(world.battleRoyaleObjects.get()), nullptr);
  EXPECT_EQ(gm().GetPlayerController(nullptr), nullptr);
  ASSERT_NE(gm().GetSkinData("Skin0"), nullptr);
  EXPECT_EQ(gm().GetSkinData("Skin0")->itemName, "Skin0");
  EXPECT_EQ(gm().GetSkinData("skin0"), nullptr);  // exact names only
  ASSERT_NE(gm().GetFontData("Font0"), nullptr);
  EXPECT_EQ(gm().GetFontData("Skin0"), nullptr);  // skins are not fonts
}

// The tables are built the way start-up builds them (the loading sequence), from the meshes the
// monsters really have, and a match's blinks paint with them.
TEST_F(Lookups, VertexColourTablesAreBuiltFromTheMonstersMeshes) {
  Boot();
  const Mesh& body = *player().monsterRenderer->mesh;
  const Mesh& ghost = *player().ghostRenderer->mesh;
  ASSERT_GT(body.vertices.size(), 100u);
  ASSERT_GT(ghost.vertices.size(), 100u);
  // The two shapes must differ in size, otherwise the checks below could not tell a body table
  // from a ghost table that had been swapped.
  EXPECT_NE(body.vertices.size(), ghost.vertices.size()) << "two shapes, two counts";
  // There is one table per colour, in the same order, so a colour's index also finds its table.
  ASSERT_EQ(gm().playerVertexColors.size(), gm().playerColors.size());
  ASSERT_EQ(gm().playerVertexEliteColors.size(), gm().playerEliteColors.size());
  for (size_t i = 0; i < gm().playerColors.size(); ++i) {
    const auto& d = gm().playerVertexColors[i];
    ASSERT_EQ(d.monsterMeshColors.size(), body.vertices.size());
    ASSERT_EQ(d.ghostMeshColors.size(), ghost.vertices.size());
    // Every vertex gets the same colour. ASSERT stops at the first wrong vertex, where EXPECT
    // would report each of the many vertices.
    for (Color32 c : d.monsterMeshColors) ASSERT_EQ(c, gm().playerColors[i]);
    for (Color32 c : d.ghostMeshColors) ASSERT_EQ(c, gm().playerColors[i]);
  }
  const auto& elite = gm().playerVertexEliteColors.back();
  EXPECT_EQ(elite.ghostMeshColors.size(), ghost.vertices.size());
  EXPECT_EQ(elite.ghostMeshColors.front(), gm().playerEliteColors.back());
  EXPECT_EQ(gm().playerVertexShieldColor.monsterMeshColors.size(), body.vertices.size());
  EXPECT_EQ(gm().playerVertexShieldColor.ghostMeshColors.size(), ghost.vertices.size());
  EXPECT_EQ(gm().playerVertexShieldColor.monsterMeshColors[3], gm().shieldColor);
  // Every monster has its own copies of the same shapes.
  for (PlayerController* m : gm().playerList) {
    // The tables are sized from the player's meshes but serve all monsters, so each body needs the
    // same number of vertices.
    EXPECT_EQ(m->monsterRenderer->mesh->vertices.size(), body.vertices.size());
    if (m != &player()) {
      // Blinks write colours into the mesh itself, so a mesh shared with the player would make
      // another monster flash along with it.
      EXPECT_NE(m->monsterRenderer->mesh, &body);
    }
  }
}

TEST_F(Lookups, TheSpawnShieldBlinkPaintsTheBody) {
  BootAndPlay(GameManager::GameMode::FFA);
  Mesh& body = *player().monsterRenderer->mesh;
  // Taken by value before any frame runs, because the blink overwrites the mesh colours. It must
  // differ from the shield colour, or the two counts below would mean nothing.
  Color32 own = body.colors.front();
  ASSERT_NE(own, gm().shieldColor);
  int shieldFrames = 0, ownFrames = 0;
  for (int i = 0; i < 90; ++i) {  // the player's shield holds 1.5 s
    world.RunFrames(1);
    // A shield frame needs all vertices painted, so a partly painted body does not count. The
    // body's own colour is sampled at the first vertex only.
    bool shield = std::all_of(body.colors.begin(), body.colors.end(), [&](Color32 c) { return c == gm().shieldColor; });
    shieldFrames += shield;
    ownFrames += body.colors.front() == own;
  }
  // A blink alternates, so both counts must be well above zero. A shield that stayed on throughout
  // would fail the second check.
  EXPECT_GT(shieldFrames, 10) << "the shield never painted the body";
  EXPECT_GT(ownFrames, 10) << "the body never showed its own colour between flashes";
  // Carries the match well past the 1.5 s, so the final colour is not just a gap between two
  // flashes.
  world.RunSeconds(1.0);
  EXPECT_EQ(body.colors.front(), own) << "the body keeps its colour after the shield";
}

TEST_F(Lookups, ShippedCatalogueHasItsShape) {
  const Catalogue& cat = world.catalogue;
  ASSERT_EQ(cat.skinItems.items.size(), 8u);
  // The position in items is the numeric value of SkinType, so reordering either one breaks this
  // test.
  for (int k = 0; k < 8; ++k) {
    auto type = static_cast<SkinType>(k);
    EXPECT_GE(cat.SkinCount(type), 6) << k;
    for (const ItemData& d : cat.skinItems.items[k].itemDatas) {
      // The group an item is stored in and the type worked out from its name must agree, since
      // other code has only the name to go by.
      EXPECT_EQ(GameManager::GetSkinType(d.itemName), type) << d.itemName;
      // The index points into elitePalette, so it must stay below that size. Country flags are
      // checked the same way, with a lower bound of 0 as well.
      if (type == SkinType::Elite) { EXPECT_LT(d.itemColorIndex, static_cast<int>(cat.elitePalette.size())); }
      if (type == SkinType::Country) {
        EXPECT_GE(d.flagIndex, 0);
        EXPECT_LT(d.flagIndex, static_cast<int>(cat.flags.size()));
      }
      if (type == SkinType::Mask) { EXPECT_TRUE(d.eyeMask) << d.itemName; }
    }
  }
  EXPECT_GE(cat.FontCount(), 8);
  for (int i = 0; i < cat.FontCount(); ++i) {
    std::string file = std::string(MUNCHORA_ASSETS_DIR) + "/fonts/" + cat.FontEntry(i)->itemFontValue.file;
    // The catalogue stores only a file name, so a missing font shows up here and not when the text
    // is first drawn.
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  EXPECT_EQ(cat.SkinEntry(SkinType::Classic, 0)->itemName, "Skin0");
  EXPECT_EQ(cat.FontEntry(0)->itemName, "Font0");
  // An index past the end gives null instead of reading outside the list.
  EXPECT_EQ(cat.SkinEntry(SkinType::Classic, 999), nullptr);
}

TEST_F(Lookups, ShippedSceneHasItsShape) {
  EXPECT_GE(gm().playerCount, 20);
  EXPECT_GE(gm().levelXPValues.size(), 30u);
  // Tag mode splits the monsters into equal groups, so the count must divide without a remainder.
  EXPECT_EQ(gm().playerCount % gm().tagModeColorCount, 0);
  EXPECT_EQ(gm().teamModeBlueColor, gm().tagModeBlueColor);
  EXPECT_LT(gm().areaRangeX[0], gm().areaRangeX[1]);
  // Compares the order as well as the contents, because colours are referred to by index.
  EXPECT_EQ(gm().playerColors, world.catalogue.palette);
}

// A copy of a shipped data file with one edit, in a temporary data folder.
class BrokenData : public TestWorld {
 protected:
  // Replaces the first occurrence only, so the search text must be specific enough to hit the
  // intended entry. If the text is absent, the test is marked as failed and the file is written
  // unedited.
  std::string Write(const std::string& file, const std::string& from, const std::string& to) {
    std::ifstream in(DataPath(DefaultDataDir(), file));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::string path = dataDir.str() + "/" + file;
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(BrokenData, CatalogueErrorsNameFileKeyAndExpectation) {
  struct Case { std::string from, to, key; };
  // Each edit breaks a single rule: the third removes the required Skin0, the fourth points past
  // the end of the flags, and the fifth renames a required key so that it is missing.
  const Case cases[] = {
      {"\"MaskFox\"", "\"MaskPanda\"", "name"},            // the same name twice
      {"\"MovingBlink2\"", "\"Blink2\"", "name"},          // no type word
      {"\"Skin0\", \"sprite\": \"Skin0\"", "\"Skin9\", \"sprite\": \"Skin9\"", "Skin0"},
      {"\"flagIndex\": 3", "\"flagIndex\": 40", "flagIndex"},
      {"\"palette\"", "\"colours\"", "palette"},
  };
  for (const Case& c : cases) {
    std::string path = Write("catalogue.json", c.from, c.to);
    // Each case gets a fresh catalogue and error text, so nothing from an earlier load can satisfy
    // a later check.
    Catalogue cat;
    std::string error;
    EXPECT_FALSE(cat.Load(path, error)) << c.from;
    EXPECT_NE(error.find("catalogue.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
  }
}

TEST_F(BrokenData, SceneErrorsNameFileKeyAndExpectation) {
  struct Case { std::string from, to, key; };
  // In the level list, the edit makes the third value 300, below the 400 before it, so the message
  // must give index 2. A player count of 12 is refused by itself, whereas 22 is reported under
  // tagModeColorCount. The last case deletes a required key.
  const Case cases[] = {
      {"\"playerCount\": 20", "\"playerCount\": 12", "playerCount"},
      {"\"playerCount\": 20", "\"playerCount\": 22", "tagModeColorCount"},  // 4 x 5 < 22
      {"\"eatingTolerance\": 0.8", "\"eatingTolerance\": \"high\"", "eatingTolerance"},
      {"\"areaRangeX\": [-200, 200]", "\"areaRangeX\": [200, -200]", "areaRangeX"},
      {"0, 400, 900", "0, 400, 300", "levelXPValues[2]"},
      {"\"maxBreakTime\": 200,", "", "maxBreakTime"},
  };
  for (const Case& c : cases) {
    std::string path = Write("scene.json", c.from, c.to);
    GameManager gm;
    SceneCameraSettings cam;
    std::string error;
    EXPECT_FALSE(LoadSceneConfig(path, gm, cam, error)) << c.from;
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
  }
}

TEST_F(BrokenData, SideColoursMustBePaletteEntries) {
  std::string path = Write("scene.json", "\"tagModeGreenColor\": \"#35C759\"", "\"tagModeGreenColor\": \"#123456\"");
  GameManager gm;
  SceneCameraSettings cam;
  std::string error;
  // "#123456" is a well-formed colour, so loading the scene alone succeeds. Only the comparison
  // with the catalogue's palette can reject it, which is why that is a separate step after both
  // loads.
  ASSERT_TRUE(LoadSceneConfig(path, gm, cam, error)) << error;
  Catalogue cat;
  ASSERT_TRUE(cat.Load(DataPath(DefaultDataDir(), "catalogue.json"), error)) << error;
  EXPECT_FALSE(CheckSceneAgainstCatalogue(path, gm, cat, error));
  EXPECT_NE(error.find("tagModeGreenColor"), std::string::npos) << error;
}

}  // namespace
}  // namespace mu::testing
