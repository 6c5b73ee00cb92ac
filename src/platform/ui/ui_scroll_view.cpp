#include "platform/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace mu {

UIScrollView::UIScrollView(std::string n, UIRect* parent) : UIImage(std::move(n), parent) {
  clipChildren = true;
  color = Color::Clear();
}

void UIScrollView::OnBeginDrag(const UIPointer&) {
  dragging_ = true;
  velocity = {};
  lastDragVelocity_ = {};
  lastDragTime_ = engine().time.realtimeSinceStartup;
}

void UIScrollView::OnDrag(const UIPointer& p) {
  ScrollBy(p.delta);
  double now = engine().time.realtimeSinceStartup;
  double dt = std::max(now - lastDragTime_, 1.0 / 240.0);
  lastDragTime_ = now;
  Vec2 v = p.delta / static_cast<float>(dt);
  // Smooth the release velocity over the last few moves, as finger samples are noisy.
  lastDragVelocity_ = Vec2{Lerp(lastDragVelocity_.x, v.x, 0.5f), Lerp(lastDragVelocity_.y, v.y, 0.5f)};
}

void UIScrollView::OnEndDrag(const UIPointer&) {
  dragging_ = false;
  velocity = inertia ? lastDragVelocity_ : Vec2{};
}

void UIScrollView::ScrollBy(Vec2 d) {
  if (!content) return;
  Vec2 s = worldScale();
  Vec2 local{horizontal && s.x != 0 ? d.x / s.x : 0, vertical && s.y != 0 ? d.y / s.y : 0};
  content->anchoredPosition += local;
  ClampContent();
}

void UIScrollView::Tick(float dt) {
  if (dragging_ || !content || velocity.SqrLength() < 1.f) {
    if (!dragging_) velocity = {};
    return;
  }
  Vec2 before = content->anchoredPosition;
  ScrollBy(velocity * dt);
  velocity *= std::pow(decelerationRate, dt);
  // Stop at an edge instead of pushing against it.
  Vec2 moved = content->anchoredPosition - before;
  if (std::fabs(moved.x) < 1e-4f) velocity.x = 0;
  if (std::fabs(moved.y) < 1e-4f) velocity.y = 0;
}

void UIScrollView::ClampContent() {
  if (!content) return;
  // Work in this rect's own units: the content box relative to the viewport.
  UIBox view = rect();
  Vec2 cs = content->sizeDelta;
  // The content's size along an axis when its anchors do not stretch (the usual set-up).
  Vec2 aMin{view.x + view.w * content->anchorMin.x, view.y + view.h * content->anchorMin.y};
  Vec2 aMax{view.x + view.w * content->anchorMax.x, view.y + view.h * content->anchorMax.y};
  Vec2 size = aMax - aMin + cs;
  Vec2 pos = content->anchoredPosition;
  // Along an axis the content's low edge is base + p; it must cover the viewport, and short
  // content sticks to the start (the left edge, or the top edge).
  auto clampAxis = [](float& p, float anchorLo, float anchorSpan, float pivotT, float sz, float viewLo,
                      float viewSz, bool startHigh) {
    float base = anchorLo + anchorSpan * pivotT - sz * pivotT;
    float lowEdge = base + p;
    if (sz <= viewSz) {
      lowEdge = startHigh ? viewLo + viewSz - sz : viewLo;
    } else {
      lowEdge = std::clamp(lowEdge, viewLo + viewSz - sz, viewLo);
    }
    p = lowEdge - base;
  };
  clampAxis(pos.x, aMin.x, aMax.x - aMin.x, content->pivot.x, size.x, view.x, view.w, false);
  clampAxis(pos.y, aMin.y, aMax.y - aMin.y, content->pivot.y, size.y, view.y, view.h, true);
  content->anchoredPosition = pos;
}

void UIScrollView::ArrangeChildren() {
  ClampContent();
  UIRect::ArrangeChildren();
}

}  // namespace mu
