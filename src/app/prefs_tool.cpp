// --prefs-dump and --prefs-set: read and change the profile from the command line (a developer aid,
// like the cheat menu).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/modes.h"
#include "platform/data_dir_lock.h"
#include "platform/prefs.h"

namespace mu {

namespace {
// VALUE is stored as an integer when all of it is one (an optional sign and digits, in range).
std::optional<int32_t> ParseInt32(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  if (text.find_first_of(" \t\n") != std::string::npos) return std::nullopt;
  return static_cast<int32_t>(v);
}
}  // namespace

int RunPrefsTool(const AppOptions& o) {
  const char* tool = o.prefsSet.empty() ? "--prefs-dump" : "--prefs-set";
  std::string dir = o.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : o.dataDir;
  // The profile belongs to one copy at a time: another tool call is waited for, a running game
  // (which holds it for its whole run) refuses us after the wait.
  DataDirLock lock;
  std::string message;
  if (lock.Acquire(dir, tool, o.lockWait, &message) == DataDirLock::Result::Busy) {
    std::fprintf(stderr, "munchora3d: %s: %s, still after waiting %g s; nothing was %s\n", tool, message.c_str(),
                 o.lockWait, o.prefsSet.empty() ? "read" : "changed");
    return 3;
  }
  PlayerPrefs prefs(dir);
  for (const std::string& assignment : o.prefsSet) {
    auto kv = SplitAssignment(assignment);  // checked when the command line was parsed
    if (auto n = ParseInt32(kv->second)) prefs.SetInt(kv->first, *n);
    else prefs.SetString(kv->first, kv->second);
  }
  if (o.prefsDump) {
    std::string json = prefs.DumpJson(2);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (prefs.HasUnsavedChanges()) {
    std::fprintf(stderr, "munchora3d: --prefs-set: the changes were not saved: %s\n", prefs.SaveProblem().c_str());
    return 1;
  }
  return 0;
}

}  // namespace mu
