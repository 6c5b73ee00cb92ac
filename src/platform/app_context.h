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

struct BootOptions {
  std::string dataDir;   // profile and user files; empty = DefaultDataDir()
  std::string dataPath;  // game data folder; empty = the shipped data
  uint64_t seed = 0;     // 0 = from the clock
  bool fakeServices = false;  // the scriptable test doubles instead of the local services
  bool headless = true;
};

struct AppContext {
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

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
};

// Reads data/engine.json, creates the engine with the seed, opens the profile store in the data dir,
// loads the phrases and starts the device services. (The game writes its default profile keys
// itself, first thing in its start-up.) On failure returns false with one line
// in `error` naming the file, the key and what was expected.
bool BootRuntime(const BootOptions& options, AppContext& ctx, std::string& error);

}  // namespace mu
