/*
 * Renders font glyphs on demand into a texture atlas and arranges them into lines of text.
 * LayoutText decodes the UTF-8, breaks it into lines, then places each glyph; GlyphFor chooses
 * between the text face and a fallback, and GetGlyph returns the cached glyph or renders it.
 * Layouts hold pointers into the glyph cache. When the atlas fills up, cache and atlas are emptied
 * together and resets_ is raised, which tells LayoutText that earlier pointers are stale.
 */
#include "render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui/ui_fonts.h"

namespace mu {

// An unknown lead byte or a sequence cut off by the end gives U+FFFD and moves on one byte, so
// decoding always advances. The bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9, the letter é.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    int len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6 && i + 1 < s.size()) { cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F); len = 2; }
    else if ((c >> 4) == 14 && i + 2 < s.size()) { cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F); len = 3; }
    else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back(cp);
    i += len;
  }
}

FontCache::FontCache(TextureAtlas& atlas) : atlas_(atlas) {
  // A failure is only logged here; fonts then fail to open and GetFace returns null.
  if (!TTF_WasInit() && TTF_Init() != 0) LogError("Render", "TTF_Init failed: {}", TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& [k, f] : faces_)
    if (f.font) TTF_CloseFont(f.font);
}

FontCache::Face* FontCache::GetFace(const std::string& font, int px) {
  bool emoji = UIFonts::IsEmoji(font);
  // Text faces are opened once per size, under keys such as "regular#32". An emoji face has one
  // bitmap size and serves all text sizes, so its key leaves the size out.
  std::string key = emoji ? font : font + "#" + std::to_string(px);
  auto it = faces_.find(key);
  // A face that failed to open is remembered too, so the file is not tried, nor the warning
  // logged, for each text.
  if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
  Face f;
  f.emoji = emoji;
  f.id = nextFaceId_++;
  std::string file = UIFonts::FileOf(font);
  // Colour emoji fonts only open at their bitmap size (109 px for Noto).
  f.font = TTF_OpenFont(file.c_str(), emoji ? 109 : px);
  if (!f.font) {
    LogWarn("Render", "cannot open font '{}' ({}): {}", font, file, TTF_GetError());
  } else {
    TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
    f.height = TTF_FontHeight(f.font);
    f.ascent = TTF_FontAscent(f.font);
  }
  auto& slot = faces_[key] = f;
  return slot.font ? &slot : nullptr;
}

const FontCache::Glyph* FontCache::GetGlyph(Face* face, int px, uint32_t cp) {
  // Packs face, size and code point into separate bits: face 2, size 32 and 'A' give
  // 0x020020000041. The size has 16 bits and the code point 24, so neither reaches its neighbour
  // for the sizes LayoutOnce allows.
  uint64_t key = (static_cast<uint64_t>(face->id) << 40) | (static_cast<uint64_t>(px) << 24) | (cp & 0xFFFFFF);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  Glyph g;
  // Bitmap emoji are scaled to a little over the text size, as tall as capitals with accents.
  float scale = face->emoji ? px * 1.15f / std::max(1, face->height) : 1.f;
  int minx, maxx, miny, maxy, adv = 0;
  if (TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  g.advance = adv * scale;
  g.colour = face->emoji;
  g.ascent = static_cast<float>(face->ascent) * scale;
  // Blanks need just an advance, so they take no atlas space, and LayoutOnce places only glyphs
  // with a width.
  if (cp != ' ' && cp != '\n') {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face->font, cp, white);
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        Image img(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
          // Rows are stepped by pitch, as a surface may pad them beyond four bytes a pixel.
          const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
          for (int x = 0; x < rgba->w; ++x) {
            uint8_t* d = img.At(x, y);
            const uint8_t* p = row + x * 4;
            // The batch shaders expect premultiplied textures: a colour value of 200 at alpha 128
            // is stored as 100.
            float a = p[3] / 255.f;
            // Premultiply; plain glyphs are white with coverage in alpha.
            d[0] = static_cast<uint8_t>((face->emoji ? p[0] : 255) * a + 0.5f);
            d[1] = static_cast<uint8_t>((face->emoji ? p[1] : 255) * a + 0.5f);
            d[2] = static_cast<uint8_t>((face->emoji ? p[2] : 255) * a + 0.5f);
            d[3] = p[3];
          }
        }
        SDL_UnlockSurface(rgba);
        // The bitmap goes into the atlas at its rendered size; only the size it is drawn at is
        // scaled.
        g.w = rgba->w * scale;
        g.h = rgba->h * scale;
        SDL_FreeSurface(rgba);
        if (!atlas_.Add(img, g.region)) {
          // Full: start the atlas again; the glyphs of this frame are rendered anew.
          if (onBeforeReset) onBeforeReset();
          atlas_.Reset();
          // The cached regions point into the emptied atlas, so they go with it. This invalidates
          // glyph pointers returned before.
          glyphs_.clear();
          ++resets_;
          LogInfo("Render", "glyph atlas refilled");
          atlas_.Add(img, g.region);
        }
      }
    }
  }
  return &(glyphs_[key] = g);
}

float FontCache::LineHeight(const std::string& font, int px) {
  Face* f = GetFace(font, px);
  if (!f) return static_cast<float>(px);
  // An emoji face reports metrics for its fixed bitmap size, so the text size stands in for them.
  return f->emoji ? static_cast<float>(px) : static_cast<float>(TTF_FontLineSkip(f->font));
}

// A full layout with wrapping off (width 0), returning the widest line. Measuring therefore also
// renders glyphs and can refill the atlas.
float FontCache::Measure(const std::string& font, int px, const std::string& text) {
  Layout l;
  LayoutText(font, px, text, 0, 1, 0, l);
  return l.width;
}

// Returns null both when the text face has the character and when no fallback has it; either way
// GlyphFor stays with the text face. The order is bold for the display font, then CJK, then emoji.
FontCache::Face* FontCache::FallbackFaceFor(Face* face, const std::string& font, int px, uint32_t cp) {
  if (!face || !face->font || face->emoji || TTF_GlyphIsProvided32(face->font, cp)) return nullptr;
  // The display face lacks some scripts (Cyrillic, Turkish letters): the bold face draws those.
  if (font == UIFonts::kDisplay && UIFonts::Has("bold")) {
    Face* f = GetFace("bold", px);
    if (f && f->font && TTF_GlyphIsProvided32(f->font, cp)) return f;
  }
  // Lower code points skip the CJK and emoji fonts: a Cyrillic letter missing from the display
  // font can come from the bold face or not at all.
  if (cp < 0x2000) return nullptr;
  // Chinese, Japanese and Korean text (and the punctuation it uses) from the CJK face of the
  // text font's weight; emoji (in nicknames) from the colour emoji font.
  const char* cjk = UIFonts::CjkFallbackOf(font);
  if (UIFonts::Has(cjk)) {
    Face* f = GetFace(cjk, px);
    if (f && f->font && TTF_GlyphIsProvided32(f->font, cp)) return f;
  }
  if (UIFonts::Has("emoji")) {
    Face* emoji = GetFace("emoji", px);
    if (emoji && emoji->font && TTF_GlyphIsProvided32(emoji->font, cp)) return emoji;
  }
  return nullptr;
}

const FontCache::Glyph* FontCache::GlyphFor(Face* face, const std::string& font, int px, uint32_t cp) {
  if (Face* fallback = FallbackFaceFor(face, font, px, cp)) return GetGlyph(fallback, px, cp);
  return GetGlyph(face, px, cp);
}

std::vector<uint32_t> FontCache::MissingGlyphs(const std::string& font, const std::string& text) {
  std::vector<uint32_t> cps, missing;
  DecodeUtf8(text, cps);
  // Whether a font has a character does not depend on the size, so one size answers for all.
  const int px = 32;
  Face* face = GetFace(font, px);
  for (uint32_t cp : cps) {
    if (cp < 0x20 || cp == 0x20 || cp == 0xA0 || cp == 0x3000 || cp == 0x200B) continue;  // spaces and controls
    bool own = face && face->font && TTF_GlyphIsProvided32(face->font, cp);
    // Without a text face there is no fallback either, so each character that is not skipped above
    // counts as missing.
    if (!own && !FallbackFaceFor(face, font, px, cp)) missing.push_back(cp);
  }
  return missing;
}

void FontCache::LayoutText(const std::string& font, int px, const std::string& text, float wrapWidth,
                           float lineSpacing, float alignX, Layout& out) {
  // A changed counter is the sign that out may hold pointers to glyphs cleared during the layout.
  int resetsBefore = resets_;
  LayoutOnce(font, px, text, wrapWidth, lineSpacing, alignX, out);
  // The atlas was refilled half-way: the glyphs placed before are gone, lay out again.
  if (resets_ != resetsBefore) LayoutOnce(font, px, text, wrapWidth, lineSpacing, alignX, out);
}

void FontCache::LayoutOnce(const std::string& font, int px, const std::string& text, float wrapWidth,
                           float lineSpacing, float alignX, Layout& out) {
  out.glyphs.clear();
  out.width = out.height = 0;
  // Keeps the size within what the glyph key can hold.
  px = std::clamp(px, 4, 400);
  Face* face = GetFace(font, px);
  if (!face) return;
  DecodeUtf8(text, codepoints_);
  float lineH = LineHeight(font, px) * lineSpacing;
  out.lineHeight = lineH;
  // First pass: break into lines of code point ranges.
  std::vector<Line>& lines = lines_;
  lines.clear();
  size_t begin = 0, lastSpace = std::string::npos;
  float x = 0, widthAtSpace = 0;
  // Runs one step past the end so that the last line is closed like one ending in a newline. Empty
  // text thus gives one empty line, and "ab\n" gives two lines.
  for (size_t i = 0; i <= codepoints_.size(); ++i) {
    if (i == codepoints_.size() || codepoints_[i] == '\n') {
      lines.push_back({begin, i, x});
      begin = i + 1;
      x = 0;
      lastSpace = std::string::npos;
      continue;
    }
    uint32_t cp = codepoints_[i];
    const Glyph* g = GlyphFor(face, font, px, cp);
    float adv = g->advance;
    // Kerning depends on the character before, so the first one in a line has none.
    if (i > begin && !face->emoji && !g->colour) adv += TTF_GetFontKerningSizeGlyphs32(face->font, codepoints_[i - 1], cp);
    // The width is taken before the space, so a space at a line break does not shift centred or
    // right-aligned text.
    if (cp == ' ') { lastSpace = i; widthAtSpace = x; }
    // Chinese, Japanese and Korean text has no spaces: a line may break before any of its
    // characters.
    if (wrapWidth > 0 && x + adv > wrapWidth && i > begin && cp >= 0x2E80 && cp != ' ') {
      lines.push_back({begin, i, x});
      begin = i;
      // The character that did not fit opens the new line, whose width so far is its advance.
      x = adv;
      lastSpace = std::string::npos;
      continue;
    }
    // Breaks at the last space. If "hello world" overflows inside "world", the line is characters
    // 0 to 4, and begin becomes 6. A word with no space before it in the line runs past the width.
    if (wrapWidth > 0 && x + adv > wrapWidth && lastSpace != std::string::npos && lastSpace > begin) {
      lines.push_back({begin, lastSpace, widthAtSpace});
      begin = lastSpace + 1;
      // The loop's increment steps from the space to the next word, whose characters are measured
      // again from x = 0.
      i = lastSpace;
      x = 0;
      lastSpace = std::string::npos;
      continue;
    }
    x += adv;
  }
  for (const Line& l : lines) out.width = std::max(out.width, l.width);
  // Second pass: place the glyphs.
  float y = 0;
  for (const Line& l : lines) {
    // Lines align within the widest line, not the wrap width: at 0.5, a 120 wide line under a
    // widest of 200 starts at 40.
    float lx = (out.width - l.width) * alignX;
    for (size_t i = l.begin; i < l.end; ++i) {
      uint32_t cp = codepoints_[i];
      const Glyph* g = GlyphFor(face, font, px, cp);
      // The same kerning rule as in the first pass, or the glyphs would not fill the measured
      // width.
      if (i > l.begin && !face->emoji && !g->colour) lx += TTF_GetFontKerningSizeGlyphs32(face->font, codepoints_[i - 1], cp);
      // A glyph from a fallback face sits on the text face's baseline.
      float shift = g->colour ? 0.f : static_cast<float>(face->ascent) - g->ascent;
      if (g->w > 0) out.glyphs.push_back({g, lx, y + shift});
      lx += g->advance;
    }
    y += lineH;
  }
  out.height = y;
}

}  // namespace mu
