/*
 * Turns pointer events into a button's state, tint and click. The events set the press and hover
 * flags, state() ranks disabled over pressed over hovered, and StateTint() picks the matching
 * colour.
 */
#include "platform/ui/ui_button.h"

namespace mu {

UIButton::UIButton(std::string n, UIRect* parent) : UIImage(std::move(n), parent) {}

UIButton::State UIButton::state() const {
  if (!interactable) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color UIButton::StateTint() const {
  switch (state()) {
    case State::Disabled: return disabledTint;
    case State::Pressed: return pressedTint;
    case State::Highlighted: return highlightedTint;
    default: return normalTint;
  }
}

void UIButton::Click() {
  if (!interactable || !activeInHierarchy()) return;
  ++clickCount;
  if (onClick) onClick();
}

void UIButton::OnPointerDown(const UIPointer&) {
  if (interactable) pressed_ = true;
}

void UIButton::OnPointerUp(const UIPointer&, bool releasedOverSelf) {
  // The flag is read, then cleared before Click(), so a handler that asks state() no longer finds
  // Pressed.
  bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && releasedOverSelf) Click();
}

void UIButton::OnDisable() {
  pressed_ = false;
  hovered_ = false;
}

}  // namespace mu
