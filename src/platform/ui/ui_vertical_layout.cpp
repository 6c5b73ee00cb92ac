/*
 * Stacks active children downwards, and with fitContent first grows or shrinks its own height to
 * the sum that PreferredHeight works out.
 */
#include "platform/ui/ui_vertical_layout.h"

namespace mu {

UIVerticalLayout::UIVerticalLayout(std::string n, UIRect* parent) : UIRect(std::move(n), parent) {}

float UIVerticalLayout::PreferredHeight() const {
  float h = padding.top + padding.bottom;
  int n = 0;
  ForEachChildRect([&](UIRect* c) {
    if (!c->activeSelf()) return;
    h += c->sizeDelta.y;
    ++n;
  });
  // Gaps lie between children only: three children of 40 with spacing 10 need 120 + 20, plus the
  // padding.
  if (n > 1) h += spacing * (n - 1);
  return h;
}

void UIVerticalLayout::ArrangeChildren() {
  if (fitContent) {
    float want = PreferredHeight();
    if (want != rect().h) {
      // Adding the difference keeps any part of the height that does not come from sizeDelta.
      sizeDelta.y += want - rect().h;
      // Our own placement changed: redo it from the parent before placing children.
      if (UIRect* p = parentRect()) {
        LayoutFromParent(p->rect(), p->canvasPivot(), p->worldScale());
        return;
      }
    }
  }
  UIBox r = rect();
  // y grows upwards: with r.y 0, height 200 and top padding 10, a first child 40 high spans 150 to
  // 190.
  float top = r.y + r.h - padding.top;
  float innerW = r.w - padding.left - padding.right;
  ForEachChildRect([&](UIRect* c) {
    if (!c->activeSelf()) {
      // Inactive children are still laid out, but take no slot in the stack.
      c->LayoutFromParent(r, canvasPivot(), worldScale());
      return;
    }
    float w = controlChildWidth ? innerW : c->sizeDelta.x;
    float h = c->sizeDelta.y;
    float x = r.x + padding.left + (controlChildWidth ? 0 : (innerW - w) * 0.5f);
    c->PlaceInParentBox({x, top - h, w, h}, canvasPivot(), worldScale());
    top -= h + spacing;
  });
}

}  // namespace mu
