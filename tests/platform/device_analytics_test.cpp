/*
 * Checks the analytics writers and remote config back-ends that work on local files, together with
 * their in-memory fakes. Analytics events become one JSON line each in a log inside a temporary
 * folder, and the tests read the files back to check fields, refused input and rotation by size.
 * Remote config is fetched from a JSON file in the same kind of folder; its answer arrives during
 * Update after a delay, and typed getters then convert the stored text or return the caller's
 * fallback. A fixed clock keeps timestamps predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/device_files.h"
#include "platform/device/fake_app_analytics.h"
#include "platform/device/fake_game_analytics.h"
#include "platform/device/fake_remote_config.h"
#include "platform/device/jsonl_file.h"
#include "platform/device/local_app_analytics.h"
#include "platform/device/local_game_analytics.h"
#include "platform/device/local_remote_config.h"
#include "support/test_world.h"

namespace mu {
namespace {

using nlohmann::json;

std::vector<json> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<json> out;
  std::string line;
  while (std::getline(in, line)) {
    // Parsing without exceptions lets a broken line fail the test with its text shown. The line is
    // still added, so counts and indices match the file.
    json j = json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    out.push_back(j);
  }
  return out;
}

// Comparing the full set of keys also catches fields that should not be in a line.
std::set<std::string> Keys(const json& j) {
  std::set<std::string> k;
  for (auto& [key, v] : j.items()) k.insert(key);
  return k;
}

// 2027-01-15T08:00:00.250Z
constexpr double kClock = 1800000000.25;

TEST(LocalAnalytics, GameAnalyticsWritesOneJsonLinePerEventWithTimestampAndInstallIdOnly) {
  testing::TempDir dir;
  // The clock is passed in as a function; its quarter second must appear as .250 in each
  // timestamp.
  LocalGameAnalytics a(dir.str(), [] { return kClock; });
  a.Initialize();
  a.ProgressionEvent(ProgressionStatus::Start, "1.2.0", "game");
  a.ProgressionEvent(ProgressionStatus::Complete, "1.2.0", "game", "", 3000);
  a.DesignEvent("GameMode:Tag");
  a.DesignEvent("Odd:\xff\xfe");   // not UTF-8: replaced, the line stays valid
  a.SetEnabled(false);
  // Dropped while disabled and not caught up on later: six events are sent around this switch and
  // five lines are expected.
  a.DesignEvent("Dropped:1");
  a.SetEnabled(true);
  a.ResourceEvent(ResourceFlow::Sink, "gems", 50, "skin", "Robot");

  const auto lines = ReadLines((dir.path() / "analytics_a.jsonl").string());
  ASSERT_EQ(lines.size(), 5u);
  const std::string installId = lines[0]["install"];
  EXPECT_EQ(installId.size(), 32u);
  // Asking again for the same folder gives the id found in the log, so it is stored there and not
  // drawn anew.
  EXPECT_EQ(InstallId(dir.str()), installId) << "the id is kept in the data dir";
  for (const auto& l : lines) {
    EXPECT_EQ(l["ts"], "2027-01-15T08:00:00.250Z");
    EXPECT_EQ(l["install"], installId);
  }
  EXPECT_EQ(lines[0]["event_id"], "start:1.2.0:game");
  // No score was passed for the start event, so the key is absent and not written as 0.
  EXPECT_FALSE(lines[0].contains("score"));
  EXPECT_EQ(lines[1]["event_id"], "complete:1.2.0:game");
  EXPECT_EQ(lines[1]["score"], 3000);
  // The empty third part is left out of the array, just as it adds no trailing colon to the event
  // id.
  EXPECT_EQ(lines[1]["progression"], json::array({"1.2.0", "game"}));
  EXPECT_EQ(Keys(lines[2]), (std::set<std::string>{"ts", "install", "type", "event_id"}));
  EXPECT_EQ(lines[2]["event_id"], "GameMode:Tag");
  EXPECT_EQ(lines[4]["event_id"], "sink:gems:skin:Robot");
  // The library compares numbers by value, so this holds whether the file says 50 or 50.0.
  EXPECT_EQ(lines[4]["amount"], 50.0);
}

TEST(LocalAnalytics, AppAnalyticsWritesNamedEventsWithParametersAndRefusesBadNames) {
  testing::TempDir dir;
  LocalAppAnalytics b(dir.str(), [] { return kClock; });
  bool available = false;
  b.CheckDependencies([&](bool ok) { available = ok; });
  EXPECT_FALSE(available) << "answered during Update, not inside the call";
  b.Update(0);
  EXPECT_TRUE(available);

  b.LogEvent("ad_request_rewardedvideo");
  // The parameter "bad name" contains a space and is dropped, while the event and its other three
  // parameters are kept.
  b.LogEvent("shop_open", {{"pack", std::string("gems_1")}, {"count", int64_t{3}}, {"first", true}, {"bad name", 1.0}});
  // A name starting with a digit is refused whole, as is the one of 41 characters below, which
  // leaves two lines in the file.
  b.LogEvent("1st_event");
  b.LogEvent(std::string(41, 'a'));

  const auto lines = ReadLines((dir.path() / "analytics_b.jsonl").string());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Keys(lines[0]), (std::set<std::string>{"ts", "install", "event"}));
  EXPECT_EQ(lines[0]["event"], "ad_request_rewardedvideo");
  EXPECT_EQ(lines[1]["params"], json({{"pack", "gems_1"}, {"count", 3}, {"first", true}}));
  EXPECT_EQ(lines[1]["install"], InstallId(dir.str())) << "both back-ends share the install id";
}

// The logs stay bounded: a full file is rotated beside itself, the oldest dropped, no line split
// or lost across the rotation, and a file left by an earlier run counts towards the bound.
TEST(LocalAnalytics, LogFilesRotateAndStayBounded) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "log.jsonl").string();
  // 41 bytes and a newline each; n counts from 1000 so every line has the same length.
  auto line = [](int n) { return R"({"event":"ad_show_interstitial","n":)" + std::to_string(1000 + n) + "}"; };
  JsonlLimits limits;
  // Room for exactly ten lines of 41 bytes and a newline, 420 bytes in all; the eleventh forces a
  // rotation.
  limits.maxBytes = 10 * 42;
  limits.keepFiles = 2;
  {
    JsonlFile f(path, limits);
    // Guards the arithmetic: if the line text changes length, the test stops here and not at a
    // puzzling count below.
    ASSERT_EQ(line(0).size(), 41u);
    for (int i = 0; i < 45; ++i) ASSERT_TRUE(f.Append(line(i)));
  }
  // Returns an empty list for a file that does not exist, and throws on a line that was cut in
  // two, which fails the test.
  auto lines = [](const std::string& p) {
    std::vector<json> out;
    if (!std::filesystem::exists(p)) return out;
    std::ifstream in(p);
    std::string l;
    while (std::getline(in, l)) out.push_back(json::parse(l));
    return out;
  };
  const auto current = lines(path), first = lines(path + ".1"), second = lines(path + ".2");
  EXPECT_FALSE(std::filesystem::exists(path + ".3"));
  ASSERT_EQ(current.size(), 5u);   // 45 lines: 10 dropped with the oldest file, 10 + 10 kept, 5 now
  ASSERT_EQ(first.size(), 10u);
  ASSERT_EQ(second.size(), 10u);
  EXPECT_EQ(second.front()["n"], 1020);
  EXPECT_EQ(first.front()["n"], 1030);
  EXPECT_EQ(current.front()["n"], 1040);
  EXPECT_EQ(current.back()["n"], 1044);
  for (const std::string& p : {path, path + ".1", path + ".2"})
    EXPECT_LE(static_cast<int64_t>(std::filesystem::file_size(p)), limits.maxBytes) << p;
  // A new run appends to the file it finds and rotates when that one is full.
  {
    JsonlFile f(path, limits);
    for (int i = 45; i < 51; ++i) ASSERT_TRUE(f.Append(line(i)));
  }
  EXPECT_EQ(lines(path).size(), 1u);
  EXPECT_EQ(lines(path + ".1").size(), 10u);
  EXPECT_EQ(lines(path + ".1").front()["n"], 1040);
  EXPECT_EQ(lines(path).front()["n"], 1050);
}

TEST(LocalAnalytics, TheBackEndsWriteThroughBoundedFiles) {
  testing::TempDir dir;
  JsonlLimits limits;
  limits.maxBytes = 400;
  limits.keepFiles = 1;
  LocalGameAnalytics a(dir.str(), [] { return kClock; }, limits);
  // Fifty events need far more than 400 bytes, so the log rotates many times and still leaves just
  // one old file.
  for (int i = 0; i < 50; ++i) a.DesignEvent("GameMode:Tag");
  EXPECT_LE(std::filesystem::file_size(dir.path() / "analytics_a.jsonl"), 400u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics_a.jsonl.1"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics_a.jsonl.2"));
}

TEST(FakeAnalytics, RecordEventsInOrder) {
  FakeGameAnalytics a;
  a.ProgressionEvent(ProgressionStatus::Complete, "1.0", "game", "", 4000);
  a.DesignEvent("MaxScore:2500");
  EXPECT_EQ(a.EventIds(), (std::vector<std::string>{"complete:1.0:game", "MaxScore:2500"}));
  // The score is not part of the event id, so it is checked on the recorded event.
  EXPECT_EQ(a.events[0].score, 4000);

  FakeAppAnalytics b;
  b.dependenciesAvailable = false;
  // Starts as true, so the check passes only if the callback really ran and delivered false.
  bool answer = true;
  b.CheckDependencies([&](bool ok) { answer = ok; });
  b.Update(0);
  EXPECT_FALSE(answer);
  b.LogEvent("ad_show_interstitial");
  EXPECT_EQ(b.Names(), std::vector<std::string>{"ad_show_interstitial"});
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Replaces the whole file; the unnamed stream closes at the end of the statement, before the
  // next fetch reads it.
  void Write(const std::string& text) { std::ofstream(dir.path() / "remote_config.json") << text; }
  // Fetches and steps until the answer; returns it.
  bool FetchNow(LocalRemoteConfig& rc) {
    int answers = 0;
    bool result = false;
    rc.Fetch([&](bool ok) {
      result = ok;
      ++answers;
    });
    // An update of zero seconds must not answer, which shows that the result waits for time to
    // pass and not just for the next update.
    rc.Update(0);
    EXPECT_EQ(answers, 0) << "the fetch takes its delay";
    rc.Update(rc.fetchDelay + 0.01);
    // Counting answers catches a callback that runs twice, which the returned flag alone would
    // hide.
    EXPECT_EQ(answers, 1);
    return result;
  }
  testing::TempDir dir;
};

TEST_F(RemoteConfigTest, MissingFileIsAnEmptySuccessfulFetchAndDefaultsApply) {
  LocalRemoteConfig rc(dir.str());
  rc.SetDefaults({{"MaxBreakTime", "200"}});
  EXPECT_FALSE(rc.IsFetched());
  EXPECT_TRUE(FetchNow(rc));
  EXPECT_TRUE(rc.IsFetched());
  EXPECT_EQ(rc.GetString("MaxBreakTime"), "200");
  // Defaults are given as text, and the getter converts "200" just as it would a fetched value.
  // The fallback 5 counts only when the key is in neither place.
  EXPECT_EQ(rc.GetInt("MaxBreakTime", 5), 200);
  EXPECT_EQ(rc.GetInt("Missing", 5), 5);
}

TEST_F(RemoteConfigTest, TypedGettersReadTheFileAndFallBackOnWhatDoesNotParse) {
  Write(R"({"MaxBreakTime": 250, "Text": "12x", "Ratio": 1.5, "Whole": 3.0, "On": true, "Yes": "TRUE",
            "Nested": {"a": 1}, "Huge": 1e300, "Big": -1e19, "Inf": "inf", "NaN": "-nan"})");
  LocalRemoteConfig rc(dir.str());
  int updates = 0;
  rc.SetOnUpdated([&] { ++updates; });
  ASSERT_TRUE(FetchNow(rc));
  EXPECT_EQ(updates, 1);
  struct Case {
    const char* key;
    std::string text;
    int64_t asInt;
    double asDouble;
    bool asBool;
  };
  // Fallbacks: int -1, double -1, bool false.
  for (const Case& c : std::vector<Case>{{"MaxBreakTime", "250", 250, 250, false},
                                         {"Text", "12x", -1, -1, false},
                                         {"Ratio", "1.5", -1, 1.5, false},
                                         {"Whole", "3.0", 3, 3, false},
                                         {"On", "true", -1, -1, true},
                                         {"Yes", "TRUE", -1, -1, true},
                                         {"Nested", R"({"a":1})", -1, -1, false},
                                         // Beyond int64 (or no number at all): the fallback, never a
                                         // conversion that overflows.
                                         {"Huge", "1e+300", -1, 1e300, false},
                                         {"Big", "-1e+19", -1, -1e19, false},
                                         {"Inf", "inf", -1, -1, false},
                                         {"NaN", "-nan", -1, -1, false}}) {
    SCOPED_TRACE(c.key);
    // The stored text shows how each JSON value is kept: strings without quotes, objects as
    // compact JSON, and numbers as the library prints them, so 1e300 becomes "1e+300".
    EXPECT_EQ(rc.GetString(c.key), c.text);
    // A whole number written as 3.0 counts as an integer, but 1.5 gives the fallback and is not
    // rounded. "12x" is refused as a whole, although it starts with digits.
    EXPECT_EQ(rc.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(rc.GetDouble(c.key, -1), c.asDouble);
    // 250 is not taken as true; of these values just "true" and "TRUE" are, whatever their case.
    EXPECT_EQ(rc.GetBool(c.key, false), c.asBool);
  }
}

TEST_F(RemoteConfigTest, MalformedFileFailsTheFetchAndKeepsTheActiveValues) {
  Write(R"({"MaxBreakTime": "300"})");
  LocalRemoteConfig rc(dir.str());
  ASSERT_TRUE(FetchNow(rc));
  Write("{ not json");
  EXPECT_FALSE(FetchNow(rc));
  // The 300 from the first fetch survives, so a failed fetch leaves the earlier values active.
  EXPECT_EQ(rc.GetInt("MaxBreakTime", 0), 300);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "remote_config.json.bad")) << "set aside like every user file";
  // Valid JSON, but an array has no keys to read, so the fetch fails as well.
  Write("[1, 2]");
  EXPECT_FALSE(FetchNow(rc));
}

TEST(FakeRemoteConfig, HeldFetchActivatesOnlyWhenCompleted) {
  FakeRemoteConfig rc;
  rc.remoteValues = {{"MaxBreakTime", "90"}};
  rc.holdFetch = true;
  int answers = 0;
  // Adding the flag counts successful answers only, so the final 1 means one answer that was true.
  rc.Fetch([&](bool ok) { answers += ok; });
  rc.Update(1);
  EXPECT_FALSE(rc.IsFetched());
  // Completing the held fetch is not enough by itself to reach the callback; the update that
  // follows delivers it.
  rc.CompleteFetch(true);
  rc.Update(0);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(rc.GetInt("MaxBreakTime", 200), 90);
}

}  // namespace
}  // namespace mu
