// The browser side of platform/host.h: the page's animation frames drive the loop
// (emscripten_set_main_loop_arg), the user files live in a folder backed by IndexedDB (IDBFS) that
// is loaded before the first frame and copied back after acknowledged changes (at most once a
// frame) and when the page is hidden, and links open in a new tab. The page side is web_host.js.
// Under Node (the test suites) only the rules on processes and links matter.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cerrno>
#include <utility>

#include "platform/host.h"

extern "C" {
void munchora_mount_user_files(const char* dir);
int munchora_user_files_ready();
int munchora_user_files_busy();
void munchora_save_user_files();
void munchora_game_ended(int code);
int munchora_open_url(const char* url);
}

namespace mu::host {

namespace {

bool gUserFilesChanged = false;

struct Running {
  FrameLoop loop;
  bool started = false;
};

void End(Running* r) {
  emscripten_cancel_main_loop();
  const int code = r->loop.finish();
  delete r;
  munchora_save_user_files();
  munchora_game_ended(code);
}

void Frame(void* arg) {
  auto* r = static_cast<Running*>(arg);
  if (!r->started) {
    // The profile is read at start, so nothing starts before IndexedDB has handed the files over.
    if (!munchora_user_files_ready()) return;
    r->started = true;
    if (!r->loop.start()) {
      End(r);
      return;
    }
  }
  const bool more = r->loop.step();
  if (gUserFilesChanged) {
    gUserFilesChanged = false;
    munchora_save_user_files();
  }
  if (!more) End(r);
}

}  // namespace

int RunFrameLoop(FrameLoop loop, const std::string& userDir) {
  munchora_mount_user_files(userDir.c_str());
  auto* r = new Running{std::move(loop)};
  emscripten_set_main_loop_arg(Frame, r, 0, 1);
  return 0;  // not reached: the browser owns the loop from here
}

bool FramesPacedByHost() { return true; }

void UserFilesChanged() { gUserFilesChanged = true; }

bool UserFilesHeldElsewhere() { return munchora_user_files_busy() != 0; }

bool CanStartProcesses() { return false; }

int StartProgram(const std::vector<std::string>&, pid_t&) { return ENOSYS; }

bool OpenUrlInBrowser(const std::string& url) { return munchora_open_url(url.c_str()) != 0; }

}  // namespace mu::host
#endif
