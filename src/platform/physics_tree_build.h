// Puts many shapes into an empty Box2D broad phase at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class b2BroadPhase;
class b2Fixture;

namespace mu {

// Builds the broad phase's tree from `fixtures` in one pass: each fixture (one child each, no
// proxy yet) becomes a leaf with Box2D's own fattened box, in the given order, which is that of
// their Z-order `codes` (ascending, one each), and the leaves are joined up to a root along the
// curve's quadtree: a range splits where its codes' highest differing bit turns to 1. Box2D itself inserts a leaf at a time, each one walking down from
// the root and rebalancing on the way up; for a field of 100 000 food that walk was most of the
// loading.
//
// The proxies are left as a fresh CreateProxy leaves them (moved, the broad phase's proxy count
// raised), except that they are not put into the move buffer: the caller marks where the next pair
// search starts from. Returns false and changes nothing when the tree is not empty or a fixture
// does not qualify; the caller then inserts them one at a time.
bool BuildBroadPhaseTree(b2BroadPhase& bp, const std::vector<b2Fixture*>& fixtures, const std::vector<uint32_t>& codes);

}  // namespace mu
