#pragma once
// Name plates near a crowd: where two plates would cover each other on screen, the plate of the
// heavier monster (the larger text) stays and the smaller one fades, so every name that is shown
// reads whole and next to its own body.
#include <vector>

namespace mu {

struct PlateBox {
  float x0, y0, x1, y1;  // screen pixels
  float size;            // text height: the larger wins
};

// Whether each plate is shown in front (true) or faded (false). Larger plates are placed first;
// a plate is faded when it overlaps one already shown. Equal sizes: the earlier in the list wins.
std::vector<bool> PlatesShown(const std::vector<PlateBox>& boxes);

}  // namespace mu
