#pragma once
// Keeps a menu panel inside the screen's safe area (notches, rounded corners): once at start and
// again whenever the orientation or the safe area changes, the panel's anchors become the safe
// area's share of the screen. Only a third of the bottom inset is taken and the top inset not at
// all (the bars along the top read well under a notch); with `anchorMax` set, the edge away from
// the notch stays where it was authored (landscape left keeps the right edge, right the left).
#include <cstdint>

#include "platform/engine.h"

#include "platform/math.h"
#include "platform/ui/ui_canvas.h"

namespace mu {

class SafeAreaSetter {
 public:
  SafeAreaSetter(UIRect* panel, UICanvas* canvas, bool anchorMax);
  ~SafeAreaSetter();
  SafeAreaSetter(const SafeAreaSetter&) = delete;
  SafeAreaSetter& operator=(const SafeAreaSetter&) = delete;

  // Applies the canvas's safe area to the panel (nothing without a panel).
  void ApplySafeArea();
  // Re-applies when the orientation or the safe area differs from the ones applied last.
  void Refresh();

  Vec2 defaultAnchorMin{}, defaultAnchorMax{};
  UIRect* panelSafeArea = nullptr;
  UIBox currentSafeArea{};
  UICanvas::Orientation currentOrientation = UICanvas::Orientation::LandscapeLeft;
  UICanvas* canvas = nullptr;
  bool anchorMax = false;

 private:
  Engine* engine_ = nullptr;
  uint64_t hook_ = 0;
};

}  // namespace mu
