/*
 * Scales a UI tree to the screen and sends pointer, text and key input to its widgets.
 * SetScreenSize() derives viewport, scale and canvas size; Layout() then places the rects, and
 * pressing, moving and releasing run it again so hits are tested against current positions. A
 * press remembers its press and drag targets per pointer id, moves may turn it into a drag, and
 * release ends both. These targets are raw pointers, so ForgetRect() has to run before a rect
 * dies, while Tick() drops those that went inactive.
 */
#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/ui_input_field.h"

namespace mu {

// The walk starts at r itself, so a rect counts as under itself, and a null r gives false.
bool IsUnder(const SceneObject* r, const SceneObject* ancestor) {
  for (const SceneObject* o = r; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

UICanvas::UICanvas(std::string n) : UIRect(std::move(n), nullptr) {
  pivot = {0, 0};
  SetScreenSize(1920, 1080);
  hook_ = engine().AddHook(Phase::Update, this, [this] { Tick(engine().time.unscaledDeltaTime); }, -1000);
}

UICanvas::~UICanvas() { engine().RemoveHook(hook_); }

void UICanvas::SetScreenSize(int w, int h) {
  screenSize_ = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
  viewport_ = {0, 0, screenSize_.x, screenSize_.y};
  const float aspect = screenSize_.x / screenSize_.y;
  // For example, 1080x1920 with minAspect 1.5 and portraitAspect 16/9 gives a band floor(607.5) =
  // 607 high, starting floor(656.5) = 656 pixels from the bottom.
  if (minAspect > 0 && aspect < minAspect) {
    // A band across the middle, as wide as the screen, in whole pixels.
    const float band = aspect < 1 && portraitAspect > 0 ? portraitAspect : minAspect;
    const float bh = std::floor(screenSize_.x / band);
    viewport_ = {0, std::floor((screenSize_.y - bh) * 0.5f), screenSize_.x, bh};
  }
  // Blending logarithms weighs doubling and halving equally. A 3840x1080 viewport against
  // 1920x1080 gives lw = 1 and lh = 0: a match of 0.5 scales by 2^0.5, about 1.41, while expand
  // takes the smaller and scales by 1, for a 3840x1080 canvas.
  float lw = std::log2(viewport_.w / referenceResolution.x);
  float lh = std::log2(viewport_.h / referenceResolution.y);
  scaleFactor_ = expand ? std::pow(2.f, std::min(lw, lh)) : std::pow(2.f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
  sizeDelta = Vec2{viewport_.w, viewport_.h} / scaleFactor_;
  Layout();
}

UIBox UICanvas::safeArea() const {
  float w = std::max(0.f, screenSize_.x - insetLeft_ - insetRight_);
  float h = std::max(0.f, screenSize_.y - insetTop_ - insetBottom_);
  return {insetLeft_, insetBottom_, w, h};
}

void UICanvas::SetSafeAreaInsets(float l, float t, float r, float b) {
  insetLeft_ = std::max(0.f, l);
  insetTop_ = std::max(0.f, t);
  insetRight_ = std::max(0.f, r);
  insetBottom_ = std::max(0.f, b);
}

Vec2 UICanvas::ScreenToCanvas(Vec2 px) const {
  // Window y runs down and viewport_.y is measured from the bottom, so y is flipped over the whole
  // screen height before the band's offset comes off.
  return {(px.x - viewport_.x) / scaleFactor_, (screenSize_.y - px.y - viewport_.y) / scaleFactor_};
}

Vec2 UICanvas::CanvasToScreen(Vec2 c) const {
  return {c.x * scaleFactor_ + viewport_.x, screenSize_.y - viewport_.y - c.y * scaleFactor_};
}

void UICanvas::Layout() {
  SetCanvasPlacement({0, 0, sizeDelta.x, sizeDelta.y}, {0, 0}, {1, 1});
  ArrangeChildren();
}

UIRect* UICanvas::HitTestIn(UIRect* node, Vec2 p) {
  if (!node->activeInHierarchy()) return nullptr;
  bool inside = node->canvasRect().Contains(p);
  // Children may stick out of their parent, so a miss on the parent rules them out only when it
  // clips.
  if (!node->clipChildren || inside) {
    // Last drawn is on top: walk the children backwards.
    const auto& kids = node->children();
    for (size_t i = kids.size(); i-- > 0;)
      if (auto* r = UIRect::AsRect(kids[i]))
        if (UIRect* hit = HitTestIn(r, p)) return hit;
  }
  return node->HitSelf(p) ? node : nullptr;
}

UIRect* UICanvas::HitTest(Vec2 p) {
  const auto& kids = children();
  for (size_t i = kids.size(); i-- > 0;)
    if (auto* r = UIRect::AsRect(kids[i]))
      if (UIRect* hit = HitTestIn(r, p)) return hit;
  return nullptr;
}

UIRect* UICanvas::PressHandlerOf(UIRect* r) {
  for (; r; r = r->parentRect())
    if (r->HandlesPress()) return r;
  return nullptr;
}

UIRect* UICanvas::DragHandlerOf(UIRect* r) {
  for (; r; r = r->parentRect())
    if (r->HandlesDrag()) return r;
  return nullptr;
}

UICanvas::PointerState& UICanvas::Pointer(int id) {
  for (PointerState& s : pointers_)
    if (s.id == id) return s;
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

bool UICanvas::IsPointerDown(int id) const {
  for (const PointerState& s : pointers_)
    if (s.id == id) return s.down;
  return false;
}

void UICanvas::UpdateHover(PointerState& s, UIRect* hit) {
  // Hover follows the press handler, so moving from a button's face to a child that takes no
  // presses sends no exit and enter.
  UIRect* target = PressHandlerOf(hit);
  if (target == s.hoverTarget) return;
  if (s.hoverTarget) s.hoverTarget->OnPointerExit();
  s.hoverTarget = target;
  if (target) target->OnPointerEnter();
}

void UICanvas::PointerDown(int id, Vec2 p) {
  Layout();
  PointerState& s = Pointer(id);
  // A second press without a release first finishes the old one where the pointer was last seen.
  if (s.down) PointerUp(id, s.lastPosition);
  UIRect* hit = HitTest(p);
  UpdateHover(s, hit);
  s.down = true;
  s.dragging = false;
  s.pressPosition = s.lastPosition = p;
  s.pressTarget = PressHandlerOf(hit);
  s.dragTarget = DragHandlerOf(hit);
  // A press anywhere else ends the edit of the focused field.
  if (focused_ && s.pressTarget != focused_) focused_->EndEdit();
  UIPointer ev{id, p, p, {}};
  if (s.pressTarget) s.pressTarget->OnPointerDown(ev);
  if (s.dragTarget && s.dragTarget->DragsImmediately()) {
    s.dragging = true;
    s.dragTarget->OnBeginDrag(ev);
  }
}

void UICanvas::PointerMove(int id, Vec2 p) {
  Layout();
  PointerState& s = Pointer(id);
  UIPointer ev{id, p, s.pressPosition, p - s.lastPosition};
  s.lastPosition = p;
  if (!s.down) {
    UpdateHover(s, HitTest(p));
    return;
  }
  // The distance runs from the press, not the last move: with a threshold of 10, a press at (100,
  // 100) becomes a drag at (106, 108), exactly 10 away.
  if (!s.dragging && s.dragTarget && Vec2::Distance(p, s.pressPosition) >= dragThreshold) {
    s.dragging = true;
    if (s.pressTarget && s.pressTarget != s.dragTarget) {
      // The press turned into a drag of something else (a list under a button): no click.
      s.pressTarget->OnPressCancelled();
      s.pressTarget = nullptr;
    }
    s.dragTarget->OnBeginDrag(ev);
  }
  if (s.dragging && s.dragTarget) s.dragTarget->OnDrag(ev);
}

void UICanvas::PointerUp(int id, Vec2 p) {
  Layout();
  PointerState& s = Pointer(id);
  if (!s.down) return;
  // A release elsewhere first counts as a move, so the drag sees its last step and a quick flick
  // can still cancel the click.
  if (p != s.lastPosition) PointerMove(id, p);
  UIPointer ev{id, p, s.pressPosition, {}};
  s.down = false;
  UIRect* hit = HitTest(p);
  if (s.dragging && s.dragTarget) s.dragTarget->OnEndDrag(ev);
  // Releasing over a child, such as a label, still counts as over the press target.
  if (s.pressTarget) s.pressTarget->OnPointerUp(ev, hit && IsUnder(hit, s.pressTarget));
  s.dragging = false;
  s.pressTarget = s.dragTarget = nullptr;
  // A finger that lifts no longer hovers; the mouse keeps hovering what is under it.
  UpdateHover(s, id == 0 ? hit : nullptr);
}

void UICanvas::PointerLeave(int id) {
  PointerState& s = Pointer(id);
  UpdateHover(s, nullptr);
}

void UICanvas::TextInput(const std::string& utf8) {
  if (focused_) focused_->Append(utf8);
}

void UICanvas::KeyDown(const std::string& keyName) {
  if (focused_ && focused_->Key(keyName)) return;
  if (onKey) onKey(keyName);
}

void UICanvas::SetFocus(UIInputField* f) {
  if (focused_ == f) return;
  UIInputField* old = focused_;
  // Switched before EndEdit(), so code run by the old field already sees the new focus.
  focused_ = f;
  if (old && old->focused()) old->EndEdit();
}

void UICanvas::TickTree(UIRect* node, float dt) {
  node->ForEachChildRect([&](UIRect* c) {
    if (!c->activeInHierarchy()) return;
    c->Tick(dt);
    TickTree(c, dt);
  });
}

void UICanvas::Tick(float dt) {
  Layout();
  TickTree(this, dt);
  // Drop pointer targets that went inactive, so a hidden widget gets no late events.
  for (PointerState& s : pointers_) {
    if (s.pressTarget && !s.pressTarget->activeInHierarchy()) s.pressTarget = nullptr;
    if (s.dragTarget && !s.dragTarget->activeInHierarchy()) { s.dragTarget = nullptr; s.dragging = false; }
    if (s.hoverTarget && !s.hoverTarget->activeInHierarchy()) s.hoverTarget = nullptr;
  }
}

void UICanvas::ForgetRect(UIRect* r) {
  if (focused_ && IsUnder(focused_, r)) focused_ = nullptr;
  for (PointerState& s : pointers_) {
    if (IsUnder(s.pressTarget, r)) s.pressTarget = nullptr;
    if (IsUnder(s.dragTarget, r)) s.dragTarget = nullptr;
    if (IsUnder(s.hoverTarget, r)) s.hoverTarget = nullptr;
  }
}

void UICanvas::OnDisable() {
  // Only the id survives; widgets get no exit, release or end-drag call.
  for (PointerState& s : pointers_) s = PointerState{s.id};
}

}  // namespace mu
