// The files the game keeps in the data dir, given values of the wrong kind: each file is set aside
// with one warning naming it, the service starts afresh, and nothing throws.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/device_files.h"
#include "platform/device/device_services.h"
#include "platform/device/game_services.h"
#include "platform/device/local_game_services.h"
#include "platform/device/notifications.h"
#include "platform/device/remote_config.h"
#include "platform/log.h"
#include "support/test_world.h"
#include "support/processes.h"

namespace mu {
namespace {

namespace fs = std::filesystem;

// Collects warnings and errors for as long as it lives. The sink holds a pointer to this object,
// so it must stay where it was built, and the destructor has to clear the sink before that pointer
// dangles. It clears it to empty instead of restoring an earlier sink, so two of these must not
// overlap.
struct Warnings {
  std::vector<std::string> lines;
  Warnings() {
    SetLogSink([this](LogLevel level, std::string_view, std::string_view text) {
      if (level == LogLevel::Warn || level == LogLevel::Error) lines.emplace_back(text);
    });
  }
  ~Warnings() { SetLogSink({}); }
};

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened gives
// an empty string, which differs from every text in the cases below, so a lost copy is noticed.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A game services store as the game writes it, with `extra` members added (or replacing ours).
std::string Store(const std::string& extra) {
  // The literal leaves its outer brace open so that members can follow; the comma is added only
  // when there are any, which keeps the result well-formed.
  return R"({"version": 1, "local": {"id": "local_1", "name": "You"}, "players": [{"id": "gen_001", "name": "Zippy"}])" +
         std::string(extra.empty() ? "" : ", ") + extra + "}";
}

std::string Book(const std::string& members) {
  return "{\"version\": 1" + (members.empty() ? "" : ", " + members) + "}";
}

TEST(UserFiles, WrongKindsAreSetAsideWithOneWarningAndTheServiceStartsAfresh) {
  struct Case {
    const char* file;
    std::string text;
  };
  // 100,000 nested arrays. A reader that recursed once per level without a limit could run out of
  // stack and kill the process, which no catch block would turn into a test failure.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Each text is well-formed JSON, so a syntax check alone lets it through and the kinds and
  // ranges of the values have to be checked. 1e300 is a valid number too big for any integer type,
  // and 1.5 is a number but not a whole one.
  const Case cases[] = {
      {"game_services.json", Store(R"("signed_out": "yes")")},
      {"game_services.json", Store(R"("friends_access": 5)")},
      {"game_services.json", R"({"local": {"id": "local_1"}, "players": [{"id": "gen_001", "name": null}]})"},
      {"game_services.json", R"({"local": {"id": 7}, "players": []})"},
      {"game_services.json", R"({"local": {"id": "local_1", "name": ["You"]}, "players": []})"},
      {"game_services.json", R"({"local": "local_1", "players": []})"},
      {"game_services.json", R"({"local": {"id": "local_1"}, "players": {"id": "gen_001"}})"},
      {"game_services.json", R"({"local": {"id": "local_1"}, "players": [7]})"},
      {"game_services.json", Store(R"("friends": [1, 2])")},
      {"game_services.json", Store(R"("generated_boards": "trophy")")},
      {"game_services.json", Store(R"("boards": {"trophy": {"gen_001": "high"}})")},
      {"game_services.json", Store(R"("boards": {"trophy": [1, 2]})")},
      {"game_services.json", Store(R"("boards": {"trophy": {"gen_001": 1e300}})")},
      {"game_services.json", "[]"},
      {"game_services.json", deep},
      {"notifications.json", Book(R"("channels": [{"id": "c", "importance": "high"}])")},
      {"notifications.json", Book(R"("channels": [{"id": "c", "importance": 5}])")},
      {"notifications.json", Book(R"("channels": [{"id": null}])")},
      {"notifications.json", Book(R"("channels": {"id": "c"})")},
      {"notifications.json", Book(R"("scheduled": [{"id": 1, "fire_at": 5, "title": 7}])")},
      {"notifications.json", Book(R"("scheduled": [{"id": 1.5, "fire_at": 5}])")},
      {"notifications.json", Book(R"("scheduled": [{"id": 1, "fire_at": 1e300}])")},
      {"notifications.json", Book(R"("scheduled": [{"id": 1, "fire_at": 5, "channel": false}])")},
      {"notifications.json", Book(R"("displayed": [{"id": 1, "fire_at": "soon"}])")},
      {"notifications.json", Book(R"("displayed": "none")")},
      {"notifications.json", "\"a schedule\""},
      {"notifications.json", deep},
      {"remote_config.json", "[1, 2]"},
      {"remote_config.json", "\"MaxBreakTime\""},
      {"remote_config.json", "{\"a\": " + deep + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text.substr(0, 120));
    testing::TempDir dir;
    const fs::path file = dir.path() / c.file;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the services open the file.
    std::ofstream(file, std::ios::binary) << c.text;
    // Must exist before the services are made, so that warnings logged while they load are caught
    // as well.
    Warnings warnings;
    try {
      DeviceServicesOptions o;
      auto s = MakeLocalServices(dir.str(), o);
      // Starts as the opposite of what a damaged remote_config.json should report, so those cases
      // fail if the callback does not run. The sign-in status below starts as an error for the
      // same reason.
      bool fetched = true;
      s->remoteConfig->Fetch([&](bool ok) { fetched = ok; });
      SignInStatus signIn = SignInStatus::InternalError;
      s->gameServices->SignInSilently([&](SignInStatus st) { signIn = st; });
      // One second of updates, giving answers that arrive during Update time to come in.
      for (int i = 0; i < 60; ++i) s->Update(1.0 / 60);
      // Each service works from a fresh start.
      EXPECT_EQ(signIn, SignInStatus::Success);
      EXPECT_EQ(s->local.gameServices->BestScore("trophy"), std::nullopt);
      EXPECT_TRUE(s->notifications->Scheduled().empty());
      // Damage stays with the service that owns the file: the fetch fails only when its own file
      // is the bad one.
      EXPECT_EQ(fetched, std::string(c.file) != "remote_config.json");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw: " << e.what();
    }
    // The message is built only on failure, when the size is not 1; a list that is not empty then
    // has at least two entries, so index 1 exists. Stopping here also protects the use of index 0
    // below.
    ASSERT_EQ(warnings.lines.size(), 1u) << (warnings.lines.empty() ? "" : warnings.lines[1]);
    EXPECT_NE(warnings.lines[0].find(file.string()), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(ReadAll(file.string() + ".bad"), c.text) << "the damaged file is kept for the player as it was";
  }
}

// The store as the game writes it reads back whole, with keys that look like key paths.
TEST(UserFiles, GameServicesStoreReadsBoardsAndPlayersWhoseIdsHoldDots) {
  testing::TempDir dir;
  // If "com.mu.best" were looked up as a path, it would be split into com, mu and best and the
  // board would not be found. The other player's 9000 is there to show that BestScore returns the
  // local player's 420 and not the highest on the board.
  std::ofstream(dir.path() / "game_services.json") << Store(
      R"("signed_out": false, "friends_access": true, "friends": ["gen_001"], "generated_boards": ["com.mu.best"],)"
      R"( "boards": {"com.mu.best": {"local_1": 420, "gen_001": 9000}})");
  Warnings warnings;
  LocalGameServices gs(dir.str());
  EXPECT_TRUE(warnings.lines.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "game_services.json.bad"));
  gs.SignInSilently({});
  gs.Update(1);
  EXPECT_EQ(gs.BestScore("com.mu.best"), 420);
  EXPECT_EQ(gs.LocalUser().id, "local_1");
}

// A whole-file write that fails (here: a disk with no room) leaves the old file as it was and no
// temporary file behind.
TEST(UserFiles, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  testing::TempDir dir;
  const fs::path file = dir.path() / "game_services.json";
  ASSERT_TRUE(WriteTextFileAtomic(file.string(), "{\"old\": true}"));
  // The size limit applies to a whole process, so it is set in a child and the test runner keeps
  // its own.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetLogQuiet(true);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With it ignored, the
    // write call returns an error instead, which is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    rlimit full{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    // Exit code 0 means the write failed as wanted. _exit leaves at once, without running the exit
    // handlers or flushing the stdio buffers copied from the parent.
    _exit(WriteTextFileAtomic(file.string(), std::string(100000, 'x')) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Checks for a normal exit first, since a child ended by a signal has no exit code to read.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write should have failed, status " << status;
  EXPECT_EQ(ReadAll(file), "{\"old\": true}");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

}  // namespace
}  // namespace mu
