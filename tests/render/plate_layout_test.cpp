// Name plates that would cover each other: the larger stays, the smaller fades; plates apart all
// stay.
#include <gtest/gtest.h>

#include "render/plate_layout.h"

namespace mu {
namespace {

TEST(PlateLayoutTest, TheLargerOfTwoOverlappingPlatesStaysAndPlatesApartAllStay) {
  struct Case {
    const char* what;
    std::vector<PlateBox> boxes;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"apart", {{0, 0, 100, 20, 20}, {0, 30, 100, 50, 20}, {200, 0, 300, 20, 10}}, {true, true, true}},
      {"touching edges do not overlap", {{0, 0, 100, 20, 20}, {100, 0, 200, 20, 30}}, {true, true}},
      {"small over big", {{0, 0, 100, 20, 12}, {50, 10, 150, 30, 30}}, {false, true}},
      {"big first in the list", {{50, 10, 150, 30, 30}, {0, 0, 100, 20, 12}}, {true, false}},
      // A faded plate blocks nothing: the third only overlaps the faded second.
      {"chain", {{0, 0, 100, 20, 30}, {90, 0, 190, 20, 20}, {180, 0, 280, 20, 10}}, {true, false, true}},
      {"equal sizes: the earlier wins", {{0, 0, 100, 20, 20}, {10, 5, 110, 25, 20}}, {true, false}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlatesShown(c.boxes), c.shown) << c.what;
}

}  // namespace
}  // namespace mu
