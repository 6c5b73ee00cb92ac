#pragma once
// Places the active children in a grid of equal cells from the top-left corner. With a fixed
// column count the rows grow downwards; with a fixed row count the columns grow to the right (a
// horizontal strip of shop cards). With fitContent the rect grows to hold every cell.
#include "platform/ui/ui_padding.h"
#include "platform/ui/ui_rect.h"

namespace mu {

class UIGridLayout : public UIRect {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  explicit UIGridLayout(std::string name = "GridLayout", UIRect* parent = nullptr);

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  UIPadding padding;
  Constraint constraint = Constraint::FixedColumnCount;
  int constraintCount = 2;
  bool fitContent = false;

  const char* Kind() const override { return "GridLayout"; }
  // Columns and rows for n cells.
  void GridShape(int n, int& columns, int& rows) const;
  // Size that holds n cells with spacing and padding.
  Vec2 PreferredSize(int n) const;
  void ArrangeChildren() override;
};

}  // namespace mu
