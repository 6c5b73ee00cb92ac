#pragma once
// The fonts the UI and world texts can name, mapped to font files. The shipped fonts are
// registered at start-up; the catalogue adds the nickname fonts. The renderer opens the files.
#include <string>
#include <utility>
#include <vector>

namespace mu {

class UIFonts {
 public:
  // Registers (or replaces) a font name; `emoji` marks a colour bitmap font.
  static void Register(const std::string& name, const std::string& file, bool emoji = false);
  // The file of a font name; the "regular" font's file when the name is unknown.
  static std::string FileOf(const std::string& name);
  static bool IsEmoji(const std::string& name);
  static bool Has(const std::string& name);
  // Registers the fonts shipped in assets/fonts ("regular", "bold", "condensed", "mono"), the
  // system colour emoji font as "emoji" when it is installed, and the CJK fallback faces.
  static void RegisterDefaults(const std::string& assetsDir);
  // The per-glyph fallback faces for Chinese, Japanese and Korean (regular and heavy weight).
  static constexpr const char* kDisplay = "display";  // the menus' heavy rounded face
  static constexpr const char* kCjkFallback = "cjk";
  static constexpr const char* kCjkBoldFallback = "cjk-bold";
  // The fallback face a text font takes its missing CJK glyphs from.
  static const char* CjkFallbackOf(const std::string& font);
  struct Entry {
    std::string name, file;
    bool emoji = false;
  };
  static const std::vector<Entry>& All();
};

}  // namespace mu
