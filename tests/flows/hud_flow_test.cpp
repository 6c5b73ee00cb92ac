// The HUD's rules in whole runs of the program: Tag matches end when one colour holds every
// monster, the place of a finished match is the scoreboard's rank, and a break ends through the
// continue button (headless, by widget path) instead of freezing the match for good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_world.h"
#include "support/processes.h"

namespace mu::testing {
namespace {

int RunGame(const std::string& args, std::string& err, const TempDir& dir) {
  std::string errFile = dir.str() + "/stderr.txt";
  std::string cmd = std::string("'") + MUNCHORA_BINARY + "' --data-dir '" + dir.str() + "/profile' " + args + " 2> '" +
                    errFile + "' >/dev/null";
  int status = std::system(cmd.c_str());
  std::ifstream e(errFile);
  err.assign(std::istreambuf_iterator<char>(e), {});
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<nlohmann::json> Events(const std::string& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

nlohmann::json Json(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Sanitizer builds run ten times slower: they play the first six matches (the sixth is the one
// that stood still) instead of all twenty.
// Only the full run is sure to see a colour win (the win itself is checked by the HUD's rule
// tests). A Tag match of seed 42 lasts from seconds to half an hour of play, so the full run's time
// has room for twenty of them (about 5 100 s). Interstitials hold the match while they play, so the
// ranked runs are long enough for two ends in both modes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kTagMatches = 6;
constexpr const char* kTagSeconds = "1300";
constexpr bool kTagRunSeesAColourWin = false;
constexpr const char* kRankRun = "--matches 2 --seconds 1200";
#else
constexpr int kTagMatches = 20;
constexpr const char* kTagSeconds = "7000";
constexpr bool kTagRunSeesAColourWin = true;
constexpr const char* kRankRun = "--matches 4 --seconds 1800";
#endif

// Every monster of one colour used to end nothing: the sixth match of this run stood still for the
// rest of its 9000 s. Now each of the twenty matches ends.
TEST(HudFlow, TagMatchesEndWhenOneColourHoldsEveryMonster) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  std::string events = dir.str() + "/e.jsonl", summary = dir.str() + "/s.json", err;
  ASSERT_EQ(RunGame("--simulate --mode tag --autopilot --matches " + std::to_string(kTagMatches) + " --seconds " +
                        kTagSeconds + " --seed 42 --events '" + events + "' --summary '" + summary + "'",
                    err, dir),
            0)
      << err;
  nlohmann::json s = Json(summary);
  EXPECT_EQ(s["matches_started"], kTagMatches);
  EXPECT_EQ(s["matches_ended"], kTagMatches);
  EXPECT_EQ(s["invariant_violations"], 0) << s["violations"].dump();
  int tagEnds = 0, matchEnds = 0;
  for (const nlohmann::json& e : Events(events)) {
    if (e["type"] == "death" && e["cause"] == "tag_end") ++tagEnds;
    if (e["type"] == "match_end") {
      ++matchEnds;
      EXPECT_EQ(e["place"], 0) << "Tag has no ranking rows: the place stays 0";
    }
  }
  if (kTagRunSeesAColourWin) {
    EXPECT_GT(tagEnds, 0) << "some matches end with a colour's win";
  }
  EXPECT_EQ(matchEnds, kTagMatches);
}

TEST(HudFlow, FfaAndTeamsMatchesEndOnTheScoreboardRank) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  for (const char* mode : {"ffa", "teams"}) {
    TempDir dir;
    std::string events = dir.str() + "/e.jsonl", err;
    ASSERT_EQ(RunGame(std::string("--simulate --mode ") + mode + " --autopilot " + kRankRun + " --seed 3 --events '" +
                          events + "' --summary '" + dir.str() + "/s.json'",
                      err, dir),
              0)
        << err;
    int ends = 0;
    for (const nlohmann::json& e : Events(events)) {
      if (e["type"] != "match_end") continue;
      ++ends;
      EXPECT_GE(e["place"].get<int>(), 1) << mode << ": " << e.dump();
      EXPECT_LE(e["place"].get<int>(), 20) << mode << ": " << e.dump();
    }
    EXPECT_GE(ends, 2) << mode;
  }
}

// The repro of the freeze: no bots, a break after 200 s of play. The break panel holds the match
// until its continue button is pressed, and then goes.
TEST(HudFlow, TheBreakPanelHoldsTheMatchUntilContinueIsPressed) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  std::string d = dir.str();
  std::ofstream(d + "/script.txt") << "wait 194.5\n"
                                      "expect HUD/BreakTimeNotification/Value 5\n"
                                      "wait 6\n"
                                      "expect HUD/BreakTimePanel/Window/Header/Title BREAK TIME\n"
                                      "dump "
                                   << d
                                   << "/frozen.json\n"
                                      "wait 10\n"
                                      "press HUD/BreakTimePanel/Window/ContinueButton\n"
                                      // the break interstitial plays (5 s) and closes itself
                                      "wait 7\n"
                                      "dump "
                                   << d << "/after.json\n";
  std::string err;
  ASSERT_EQ(RunGame("--headless --mode ffa --bots 0 --seed 3 --script '" + d + "/script.txt'", err, dir), 0) << err;
  auto active = [](const nlohmann::json& doc, const std::string& path) {
    for (const auto& w : doc["widgets"])
      if (w["path"] == path) return w.value("active", true);
    return false;
  };
  nlohmann::json frozen = Json(d + "/frozen.json"), after = Json(d + "/after.json");
  EXPECT_EQ(frozen["state"], "Game");
  EXPECT_TRUE(active(frozen, "HUD/BreakTimePanel"));
  EXPECT_FALSE(active(after, "HUD/BreakTimePanel"));
  EXPECT_TRUE(active(after, "HUD/ScorePanel/ScoreText")) << "the match goes on";
}

// Every in-match panel opened and answered from a script by widget path, headless.
TEST(HudFlow, EveryPanelIsReachableAndAnswerableFromAScript) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  std::string d = dir.str();
  std::ofstream(d + "/script.txt") << "wait 1\n"
                                      "press HUD/PauseButton\n"
                                      "wait 0.6\n"
                                      "expect HUD/ExitPanel/Window/Header/Title LEAVE THE MATCH?\n"
                                      "press HUD/ExitPanel/Window/NoButton\n"
                                      "key Escape\n"
                                      "wait 0.6\n"
                                      "key Escape\n"
                                      "key F9\n"
                                      "wait 1.2\n"
                                      "expect HUD/BreakTimeNotification/Value 5\n"
                                      "wait 5\n"
                                      "press HUD/BreakTimePanel/Window/ContinueButton\n"
                                      // the break interstitial plays (5 s) and closes itself
                                      "wait 6\n"
                                      "key F8\n"
                                      "wait 0.3\n"
                                      "expect HUD/ClosingArenaPanel/Window/Value 3\n"
                                      "wait 1\n"
                                      "expect HUD/ClosingArenaPanel/Window/Value 2\n"
                                      "wait 6\n"
                                      "dump "
                                   << d << "/closed.json\n";
  std::string err;
  ASSERT_EQ(RunGame("--headless --mode ffa --bots 7 --seed 5 --script '" + d + "/script.txt'", err, dir), 0) << err;
  nlohmann::json closed = Json(d + "/closed.json");
  EXPECT_EQ(closed["menu"], "EndMenu") << "the closed arena ends the match";

  // The extra-life offer in Teams: declined by its button once it shows.
  std::ofstream(d + "/life.txt") << "wait 1\n"
                                    "key F7\n"
                                    "wait 4.5\n"
                                    "press ExtraLifeMenu/Window/NoThanksButton\n"
                                    "wait 0.2\n"
                                    "dump "
                                 << d << "/life.json\n";
  ASSERT_EQ(RunGame("--headless --mode teams --seed 5 --script '" + d + "/life.txt'", err, dir), 0) << err;
  EXPECT_EQ(Json(d + "/life.json")["menu"], "EndMenu");
}

}  // namespace
}  // namespace mu::testing
