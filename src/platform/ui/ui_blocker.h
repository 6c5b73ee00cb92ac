#pragma once
// A modal blocker: a full-screen rect that swallows every press and drag below it (the dimmed
// backdrop behind a dialog). Put it first under the dialog's root so the dialog draws over it.
#include "platform/ui/ui_image.h"

namespace mu {

class UIBlocker : public UIImage {
 public:
  explicit UIBlocker(std::string objectName = "Blocker", UIRect* parent = nullptr) : UIImage(std::move(objectName), parent) {
    Stretch();
    color = {0.05f, 0.08f, 0.16f, 0.55f};
    raycastTarget = true;
  }
  const char* Kind() const override { return "Blocker"; }
  int swallowed = 0;  // presses it has swallowed
  // It takes presses so nothing below sees them, and does nothing with them.
  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const UIPointer&) override { ++swallowed; }
};

}  // namespace mu
