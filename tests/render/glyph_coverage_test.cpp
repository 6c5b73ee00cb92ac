// Every phrase of every language renders: each of its characters comes from the text font or one
// of its fallbacks (Noto CJK for Chinese, Japanese and Korean; colour emoji), checked through the
// font cache the renderer draws with. No boxes in any language.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/config.h"
#include "platform/localization.h"
#include "platform/ui/ui_fonts.h"
#include "render/font_cache.h"
#include "render/texture_atlas.h"

namespace mu {
namespace {

TEST(GlyphCoverage, NoPhraseOfAnyLanguageHasAMissingGlyph) {
  UIFonts::RegisterDefaults(MUNCHORA_ASSETS_DIR);
  ASSERT_TRUE(UIFonts::Has(UIFonts::kCjkFallback)) << "fonts-noto-cjk is not installed (scripts/setup installs it)";
  TextureAtlas atlas(512, 512);
  FontCache fonts(atlas);
  int phrases = 0;
  for (std::string_view language : Localization::kLanguages) {
    Localization l(DefaultDataDir());
    std::ifstream f(l.LanguageFile(language));
    ASSERT_TRUE(f) << l.LanguageFile(language);
    nlohmann::json doc = nlohmann::json::parse(f);
    for (const auto& [key, value] : doc.items()) {
      const std::string text = value.get<std::string>();
      for (const char* font : {"bold", "regular", UIFonts::kDisplay}) {
        std::vector<uint32_t> missing = fonts.MissingGlyphs(font, text);
        EXPECT_TRUE(missing.empty()) << language << " \"" << text << "\" in " << font << ": U+" << std::hex
                                     << (missing.empty() ? 0u : missing[0]);
      }
      ++phrases;
    }
  }
  EXPECT_GT(phrases, 500);
  // The check itself sees a character no font has.
  EXPECT_EQ(fonts.MissingGlyphs("bold", "A\xF3\xB0\x80\x80").size(), 1u);  // a private-use code point
  EXPECT_TRUE(fonts.MissingGlyphs("bold", "Aa 1").empty());
}

TEST(GlyphCoverage, CjkTextBreaksBetweenCharactersAndSitsOnTheTextBaseline) {
  UIFonts::RegisterDefaults(MUNCHORA_ASSETS_DIR);
  ASSERT_TRUE(UIFonts::Has(UIFonts::kCjkBoldFallback));
  TextureAtlas atlas(1024, 1024);
  FontCache fonts(atlas);
  FontCache::Layout one, wrapped;
  const std::string text = "ジョイスティックで操作して";
  fonts.LayoutText("bold", 40, text, 0, 1, 0, one);
  ASSERT_FALSE(one.glyphs.empty());
  fonts.LayoutText("bold", 40, text, one.width * 0.55f, 1, 0, wrapped);
  EXPECT_GT(wrapped.height, one.height * 1.5f) << "a line of Japanese wraps without spaces";
  EXPECT_LE(wrapped.width, one.width * 0.55f + 1);
  // Mixed with Latin letters the fallback glyphs stand on the same baseline (each glyph's picture
  // is its face's full height: its baseline is its ascent below its top), although the CJK face's
  // ascent differs from the text face's.
  FontCache::Layout mixed;
  fonts.LayoutText("bold", 40, "AB\xE3\x82\xA2\xE3\x82\xA4", 0, 1, 0, mixed);  // "ABアイ"
  ASSERT_EQ(mixed.glyphs.size(), 4u);
  EXPECT_NE(mixed.glyphs[0].glyph->ascent, mixed.glyphs[2].glyph->ascent) << "two faces";
  float latinBaseline = mixed.glyphs[0].y + mixed.glyphs[0].glyph->ascent;
  float cjkBaseline = mixed.glyphs[2].y + mixed.glyphs[2].glyph->ascent;
  EXPECT_NEAR(latinBaseline, cjkBaseline, 0.5f) << "the baselines line up";
}

}  // namespace
}  // namespace mu
