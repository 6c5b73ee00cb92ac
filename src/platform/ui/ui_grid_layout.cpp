/*
 * Arranges the active children in equal cells counted from the top-left corner. A layout pass
 * enters at ArrangeChildren, which first resizes the rect through PreferredSize when fitContent is
 * set, then asks GridShape for columns and rows and hands each active child its box. Hidden
 * children take no cell and are placed from their own anchors.
 */
#include "platform/ui/ui_grid_layout.h"

#include <algorithm>
#include <cmath>

namespace mu {

UIGridLayout::UIGridLayout(std::string n, UIRect* parent) : UIRect(std::move(n), parent) {}

void UIGridLayout::GridShape(int n, int& columns, int& rows) const {
  int k = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = k;
      rows = (n + k - 1) / k;
      break;
    case Constraint::FixedRowCount:
      rows = k;
      columns = (n + k - 1) / k;
      break;
    default: {
      float inner = rect().w - padding.left - padding.right;
      // The last column has no gap after it, so one spacing is added before dividing: inner width
      // 320, cells 100, spacing 10 gives 330 / 110 = 3 columns.
      columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x))));
      rows = (n + columns - 1) / columns;
    }
  }
  // An empty grid has no rows, even with a fixed row count.
  if (n == 0) rows = std::min(rows, 0);
}

Vec2 UIGridLayout::PreferredSize(int n) const {
  int cols = 0, rows = 0;
  GridShape(n, cols, rows);
  float w = padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
  float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return {w, h};
}

void UIGridLayout::ArrangeChildren() {
  int n = 0;
  ForEachChildRect([&](UIRect* c) { n += c->activeSelf() ? 1 : 0; });
  if (fitContent) {
    Vec2 want = PreferredSize(n);
    Vec2 grow{0, 0};
    if (constraint == Constraint::FixedRowCount) grow.x = want.x - rect().w;
    else grow.y = want.y - rect().h;
    if ((grow.x != 0 || grow.y != 0) && parentRect()) {
      sizeDelta += grow;
      UIRect* p = parentRect();
      // This re-enters ArrangeChildren at the new size, and that inner call places the cells,
      // hence the return.
      LayoutFromParent(p->rect(), p->canvasPivot(), p->worldScale());
      return;
    }
  }
  int cols = 0, rows = 0;
  GridShape(n, cols, rows);
  UIBox r = rect();
  int i = 0;
  ForEachChildRect([&](UIRect* c) {
    if (!c->activeSelf()) {
      c->LayoutFromParent(r, canvasPivot(), worldScale());
      return;
    }
    int col = 0, row = 0;
    if (constraint == Constraint::FixedRowCount) {
      col = i / std::max(1, rows);
      row = i % std::max(1, rows);
    } else {
      col = i % std::max(1, cols);
      row = i / std::max(1, cols);
    }
    float x = r.x + padding.left + col * (cellSize.x + spacing.x);
    // y runs upwards, so later rows subtract from the top edge.
    float yTop = r.y + r.h - padding.top - row * (cellSize.y + spacing.y);
    c->PlaceInParentBox({x, yTop - cellSize.y, cellSize.x, cellSize.y}, canvasPivot(), worldScale());
    ++i;
  });
}

}  // namespace mu
