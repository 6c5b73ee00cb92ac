/*
 * Turns pointer positions or caller numbers into one stored value and shows it through the anchors
 * of the fill and handle. Pointer input goes through SetNormalizedValue into SetValue, the one
 * place that writes value_.
 */
#include "platform/ui/ui_slider.h"

#include <cmath>

namespace mu {

UISlider::UISlider(std::string n, UIRect* parent) : UIRect(std::move(n), parent) { raycastTarget = true; }

void UISlider::SetValue(float v, bool notify) {
  // Ordering the bounds lets a slider run backwards: with min 10 and max 0 the clamp range is
  // still 0 to 10, and 10 sits at the left edge.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Dragging within one whole-number step stops here, so the callback does not repeat.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify && onValueChanged) onValueChanged(value_);
}

float UISlider::normalizedValue() const {
  // Equal bounds would divide by zero.
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void UISlider::SetNormalizedValue(float t, bool notify) { SetValue(Lerp(minValue, maxValue, Clamp01(t)), notify); }

void UISlider::SetFromPointer(Vec2 p) {
  if (!interactable) return;
  UIBox r = canvasRect();
  float t = r.w > 0 ? (p.x - r.x) / r.w : 0;
  SetNormalizedValue(t);
}

void UISlider::UpdateVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) {
    handleRect->anchorMin.x = t;
    handleRect->anchorMax.x = t;
  }
}

void UISlider::ArrangeChildren() {
  // The anchors must be set before the base class places the children from them.
  UpdateVisuals();
  UIRect::ArrangeChildren();
}

}  // namespace mu
