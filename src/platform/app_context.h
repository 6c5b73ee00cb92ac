#pragma once
// What a running game is made of below the game rules: the engine, the profile store, the phrases,
// the device services, and where files are. The program boots it once (BootRuntime) and every run
// mode (client, headless, simulate) builds the game on top of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mu {

class Engine;
class PlayerPrefs;
class Localization;
struct DeviceServices;
class UICanvas;
class AudioDevice;
class DataDirLock;

struct BootOptions {
  std::string dataDir;   // profile and user files; empty = DefaultDataDir()
  std::string dataPath;  // game data folder; empty = the shipped data
  uint64_t seed = 0;     // 0 = from the clock
  bool fakeServices = false;  // the scriptable test doubles instead of the local services
  bool headless = true;
  // A profile of its own in memory instead of the data dir's (a simulation without --data-dir):
  // the data dir's profile is neither opened nor locked.
  bool memoryProfile = false;
  // What this run is, for the message a second copy on the same data dir gets.
  std::string holder = "the game";
  // How long to wait for another copy to let go of the data dir before giving up.
  double lockWaitSeconds = 2;
  double clockOffsetHours = 0;  // the device clock runs this many hours ahead (negative: behind)
  std::string language;         // one of the eleven language names; empty = from the system locale
};

struct AppContext {
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Held for the whole run: one copy of the game per data dir (null when the run does not use the
  // data dir's profile, or no lock file could be made there). Declared first, so it goes last.
  std::unique_ptr<DataDirLock> lock;

  std::string dataDir;
  std::string dataPath;
  uint64_t seed = 0;
  bool headless = true;
  int targetFrameRate = 60;

  std::unique_ptr<Engine> engine;
  std::unique_ptr<PlayerPrefs> prefs;
  std::unique_ptr<Localization> localization;
  std::unique_ptr<DeviceServices> services;
  // Set by the run mode (not owned): the UI root the game builds its menus under, and the sound
  // output (silent in headless runs and without a device).
  UICanvas* ui = nullptr;
  AudioDevice* audio = nullptr;

  // Filled in by the game once it exists: the name of the open menu ("" when none) and the game
  // state ("Menu" or "Game"), for script dumps.
  std::function<std::string()> currentMenuName;
  std::function<std::string()> currentStateName;
  // The application's pause callback (true: gone to the background, false: back), for the run
  // modes to call when the window is hidden and shown again.
  std::function<void(bool)> applicationPause;
};

// Takes the data dir's lock, reads data/engine.json, creates the engine with the seed, opens the
// profile store in the data dir, loads the phrases and starts the device services. (The game
// writes its default profile keys itself, first thing in its start-up.) On failure returns false
// with one line in `error`: another copy holds the data dir, or the file, the key and what was
// expected. A profile that cannot be saved is no failure: ctx.prefs->SaveProblem() says why, for
// the screens to show.
bool BootRuntime(const BootOptions& options, AppContext& ctx, std::string& error);

}  // namespace mu
