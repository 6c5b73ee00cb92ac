/*
 * Computes where each rect of the UI tree sits, working from parent to child. LayoutFromParent
 * turns anchors, pivot and size into a local box and a canvas box, then ArrangeChildren passes the
 * result down; layouts that choose the boxes themselves enter through PlaceInParentBox. Hidden
 * children are only marked as skipped, and the getters place them through PlaceSkipped when they
 * are read. Each rect also owns the children made with Add and destroys them with itself.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/ui/ui_canvas.h"

namespace mu {

UIBox UIBox::Intersect(const UIBox& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Boxes that do not meet would give a negative size, so it is held at 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

UIRect::UIRect(std::string n, UIRect* parent) : SceneObject(std::move(n), parent) { isUIRect_ = true; }

UIRect::~UIRect() {
  if (UICanvas* c = canvas(); c && c != this) c->ForgetRect(this);
  // Children first, newest first, while this object is still whole.
  while (!owned_.empty()) owned_.pop_back();
  isUIRect_ = false;  // no longer one for the scene object's own destructor
}

void UIRect::DestroyChild(UIRect* child) {
  for (auto it = owned_.begin(); it != owned_.end(); ++it) {
    if (it->get() != child) continue;
    // Taken out of the list before it is destroyed, so its destructor never runs while the list
    // still holds it.
    std::unique_ptr<UIRect> doomed = std::move(*it);
    owned_.erase(it);
    doomed.reset();
    return;
  }
}

UIRect* UIRect::parentRect() const { return AsRect(parent()); }

std::vector<UIRect*> UIRect::childRects() const {
  std::vector<UIRect*> out;
  out.reserve(children().size());
  for (SceneObject* c : children())
    if (UIRect* r = AsRect(c)) out.push_back(r);
  return out;
}

UICanvas* UIRect::canvas() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (auto* c = dynamic_cast<const UICanvas*>(o)) return const_cast<UICanvas*>(c);
  return nullptr;
}

void UIRect::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {-2 * inset, -2 * inset};
  pivot = {0.5f, 0.5f};
}

void UIRect::Place(float ax, float ay, Vec2 position, Vec2 size) {
  // Pivot equals anchor, so (0, 1) with position (10, -10) puts the top-left corner 10 units in
  // from the parent's.
  anchorMin = anchorMax = pivot = {ax, ay};
  anchoredPosition = position;
  sizeDelta = size;
}

Vec2 UIRect::CanvasToLocal(Vec2 p) const {
  EnsurePlaced();
  Vec2 d = p - canvasPivot_;
  // An axis scaled to 0 cannot be inverted and reads as 0.
  return {worldScale_.x != 0 ? d.x / worldScale_.x : 0, worldScale_.y != 0 ? d.y / worldScale_.y : 0};
}

Vec2 UIRect::LocalToCanvas(Vec2 local) const {
  EnsurePlaced();
  return canvasPivot_ + Vec2{local.x * worldScale_.x, local.y * worldScale_.y};
}

bool UIRect::HitSelf(Vec2 p) const { return raycastTarget && canvasRect().Contains(p); }

bool UIRect::PlacementSkipped() const {
  for (const UIRect* r = this; r; r = r->parentRect())
    if (r->placementSkipped_) return true;
  return false;
}

// Starts at the topmost skipped rect because only its parent still has a placement from the last
// layout; everything below depends on that one being placed first.
void UIRect::PlaceSkipped() const {
  const UIRect* top = nullptr;
  for (const UIRect* r = this; r; r = r->parentRect())
    if (r->placementSkipped_) top = r;
  if (!top) return;
  UIRect* self = const_cast<UIRect*>(top);
  const UIRect* p = top->parentRect();
  if (!p) {
    // With no parent to lay out from, the stored placement stands.
    self->placementSkipped_ = false;
    return;
  }
  // The parent was placed by the last layout: the same call that layout would have made.
  self->LayoutFromParent(p->localRect_, p->canvasPivot_, p->worldScale_);
}

void UIRect::SetCanvasPlacement(UIBox local, Vec2 pivotCanvas, Vec2 ws) {
  localRect_ = local;
  canvasPivot_ = pivotCanvas;
  worldScale_ = ws;
  float x0 = pivotCanvas.x + local.x * ws.x, x1 = pivotCanvas.x + (local.x + local.w) * ws.x;
  float y0 = pivotCanvas.y + local.y * ws.y, y1 = pivotCanvas.y + (local.y + local.h) * ws.y;
  // A negative scale swaps the edges; sorting them keeps the width and height from going below 0.
  canvasRect_ = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// Example on one axis: in a parent box from -100 to 100, Stretch(10) gives a span of 200, a size
// of 200 - 20 = 180 and a pivot at 0, so the local box runs from -90 to 90.
void UIRect::LayoutFromParent(const UIBox& p, Vec2 parentPivotCanvas, Vec2 parentScale) {
  // Must be cleared before ArrangeChildren: layouts call rect() there, and a mark still set would
  // start this placement again without end.
  placementSkipped_ = false;
  Vec2 aMin{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
  Vec2 aMax{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
  Vec2 span = aMax - aMin;
  Vec2 sz = span + sizeDelta;
  Vec2 pivotInParent = aMin + Vec2{span.x * pivot.x, span.y * pivot.y} + anchoredPosition;
  UIBox local{-sz.x * pivot.x, -sz.y * pivot.y, sz.x, sz.y};
  Vec2 pc = parentPivotCanvas + Vec2{pivotInParent.x * parentScale.x, pivotInParent.y * parentScale.y};
  SetCanvasPlacement(local, pc, {parentScale.x * scale.x, parentScale.y * scale.y});
  ArrangeChildren();
}

void UIRect::PlaceInParentBox(const UIBox& box, Vec2 parentPivotCanvas, Vec2 parentScale) {
  // A layout drives the child: anchor it at the parent's top-left and write the placement back,
  // so that positions read by game code match what is drawn.
  UIRect* p = parentRect();
  UIBox pr = p ? p->rect() : UIBox{};
  anchorMin = anchorMax = {0, 1};
  sizeDelta = box.Size();
  Vec2 pivotInParent{box.x + box.w * pivot.x, box.y + box.h * pivot.y};
  // Offset from the parent's top-left corner: with that corner at (-200, 150), a 100 x 100 box at
  // (-200, 50) and a centred pivot, the pivot is at (-150, 100) and the offset is (50, -50).
  // LayoutFromParent adds the corner back and arrives at the same box.
  anchoredPosition = pivotInParent - Vec2{pr.x, pr.y + pr.h};
  LayoutFromParent(pr, parentPivotCanvas, parentScale);
}

void UIRect::LayoutChildrenFromAnchors() {
  ForEachChildRect([this](UIRect* c) {
    if (c->activeSelf()) c->LayoutFromParent(localRect_, canvasPivot_, worldScale_);
    else c->placementSkipped_ = true;
  });
}

void UIRect::ArrangeChildren() { LayoutChildrenFromAnchors(); }

}  // namespace mu
