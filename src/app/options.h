#pragma once
// Everything the command line of munchora3d can say. Parsed once in app.cpp (CLI11); every mode of
// the program (client, headless, simulate, script, prefs tools) reads what it needs from here.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mu {

struct AppOptions {
  // Where things are.
  std::string dataDir;    // the profile and other user files; empty = the default user data dir
  std::string dataPath;   // where data/ is read from; empty = the data shipped with the build
  uint64_t seed = 0;      // 0 = a seed from the clock
  bool seedGiven = false;

  // Ways to run.
  bool headless = false;  // no window: fixed 1/60 s frames as fast as possible
  double seconds = -1;    // stop after this many seconds of game time (< 0: run until done / quit)
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool uiDemo = false;    // the UI test screen
  std::string script;     // --script FILE: scripted driver
  std::string screenshot; // --screenshot FILE --after SECONDS
  double after = 1.0;
  int benchFrames = 0;    // --bench-frames N: render N frames, print timing JSON, exit
  double clockOffsetHours = 0;  // --clock-offset HOURS: the device clock runs ahead (or behind)
  std::string language;   // --language NAME: the phrases shown (default: the system locale)
  std::string safeArea;   // --safe-area L,T,R,B: a simulated notch, insets in window pixels
  std::string orientation = "left";  // --orientation left|right: which way the landscape phone is held
  int paceReport = 0;     // --pace-report N: run N paced frames, print their spacing as JSON, exit

  // Developer aids for the profile store.
  bool prefsDump = false;
  std::vector<std::string> prefsSet;  // KEY=VALUE
  double lockWait = 10;               // seconds the profile tools wait for another copy to let go

  // Headless matches.
  bool simulate = false;
  std::string mode = "ffa";           // ffa | teams | tag | br
  std::string modeShortcut;           // --mode given without --simulate: straight into that match
  std::string eventsFile;             // --events FILE: one JSON object per line
  std::string summaryFile;            // --summary FILE: the JSON summary (stdout otherwise)
  bool autopilot = false;
  int matches = 1;
  int bots = -1;                      // override of the configured bot count (< 0: configured)
  int food = -1;                      // override of the configured food count
  bool noAds = false;                 // interstitials (and break time) off
};

// Splits "KEY=VALUE"; nullopt when there is no '=' or the key is empty.
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text);

}  // namespace mu
