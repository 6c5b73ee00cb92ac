/*
 * Exercises ConfigReader by loading small JSON texts and comparing the values, fallbacks and error
 * text it hands back. Texts go through a temporary file and Load, or straight through FromText
 * with a made-up source name. Sub-readers from Object, Array and Members report into the reader
 * they came from, so a test can read deep inside and then check ok() and error() at the top. The
 * first problem sticks and turns later reads into fallbacks, so a failing read needs a fresh
 * reader. The last test covers the path joining that the others use to place their files.
 */
#include "platform/config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "support/test_world.h"

namespace mu {
namespace {

// gtest builds a new fixture for every test, so each one has its own temporary folder and file
// names may repeat between tests.
class ConfigTest : public ::testing::Test {
 protected:
  // Writes `text` to a file of the temporary folder and returns its path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = DataPath(dir.str(), name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it. Opening also truncates, so writing the same name again
    // replaces the old text.
    std::ofstream(path) << text;
    return path;
  }
  mu::testing::TempDir dir;
};

// Holds at least one value for each getter tried below. The raw string keeps quotes unescaped, and
// the comment inside it is part of the test, since plain JSON has none.
constexpr const char* kValid = R"({
  // authored by hand, so comments are welcome
  "arena": {"width": 120.5, "wallColor": "#1A2b3C"},
  "playerCount": 12,
  "debugEnabled": true,
  "links": {"store": "https://example.org/store"},
  "levelXPValues": [10, 20.5, 30],
  "bonusDays": [1, 2, 3, 4, 5, 6, 7],
  "names": ["Ann", "Bo"],
  "colors": {"blue": "#0000FF", "ghost": "#FFFFFF80"},
  "spawn": [1.5, -2],
  "camera": [0, 10, -5.25],
  "bigCounter": 9000000000,
  "safeAreaStages": [
    {"time": 30, "scale": 0.8},
    {"time": 20, "scale": 0.5}
  ]
})";

TEST_F(ConfigTest, ValidFileReadsEveryType) {
  ConfigReader r = ConfigReader::Load(Write("scene.json", kValid));
  EXPECT_FLOAT_EQ(r.Float("arena.width", {.min = 1}), 120.5f);
  EXPECT_DOUBLE_EQ(r.Double("arena.width"), 120.5);
  EXPECT_EQ(r.Int("playerCount", {.min = 8}), 12);
  // 9000000000 does not fit in 32 bits, so this fails if the value passes through an int on its
  // way.
  EXPECT_EQ(r.Int64("bigCounter"), 9000000000LL);
  EXPECT_TRUE(r.Bool("debugEnabled"));
  EXPECT_EQ(r.String("links.store", {.nonEmpty = true}), "https://example.org/store");
  EXPECT_EQ(r.FloatArray("levelXPValues", {.minSize = 3}), (std::vector<float>{10, 20.5f, 30}));
  EXPECT_EQ(r.IntArray("bonusDays", {.minSize = 7, .maxSize = 7}), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(r.StringArray("names"), (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(r.Color("colors.blue"), (Color32{0, 0, 255, 255}));
  // The fourth pair is alpha: 0x80 is 128. The six-digit form above has no such pair and gets 255.
  EXPECT_EQ(r.Color("colors.ghost"), (Color32{255, 255, 255, 128}));
  // Upper- and lower-case hex digits are mixed in the file on purpose.
  EXPECT_EQ(r.Color("arena.wallColor"), (Color32{0x1A, 0x2B, 0x3C, 255}));
  EXPECT_EQ(r.Vec2("spawn"), (Vec2{1.5f, -2}));
  EXPECT_EQ(r.Vec3("camera"), (Vec3{0, 10, -5.25f}));
  // Indices count from 0, so [1] is the second stage, whose time is 20.
  EXPECT_EQ(r.Int("safeAreaStages[1].time"), 20);

  // A sub-reader takes keys relative to its object but remembers where it sits, which later lets
  // its errors name the full key.
  ConfigReader arena = r.Object("arena");
  EXPECT_FLOAT_EQ(arena.Float("width"), 120.5f);
  EXPECT_EQ(arena.path(), "arena");

  std::vector<float> times, scales;
  // The array yields one reader per element in file order, hence 30 before 20 although the times
  // fall.
  for (ConfigReader stage : r.Array("safeAreaStages", {.minSize = 2})) {
    times.push_back(stage.Float("time", {.min = 0}));
    scales.push_back(stage.Float("scale", {.min = 0, .max = 1}));
  }
  EXPECT_EQ(times, (std::vector<float>{30, 20}));
  EXPECT_EQ(scales, (std::vector<float>{0.8f, 0.5f}));

  EXPECT_EQ(r.Keys("colors"), (std::vector<std::string>{"blue", "ghost"}));  // file order
  // Has may ask about absent keys without recording a problem: two of these four are missing, and
  // ok() still holds below.
  EXPECT_TRUE(r.Has("arena.width"));
  EXPECT_TRUE(r.Has("safeAreaStages[0]"));
  EXPECT_FALSE(r.Has("safeAreaStages[2]"));
  EXPECT_FALSE(r.Has("arena.height"));
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.error(), "");
}

// Table test: every row loads its own JSON, makes a read that must fail and gives the start of the
// message expected.
TEST_F(ConfigTest, EachKindOfProblemNamesFileKeyAndExpectation) {
  struct Case {
    const char* json;
    std::function<void(ConfigReader&)> read;
    const char* message;  // after "<file>: "
  };
  // Messages are compared as prefixes, so rows ending in "within" leave the printed limits open.
  // Where several elements could be wrong, the index in the message, such as xp[2], tells which
  // one was blamed.
  const Case cases[] = {
      {R"({"a": 1})", [](ConfigReader& r) { r.Float("arena.width"); }, "arena.width: missing"},
      {R"({"arena": {"width": "abc"}})", [](ConfigReader& r) { r.Float("arena.width", {.min = 1}); },
       "arena.width: expected a number >= 1, found \"abc\""},
      {R"({"arena": {"width": 0.5}})", [](ConfigReader& r) { r.Float("arena.width", {.min = 1}); },
       "arena.width: expected a number >= 1, found 0.5"},
      {R"({"alpha": 2})", [](ConfigReader& r) { r.Float("alpha", {.min = 0, .max = 1}); },
       "alpha: expected a number from 0 to 1, found 2"},
      {R"({"speed": 1e300})", [](ConfigReader& r) { r.Float("speed"); },
       "speed: expected a number within"},
      {R"({"playerCount": 4})", [](ConfigReader& r) { r.Int("playerCount", {.min = 8}); },
       "playerCount: expected an integer >= 8, found 4"},
      {R"({"playerCount": 8.5})", [](ConfigReader& r) { r.Int("playerCount", {.min = 8}); },
       "playerCount: expected an integer >= 8, found 8.5"},
      {R"({"playerCount": 1e12})", [](ConfigReader& r) { r.Int("playerCount"); },
       "playerCount: expected an integer within -2147483648 to 2147483647"},
      {R"({"big": 18446744073709551615})", [](ConfigReader& r) { r.Int64("big"); },
       "big: expected an integer within"},
      {R"({"links": {"store": 5}})", [](ConfigReader& r) { r.String("links.store"); },
       "links.store: expected a string, found 5"},
      {R"({"links": {"store": ""}})", [](ConfigReader& r) { r.String("links.store", {.nonEmpty = true}); },
       "links.store: expected a non-empty string, found \"\""},
      {R"({"on": 1})", [](ConfigReader& r) { r.Bool("on"); }, "on: expected true or false, found 1"},
      {R"({"xp": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]})",
       [](ConfigReader& r) { r.FloatArray("xp", {.minSize = 30}); },
       "xp: expected an array of at least 30 numbers, found 12"},
      {R"({"xp": {"a": 1}})", [](ConfigReader& r) { r.FloatArray("xp"); },
       "xp: expected an array of numbers, found an object"},
      {R"({"xp": [1, 2, "x"]})", [](ConfigReader& r) { r.FloatArray("xp"); },
       "xp[2]: expected a number, found \"x\""},
      {R"({"xp": [1, -2]})", [](ConfigReader& r) { r.FloatArray("xp", {.min = 0}); },
       "xp[1]: expected a number >= 0, found -2"},
      {R"({"days": [1, 2, 3]})", [](ConfigReader& r) { r.IntArray("days", {.minSize = 7, .maxSize = 7}); },
       "days: expected an array of 7 integers, found 3"},
      {R"({"colors": {"blue": "blue"}})", [](ConfigReader& r) { r.Color("colors.blue"); },
       "colors.blue: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"blue\""},
      {R"({"colors": {"blue": "#00FG00"}})", [](ConfigReader& r) { r.Color("colors.blue"); },
       "colors.blue: expected a colour"},
      {R"({"spawn": [1]})", [](ConfigReader& r) { r.Vec2("spawn"); },
       "spawn: expected [x, y] (2 numbers), found an array of 1"},
      {R"({"camera": [1, 2, "z"]})", [](ConfigReader& r) { r.Vec3("camera"); },
       "camera: expected [x, y, z] (3 numbers), found an array of 3"},
      // Components are floats like Float(): none beyond the float range (an infinity once stored).
      {R"({"size": [0.5, 1e300, 0.5]})", [](ConfigReader& r) { r.Vec3("size"); },
       "size[1]: expected a number within"},
      {R"({"size": [1e300, 0.5, 0.5]})", [](ConfigReader& r) { r.Vec3("size"); },
       "size[0]: expected a number within"},
      {R"({"spawn": [-1e39, 0]})", [](ConfigReader& r) { r.Vec2("spawn"); }, "spawn[0]: expected a number within"},
      {R"({"size": [0.5, 0.5, 12]})", [](ConfigReader& r) { r.Vec3("size", {.min = 0, .max = 10}); },
       "size[2]: expected a number from 0 to 10, found 12"},
      {R"({"spawn": [3, -0.5]})", [](ConfigReader& r) { r.Vec2("spawn", {.min = 0}); },
       "spawn[1]: expected a number >= 0, found -0.5"},
      {R"({"boards": [1]})", [](ConfigReader& r) { r.Members("boards"); },
       "boards: expected an object, found an array of 1"},
      {R"({"boards": {"com.game.best": {"player[1]": "many"}}})",
       [](ConfigReader& r) {
         // Members hands out keys as they stand, so "com.game.best" is one key and not three
         // steps. The empty path in Int64 reads the value the sub-reader itself stands on.
         for (auto& [board, rows] : r.Members("boards"))
           for (auto& [user, v] : rows.Members()) v.Int64("");
       },
       "boards.com.game.best.player[1]: expected an integer, found \"many\""},
      {R"({"arena": 5})", [](ConfigReader& r) { r.Float("arena.width"); },
       "arena: expected an object, found 5"},
      {R"({"stages": {"time": 1}})", [](ConfigReader& r) { r.Int("stages[0].time"); },
       "stages: expected an array, found an object"},
      {R"({"safeAreaStages": [{"time": 1}, {"time": 2}, {"time": "abc"}]})",
       [](ConfigReader& r) {
         // The first two stages read well and the third fails, which shows that the index in the
         // error follows the loop.
         for (ConfigReader stage : r.Array("safeAreaStages")) stage.Float("time", {.min = 0});
       },
       "safeAreaStages[2].time: expected a number >= 0, found \"abc\""},
      {R"({"safeAreaStages": [{"time": 1}, 7]})", [](ConfigReader& r) { r.Array("safeAreaStages"); },
       "safeAreaStages[1]: expected an object, found 7"},
      {R"({"safeAreaStages": [{"time": 1}]})", [](ConfigReader& r) { r.Int("safeAreaStages[3].time"); },
       "safeAreaStages[3]: missing"},
      {R"({"shop": {"packs": [{"price": 1}]}})",
       [](ConfigReader& r) { r.Object("shop").Array("packs")[0].String("name"); },
       "shop.packs[0].name: missing"},
      {R"({"a": 1})", [](ConfigReader& r) { r.Object("a"); }, "a: expected an object, found 1"},
      {R"({"a": 1})", [](ConfigReader& r) { r.Fail("catalogue", "must contain \"Skin0\""); },
       "catalogue: must contain \"Skin0\""},
  };
  for (const Case& c : cases) {
    const std::string path = Write("bad.json", c.json);
    ConfigReader r = ConfigReader::Load(path);
    // Loading has to succeed first, otherwise the error checked below could come from the parser
    // and not from the read.
    ASSERT_TRUE(r.ok()) << r.error();
    c.read(r);
    EXPECT_FALSE(r.ok()) << c.message;
    // rfind with position 0 can match only at the start, so this is a starts-with test that does
    // not search the whole text.
    EXPECT_EQ(r.error().rfind(path + ": " + c.message, 0), 0u) << "got:    " << r.error() << "\nwanted: " << c.message;
  }
}

TEST_F(ConfigTest, MembersReadKeysThatLookLikePaths) {
  // A path lookup would split "a.b" at the dot and take "c[0]" for an index, so these keys are
  // reached through Members. The empty object "x" adds no entry to the result.
  ConfigReader r = ConfigReader::FromText(R"({"boards": {"com.game.best": {"a.b": 3, "c[0]": -4}, "x": {}}})", "s.json");
  std::vector<std::string> seen;
  for (auto& [board, rows] : r.Members("boards"))
    for (auto& [user, v] : rows.Members()) seen.push_back(board + "/" + user + "=" + std::to_string(v.Int64("")));
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(seen, (std::vector<std::string>{"com.game.best/a.b=3", "com.game.best/c[0]=-4"}));
  // Placed after the ok() check, as this read asks for a key that is not there. The three
  // components of the fallback come back unchanged.
  EXPECT_EQ(r.Vec3("missing", {.min = 0}, Vec3{1, 2, 3}), (Vec3{1, 2, 3}));
}

// Files nested too deep or grown too big are refused before anything walks them, with the usual
// one line; a byte-order mark in front is no error.
TEST_F(ConfigTest, DepthAndSizeAreBoundedAndAByteOrderMarkIsSkipped) {
  struct Case {
    std::string text;
    const char* expect;  // in the error; "" = reads fine
  };
  // The error expected for this text is at column 65, the first bracket beyond 64 levels, so the
  // other 99,935 opening brackets do not matter.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // 70 nested objects show that braces count towards the limit just as square brackets do.
  const std::string deepObject = [] {
    std::string t;
    for (int i = 0; i < 70; ++i) t += "{\"a\": ";
    t += "1";
    for (int i = 0; i < 70; ++i) t += "}";
    return t;
  }();
  // One object around 60 arrays makes 61 levels, which is still within the 64 allowed.
  const std::string allowed = "{\"v\": " + std::string(60, '[') + std::string(60, ']') + "}";
  const Case cases[] = {
      {deep, ":1:65: arrays and objects nested deeper than 64 levels"},
      {deepObject, "nested deeper than 64 levels"},
      {"{\"v\": \"[[[[\" /* {{{{ */, \"w\": 1}", ""},  // brackets in strings and comments do not count
      {allowed, ""},
      {"\xEF\xBB\xBF{\"v\": 1}", ""},
  };
  for (const Case& c : cases) {
    ConfigReader r = ConfigReader::Load(Write("deep.json", c.text));
    // An empty expectation marks a text that must load without error.
    if (*c.expect == 0) {
      EXPECT_TRUE(r.ok()) << r.error();
    } else {
      EXPECT_NE(r.error().find(c.expect), std::string::npos) << r.error();
    }
  }
  // Too large: refused without being parsed.
  std::string big(17u << 20, ' ');
  // With a bracket at both ends the 17 MiB of blanks are well-formed JSON, an empty array, so a
  // syntax error cannot be what stops the load.
  big.front() = '[';
  big.back() = ']';
  ConfigReader r = ConfigReader::Load(Write("big.json", big));
  EXPECT_NE(r.error().find("larger than"), std::string::npos) << r.error();
  // Not a file at all.
  ConfigReader d = ConfigReader::Load(dir.str());
  // The path given was the temporary folder itself, which exists but cannot be read as a file.
  EXPECT_NE(d.error().find("not a regular file"), std::string::npos) << d.error();
}

TEST_F(ConfigTest, MissingFileIsAnError) {
  const std::string path = DataPath(dir.str(), "nowhere.json");
  ConfigReader r = ConfigReader::Load(path);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().find(path), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("cannot open"), std::string::npos) << r.error();
  // A reader whose load failed stays usable: callers get the fallback 8 and may check ok() once at
  // the end.
  EXPECT_EQ(r.Int("playerCount", {}, 8), 8);  // reads still give their fallbacks
}

TEST_F(ConfigTest, MalformedJsonNamesLineAndColumn) {
  // The broken literal "tru" stands on the third line. The check pins that line but leaves the
  // column open.
  const std::string path = Write("broken.json", "{\n  \"a\": 1,\n  \"b\": tru\n}\n");
  ConfigReader r = ConfigReader::Load(path);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error().rfind(path + ":3:", 0), 0u) << r.error();
  EXPECT_NE(r.error().find("malformed JSON"), std::string::npos) << r.error();

  // Column 13 is the closing bracket after the trailing comma, the first character that cannot
  // follow. The source name given to FromText takes the place of a file path.
  ConfigReader t = ConfigReader::FromText("{\"a\": [1, 2,]}", "remote");
  EXPECT_EQ(t.error().rfind("remote:1:13: malformed JSON", 0), 0u) << t.error();
}

TEST_F(ConfigTest, FirstErrorStaysAndLaterReadsGiveFallbacks) {
  ConfigReader r = ConfigReader::FromText(R"({"a": "x", "b": "y", "good": 5, "stages": [{"t": 1}]})", "f.json");
  EXPECT_EQ(r.Int("a", {}, 3), 3);
  EXPECT_EQ(r.Int("b", {}, 4), 4);
  // "good" holds a valid 5, yet 6 comes back: after the first error even correct values are no
  // longer read.
  EXPECT_EQ(r.Int("good", {}, 6), 6);
  EXPECT_TRUE(r.Array("stages").empty());
  EXPECT_EQ(r.String("good", {}, "z"), "z");
  // "b" was wrong as well, but the message about "a" is not replaced.
  EXPECT_EQ(r.error(), "f.json: a: expected an integer, found \"x\"");
  // A sub-reader reports into the same error.
  ConfigReader s = ConfigReader::FromText(R"({"o": {"v": true}})", "g.json");
  // The sub-reader shares the error state of its parent, so the failed read of o.v shows up in s
  // with the full key.
  ConfigReader o = s.Object("o");
  o.Float("v");
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "g.json: o.v: expected a number, found true");
}

TEST(DataPathTest, JoinsAndNormalises) {
  EXPECT_EQ(DataPath("/opt/game/data", "lang/German.json"), "/opt/game/data/lang/German.json");
  EXPECT_EQ(DataPath("/opt/game/data/", "scene.json"), "/opt/game/data/scene.json");
  // "./" is dropped and "lang/.." cancels out. None of these folders need exist, so the path is
  // tidied as text.
  EXPECT_EQ(DataPath("data", "./lang/../scene.json"), "data/scene.json");
  // An empty folder adds no leading slash, so the result stays relative.
  EXPECT_EQ(DataPath("", "scene.json"), "scene.json");
  EXPECT_FALSE(DefaultDataDir().empty());
}

}  // namespace
}  // namespace mu
