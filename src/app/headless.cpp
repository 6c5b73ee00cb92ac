#include <cstdio>

#include "app/modes.h"
#include "app/script_host.h"
#include "platform/engine.h"

namespace mu {

// The same frame loop as the window, at a fixed 1/60 s, as fast as the machine goes, with no
// window, GL context or sound device. Without a script or --seconds it runs one second.
int RunHeadless(const AppOptions& o) {
  if (!o.screenshot.empty() || o.benchFrames > 0) {
    std::fprintf(stderr, "munchora3d: %s needs the window; it does not work with --headless\n",
                 o.screenshot.empty() ? "--bench-frames" : "--screenshot");
    return 2;
  }
  ScriptHost host;
  if (!host.Start(o, true)) return host.exitCode;
  if (!host.script && host.secondsLimit < 0) host.secondsLimit = 1.0;
  const double dt = 1.0 / 60.0;
  while (!host.Done()) host.Frame(dt);
  host.ReportScript();
  return host.ExitCode();
}

}  // namespace mu
