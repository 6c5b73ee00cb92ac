#pragma once
// An input region: a rect that reports press, drag and release with canvas positions, for
// steering (the floating joystick sits on one). Moves are reported at once, with no threshold.
#include <functional>

#include "platform/ui/ui_rect.h"

namespace mu {

class UIInputRegion : public UIRect {
 public:
  explicit UIInputRegion(std::string objectName = "InputRegion", UIRect* parent = nullptr) : UIRect(std::move(objectName), parent) {
    raycastTarget = true;
  }
  std::function<void(Vec2)> onPress;
  std::function<void(Vec2)> onDrag;
  std::function<void(Vec2)> onRelease;
  bool held = false;
  Vec2 lastPosition{};

  const char* Kind() const override { return "InputRegion"; }
  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool DragsImmediately() const override { return true; }
  void OnPointerDown(const UIPointer& p) override {
    held = true;
    lastPosition = p.position;
    if (onPress) onPress(p.position);
  }
  void OnDrag(const UIPointer& p) override {
    lastPosition = p.position;
    if (onDrag) onDrag(p.position);
  }
  void OnPointerUp(const UIPointer& p, bool) override {
    held = false;
    lastPosition = p.position;
    if (onRelease) onRelease(p.position);
  }
};

}  // namespace mu
