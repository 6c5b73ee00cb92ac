#include "platform/physics_tree_build.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace mu {
namespace {

// Box2D's tree keeps its nodes, root and free list private, and the broad phase its tree and proxy
// count; an explicit instantiation may name a private member. Only an empty tree is written here,
// into the very state CreateProxy would leave (Box2D 2.4.1's b2DynamicTree and b2BroadPhase).
template <typename Tag, typename Tag::type Member>
struct Grant {
  friend typename Tag::type Access(Tag) { return Member; }
};
#define MU_PRIVATE(Name, Class, Type, Field)            \
  struct Name {                                         \
    using type = Type Class::*;                         \
    friend type Access(Name);                           \
  };                                                    \
  template struct Grant<Name, &Class::Field>
MU_PRIVATE(TreeRoot, b2DynamicTree, int32, m_root);
MU_PRIVATE(TreeNodes, b2DynamicTree, b2TreeNode*, m_nodes);
MU_PRIVATE(TreeNodeCount, b2DynamicTree, int32, m_nodeCount);
MU_PRIVATE(TreeCapacity, b2DynamicTree, int32, m_nodeCapacity);
MU_PRIVATE(TreeFreeList, b2DynamicTree, int32, m_freeList);
MU_PRIVATE(PhaseTree, b2BroadPhase, b2DynamicTree, m_tree);
MU_PRIVATE(PhaseProxyCount, b2BroadPhase, int32, m_proxyCount);
#undef MU_PRIVATE

// A fixture's proxies are protected members, named through a derived type.
struct FixtureParts : b2Fixture {
  static int32& ProxyCount(b2Fixture* f) { return f->*(&FixtureParts::m_proxyCount); }
  static b2FixtureProxy* Proxies(b2Fixture* f) { return f->*(&FixtureParts::m_proxies); }
};

struct Builder {
  b2TreeNode* nodes;
  const uint32_t* codes;
  int32 next;  // the next free internal node

  // Where [lo, hi) splits: at the first leaf whose code has the highest bit in which the range's
  // codes differ (the range's first and last differ there, being in order), so that each child
  // covers one cell of the curve's quadtree; leaves of one code split at the middle.
  int32 Split(int32 lo, int32 hi) const {
    uint32_t first = codes[lo], last = codes[hi - 1];
    if (first == last) return lo + (hi - lo) / 2;
    uint32_t bit = 0x80000000u >> static_cast<unsigned>(__builtin_clz(first ^ last));
    const uint32_t* at = std::partition_point(codes + lo, codes + hi, [bit](uint32_t c) { return (c & bit) == 0; });
    return static_cast<int32>(at - codes);
  }

  // The subtree over leaves [lo, hi) (leaf i is node i).
  int32 Build(int32 lo, int32 hi, int32 parent) {
    if (hi - lo == 1) {
      nodes[lo].parent = parent;
      return lo;
    }
    int32 id = next++;
    b2TreeNode& n = nodes[id];
    n.parent = parent;
    n.userData = nullptr;
    n.moved = false;
    int32 mid = Split(lo, hi);
    n.child1 = Build(lo, mid, id);
    n.child2 = Build(mid, hi, id);
    const b2TreeNode& a = nodes[n.child1];
    const b2TreeNode& b = nodes[n.child2];
    n.aabb.Combine(a.aabb, b.aabb);
    n.height = 1 + std::max(a.height, b.height);
    return id;
  }
};

}  // namespace

bool BuildBroadPhaseTree(b2BroadPhase& bp, const std::vector<b2Fixture*>& fixtures, const std::vector<uint32_t>& codes) {
  b2DynamicTree& tree = bp.*Access(PhaseTree{});
  if (fixtures.empty() || codes.size() != fixtures.size() || tree.*Access(TreeNodeCount{}) != 0 || tree.*Access(TreeRoot{}) != b2_nullNode) return false;
  for (b2Fixture* f : fixtures)
    if (FixtureParts::ProxyCount(f) != 0 || f->GetShape()->GetChildCount() != 1) return false;
  const auto leaves = static_cast<int32>(fixtures.size());
  const int32 used = 2 * leaves - 1;
  // An empty tree's nodes are all on the free list: a pool too small is replaced, not copied.
  b2TreeNode*& nodes = tree.*Access(TreeNodes{});
  int32& capacity = tree.*Access(TreeCapacity{});
  if (capacity < used + 1) {
    int32 grown = std::max(capacity, 16);
    while (grown < used + 1) grown *= 2;  // Box2D's own growth, so later inserts grow as before
    b2Free(nodes);
    nodes = static_cast<b2TreeNode*>(b2Alloc(grown * static_cast<int32>(sizeof(b2TreeNode))));
    capacity = grown;
  }
  const b2Vec2 fat(b2_aabbExtension, b2_aabbExtension);
  for (int32 i = 0; i < leaves; ++i) {
    b2Fixture* f = fixtures[static_cast<size_t>(i)];
    b2FixtureProxy* proxy = FixtureParts::Proxies(f);
    f->GetShape()->ComputeAABB(&proxy->aabb, f->GetBody()->GetTransform(), 0);
    proxy->fixture = f;
    proxy->childIndex = 0;
    proxy->proxyId = i;
    FixtureParts::ProxyCount(f) = 1;
    b2TreeNode& n = nodes[i];
    n.aabb.lowerBound = proxy->aabb.lowerBound - fat;
    n.aabb.upperBound = proxy->aabb.upperBound + fat;
    n.userData = proxy;
    n.child1 = b2_nullNode;
    n.child2 = b2_nullNode;
    n.height = 0;
    n.moved = true;
  }
  Builder builder{nodes, codes.data(), leaves};
  tree.*Access(TreeRoot{}) = builder.Build(0, leaves, b2_nullNode);
  for (int32 i = used; i < capacity; ++i) {
    nodes[i].next = i + 1 < capacity ? i + 1 : b2_nullNode;
    nodes[i].height = -1;
  }
  tree.*Access(TreeFreeList{}) = used < capacity ? used : b2_nullNode;
  tree.*Access(TreeNodeCount{}) = used;
  bp.*Access(PhaseProxyCount{}) += leaves;
  return true;
}

}  // namespace mu
