/*
 * Turns the command line into one AppOptions and hands it to the runner that fits. Parse describes
 * the options to CLI11, which writes straight into the fields, with NumberFrom checking the
 * numbers that have a range. It returns an exit code when the program must stop there, for help as
 * well as for errors. RunApp goes on only without such a code, so the runners receive ranged
 * numbers within their bounds and --prefs-set entries that have a key.
 */
#include "app/app.h"

#include <CLI/CLI.hpp>

#include <fmt/core.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/modes.h"
#include "app/options.h"

namespace mu {

// Splits at the first equals sign, so "A=B=C" gives "A" and "B=C", and "A=" gives an empty value.
// Text without the sign, or with nothing before it, gives nullopt.
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  return std::make_pair(text.substr(0, eq), text.substr(eq + 1));
}

namespace {

// A double cannot hold this value and rounds it up to 2^64. That is why Bound writes the digits as
// text and NumberFrom leaves this upper end to strtoull.
constexpr double kMaxUint64 = 18446744073709551615.0;

// A bound as --help and the error lines write it.
std::string Bound(double v) { return v >= kMaxUint64 ? "18446744073709551615" : fmt::format("{}", v); }

// A number given on the command line: the whole text is one number (a whole one when `whole`,
// written with digits only), finite and from lo to hi. The ranges are in --help.
CLI::Validator NumberFrom(double lo, double hi, bool whole) {
  // CLI11 takes an empty string as accepted and any other text as the error to report.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        bool ok = !text.empty();
        double v = 0;
        if (ok && whole) {
          // Digits only, because strtoull would skip leading spaces and turn "-1" into a huge
          // number. The largest 64-bit value has 20 digits.
          ok = text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 20;
          if (ok) {
            // A successful call leaves errno as it was, so it is cleared first.
            // 99999999999999999999 has 20 digits but overflows, which shows only in errno.
            errno = 0;
            const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
            ok = errno == 0;
            v = static_cast<double>(n);
            // Exact against the upper end, which may be 2^64 - 1 (not a double).
            if (ok && hi >= kMaxUint64) return std::string();
            // Compared as integers, before any rounding to double can matter; the lower end is
            // checked below, together with the fractional case.
            ok = ok && n <= static_cast<unsigned long long>(hi);
          }
        } else if (ok) {
          char* end = nullptr;
          errno = 0;
          v = std::strtod(text.c_str(), &end);
          // The end pointer rejects "12abc" and the finite check "inf" and "nan", while errno
          // catches overflow such as 1e999. Leading spaces need their own test because strtod
          // skips them.
          ok = errno == 0 && end == text.c_str() + text.size() && std::isfinite(v) &&
               !std::isspace(static_cast<unsigned char>(text[0]));
        }
        ok = ok && v >= lo && v <= hi;
        if (ok) return std::string();
        return fmt::format("expected {} from {} to {}, got '{}'", whole ? "a whole number" : "a number", Bound(lo),
                           Bound(hi), text);
      },
      "", "NumberFrom");
}

// "(from 0 to 86400)" for the help text.
std::string Range(double lo, double hi) { return " (" + Bound(lo) + " to " + Bound(hi) + ")"; }

// Fills the options from the command line; returns an exit code when the program should stop now.
std::optional<int> Parse(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Munchora 3D: eat, grow and outlast the other monsters in the arena.", "munchora3d"};
  struct Limit {
    double lo, hi;
  };
  // Wide enough for every load the benchmarks and soaks use (500 bots, 50 000 food; a start-up of
  // up to 200 000 food; an hour-long soak).
  constexpr Limit kSeed{0, kMaxUint64}, kSeconds{0, 86400}, kPixels{64, 16384}, kAfter{0, 3600}, kFrames{1, 1000000},
      kMatches{1, 1000}, kBots{0, 2000}, kFood{0, 200000}, kLockWait{0, 600};
  // The help text and the check come from the same Limit, so they cannot drift apart. The value is
  // taken by reference and must outlive parsing, as the fields of o do.
  const auto number = [&app](const char* name, auto& value, const char* what, const char* type, Limit l, bool whole) {
    app.add_option(name, value, what + Range(l.lo, l.hi))->type_name(type)->check(NumberFrom(l.lo, l.hi, whole));
  };
  app.add_option("--data-dir", o.dataDir, "Folder of the profile and other user files")->type_name("DIR");
  app.add_option("--data-path", o.dataPath, "Folder the game data is read from (default: the shipped data)")
      ->type_name("DIR");
  number("--seed", o.seed, "Seed of the game's random source, 0 for one from the clock", "N", kSeed, true);
  app.add_flag("--headless", o.headless, "Run without a window, at a fixed 1/60 s frame, as fast as possible");
  number("--seconds", o.seconds, "Stop after this many seconds of game time", "S", kSeconds, false);
  app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
  number("--width", o.width, "Window width", "PX", kPixels, true);
  number("--height", o.height, "Window height", "PX", kPixels, true);
  app.add_flag("--ui-demo", o.uiDemo, "Show the UI test screen with every widget kind");
  app.add_option("--script", o.script, "Drive the game with a script of commands")->type_name("FILE");
  app.add_option("--screenshot", o.screenshot, "Save a PNG of the window after --after seconds and exit")
      ->type_name("FILE");
  number("--after", o.after, "Seconds before --screenshot is taken", "SECONDS", kAfter, false);
  number("--bench-frames", o.benchFrames, "Render N frames, print their timing as JSON and exit", "N", kFrames, true);
  app.add_option("--clock-offset", o.clockOffsetHours, "Run the device clock this many hours ahead (negative: behind)")
      ->type_name("HOURS");
  app.add_option("--language", o.language, "Language of the texts (English, Chinese, Japanese...)")->type_name("NAME");
  app.add_option("--safe-area", o.safeArea, "Simulate a notch: safe-area insets in window pixels")
      ->type_name("L,T,R,B");
  app.add_option("--orientation", o.orientation, "How the landscape phone is held (with --safe-area)")
      ->check(CLI::IsMember({"left", "right"}));
  number("--pace-report", o.paceReport, "Run N frames at the normal pace, print the spacing of their starts as JSON and exit",
         "N", kFrames, true);
  app.add_flag("--prefs-dump", o.prefsDump, "Print every profile key with its value as JSON and exit");
  app.add_option("--prefs-set", o.prefsSet, "Set a profile key (an integer when VALUE is one, else text) and exit")
      ->type_name("KEY=VALUE");
  number("--lock-wait", o.lockWait,
         "Seconds --prefs-set and --prefs-dump wait for another copy using the data dir, default 10", "SECONDS",
         kLockWait, false);
  app.add_flag("--simulate", o.simulate, "Play a match headless and print a JSON summary");
  app.add_option("--mode", o.mode, "Game mode of --simulate; without it, start straight into a match of that mode")
      ->check(CLI::IsMember({"ffa", "teams", "tag", "br"}));
  app.add_option("--events", o.eventsFile, "Write the match events, one JSON object a line")->type_name("FILE");
  app.add_option("--summary", o.summaryFile, "Write the JSON summary to this file instead of stdout")
      ->type_name("FILE");
  app.add_flag("--autopilot", o.autopilot, "Let a bot brain steer the player's monster");
  number("--matches", o.matches, "Matches in a row with --autopilot", "N", kMatches, true);
  number("--bots", o.bots, "Override the number of bots", "N", kBots, true);
  number("--food", o.food, "Override the number of food items (the arena grows with them)", "N", kFood, true);
  app.add_flag("--no-ads", o.noAds,
               "Switch interstitial adverts (and break time) off; rewarded videos and app-open adverts stay");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help arrives here as an exception too. CLI11 prints the text and gives 0 for
    // it; its various error codes all become 2.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  // Tells an explicit --seed 0 from no seed at all, which the value alone could not.
  o.seedGiven = app.count("--seed") > 0;
  if (app.count("--mode") > 0 && !o.simulate) o.modeShortcut = o.mode;
  // The whole list is checked before RunApp reaches the profile tool, so one malformed entry among
  // several stops the program with 2 before any key is set.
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
  // Tests whether a code is present, not its value, so the 0 after --help also ends the program.
  if (auto code = Parse(argc, argv, o)) return *code;
  // The order decides when several modes are given: the profile tool comes before a simulation,
  // and --simulate with --headless runs the simulation.
  if (o.prefsDump || !o.prefsSet.empty()) return RunPrefsTool(o);
  if (o.simulate) return RunSimulate(o);
  if (o.headless) return RunHeadless(o);
  return RunClient(o);
}

}  // namespace mu
