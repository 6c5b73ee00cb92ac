#include "app/modes.h"

namespace mu {
// Until the window exists, the game runs headless.
int RunClient(const AppOptions& o) { return RunHeadless(o); }
}  // namespace mu
