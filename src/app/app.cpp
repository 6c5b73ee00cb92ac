#include "app/app.h"

#include "platform/engine.h"

namespace mu {
int RunApp(int argc, char** argv) {
  Engine engine;
  engine.RunFor(1.0);
  return 0;
}
}  // namespace mu
