#pragma once
// A text label in the UI tree: UTF-8 text drawn with a font by name (see UIFonts), a size in
// canvas units, a colour and an alignment inside the rect.
#include <string>

#include "platform/ui/ui_rect.h"

namespace mu {

class UIText : public UIRect {
 public:
  enum class Align {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  explicit UIText(std::string name = "Text", UIRect* parent = nullptr);

  std::string text;
  std::string font = "regular";  // a name registered in UIFonts
  float fontSize = 36;           // canvas units (pixels at the reference resolution)
  Color color = Color::White();
  Align alignment = Align::MiddleCenter;
  bool wrap = false;             // break lines at the rect's width
  bool shadow = false;           // a soft drop shadow under the glyphs
  Color shadowColor{0, 0, 0, 0.35f};
  Vec2 shadowOffset{0, -3};
  float lineSpacing = 1;
  // Shrinks the size (down to minFontSize) when the text would not fit the rect, for phrases
  // whose length changes with the language.
  bool bestFit = false;
  float minFontSize = 12;

  const char* Kind() const override { return "Text"; }
  // Horizontal place of the alignment: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 1 top.
  float AlignX() const { return static_cast<int>(alignment) % 3 * 0.5f; }
  float AlignY() const { return 1.f - static_cast<int>(alignment) / 3 * 0.5f; }
};

}  // namespace mu
