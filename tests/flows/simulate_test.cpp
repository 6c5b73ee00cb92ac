// munchora3d --simulate, run as the program: the summary of a headless match in each mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/test_world.h"

namespace mu::testing {
namespace {

struct SimRun {
  int exitCode = -1;
  std::string stderrText;
  nlohmann::json summary;
};

// Runs the program with the arguments; the summary goes to a file in `dir`.
SimRun Simulate(const TempDir& dir, const std::string& args) {
  std::string summary = dir.str() + "/summary.json";
  std::string err = dir.str() + "/stderr.txt";
  std::remove(summary.c_str());
  std::string cmd = std::string("'") + MUNCHORA_BINARY + "' --simulate --data-dir '" + dir.str() + "' --summary '" +
                    summary + "' " + args + " 2> '" + err + "'";
  SimRun r;
  int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(err);
  r.stderrText.assign(std::istreambuf_iterator<char>(e), {});
  std::ifstream in(summary);
  if (in) r.summary = nlohmann::json::parse(in, nullptr, false);
  return r;
}

TEST(Simulate, EveryModePlaysItsSecondsAndReportsTheMatch) {
  TempDir dir;
  for (const char* mode : {"ffa", "teams", "tag", "br"}) {
    SimRun r = Simulate(dir, std::string("--mode ") + mode + " --seconds 6 --seed 21");
    ASSERT_EQ(r.exitCode, 0) << mode << ": " << r.stderrText;
    const auto& s = r.summary;
    ASSERT_TRUE(s.is_object()) << mode;
    EXPECT_EQ(s["mode"], mode);
    EXPECT_EQ(s["seed"], 21);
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
  TempDir a, b;
  SimRun first = Simulate(a, "--mode tag --seconds 4 --seed 5");
  SimRun second = Simulate(b, "--mode tag --seconds 4 --seed 5");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  first.summary.erase("wall_seconds");
  second.summary.erase("wall_seconds");
  EXPECT_EQ(first.summary, second.summary);
}

TEST(Simulate, BadDataStopsWithOneLineAndAnErrorCode) {
  TempDir dir;
  TempDir data;
  std::filesystem::copy(MUNCHORA_DATA_DIR, data.path(), std::filesystem::copy_options::recursive |
                                                         std::filesystem::copy_options::overwrite_existing);
  std::ofstream(data.str() + "/scene.json") << "{\"playerCount\": 20,";  // cut short
  SimRun r = Simulate(dir, "--mode ffa --seconds 1 --data-path '" + data.str() + "'");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("scene.json"), std::string::npos) << r.stderrText;
  EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

}  // namespace
}  // namespace mu::testing
