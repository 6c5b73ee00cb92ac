#include "app/modes.h"
#include "platform/engine.h"

namespace mu {
int RunHeadless(const AppOptions& o) {
  EngineConfig c;
  c.seed = o.seed;
  Engine engine(c);
  double seconds = o.seconds < 0 ? 1.0 : o.seconds;
  engine.RunFor(seconds);
  return 0;
}
}  // namespace mu
