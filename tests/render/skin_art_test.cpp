// The catalogue's pictures: every skin and flag the catalogue names is drawn by the game's own
// code (a missing one would be a blank face in the arena and the skins menu), each one differs
// from every other, and faces are more than a blot.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/localization.h"
#include "render/procedural_art.h"

namespace mu {
namespace {

// Every picture name of the shipped catalogue (the skins' sprites and the flags) and the language
// flags of the settings menu.
std::vector<std::string> CataloguePictures() {
  std::ifstream f(std::string(MUNCHORA_DATA_DIR) + "/catalogue.json");
  EXPECT_TRUE(f);
  nlohmann::json cat = nlohmann::json::parse(f, nullptr, true, /*ignore_comments=*/true);
  std::vector<std::string> names;
  for (const auto& group : cat.at("skins"))
    for (const auto& item : group.at("items"))
      names.push_back(item.value("sprite", item.at("name").get<std::string>()));
  for (const auto& flag : cat.at("flags")) names.push_back(flag.get<std::string>());
  // The settings menu's language flags, those the bots' countries do not have already.
  for (std::string_view flag : Localization::kLanguageFlags)
    if (std::find(names.begin(), names.end(), flag) == names.end()) names.emplace_back(flag);
  return names;
}

double Coverage(const Image& im) {
  size_t covered = 0;
  for (size_t i = 3; i < im.pixels.size(); i += 4) covered += im.pixels[i] >= 128;
  return static_cast<double>(covered) / (im.width * im.height);
}

TEST(SkinArtTest, EveryCataloguePictureResolvesToArtOfItsOwn) {
  std::vector<std::string> names = CataloguePictures();
  ASSERT_GE(names.size(), 56u + 12u);
  std::vector<ArtSprite> all = ProceduralArt::GenerateAll();
  std::map<std::string, const Image*> byName;
  for (const ArtSprite& s : all) {
    EXPECT_TRUE(byName.emplace(s.name, &s.image).second) << s.name << " is drawn twice";
  }
  std::vector<std::pair<std::string, const Image*>> seen;
  for (const std::string& name : names) {
    auto it = byName.find(name);
    ASSERT_NE(it, byName.end()) << "no art for the catalogue picture " << name;
    const Image& im = *it->second;
    EXPECT_GT(Coverage(im), name.rfind("Flag", 0) == 0 ? 0.8 : 0.12) << name << " is almost empty";
    for (const auto& [other, picture] : seen)
      EXPECT_FALSE(picture->pixels == im.pixels) << name << " looks exactly like " << other;
    seen.emplace_back(name, &im);
  }
}

TEST(SkinArtTest, MasksCoverTheFaceAndFacesLeaveTheBodyShowing) {
  std::map<std::string, const Image*> byName;
  std::vector<ArtSprite> all = ProceduralArt::GenerateSkins();
  for (const ArtSprite& s : all) byName[s.name] = &s.image;
  // A mask is worn over the top of the body; eyes leave most of the body's colour showing.
  for (const char* mask : {"MaskPanda", "MaskFox", "MaskTiger", "MaskRobot", "MaskOwl"})
    EXPECT_GT(Coverage(*byName.at(mask)), 0.45) << mask;
  for (const char* face : {"Skin0", "MovingBlink1", "PremiumStar1", "GlassesRound"})
    EXPECT_LT(Coverage(*byName.at(face)), 0.45) << face;
}

}  // namespace
}  // namespace mu
