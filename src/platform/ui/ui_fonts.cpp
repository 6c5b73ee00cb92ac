#include "platform/ui/ui_fonts.h"

#include <filesystem>

namespace mu {
namespace {
std::vector<UIFonts::Entry>& Table() {
  static std::vector<UIFonts::Entry> t;
  return t;
}
const UIFonts::Entry* Lookup(const std::string& name) {
  for (const auto& e : Table())
    if (e.name == name) return &e;
  return nullptr;
}
}  // namespace

void UIFonts::Register(const std::string& name, const std::string& file, bool emoji) {
  for (auto& e : Table())
    if (e.name == name) { e.file = file; e.emoji = emoji; return; }
  Table().push_back({name, file, emoji});
}

std::string UIFonts::FileOf(const std::string& name) {
  if (const Entry* e = Lookup(name)) return e->file;
  if (const Entry* e = Lookup("regular")) return e->file;
  return {};
}

bool UIFonts::IsEmoji(const std::string& name) {
  const Entry* e = Lookup(name);
  return e && e->emoji;
}

bool UIFonts::Has(const std::string& name) { return Lookup(name) != nullptr; }

void UIFonts::RegisterDefaults(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  fs::path fonts = fs::path(assetsDir) / "fonts";
  Register("regular", (fonts / "DejaVuSans.ttf").string());
  Register("bold", (fonts / "DejaVuSans-Bold.ttf").string());
  Register("condensed", (fonts / "DejaVuSansCondensed-Bold.ttf").string());
  Register("mono", (fonts / "DejaVuSansMono.ttf").string());
  const char* emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::error_code ec;
  if (fs::exists(emoji, ec)) Register("emoji", emoji, true);
  // The menus' display face for titles, buttons and numbers: Debian's Dosis ExtraBold (rounded,
  // heavy; fonts-dosis), the bold face where it is not installed.
  const char* display = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
  Register(kDisplay, fs::exists(display, ec) ? std::string(display) : (fonts / "DejaVuSans-Bold.ttf").string());
  // Chinese, Japanese and Korean glyphs come from Debian's Noto CJK (fonts-noto-cjk, too large to
  // ship in assets/): each glyph the text font lacks is taken from it.
  const char* cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  const char* cjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  if (fs::exists(cjk, ec)) Register(kCjkFallback, cjk);
  if (fs::exists(cjkBold, ec)) Register(kCjkBoldFallback, cjkBold);
  else if (fs::exists(cjk, ec)) Register(kCjkBoldFallback, cjk);
}

const char* UIFonts::CjkFallbackOf(const std::string& font) {
  const bool heavy = font == "bold" || font == "condensed" || font == "display";
  return heavy ? kCjkBoldFallback : kCjkFallback;
}

const std::vector<UIFonts::Entry>& UIFonts::All() { return Table(); }

}  // namespace mu
