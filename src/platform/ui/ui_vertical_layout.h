#pragma once
// Stacks the active children from the top down with spacing and padding. Children keep their
// height (size delta y); with controlChildWidth they span the width inside the padding, else they
// keep their width and are centred. With fitContent the rect's own height follows the children
// (a scroll view's content).
#include "platform/ui/ui_padding.h"
#include "platform/ui/ui_rect.h"

namespace mu {

class UIVerticalLayout : public UIRect {
 public:
  explicit UIVerticalLayout(std::string name = "VerticalLayout", UIRect* parent = nullptr);

  float spacing = 0;
  UIPadding padding;
  bool controlChildWidth = true;
  bool fitContent = false;

  const char* Kind() const override { return "VerticalLayout"; }
  // Height of the stacked children with spacing and padding.
  float PreferredHeight() const;
  void ArrangeChildren() override;
};

}  // namespace mu
