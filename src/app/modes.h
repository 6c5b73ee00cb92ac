#pragma once
// The ways munchora3d runs; each returns the process exit code.
#include "app/options.h"

namespace mu {
int RunPrefsTool(const AppOptions& o);  // --prefs-dump / --prefs-set (prefs_tool.cpp)
int RunHeadless(const AppOptions& o);   // --headless (headless.cpp)
int RunSimulate(const AppOptions& o);   // --simulate (simulate.cpp)
int RunClient(const AppOptions& o);     // the window (client.cpp)
}  // namespace mu
