#include <cstdio>

#include "app/modes.h"

namespace mu {
int RunPrefsTool(const AppOptions& o) {
  std::fputs("munchora3d: the profile tools are not available yet in this build\n", stderr);
  return 2;
}
}  // namespace mu
