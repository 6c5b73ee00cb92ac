/*
 * Chooses which plates to show so that no two shown ones overlap, going greedily from the largest
 * size down.
 */
#include "render/plate_layout.h"

#include <algorithm>
#include <numeric>

namespace mu {

std::vector<bool> PlatesShown(const std::vector<PlateBox>& boxes) {
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so among equal sizes the earlier plate wins.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].size > boxes[b].size; });
  std::vector<bool> shown(boxes.size(), false);
  std::vector<size_t> placed;
  for (size_t i : order) {
    const PlateBox& a = boxes[i];
    bool clear = std::none_of(placed.begin(), placed.end(), [&](size_t j) {
      const PlateBox& b = boxes[j];
      // Strict comparisons: boxes that only share an edge do not collide.
      return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    });
    if (clear) {
      shown[i] = true;
      // Only shown plates block later ones.
      placed.push_back(i);
    }
  }
  return shown;
}

}  // namespace mu
