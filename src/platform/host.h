#pragma once
// What differs between the desktop build and the browser (WebAssembly) build, in one place: who
// drives the frames, where the user files live and when they reach lasting storage, whether
// processes can be started, whether another copy holds the user files, and how a link is opened. Everything else of the game is the same code.
// host_desktop.cpp holds the desktop side, web_host.cpp the browser side.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace mu::host {

// A frame loop in three parts.
struct FrameLoop {
  std::function<bool()> start;   // opens and boots; false: no frames are run (finish still is)
  std::function<bool()> step;    // one frame; false ends the loop
  std::function<int()> finish;   // tears down; the exit code
};

// Runs the loop with the user files of `userDir` in place. On the desktop: start, steps until one
// returns false, finish, and returns finish's code. In the browser the page's animation frames
// drive the steps once the user files are loaded from the browser's storage (IndexedDB); the call
// returns at once with 0 and the page keeps running.
int RunFrameLoop(FrameLoop loop, const std::string& userDir);

// Whether something else paces the frames (the browser's animation frames); when false the loop
// keeps to its frame rate itself.
bool FramesPacedByHost();

// Tells the host that a user file changed and the change was acknowledged to the game (a profile
// write returned, a file was replaced). The browser build copies the user files to IndexedDB soon
// after (at most once a frame, and when the page is hidden); the desktop's files are already there.
void UserFilesChanged();

// Whether another copy of the game holds the user files where the lock file cannot tell: in the
// browser, another tab of the site (the Web Locks API; a file lock there is in one tab's memory).
// Always false on the desktop, where the lock file itself does it (platform/data_dir_lock.h).
bool UserFilesHeldElsewhere();

// Whether this build can start other programs (not in a browser or under Node).
bool CanStartProcesses();

// Starts argv[0] (looked up on PATH) with argv, its input and output on /dev/null, never through a
// shell. 0 with the child's pid, else an errno value (ENOSYS where processes cannot be started).
int StartProgram(const std::vector<std::string>& argv, pid_t& pid);

// Opens an already checked http(s) or mailto URL where processes cannot be started: a new browser
// tab. False when the browser refused (a blocked pop-up).
bool OpenUrlInBrowser(const std::string& url);

}  // namespace mu::host
