// The food field's pictures: every fruit the shipped scene names is drawn at start-up, in colour
// (a missing one would show as a white square in the arena), and no two fruit look the same.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include "render/procedural_art.h"

namespace mu {
namespace {

// Finds the first array under `key` anywhere in the document.
const nlohmann::json* FindArray(const nlohmann::json& j, const std::string& key) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == key && it->is_array()) return &*it;
      if (const nlohmann::json* f = FindArray(*it, key)) return f;
    }
  }
  return nullptr;
}

TEST(FruitArtTest, EveryFoodSpriteOfTheSceneIsAColouredPictureOfItsOwn) {
  std::ifstream f(std::string(MUNCHORA_DATA_DIR) + "/scene.json");
  ASSERT_TRUE(f);
  nlohmann::json scene = nlohmann::json::parse(f, nullptr, true, /*ignore_comments=*/true);
  const nlohmann::json* names = FindArray(scene, "foodSprites");
  ASSERT_TRUE(names && !names->empty());

  std::map<std::string, const ArtSprite*> byName;
  std::vector<ArtSprite> all = ProceduralArt::GenerateAll();
  for (const ArtSprite& s : all) byName[s.name] = &s;
  std::vector<const Image*> seen;
  for (const auto& n : *names) {
    std::string name = n.get<std::string>();
    auto it = byName.find(name);
    ASSERT_NE(it, byName.end()) << name << " is not drawn: it would show as a white square";
    const Image& im = it->second->image;
    // Coloured, not white: the covered pixels are on average clearly saturated.
    double saturation = 0, covered = 0;
    for (size_t i = 0; i < im.pixels.size(); i += 4) {
      const uint8_t* p = &im.pixels[i];
      if (p[3] < 128) continue;
      int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      saturation += static_cast<double>(hi - lo) / p[3];
      covered += 1;
    }
    ASSERT_GT(covered, 0.15 * im.width * im.height) << name << " covers too little of its square";
    EXPECT_GT(saturation / covered, 0.3) << name << " is not coloured";
    for (const Image* other : seen) EXPECT_NE(other->pixels, im.pixels) << name << " looks like another fruit";
    seen.push_back(&im);
  }
}

}  // namespace
}  // namespace mu
