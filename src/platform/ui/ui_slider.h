#pragma once
// A horizontal slider: a value between min and max set by pressing or dragging along the rect.
// The fill and handle rects (children, usually made by UIFactory::Slider) follow the value.
#include <functional>

#include "platform/ui/ui_rect.h"

namespace mu {

class UISlider : public UIRect {
 public:
  explicit UISlider(std::string name = "Slider", UIRect* parent = nullptr);

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  std::function<void(float)> onValueChanged;
  UIRect* fillRect = nullptr;    // stretched from the left edge to the value
  UIRect* handleRect = nullptr;  // centred at the value

  float value() const { return value_; }
  // Sets the value (clamped, rounded for whole numbers); calls onValueChanged when it changed and
  // notify is set.
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void SetNormalizedValue(float t, bool notify = true);

  const char* Kind() const override { return "Slider"; }
  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool DragsImmediately() const override { return true; }
  void OnPointerDown(const UIPointer& p) override { SetFromPointer(p.position); }
  void OnDrag(const UIPointer& p) override { SetFromPointer(p.position); }
  void ArrangeChildren() override;

 private:
  void SetFromPointer(Vec2 canvasPoint);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace mu
