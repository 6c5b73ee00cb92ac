// The CPU side of the renderer, without a GL context: procedural sprites and text layout.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_sprites.h"
#include "render/font_cache.h"
#include "render/procedural_art.h"
#include "render/texture_atlas.h"

namespace mu {
namespace {

TEST(ProceduralArtTest, EverySpriteIsMadePremultipliedAndFitsTheAtlas) {
  std::vector<ArtSprite> all = ProceduralArt::GenerateAll();
  std::set<std::string> names;
  // The sprites share the renderer's 2048 x 4096 atlas with the glyphs: they take at most its top
  // half.
  TextureAtlas atlas(2048, 2048);
  for (const ArtSprite& s : all) {
    names.insert(s.name);
    EXPECT_TRUE(atlas.AddNamed(s.name, s.image, s.border)) << s.name;
    // A slice border leaves a middle to stretch.
    EXPECT_LT(s.border * 2, std::min(s.image.width, s.image.height) + 1) << s.name;
    int opaque = 0;
    for (size_t i = 0; i < s.image.pixels.size(); i += 4) {
      const uint8_t* p = &s.image.pixels[i];
      ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3]) << s.name << " is not premultiplied";
      opaque += p[3] > 200;
    }
    EXPECT_GT(opaque, 0) << s.name << " is empty";
  }
  for (const char* n : {sprites::kPanel, sprites::kPill, sprites::kShadow, sprites::kCircle, sprites::kCoin, sprites::kGem,
                        sprites::kStar, sprites::kTrophy, sprites::kGear, sprites::kArrowLeft, sprites::kLock, sprites::kPlay})
    EXPECT_EQ(names.count(n), 1u) << n;
  // A circle: solid in the middle, empty in the corner, soft at the rim.
  const Image circle = ProceduralArt::RoundedRect(64, 64, 32);
  EXPECT_EQ(circle.At(32, 32)[3], 255);
  EXPECT_EQ(circle.At(1, 1)[3], 0);
  int soft = 0;
  for (int x = 0; x < 64; ++x) soft += circle.At(x, 32)[3] > 0 && circle.At(x, 32)[3] < 255;
  EXPECT_GE(soft, 2);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : atlas(1024, 1024), fonts(atlas) { UIFonts::RegisterDefaults(MUNCHORA_ASSETS_DIR); }
  TextureAtlas atlas;
  FontCache fonts;
  FontCache::Layout layout;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsLines) {
  fonts.LayoutText("regular", 32, "Eat the food", 0, 1, 0, layout);
  float oneLine = layout.width;
  ASSERT_GT(oneLine, 100);
  EXPECT_NEAR(layout.height, fonts.LineHeight("regular", 32), 0.5f);
  // Narrower than the text: it breaks into lines, none wider than the limit.
  fonts.LayoutText("regular", 32, "Eat the food", oneLine * 0.6f, 1, 0, layout);
  EXPECT_NEAR(layout.height, 2 * fonts.LineHeight("regular", 32), 0.5f);
  EXPECT_LE(layout.width, oneLine * 0.6f);
  // Centred lines: the shorter second line starts further right than the first.
  fonts.LayoutText("regular", 32, "Eat the food\nnow", 0, 1, 0.5f, layout);
  float firstX = 1e9f, secondX = 1e9f;
  for (const auto& g : layout.glyphs) (g.y == 0 ? firstX : secondX) = std::min(g.y == 0 ? firstX : secondX, g.x);
  EXPECT_GT(secondX, firstX + 20);
  // Bold is wider than regular; a bigger size is wider still.
  EXPECT_GT(fonts.Measure("bold", 32, "Munchora"), fonts.Measure("regular", 32, "Munchora"));
  EXPECT_GT(fonts.Measure("regular", 48, "Munchora"), fonts.Measure("regular", 32, "Munchora") * 1.3f);
}

TEST_F(TextLayoutTest, GlyphsAreCachedOncePerFontAndSize) {
  fonts.LayoutText("bold", 40, "aaaa bbbb", 0, 1, 0, layout);
  size_t n = fonts.glyphCount();
  fonts.LayoutText("bold", 40, "abab", 0, 1, 0, layout);
  EXPECT_EQ(fonts.glyphCount(), n);
  fonts.LayoutText("bold", 41, "ab", 0, 1, 0, layout);
  EXPECT_EQ(fonts.glyphCount(), n + 2);
  EXPECT_EQ(layout.glyphs.size(), 2u);
}

}  // namespace
}  // namespace mu
