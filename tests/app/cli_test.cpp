// The munchora3d program as a user starts it: start-up errors, the profile tools, the headless loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/test_world.h"

namespace mu {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CliTest : public ::testing::Test {
 protected:
  testing::TempDir tmp;
  std::string userDir = (tmp.path() / "user").string();

  Result Start(const std::string& args) {
    fs::path out = tmp.path() / "out.txt", err = tmp.path() / "err.txt";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + MUNCHORA_BINARY + " " + args + " >" + out.string() +
                      " 2>" + err.string() + " </dev/null";
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
  }

  // A copy of the shipped data whose file `name` holds `text`.
  std::string DataWith(const std::string& name, const std::string& text) {
    fs::path data = tmp.path() / "data";
    fs::copy(MUNCHORA_DATA_DIR, data, fs::copy_options::recursive);
    std::ofstream(data / name, std::ios::trunc) << text;
    return data.string();
  }
};

TEST_F(CliTest, HelpListsTheRunModes) {
  Result r = Start("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* opt : {"--headless", "--data-dir", "--data-path", "--seed", "--prefs-dump", "--prefs-set"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST_F(CliTest, HeadlessRunsAndExitsCleanly) {
  Result r = Start("--headless --seconds 0.5 --seed 7 --data-dir " + userDir);
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(CliTest, BadEngineDataStopsStartUpWithOneClearLine) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"fixedDeltaTime": "fast", "maxFixedStepsPerFrame": 8, "maximumDeltaTime": 0.3, "targetFrameRate": 60})",
       "fixedDeltaTime"},
      {R"({"fixedDeltaTime": 0.02, "maximumDeltaTime": 0.3, "targetFrameRate": 60})", "maxFixedStepsPerFrame"},
      {R"({"fixedDeltaTime": 0.02, )", "engine.json"},
  };
  for (const Case& c : cases) {
    std::string data = DataWith("engine.json", c.text);
    Result r = Start("--headless --seconds 0.1 --data-dir " + userDir + " --data-path " + data);
    EXPECT_NE(r.code, 0) << c.text;
    EXPECT_NE(r.err.find("engine.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    fs::remove_all(data);
  }
}

TEST_F(CliTest, PrefsToolsSetTypedValuesAndDumpThem) {
  Result set = Start("--data-dir " + userDir + " --prefs-set Coin=1500 --prefs-set PlayerNickname=Mia --prefs-set Odd=-0x1");
  ASSERT_EQ(set.code, 0) << set.err;
  Result dump = Start("--data-dir " + userDir + " --prefs-dump");
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"Coin\": 1500"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"PlayerNickname\": \"Mia\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"Odd\": \"-0x1\""), std::string::npos) << dump.out;
  EXPECT_NE(Start("--data-dir " + userDir + " --prefs-set NoEquals").code, 0);
}

}  // namespace
}  // namespace mu
