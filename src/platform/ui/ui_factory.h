#pragma once
// Builders for the usual widgets with the game's look (rounded panels, bold labels), so menu code
// reads as a list of what is on the screen. Every builder places the new rect with Place() at
// anchor (ax, ay) = pivot; change anchors afterwards for stretching.
#include <functional>
#include <string>

#include "platform/ui/ui_blocker.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_grid_layout.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_input_region.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_vertical_layout.h"

namespace mu {

// The palette the builders use.
struct UIStyle {
  Color panel{1, 1, 1, 1};
  Color panelText{0.16f, 0.20f, 0.33f, 1};
  Color primary{0.20f, 0.62f, 1.0f, 1};   // blue buttons
  Color accent{1.0f, 0.72f, 0.16f, 1};    // yellow
  Color success{0.30f, 0.80f, 0.36f, 1};  // green
  Color danger{1.0f, 0.36f, 0.42f, 1};
  Color track{0.86f, 0.89f, 0.95f, 1};
  Color buttonText{1, 1, 1, 1};
};

class UIFactory {
 public:
  static UIStyle style;

  // A rounded panel (sliced) with a soft drop shadow behind it.
  static UIImage* Panel(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                        float ax = 0.5f, float ay = 0.5f, bool shadow = true);
  static UIImage* Image(UIRect* parent, const std::string& name, const std::string& sprite, Vec2 position,
                        Vec2 size, Color color = Color::White(), float ax = 0.5f, float ay = 0.5f);
  static UIText* Label(UIRect* parent, const std::string& name, const std::string& text, float fontSize,
                       Color color, Vec2 position, Vec2 size, float ax = 0.5f, float ay = 0.5f,
                       const std::string& font = "bold");
  // A rounded button with a centred bold label child named "Label" and a shine on top.
  static UIButton* Button(UIRect* parent, const std::string& name, const std::string& label, Vec2 position,
                          Vec2 size, Color color, std::function<void()> onClick = {}, float ax = 0.5f,
                          float ay = 0.5f);
  // A slider with children "Background", "Fill" and "Handle".
  static UISlider* Slider(UIRect* parent, const std::string& name, float minValue, float maxValue, float value,
                          Vec2 position, Vec2 size, float ax = 0.5f, float ay = 0.5f);
  // An input field with children "Text" and "Placeholder".
  static UIInputField* InputField(UIRect* parent, const std::string& name, const std::string& placeholder,
                                  Vec2 position, Vec2 size, float ax = 0.5f, float ay = 0.5f);
  // A vertical scroll view whose content (child "Content") is a vertical layout that fits its rows.
  static UIScrollView* VerticalScroll(UIRect* parent, const std::string& name, Vec2 position, Vec2 size,
                                      float ax = 0.5f, float ay = 0.5f);
  // A horizontal scroll view whose content is a one-row grid of cells.
  static UIScrollView* HorizontalScroll(UIRect* parent, const std::string& name, Vec2 position, Vec2 size,
                                        Vec2 cellSize, float spacing, float ax = 0.5f, float ay = 0.5f);
  // A full-screen modal: a blocker and a centred panel "Window"; starts hidden.
  static UIRect* Modal(UIRect* parent, const std::string& name, Vec2 windowSize);
};

}  // namespace mu
