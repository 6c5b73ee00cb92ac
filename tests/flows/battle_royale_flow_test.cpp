// A whole battle royale played headless by the program with the autopilot: the stages come in
// order, monsters die outside the area once it shrinks, and the arena closes on the last one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/processes.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

using nlohmann::json;

// Plays one autopilot battle royale with the seed; the event stream's lines, or none on failure.
std::vector<json> PlayBattleRoyale(const TempDir& dir, int seed, json& summary) {
  std::string events = dir.str() + "/events.jsonl", out = dir.str() + "/summary.json";
  std::string cmd = std::string("'") + MUNCHORA_BINARY + "' --simulate --mode br --autopilot --seconds 420 --seed " +
                    std::to_string(seed) + " --data-dir '" + dir.str() + "' --summary '" + out + "' --events '" + events +
                    "' 2> '" + dir.str() + "/stderr.txt'";
  std::vector<json> lines;
  if (std::system(cmd.c_str()) != 0) return lines;
  std::ifstream s(out);
  summary = json::parse(s, nullptr, false);
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
  return lines;
}

TEST(BattleRoyaleFlow, TheAutopilotMatchRunsItsStagesInOrderAndEndsWithOneSurvivor) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  int unsafeDeaths = 0;
  for (int seed : {1, 3, 6}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempDir dir;
    json summary;
    std::vector<json> events = PlayBattleRoyale(dir, seed, summary);
    ASSERT_FALSE(events.empty());
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["invariant_violations"], 0);
    const int monsters = summary["monsters"];

    int nextStage = 0, shrinks = 0, deathsBefore = 0, closings = 0;
    double firstShrinkAt = -1, closingAt = -1, lastStageAt = -1;
    std::vector<json> afterClosing;
    std::set<int> victims;
    for (const json& e : events) {
      ASSERT_TRUE(e.is_object());
      const std::string type = e["type"];
      const double t = e["t"];
      if (type == "safe_area_stage") {
        EXPECT_EQ(e["stage"], nextStage);
        EXPECT_EQ(shrinks, nextStage) << "a stage's countdown starts after the shrink of the one before";
        EXPECT_GT(t, lastStageAt);
        lastStageAt = t;
        ++nextStage;
      } else if (type == "safe_area_shrink") {
        EXPECT_EQ(e["stage"], nextStage - 1);
        if (shrinks++ == 0) firstShrinkAt = t;
      } else if (type == "arena_closing") {
        EXPECT_EQ(e["reason"], "battle_royale");
        ++closings;
        closingAt = t;
      } else if (type == "death") {
        EXPECT_TRUE(victims.insert(e["victim"].get<int>()).second) << "nobody comes back in battle royale";
        if (closingAt >= 0) {
          afterClosing.push_back(e);
          continue;
        }
        ++deathsBefore;
        EXPECT_NE(e["cause"], "closing");
        if (e["cause"] == "unsafe_area") {
          ++unsafeDeaths;
          // The area starts larger than the arena: nobody is outside it before it shrinks.
          EXPECT_GE(firstShrinkAt, 0);
          EXPECT_GT(t, firstShrinkAt);
        }
      }
    }
    EXPECT_GE(nextStage, 3);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(deathsBefore, monsters - 1);
    ASSERT_EQ(afterClosing.size(), 1u);
    EXPECT_EQ(afterClosing[0]["cause"], "closing");
    EXPECT_NEAR(afterClosing[0]["t"].get<double>() - closingAt, 1.5, 1.5 / 60 + 1e-3);
    EXPECT_EQ(summary["monsters_alive"], 0);
    // A battle royale lasts a few minutes.
    EXPECT_GT(closingAt, 90.0);
    EXPECT_LT(closingAt, 400.0);
  }
  EXPECT_GT(unsafeDeaths, 0);
}

}  // namespace
}  // namespace mu::testing
