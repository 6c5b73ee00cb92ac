#pragma once
// The menus' visual language on top of the UI kit: chunky buttons with a darker lip and a shine,
// round icon buttons, menu tiles (icon over a caption), cards with a border and a soft shadow,
// titles in the heavy face with a dark shadow so white reads on any background, and the red close
// and blue back buttons. Every menu and panel of src/meta builds with these so they look alike.
#include <functional>
#include <string>

#include "platform/ui/ui_factory.h"

namespace mu {

struct MenuColors {
  static constexpr Color play{0.32f, 0.80f, 0.22f, 1};       // the one primary action
  static constexpr Color blue{0.20f, 0.55f, 1.0f, 1};        // secondary actions
  static constexpr Color red{1.0f, 0.30f, 0.36f, 1};         // close, danger
  static constexpr Color gold{1.0f, 0.74f, 0.12f, 1};        // coins
  static constexpr Color gem{0.70f, 0.30f, 0.95f, 1};        // gems
  static constexpr Color xp{0.36f, 0.42f, 1.0f, 1};          // levels and experience
  static constexpr Color orange{1.0f, 0.55f, 0.15f, 1};
  static constexpr Color teal{0.10f, 0.76f, 0.78f, 1};
  static constexpr Color pink{1.0f, 0.40f, 0.70f, 1};
  static constexpr Color card{1, 1, 1, 1};
  static constexpr Color cardBorder{0.18f, 0.24f, 0.45f, 1};
  static constexpr Color ink{0.14f, 0.18f, 0.34f, 1};        // body text on cards
  static constexpr Color pillDark{0.06f, 0.10f, 0.26f, 0.62f};  // the currency pills
  static constexpr Color outline{0.06f, 0.08f, 0.22f, 0.85f};   // shadow under white titles
};

class MenuWidgets {
 public:
  // A white title in the heavy face with a dark drop shadow.
  static UIText* Title(UIRect* parent, const std::string& name, float fontSize, Vec2 position, Vec2 size,
                       float ax = 0.5f, float ay = 0.5f);
  // Body text in the clean face.
  static UIText* Body(UIRect* parent, const std::string& name, float fontSize, Color color, Vec2 position,
                      Vec2 size, float ax = 0.5f, float ay = 0.5f);
  // A chunky button with a caption (child "Label") and optionally an icon left of it (child "Icon").
  static UIButton* Button(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                          std::function<void()> onClick, const std::string& icon = "", float ax = 0.5f,
                          float ay = 0.5f);
  // A round button with an icon only (child "Icon").
  static UIButton* IconButton(UIRect* parent, const std::string& name, const std::string& icon, Vec2 position,
                              float size, Color color, std::function<void()> onClick, float ax = 0.5f,
                              float ay = 0.5f);
  // A main-menu tile: a rounded square with a big icon over a caption (children "Icon", "Label").
  static UIButton* Tile(UIRect* parent, const std::string& name, const std::string& icon, Vec2 position, Vec2 size,
                        Color color, std::function<void()> onClick, float ax = 0.5f, float ay = 0.5f);
  // A rounded white card with a dark border and a soft shadow (the modal panels' window).
  static UIImage* Card(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, float ax = 0.5f,
                       float ay = 0.5f);
  // A coloured header band across the top of a card, with its title text (child "Title").
  static UIText* CardHeader(UIImage* card, Color color, float height = 120);
  // The red round close button on a card's top-right corner.
  static UIButton* CloseButton(UIRect* card, std::function<void()> onClick);
  // The blue back button in the top-left corner of a menu.
  static UIButton* BackButton(UIRect* menu, std::function<void()> onClick);
  // A red notification mark (a dot with an exclamation mark) on a button's top-right corner.
  static UIImage* Mark(UIRect* button, const std::string& name);
  // A dark pill with an icon on its left and a value text (child "Value").
  static UIImage* Pill(UIRect* parent, const std::string& name, const std::string& icon, Vec2 position, Vec2 size,
                       float ax = 0.5f, float ay = 0.5f);
};

}  // namespace mu
