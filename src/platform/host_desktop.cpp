// The desktop side of platform/host.h (the browser side is web_host.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/host.h"

#include <fcntl.h>
#include <spawn.h>

// POSIX leaves this declaration to the program; StartProgram passes it on so that the child
// inherits the environment.
extern char** environ;

namespace mu::host {

int RunFrameLoop(FrameLoop loop, const std::string&) {
  if (loop.start()) {
    while (loop.step()) {
    }
  }
  return loop.finish();
}

bool FramesPacedByHost() { return false; }

void UserFilesChanged() {}

bool UserFilesHeldElsewhere() { return false; }

bool CanStartProcesses() { return true; }

int StartProgram(const std::vector<std::string>& argv, pid_t& pid) {
  std::vector<char*> args;
  // These pointers borrow the strings in argv, which must outlive the spawn call. argv needs at
  // least the program name, since args[0] is used below.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // posix_spawnp returns the error number itself instead of setting errno, so rc can go straight
  // to the caller.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

bool OpenUrlInBrowser(const std::string&) { return false; }

}  // namespace mu::host
#endif
