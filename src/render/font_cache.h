#pragma once
// Glyphs rendered by SDL_ttf into the glyph atlas, per font name (UIFonts) and pixel size, on
// first use. Text is laid out here (lines, word wrap, kerning) for both the UI and world texts.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/texture_atlas.h"

typedef struct _TTF_Font TTF_Font;

namespace mu {

class FontCache {
 public:
  struct Glyph {
    AtlasRegion region;
    float w = 0, h = 0;    // quad size in pixels (emoji bitmaps are scaled to the size asked)
    float advance = 0;
    bool colour = false;   // keeps its own colours (emoji): tinted only by alpha
    float ascent = 0;      // of the face it comes from: a fallback glyph is moved onto the text's baseline
  };
  struct Placed {
    const Glyph* glyph;
    float x, y;            // top-left in pixels from the block's top-left, y down
  };
  struct Layout {
    std::vector<Placed> glyphs;
    float width = 0, height = 0;  // block size in pixels
    float lineHeight = 0;
  };

  explicit FontCache(TextureAtlas& atlas);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Called before the glyph atlas is emptied (the renderer flushes its batch).
  std::function<void()> onBeforeReset;

  // Lays out UTF-8 text at a pixel size; wrapWidth > 0 breaks lines at spaces.
  void LayoutText(const std::string& font, int px, const std::string& text, float wrapWidth, float lineSpacing,
                  float alignX, Layout& out);
  // Width in pixels of one line of text.
  float Measure(const std::string& font, int px, const std::string& text);
  float LineHeight(const std::string& font, int px);
  size_t glyphCount() const { return glyphs_.size(); }
  // The code points of `text` that neither the font nor its fallbacks (CJK, emoji) can draw: what
  // would show as a box. Spaces and control characters are not counted.
  std::vector<uint32_t> MissingGlyphs(const std::string& font, const std::string& text);

 private:
  struct Face {
    TTF_Font* font = nullptr;
    float scale = 1;  // bitmap fonts open at one size and are scaled
    bool emoji = false;
    int height = 0;
    int ascent = 0;
    uint32_t id = 0;
  };
  struct Line {
    size_t begin, end;
    float width;
  };
  void LayoutOnce(const std::string& font, int px, const std::string& text, float wrapWidth, float lineSpacing,
                  float alignX, Layout& out);
  int resets_ = 0;
  Face* GetFace(const std::string& font, int px);
  // The fallback face that draws a code point the text font lacks (null: none, or not needed).
  Face* FallbackFaceFor(Face* face, const std::string& font, int px, uint32_t cp);
  const Glyph* GlyphFor(Face* face, const std::string& font, int px, uint32_t cp);
  const Glyph* GetGlyph(Face* face, int px, uint32_t cp);
  TextureAtlas& atlas_;
  std::unordered_map<std::string, Face> faces_;
  // Keyed by face, pixel size and code point packed in one number: no text keys per glyph.
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<uint32_t> codepoints_;
  std::vector<Line> lines_;
  uint32_t nextFaceId_ = 1;
};

// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out);

}  // namespace mu
