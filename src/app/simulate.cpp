#include <cstdio>

#include "app/modes.h"

namespace mu {
int RunSimulate(const AppOptions& o) {
  std::fputs("munchora3d: --simulate is not available yet in this build\n", stderr);
  return 2;
}
}  // namespace mu
