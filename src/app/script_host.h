#pragma once
// What the client and the headless run share above the runtime: the UI canvas, the game (booted in
// the start-up order, with its menus, the match HUD and the camera) or the UI test screen when asked
// for, and the script driver. Both loops call Frame() with their dt; the client adds
// the window, the renderer and the sound device around it.
#include <memory>
#include <string>

#include "app/options.h"

namespace mu {

struct AppContext;
class AudioDevice;
class UICanvas;
class UIDemo;
class ScriptRunner;
class GameWorld;
class QuickPlayView;
class AdvertView;
class SaveNotice;

class ScriptHost {
 public:
  ScriptHost();
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Boots the runtime (engine, profile store) and builds the canvas, the game (or the UI test
  // screen) and the script. Returns false with a message on stderr (exit code in `exitCode`).
  bool Start(const AppOptions& options, bool headless);
  // Builds the game on the runtime (with --bots and --food when given) and runs its start-up (the
  // loading sequence plays in frames).
  bool StartGame(const AppOptions& options, std::string& error);
  // One frame: script commands due now, then Engine::Frame(dt).
  void Frame(double dt);
  // Whether the run should end now (the script finished or failed, or --seconds passed).
  bool Done() const;
  // The exit code of the run: the script's result, 0 without one.
  int ExitCode() const;
  // Prints the script's failure, if any, to stderr.
  void ReportScript() const;

  std::unique_ptr<AppContext> context;
  std::unique_ptr<UICanvas> canvas;
  std::unique_ptr<UIDemo> demo;
  std::unique_ptr<GameWorld> world;  // the game; none with the UI test screen
  std::unique_ptr<QuickPlayView> view;
  std::unique_ptr<AdvertView> advert;  // the local provider's full-screen advert
  std::unique_ptr<SaveNotice> notice;  // over everything: the profile cannot be saved
  std::unique_ptr<ScriptRunner> script;
  // The sound output: the client sets its device before Start; otherwise a silent one.
  std::unique_ptr<AudioDevice> audio;
  double secondsLimit = -1;
  int exitCode = 0;
};

}  // namespace mu
