#pragma once
// The scripted driver: a plain-text list of commands run against the UI tree, one line each:
//   wait SECONDS              let the game run
//   press PATH [SECONDS]      tap the widget at PATH (through the same hit-test a tap takes); with
//                             SECONDS, first let the game run until the tap would reach it (a panel
//                             still growing in, a blocker going away), failing as press does after that
//   drag X1 Y1 X2 Y2 SECONDS  press at (X1, Y1), move to (X2, Y2) over SECONDS, release (canvas units)
//   type TEXT                 typed text into the focused input field
//   key NAME                  a key press ("Return", "Backspace", "Escape")
//   screenshot FILE           save a PNG of the window (client only)
//   dump FILE                 write the state as JSON (menu, state, visible widgets, profile keys)
//   expect PATH TEXT          the text of the widget at PATH must be TEXT
//   advert finish             the advert on screen runs to its end and closes (a rewarded video pays)
//   advert close              press the advert's close button (before the end of a rewarded video
//                             it pays nothing); fails while the button is not offered yet
//   background SECONDS        the application goes to the background for SECONDS and comes back
//   waitfor PATH [SECONDS]    let the game run until the widget at PATH is shown (default 10 s;
//                             failing when it is not shown by then)
//   clock HOURS               move the device clock by HOURS (negative: back)
//   language NAME             switch the texts to a language ("Japanese")
//   network on|off            the device's network reachability (the connection checks answer it)
//   panel reward coin|gem|xp|skin AMOUNT   open the reward panel (developer aid: screenshots of
//   panel notenough coin|gem               panels that later menus open)
//   panel rateus | panel consent           the rate-us panel (as after a good match), the consent panel
//   stage WHAT [ARGS]         a developer set-up of the running match (app/stage.h: mass, ghost,
//                             bomb, skins, bigbot, rival, die, zone)
// Blank lines and lines starting with '#' are skipped. Paths are names from the canvas down,
// "Demo/Buttons/PlayButton". A failing line stops the script with "script:LINE: message".
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace mu {

class UICanvas;
class UIRect;
struct AppContext;

struct ScriptCommand {
  enum class Verb {
    Wait, Press, Drag, Type, Key, Screenshot, Dump, Expect, Advert, Background, WaitFor, Clock, Language, Panel, Network,
    Stage
  };
  int line = 0;
  Verb verb = Verb::Wait;
  std::string path;   // press, expect
  std::string text;   // type, key, screenshot/dump file, expect text, advert action
  std::vector<std::string> words;  // panel
  float seconds = 0;  // wait, drag, background, waitfor, press (how long it may wait)
  Vec2 from{}, to{};  // drag
};

// Parses a script; on a bad line returns false with "script:LINE: message" in error. A UTF-8
// byte-order mark in front (some editors write one) is skipped.
bool ParseScript(const std::string& source, std::vector<ScriptCommand>& out, std::string& error);
// Reads a script file: a regular file of at most 1 MiB. Otherwise false with the reason in error
// ("'dir' is a directory, not a script file").
bool ReadScriptFile(const std::string& path, std::string& source, std::string& error);

class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptCommand> commands, UICanvas& canvas, AppContext* context);

  // Saves a screenshot; null in headless runs, where `screenshot` fails.
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  // Switches the language of the texts; false for an unknown name.
  std::function<bool(const std::string& language)> setLanguage;
  // Opens a panel by kind and words (the `panel` verb); false with an error for bad words.
  std::function<bool(const std::vector<std::string>& words, std::string& error)> openPanel;
  // Runs a stage line ("mass 20000"); null where there is no match to stage.
  std::function<bool(const std::string& line, std::string& error)> stage;

  // Runs the commands due in this frame (dt real seconds since the last call); false once the
  // script has finished or failed.
  bool Step(float dt);
  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  // "script:LINE: message" of the failing line.
  const std::string& error() const { return error_; }
  int exitCode() const { return failed_ ? 1 : 0; }

  // The widget at a path below the canvas (the canvas name in front is allowed); null if missing.
  static UIRect* FindWidget(UICanvas& canvas, const std::string& path);
  // The text a widget shows: a text's text, an input field's text, a button's label.
  static bool WidgetText(UIRect* widget, std::string& text);
  // The dump document (one JSON object) as text.
  static std::string DumpJson(UICanvas& canvas, AppContext* context);

 private:
  bool Run(const ScriptCommand& c, float& dt);
  bool Fail(const ScriptCommand& c, const std::string& message);
  bool Press(const ScriptCommand& c);
  bool TakesTap(const ScriptCommand& c);
  bool Advert(const ScriptCommand& c);
  std::vector<ScriptCommand> commands_;
  UICanvas& canvas_;
  AppContext* context_;
  size_t next_ = 0;
  float elapsed_ = 0;  // seconds into the current timed command
  bool started_ = false;
  bool finished_ = false, failed_ = false;
  std::string error_;
};

}  // namespace mu
