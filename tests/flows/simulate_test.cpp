// munchora3d --simulate, run as the program: the summary of a headless match in each mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <map>
#include <sstream>
#include <vector>

#include "support/processes.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

// What one run left behind. The defaults stand for a run that gave nothing: exit code -1 and a
// null summary, which fails the callers' is_object() checks.
struct SimRun {
  int exitCode = -1;
  std::string stderrText;
  nlohmann::json summary;
};

// Runs the program with the arguments; the summary goes to a file in `dir`.
SimRun Simulate(const TempDir& dir, const std::string& args) {
  std::string summary = dir.str() + "/summary.json";
  std::string err = dir.str() + "/stderr.txt";
  // A test may run twice in the same directory; without this, a run that wrote no summary would be
  // judged by the one before it.
  std::remove(summary.c_str());
  // Paths are quoted for the shell, but the arguments are passed as they are, so callers quote any
  // path they put in them.
  std::string cmd = std::string("'") + MUNCHORA_BINARY + "' --simulate --data-dir '" + dir.str() + "' --summary '" +
                    summary + "' " + args + " 2> '" + err + "'";
  SimRun r;
  int status = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code; -1 marks a shell that did not exit
  // normally.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(err);
  r.stderrText.assign(std::istreambuf_iterator<char>(e), {});
  std::ifstream in(summary);
  // With exceptions off, a broken summary becomes a discarded value instead of a throw, and the
  // caller's assertion reports it.
  if (in) r.summary = nlohmann::json::parse(in, nullptr, false);
  return r;
}

TEST(Simulate, EveryModePlaysItsSecondsAndReportsTheMatch) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  for (const char* mode : {"ffa", "teams", "tag", "br"}) {
    SimRun r = Simulate(dir, std::string("--mode ") + mode + " --seconds 6 --seed 21");
    ASSERT_EQ(r.exitCode, 0) << mode << ": " << r.stderrText;
    const auto& s = r.summary;
    ASSERT_TRUE(s.is_object()) << mode;
    EXPECT_EQ(s["mode"], mode);
    EXPECT_EQ(s["seed"], 21);
    // 6 simulated seconds at 60 frames per second make 360 frames, however long the run takes on
    // the clock.
    EXPECT_EQ(s["frames"], 360);
    EXPECT_NEAR(s["sim_seconds"].template get<double>(), 6.0, 1e-3);
    EXPECT_GE(s["wall_seconds"].template get<double>(), 0.0);
    EXPECT_EQ(s["monsters"], 20);
    EXPECT_EQ(s["player_alive"], true);
    EXPECT_EQ(s["matches_started"], 1);
    EXPECT_EQ(s["arena_setups"], 1);
    EXPECT_EQ(s["start_up"].front(), "CheckGDPR");
  }
}

TEST(Simulate, SameSeedSameSummary) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  // Separate directories, because the profile is kept in the data directory and the second run
  // would otherwise start from what the first one saved.
  TempDir a, b;
  SimRun first = Simulate(a, "--mode tag --seconds 4 --seed 5");
  SimRun second = Simulate(b, "--mode tag --seconds 4 --seed 5");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  // These three measure real time and differ between equal runs; the rest of the summary has to
  // match exactly.
  for (const char* wallClock : {"wall_seconds", "frame_ms_p50", "frame_ms_p99"}) {
    first.summary.erase(wallClock);
    second.summary.erase(wallClock);
  }
  EXPECT_EQ(first.summary, second.summary);
}

TEST(Simulate, BadDataStopsWithOneLineAndAnErrorCode) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  TempDir data;
  // The whole data directory is copied so that scene.json is the only thing wrong with it, and the
  // originals stay untouched.
  std::filesystem::copy(MUNCHORA_DATA_DIR, data.path(), std::filesystem::copy_options::recursive |
                                                         std::filesystem::copy_options::overwrite_existing);
  // Opening the stream empties the copied file, and the temporary closes at the end of the
  // statement, so the cut text is on disk before the program starts.
  std::ofstream(data.str() + "/scene.json") << "{\"playerCount\": 20,";  // cut short
  SimRun r = Simulate(dir, "--mode ffa --seconds 1 --data-path '" + data.str() + "'");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("scene.json"), std::string::npos) << r.stderrText;
  EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

// Every line of an event stream, parsed; an unparsable line fails the test.
std::vector<nlohmann::json> ReadEvents(const std::string& path) {
  // A file that cannot be opened gives an empty list, so callers check for that. Bad lines are
  // left out after the failure is recorded, and reading goes on to the end.
  std::vector<nlohmann::json> events;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto e = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(e.is_object()) << line;
    if (e.is_object()) events.push_back(std::move(e));
  }
  return events;
}

// Reads the bytes unchanged for an exact comparison. A missing file reads as an empty string, so a
// caller comparing two files must also check that there is content.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sanitizer builds run ten times slower: they play three minutes instead of ten.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kLongRunSeconds = "180";
#else
constexpr const char* kLongRunSeconds = "600";
#endif

// The parameter is the mode's name as --mode takes it; the summary and the match_start events must
// give the same name back.
class SimulateMode : public ::testing::TestWithParam<std::string> {};

// Ten minutes in each mode with the autopilot: the run holds every invariant, and its stream
// tells the same story as its summary.
TEST_P(SimulateMode, TenMinutesKeepTheInvariantsAndTheStreamMatchesTheSummary) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  {
    const std::string mode = GetParam();
    std::string events = dir.str() + "/events.jsonl";
    SimRun r = Simulate(dir, "--mode " + mode + " --seconds " + kLongRunSeconds +
                                 " --seed 4 --autopilot --matches 3 --events '" + events + "'");
    ASSERT_EQ(r.exitCode, 0) << mode << ": " << r.stderrText;
    const auto& s = r.summary;
    ASSERT_TRUE(s.is_object()) << mode;
    EXPECT_EQ(s["invariant_violations"], 0) << mode << ": " << s["violations"].dump();
    EXPECT_GT(s["kills"].get<int>(), 0) << mode;
    EXPECT_LE(s["frame_ms_p50"].get<double>(), s["frame_ms_p99"].get<double>()) << mode;
    EXPECT_LE(s["alive_at_end"].get<int>(), s["monsters"].get<int>()) << mode;

    std::vector<nlohmann::json> ev = ReadEvents(events);
    ASSERT_FALSE(ev.empty()) << mode;
    EXPECT_EQ(ev.front()["type"], "match_start") << mode;
    // The stream holds one line per event, so a lost or half-written line shows up as a difference
    // from the program's own count.
    EXPECT_EQ(static_cast<int64_t>(ev.size()), s["events"].get<int64_t>()) << mode;
    std::map<std::string, int> count;
    double lastT = 0;
    const bool teams = mode == "teams", tag = mode == "tag";
    bool closing = false;
    // Starting from -1 makes the first stage of a match 0; after that a skipped or repeated stage
    // fails the +1 check.
    int lastStage = -1;
    for (size_t i = 0; i < ev.size(); ++i) {
      const auto& e = ev[i];
      std::string type = e["type"];
      ++count[type];
      double t = e["t"];
      if (type == "match_start") {
        EXPECT_EQ(e["mode"], mode);
        // Each match restarts the clock at zero, so this event is exempt from the running-time
        // check and sets lastT back to 0 for the events that follow.
        EXPECT_EQ(t, 0.0);
      } else {
        EXPECT_GE(t, lastT) << mode << " line " << i;  // time runs forward within a match
      }
      lastT = t;
      if (type == "kill") {
        // Rivals only, named by index, with the colours of the mode and null elsewhere.
        EXPECT_NE(e["killer"], e["victim"]);
        EXPECT_EQ(e["killer_team"].is_string(), teams) << e.dump();
        EXPECT_EQ(e["killer_tag"].is_string(), tag) << e.dump();
        if (teams) { EXPECT_NE(e["killer_team"], e["victim_team"]) << e.dump(); }
        if (tag) { EXPECT_NE(e["killer_tag"], e["victim_tag"]) << e.dump(); }
        EXPECT_EQ(e["victim_shield"], false) << e.dump();
        if (e["killer_ghost"] == true) { EXPECT_EQ(e["killer_mass"], e["killer_mass_after"]) << e.dump(); }
        // The victim's death follows in the same step.
        ASSERT_LT(i + 1, ev.size());
        // The bounds check above must be an ASSERT: a kill on the last line would otherwise read
        // past the end of the list here.
        EXPECT_EQ(ev[i + 1]["type"], "death");
        EXPECT_EQ(ev[i + 1]["victim"], e["victim"]);
        EXPECT_EQ(ev[i + 1]["cause"], "eaten");
        EXPECT_EQ(ev[i + 1]["t"], e["t"]);
      }
      if (type == "respawn") {
        EXPECT_NE(mode, "br") << "nobody comes back in battle royale";
        EXPECT_EQ(e["team"].is_string(), teams) << e.dump();
        EXPECT_EQ(e["tag"].is_string(), tag) << e.dump();
      }
      if (type == "boost" || type == "bomb") { EXPECT_GE(e["mass"].get<int>(), 0); }
      // Battle royale: stages in order within a match; the closing kills only after it was announced.
      if (type == "match_start") closing = false, lastStage = -1;
      if (type == "arena_closing") closing = true;
      if (type == "safe_area_stage") {
        EXPECT_EQ(e["stage"].get<int>(), lastStage + 1) << e.dump();
        lastStage = e["stage"];
      }
      // The flag is set by an earlier line of the same match and cleared at match_start, so an
      // announcement from the previous match does not excuse this death.
      if (type == "death" && e["cause"] == "closing") { EXPECT_TRUE(closing) << mode << " line " << i; }
    }
    if (mode == "br") { EXPECT_GT(count["safe_area_stage"], 1); }
    // Looking up a type that did not occur gives 0, so a mode without respawns, for example, is
    // compared as 0 with the summary.
    EXPECT_EQ(count["kill"], s["kills"]) << mode;
    EXPECT_EQ(count["death"], s["deaths"]) << mode;
    EXPECT_EQ(count["respawn"], s["respawns"]) << mode;
    EXPECT_EQ(count["match_start"], s["matches_started"]) << mode;
    EXPECT_EQ(count["match_end"], s["matches_ended"]) << mode;
    // Each kill brings its own death event, and deaths with another cause, such as the closing
    // arena, come on top.
    EXPECT_GE(count["death"], count["kill"]) << mode;
  }
}
INSTANTIATE_TEST_SUITE_P(EveryMode, SimulateMode, ::testing::Values("ffa", "teams", "tag", "br"));

TEST(Simulate, SameSeedSameEventStream) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir a, b;
  std::string ea = a.str() + "/e.jsonl", eb = b.str() + "/e.jsonl";
  SimRun first = Simulate(a, "--mode ffa --seconds 90 --seed 9 --autopilot --events '" + ea + "'");
  SimRun second = Simulate(b, "--mode ffa --seconds 90 --seed 9 --autopilot --events '" + eb + "'");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  std::string streamA = ReadFile(ea);
  // Guards the comparison below: two missing or empty streams would be equal as well.
  EXPECT_GT(std::count(streamA.begin(), streamA.end(), '\n'), 3);
  EXPECT_EQ(streamA, ReadFile(eb));
}

TEST(Simulate, UnwritableEventFileStopsTheRun) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  // The parent directories do not exist in the new temporary directory, so the event file cannot
  // be opened.
  SimRun r = Simulate(dir, "--mode ffa --seconds 1 --events '" + dir.str() + "/no/such/dir/e.jsonl'");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("events"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace mu::testing

namespace mu::testing {
namespace {

// The autopilot plays the whole loop (death, extra-life offer declined, end menu, level-ups,
// play again); the profile ends holding what the matches paid, and the same run from a fresh
// profile gives the same profile.
TEST(Simulate, MatchesPayIntoTheProfileTheSameWayEveryRun) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  const std::string args = "--mode br --seconds 300 --seed 3 --autopilot --matches 3";
  TempDir first, second;
  SimRun a = Simulate(first, args);
  SimRun b = Simulate(second, args);
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  // A reference into the first run's summary. It still shows that run's profile after the third
  // run, which has its own SimRun.
  const nlohmann::json& p = a.summary["profile"];
  EXPECT_EQ(p, b.summary["profile"]);

  const nlohmann::json& paid = a.summary["match_rewards"];
  ASSERT_GE(paid.size(), 2u) << "at least two matches ended within the run";
  EXPECT_EQ(a.summary["matches_paid"], paid.size());
  // Both runs began with an empty profile, so the totals over the paid matches must account for
  // everything in it. The best score is a maximum, not a sum.
  int coins = 0, xp = 0, trophies = 0, kills = 0, best = 0;
  for (const auto& m : paid) {
    coins += m["coins"].get<int>();
    xp += m["xp"].get<int>();
    trophies += m["trophies"].get<int>();
    kills += m["kills"].get<int>();
    best = std::max(best, m["score"].get<int>());
  }
  // Every level from 2 up to the one reached paid 70 x V coins and V gems; no video doubles
  // anything headless.
  int level = p["level"].get<int>();
  ASSERT_GE(level, 2) << "the matches gained a level";
  int gems = 0;
  // For level 3 this gives 2 + 3 = 5 gems, and the same levels paid 70 x 5 = 350 coins on top of
  // the match coins.
  for (int v = 2; v <= level; ++v) gems += v;
  EXPECT_EQ(p["gems"], gems);
  EXPECT_EQ(p["coins"], coins + 70 * gems);
  EXPECT_EQ(p["xp"], xp);
  EXPECT_EQ(p["trophies"], trophies);
  EXPECT_EQ(p["total_kills"], kills);
  EXPECT_EQ(p["best_score"], best);
  ASSERT_EQ(p["quests"].size(), 3u);
  int progress = 0;
  // Summed over the three quests, because which of them moved on depends on how the matches went.
  for (const auto& q : p["quests"]) progress += q["progress"].get<int>();
  EXPECT_GT(progress, 0) << "the quests kept some progress";

  // The same profile plays on: the next run adds to it.
  SimRun c = Simulate(first, args);
  ASSERT_EQ(c.exitCode, 0) << c.stderrText;
  EXPECT_GT(c.summary["profile"]["coins"].get<int>(), p["coins"].get<int>());
  EXPECT_GT(c.summary["profile"]["xp"].get<int>(), p["xp"].get<int>());
}

}  // namespace
}  // namespace mu::testing
