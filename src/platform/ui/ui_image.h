#pragma once
// A picture in the UI tree: a sprite from the renderer's atlas by name (empty = a plain rectangle),
// tinted by a colour. Sliced sprites stretch their middle and keep their corners (rounded panels);
// filled ones show only a radial or horizontal part (cooldowns, timers, progress).
#include <string>

#include "platform/ui/ui_rect.h"

namespace mu {

class UIImage : public UIRect {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Radial360, Horizontal, Vertical };

  explicit UIImage(std::string name = "Image", UIRect* parent = nullptr);

  std::string sprite;          // sprite name in the atlas ("ui/panel", "icon/coin"); "" = white
  Color color = Color::White();
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;        // 0..1 of the picture shown when filled
  bool fillClockwise = true;   // radial fill runs clockwise from the top
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // > 1 makes the corners of a sliced sprite smaller

  const char* Kind() const override { return "Image"; }
  // The tint the renderer multiplies in (a button's state colour on top of `color`).
  virtual Color DrawColor() const { return color; }
};

}  // namespace mu
