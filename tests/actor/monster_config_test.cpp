#include "actor/monster_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/config.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

TEST(MonsterConfigTest, ShippedFileLoadsAndKeepsTheSizeRulesSatisfiable) {
  MonsterConfig c;
  std::string error;
  ASSERT_TRUE(LoadMonsterConfig(DataPath(DefaultDataDir(), "monster.json"), c, error)) << error;
  EXPECT_GT(c.sizeMultiplier, 0);
  EXPECT_GE(static_cast<float>(c.maxMass), 0.5f * c.sizeMultiplier);
  EXPECT_LT(c.minMass, c.maxMass);
  EXPECT_LE(c.minMovementSpeed, c.startMovementSpeed);
  EXPECT_GT(c.bodyRadius, 0);
  EXPECT_GT(c.crownMonsterTransformValues[2].x, 0);  // the transform arrays were read, not defaulted
}

// Writes the shipped file with one key's value replaced (or the key removed when value is empty).
std::string WriteVariant(const TempDir& dir, const std::string& key, const std::string& value) {
  std::ifstream in(DataPath(DefaultDataDir(), "monster.json"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::regex line("\\n\\s*\"" + key + "\":[^\\n]*\\n");
  std::string replacement = value.empty() ? "\n" : "\n  \"" + key + "\": " + value + ",\n";
  text = std::regex_replace(text, line, replacement, std::regex_constants::format_first_only);
  std::string path = dir.str() + "/monster.json";
  std::ofstream(path) << text;
  return path;
}

TEST(MonsterConfigTest, BadValuesAreReportedWithFileAndKey) {
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"sizeMultiplier", "-1"},    {"sizeMultiplier", ""},          {"maxMass", "\"big\""},
      {"minMovementSpeed", "500"}, {"maxMass", "10"},               {"minGhostTime", "99"},
      {"defaultPlayerSize", "[0.5, 0, 0.5]"},                       {"minMass", "40000"},
      // Vectors are checked like numbers: an infinite float once, now refused, and each part of a
      // size or a transform within what the game can draw and simulate.
      {"defaultPlayerSize", "[0.5, 1e300, 0.5]"},                   {"defaultPlayerSize", "[1e300, 0.5, 0.5]"},
      {"defaultPlayerSize", "[0.5, 50, 0.5]"},
      {"crownMonsterTransformValues", R"({"position": [0, 2.3, -2.0], "euler": [720, 0, 0], "scale": [1, 1, 1]})"},
      {"eyeMonsterTransformValues", R"({"position": [0, 1e30, 0], "euler": [0, 0, 0], "scale": [1, 1, 1]})"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MonsterConfig out;
    out.minMass = 77;
    std::string error;
    EXPECT_FALSE(LoadMonsterConfig(WriteVariant(dir, c.key, c.value), out, error)) << c.key << " = " << c.value;
    EXPECT_NE(error.find("monster.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
    EXPECT_EQ(out.minMass, 77);  // left untouched
  }
}

}  // namespace
}  // namespace mu::testing
