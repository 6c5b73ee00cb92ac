#include "app/app.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/modes.h"
#include "app/options.h"

namespace mu {

std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  return std::make_pair(text.substr(0, eq), text.substr(eq + 1));
}

namespace {

// Fills the options from the command line; returns an exit code when the program should stop now.
std::optional<int> Parse(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Munchora 3D: eat, grow and outlast the other monsters in the arena.", "munchora3d"};
  app.add_option("--data-dir", o.dataDir, "Folder of the profile and other user files")->type_name("DIR");
  app.add_option("--data-path", o.dataPath, "Folder the game data is read from (default: the shipped data)")
      ->type_name("DIR");
  app.add_option("--seed", o.seed, "Seed of the game's random source")->type_name("N");
  app.add_flag("--headless", o.headless, "Run without a window, at a fixed 1/60 s frame, as fast as possible");
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->type_name("S");
  app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  app.add_option("--width", o.width, "Window width")->type_name("PX");
  app.add_option("--height", o.height, "Window height")->type_name("PX");
  app.add_flag("--ui-demo", o.uiDemo, "Show the UI test screen with every widget kind");
  app.add_option("--script", o.script, "Drive the game with a script of commands")->type_name("FILE");
  app.add_option("--screenshot", o.screenshot, "Save a PNG of the window after --after seconds and exit")
      ->type_name("FILE");
  app.add_option("--after", o.after, "Seconds before --screenshot is taken")->type_name("SECONDS");
  app.add_option("--bench-frames", o.benchFrames, "Render N frames, print their timing as JSON and exit")
      ->type_name("N");
  app.add_flag("--prefs-dump", o.prefsDump, "Print every profile key with its value as JSON and exit");
  app.add_option("--prefs-set", o.prefsSet, "Set a profile key (an integer when VALUE is one, else text) and exit")
      ->type_name("KEY=VALUE");
  app.add_flag("--simulate", o.simulate, "Play a match headless and print a JSON summary");
  app.add_option("--mode", o.mode, "Game mode of --simulate")->check(CLI::IsMember({"ffa", "teams", "tag", "br"}));
  app.add_option("--events", o.eventsFile, "Write the match events, one JSON object a line")->type_name("FILE");
  app.add_option("--summary", o.summaryFile, "Write the JSON summary to this file instead of stdout")
      ->type_name("FILE");
  app.add_flag("--autopilot", o.autopilot, "Let a bot brain steer the player's monster");
  app.add_option("--matches", o.matches, "Matches in a row with --autopilot")->check(CLI::PositiveNumber);
  app.add_option("--bots", o.bots, "Override the number of bots")->check(CLI::NonNegativeNumber);
  app.add_option("--food", o.food, "Override the number of food items")->check(CLI::NonNegativeNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  o.seedGiven = app.count("--seed") > 0;
  for (const std::string& s : o.prefsSet) {
    if (!SplitAssignment(s)) {
      std::fprintf(stderr, "munchora3d: --prefs-set expects KEY=VALUE, got '%s'\n", s.c_str());
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions o;
  if (auto code = Parse(argc, argv, o)) return *code;
  if (o.prefsDump || !o.prefsSet.empty()) return RunPrefsTool(o);
  if (o.simulate) return RunSimulate(o);
  if (o.headless) return RunHeadless(o);
  return RunClient(o);
}

}  // namespace mu
