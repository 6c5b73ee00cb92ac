/*
 * Turns the canvas's safe area into anchors for one panel. The constructor keeps the authored
 * anchors and applies the area once, then a per-frame hook compares the canvas with the last
 * applied values and recomputes on a difference.
 */
#include "meta/safe_area_setter.h"

#include "platform/engine.h"

namespace mu {

SafeAreaSetter::SafeAreaSetter(UIRect* panel, UICanvas* uiCanvas, bool keepEdge)
    : panelSafeArea(panel), canvas(uiCanvas), anchorMax(keepEdge) {
  // Must run before ApplySafeArea, which overwrites these anchors.
  if (panelSafeArea) {
    defaultAnchorMin = panelSafeArea->anchorMin;
    defaultAnchorMax = panelSafeArea->anchorMax;
  }
  ApplySafeArea();
  // Every frame, before the canvas lays out.
  if (canvas) {
    engine_ = &canvas->engine();
    hook_ = engine_->AddHook(Phase::Update, canvas, [this] { Refresh(); }, -1100);
  }
}

SafeAreaSetter::~SafeAreaSetter() {
  // The hook goes with the canvas when the canvas goes first.
  if (engine_ && hook_) engine_->RemoveHook(hook_);
}

void SafeAreaSetter::Refresh() {
  if (!canvas) return;
  UIBox s = canvas->safeArea();
  bool same = s.x == currentSafeArea.x && s.y == currentSafeArea.y && s.w == currentSafeArea.w && s.h == currentSafeArea.h;
  if (!same || canvas->orientation != currentOrientation) ApplySafeArea();
}

void SafeAreaSetter::ApplySafeArea() {
  if (!panelSafeArea || !canvas) return;
  const UIBox s = canvas->safeArea();
  const Vec2 screen = canvas->screenSize();
  // The floor of 1 avoids dividing by zero on a canvas without a size.
  const float w = std::max(1.f, screen.x), h = std::max(1.f, screen.y);
  // On a 2400 by 1080 screen, an area at x 120, y 54, 2160 wide gives min {0.05, 0.0167} and max.x
  // 0.95.
  Vec2 min{s.x / w, s.y / (3 * h)};
  Vec2 max{(s.x + s.w) / w, defaultAnchorMax.y};
  if (anchorMax) {
    if (canvas->orientation == UICanvas::Orientation::LandscapeLeft) max.x = defaultAnchorMax.x;
    else if (canvas->orientation == UICanvas::Orientation::LandscapeRight) min.x = defaultAnchorMin.x;
  }
  panelSafeArea->anchorMin = min;
  panelSafeArea->anchorMax = max;
  currentOrientation = canvas->orientation;
  currentSafeArea = s;
}

}  // namespace mu
