#pragma once
// Inner margins of a layout, in canvas units.
namespace mu {
struct UIPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};
}  // namespace mu
