#pragma once
// A clickable image. A click is a press and a release over the button while it is interactable
// and the press did not turn into a drag of something else (a scroll view under it). The state
// tint (normal, highlighted, pressed, disabled) multiplies the whole button, label included, so a
// disabled button looks greyed out.
#include <functional>

#include "platform/ui/ui_image.h"

namespace mu {

class UIButton : public UIImage {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  explicit UIButton(std::string name = "Button", UIRect* parent = nullptr);

  bool interactable = true;
  std::function<void()> onClick;
  Color normalTint = Color::White();
  Color highlightedTint{0.94f, 0.94f, 0.94f, 1};
  Color pressedTint{0.80f, 0.80f, 0.80f, 1};
  Color disabledTint{1, 1, 1, 0.8f};          // on the label and icons while disabled
  Color disabledColor{0.72f, 0.75f, 0.83f, 1};  // the button's own picture while disabled: grey
  float pressedScale = 0.96f;  // drawn slightly smaller while held, like phone games do
  int clickCount = 0;          // clicks so far (debugging and tests)

  const char* Kind() const override { return "Button"; }
  Color DrawColor() const override { return interactable ? color : disabledColor; }
  Color ShadowDrawColor() const override {
    if (interactable) return shadowColor;
    return {disabledColor.r * 0.78f, disabledColor.g * 0.78f, disabledColor.b * 0.78f, shadowColor.a};
  }
  State state() const;
  // The tint for the button's whole subtree in its current state.
  Color StateTint() const;
  // Runs the click handler when interactable (what a completed tap does).
  void Click();

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const UIPointer&) override;
  void OnPointerUp(const UIPointer&, bool releasedOverSelf) override;
  void OnPointerEnter() override { hovered_ = true; }
  void OnPointerExit() override { hovered_ = false; }
  void OnPressCancelled() override { pressed_ = false; }

 protected:
  void OnDisable() override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace mu
