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
  // A drop shadow drawn under the picture: the same shape (or shadowSprite) moved by the offset
  // and grown by the spread on every side. Chunky buttons use a darker copy a little lower.
  bool shadow = false;
  Color shadowColor{0.f, 0.f, 0.f, 0.25f};
  Vec2 shadowOffset{0, -8};
  std::string shadowSprite;  // "" = the image's own sprite
  float shadowSpread = 0;

  const char* Kind() const override { return "Image"; }
  // The tint the renderer multiplies in (a button's state colour on top of `color`).
  virtual Color DrawColor() const { return color; }
  virtual Color ShadowDrawColor() const { return shadowColor; }
};

}  // namespace mu
