// The munchora3d program as a user starts it: start-up errors, the profile tools, the headless loop.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

#include "support/processes.h"
#include "support/test_world.h"

namespace mu {
namespace {

namespace fs = std::filesystem;

// A finished run. `code` is the exit status, or 128 plus the signal number when a signal ended the
// process (SIGKILL gives 137); -1 means nothing was started. Start fills `out` and `err`
// separately, while RunIn collects both streams in `err` and leaves `out` empty.
struct Result {
  int code = -1;
  std::string out, err;
};

// A file that does not exist reads as an empty string, not as an error. The lock file poll further
// down relies on that while the game has not made the file yet.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { MUNCHORA_SKIP_WITHOUT_PROCESSES(); }
  testing::TempDir tmp;
  // Must stay declared after `tmp`, because members are initialised in declaration order and this
  // one uses the path of `tmp`. Only the name is made here; the directory itself appears when the
  // program first saves into it.
  std::string userDir = (tmp.path() / "user").string();

  // Runs the program with `args` (under `prefix`, a shell command put in front), giving up after
  // a minute: a run that would go on forever counts as a failure too.
  Result Start(const std::string& args, const std::string& prefix = "") {
    // Both names are fixed, so each run overwrites the output of the one before. That is why the
    // text is read into the Result before returning, and why two Start calls must not overlap.
    fs::path out = tmp.path() / "out.txt", err = tmp.path() / "err.txt";
    // The line goes through the shell unquoted: `args` is split at spaces, and paths in it must
    // hold no spaces or shell characters. The dummy audio driver removes the need for a sound
    // device, and the empty stdin keeps the program from waiting for input.
    std::string cmd = prefix + " env SDL_AUDIODRIVER=dummy timeout -s KILL 60 " + MUNCHORA_BINARY + " " + args + " >" +
                      out.string() + " 2>" + err.string() + " </dev/null";
    int status = std::system(cmd.c_str());
    Result r;
    // system() returns a wait status, not an exit code, so it has to be taken apart. A run killed
    // at the time limit comes out as 137 and so fails a check for 0, 1, 2 or 3.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
  }

  // A copy of the shipped data whose file `name` holds `text`.
  std::string DataWith(const std::string& name, const std::string& text) {
    fs::path data = tmp.path() / "data";
    // Without an overwrite option, fs::copy throws when a file is already there. A caller that
    // wants a second variant must first remove the folder returned by the last call.
    fs::copy(MUNCHORA_DATA_DIR, data, fs::copy_options::recursive);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the program is started.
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
  // Three kinds of damage: a value of the wrong type, a missing key, and JSON that breaks off. The
  // first two must name the key; the last has no key to blame, so only the file name is expected.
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
    // "terminate" is what the C++ runtime prints when an exception leaves main. Its absence shows
    // that the error was reported by the program and did not abort it.
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    // Clears the way for the next DataWith call, which copies into the same folder.
    fs::remove_all(data);
  }
}

TEST_F(CliTest, LanguageSafeAreaAndModeShortcutChangeTheRunAndBadValuesStopIt) {
  std::string script = (tmp.path() / "s.txt").string();
  std::string dump = (tmp.path() / "d.json").string();
  // Japanese texts, a notch of 120 pixels on the left: the menus move in by its share.
  std::ofstream(script) << "waitfor Menus/SafeArea/DailyBonusMenu/ClaimButton 10\nwait 0.5\npress Menus/SafeArea/DailyBonusMenu/ClaimButton\n"
                           "waitfor Menus/SafeArea/MainMenu/PlayButton 10\n"
                           "expect Menus/SafeArea/MainMenu/PlayButton/Label \xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4\n"
                           "dump " << dump << "\n";
  Result r = Start("--headless --seed 7 --data-dir " + userDir + " --language Japanese --safe-area 120,0,0,0 --script " +
                   script);
  // An ASSERT, because the dump is written by the script's last command. After a failed run the
  // file may be missing, and parsing an empty text would throw.
  ASSERT_EQ(r.code, 0) << r.err;
  nlohmann::json doc = nlohmann::json::parse(ReadAll(dump));
  // Without this flag the test would pass when the dump holds no such widget, since the checks
  // inside the loop would never run.
  bool found = false;
  for (const auto& w : doc["widgets"])
    if (w["path"] == "Menus/SafeArea") {
      found = true;
      EXPECT_EQ(w["rect"][0], 120) << "the left edge clears the notch (headless: 1920x1080 pixels)";
      // The third number is a width: 1920 - 120 = 1800, and 120 + 1800 puts the right edge back at
      // 1920.
      EXPECT_EQ(w["rect"][2], 1800) << "the right edge stays (landscape left keeps it)";
    }
  EXPECT_TRUE(found);
  // A language chosen in the settings is the next start's language; --language still wins.
  std::ofstream(script, std::ios::trunc)
      << "waitfor Menus/SafeArea/MainMenu/SettingsButton 10\npress Menus/SafeArea/MainMenu/SettingsButton\n"
         "waitfor Menus/SafeArea/SettingsMenu/Card/LanguageNext 3\n"
         "press Menus/SafeArea/SettingsMenu/Card/LanguageNext\npress Menus/SafeArea/SettingsMenu/Card/LanguageNext\n"
         "press Menus/SafeArea/SettingsMenu/Card/LanguageNext\n"
         "expect Menus/SafeArea/SettingsMenu/Card/LanguageName Deutsch\n";
  // Starts in English so that the number of presses is fixed: three steps on from English is
  // Deutsch. The choice is stored in `userDir`, which the next two runs must share to see it.
  r = Start("--headless --seed 7 --data-dir " + userDir + " --language English --script " + script);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ofstream(script, std::ios::trunc) << "waitfor Menus/SafeArea/MainMenu/PlayButton 10\n"
                                            "expect Menus/SafeArea/MainMenu/PlayButton/Label SPIELEN\n";
  // No --language here, so the German label can only come from the stored setting.
  r = Start("--headless --seed 7 --data-dir " + userDir + " --script " + script);
  EXPECT_EQ(r.code, 0) << r.err;
  std::ofstream(script, std::ios::trunc) << "waitfor Menus/SafeArea/MainMenu/PlayButton 10\n"
                                            "expect Menus/SafeArea/MainMenu/PlayButton/Label PLAY\n";
  // The stored language is still German at this point; the English label shows that the option
  // outranks it.
  r = Start("--headless --seed 7 --data-dir " + userDir + " --language English --script " + script);
  EXPECT_EQ(r.code, 0) << r.err;
  // --mode goes straight into a match of that mode, past the menus (and the first-game tutorial).
  std::ofstream(script, std::ios::trunc) << "waitfor HUD/ScorePanel/ScoreText 10\ndump " << dump << "\n";
  // The added "2" names a data dir no run has used, so this counts as a first game. With the old
  // directory the test could not tell whether the tutorial was skipped.
  r = Start("--headless --seed 7 --data-dir " + userDir + "2 --mode teams --script " + script);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(ReadAll(dump).find("\"state\": \"Game\""), std::string::npos);
  struct Case {
    const char* args;
    const char* error;
  } bad[] = {{"--language Klingon", "unknown language 'Klingon'"},
             {"--safe-area 10,20", "--safe-area expects L,T,R,B"},
             {"--clock-offset soon", "--clock-offset"},
             {"--orientation up", "--orientation"}};
  for (const Case& c : bad) {
    // The short --seconds makes a wrongly accepted value end quickly with code 0, which the check
    // below reports, instead of running into the time limit.
    Result b = Start("--headless --seconds 0.1 --data-dir " + userDir + " " + c.args);
    EXPECT_NE(b.code, 0) << c.args;
    EXPECT_NE(b.err.find(c.error), std::string::npos) << c.args << ": " << b.err;
  }
}

TEST_F(CliTest, PrefsToolsSetTypedValuesAndDumpThem) {
  // The type follows from the text: 1500 is dumped as a bare number and Mia as a quoted string.
  // -0x1 is not a plain decimal number, so it must stay the string "-0x1" and not become -1 or 0.
  Result set = Start("--data-dir " + userDir + " --prefs-set Coin=1500 --prefs-set PlayerNickname=Mia --prefs-set Odd=-0x1");
  ASSERT_EQ(set.code, 0) << set.err;
  Result dump = Start("--data-dir " + userDir + " --prefs-dump");
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"Coin\": 1500"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"PlayerNickname\": \"Mia\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"Odd\": \"-0x1\""), std::string::npos) << dump.out;
  EXPECT_NE(Start("--data-dir " + userDir + " --prefs-set NoEquals").code, 0);
}

// Numbers on the command line are checked before anything runs: a clear line naming the option and
// its range, exit code 2, no abort, no endless run.
TEST_F(CliTest, CommandLineNumbersOutsideTheirRangeAreRefusedWithTheRange) {
  // Values that slip past simple checks. nan compares false with both ends of a range, -1 wraps
  // round to a huge number in an unsigned parse, and 18446744073709551616 is 2^64, one above the
  // largest seed. Where `expect` is cut short, only the start of the message is checked.
  struct Case {
    const char* args;
    const char* expect;
  } cases[] = {
      {"--headless --seconds nan", "--seconds: expected a number from 0 to 86400, got 'nan'"},
      {"--simulate --seconds inf", "--seconds: expected a number from 0 to 86400, got 'inf'"},
      {"--simulate --seconds 1e99", "--seconds: expected a number from 0 to 86400"},
      {"--simulate --seconds 1e9", "--seconds: expected a number from 0 to 86400"},
      {"--headless --seconds -1", "--seconds: expected a number from 0 to 86400"},
      {"--simulate --seed -1", "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
      {"--simulate --seed 18446744073709551616", "--seed: expected a whole number"},
      {"--simulate --autopilot --matches 0", "--matches: expected a whole number from 1 to 1000, got '0'"},
      {"--simulate --bots 20000", "--bots: expected a whole number from 0 to 2000, got '20000'"},
      {"--simulate --bots 2.5", "--bots: expected a whole number"},
      {"--simulate --food 20000000", "--food: expected a whole number from 0 to 200000"},
      {"--width 0", "--width: expected a whole number from 64 to 16384"},
      {"--after nan", "--after: expected a number from 0 to 3600"},
      {"--bench-frames 0", "--bench-frames: expected a whole number from 1 to 1000000"},
      {"--prefs-dump --lock-wait -1", "--lock-wait: expected a number from 0 to 600"},
  };
  for (const Case& c : cases) {
    Result r = Start(std::string(c.args) + " --data-dir " + userDir);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.args << "\n" << r.err;
  }
  // The ranges are in --help, and they hold the loads the benchmarks play.
  Result help = Start("--help");
  for (const char* range :
       {"(0 to 86400)", "(0 to 2000)", "(0 to 200000)", "(1 to 1000)", "(0 to 18446744073709551615)"})
    EXPECT_NE(help.out.find(range), std::string::npos) << range;
  // (Parsed only: the loads themselves are played by the benchmarks and the soak.)
  for (const char* load : {"--bots 500 --food 50000 --seconds 3600", "--food 200000 --autopilot --matches 20"}) {
    // --prefs-dump ends the program after the dump, so the 3600 seconds asked for are never played
    // and the run stays within the one-minute limit.
    Result r = Start(std::string(load) + " --prefs-dump --data-dir " + userDir);
    EXPECT_EQ(r.code, 0) << load << "\n" << r.err;
  }
}

TEST_F(CliTest, AScriptThatIsNoFileOrStartsWithAByteOrderMarkIsReadRight) {
  const fs::path script = tmp.path() / "bom.txt";
  // The escape \xBF ends at the "w" only because that is no hex digit. A script starting with a
  // letter from a to f would be swallowed into the escape and need a split literal.
  std::ofstream(script, std::ios::binary) << "\xEF\xBB\xBFwait 0.1\n";
  Result bom = Start("--headless --ui-demo --data-dir " + userDir + " --script " + script.string());
  EXPECT_EQ(bom.code, 0) << bom.err;
  // On Linux a directory can be opened like a file and only reading it fails, so without a check
  // of its own it could pass for an empty script.
  Result dir = Start("--headless --ui-demo --data-dir " + userDir + " --script " + tmp.path().string());
  EXPECT_NE(dir.code, 0);
  EXPECT_NE(dir.err.find("is a directory"), std::string::npos) << dir.err;
  std::ofstream(script, std::ios::binary | std::ios::trunc) << "wait nan\n";
  Result nan = Start("--headless --ui-demo --data-dir " + userDir + " --script " + script.string());
  EXPECT_EQ(nan.code, 2) << nan.err;
  EXPECT_NE(nan.err.find("script:1: wait expects SECONDS"), std::string::npos) << nan.err;
}

// Runs the program with `args` in a child that first calls `setUp` (limits, another user); its
// output comes back through a pipe, so a limit on file sizes does not hold it back.
Result RunIn(const std::vector<std::string>& args, const std::function<void()>& setUp) {
  int pipeFds[2];
  Result r;
  // The code stays -1 here, which no caller expects, so a missing pipe shows up as a failed check.
  if (pipe(pipeFds) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    // Runs after the redirection and before execv. Resource limits, ignored signals and the user
    // id all survive execv, so the program starts under them.
    setUp();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(MUNCHORA_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(MUNCHORA_BINARY, argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied from
    // the test process, which would otherwise run or print twice.
    _exit(127);
  }
  // The parent must give up its own write end, or the read loop below would never see the end of
  // the output.
  close(pipeFds[1]);
  char buf[4096];
  // Reads to the end before waiting. The other way round, a child with more output than the pipe
  // holds would block in write while the parent blocks in waitpid.
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// --prefs-set reports success only for what reached the disk.
TEST_F(CliTest, PrefsSetFailsAndSaysWhyWhenNothingWasSaved) {
  ASSERT_EQ(Start("--data-dir " + userDir + " --prefs-set Coin=12345").code, 0);
  // A plain file as a parent makes creating the directory fail for every user, root included.
  std::ofstream(tmp.path() / "blocker") << "a file where the data dir should be";
  struct Case {
    const char* name;
    std::string dataDir;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"data dir cannot be made", (tmp.path() / "blocker" / "munchora3d").string(), [] {}},
      {"full disk", userDir,
       [] {
         // Writing past the size limit normally kills the process with SIGXFSZ. With the signal
         // ignored, write returns an error instead, much as on a full disk, and the program gets
         // to report it.
         signal(SIGXFSZ, SIG_IGN);
         rlimit full{0, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &full);
       }},
      // Modes do not hold for root: the read-only directory is tried as nobody.
      {"read-only directory", userDir,
       [] {
         // The group goes first, because after setuid the process may no longer change it. If
         // dropping root fails, 126 differs from the expected 1 and the case fails visibly.
         if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
       }},
  };
  fs::permissions(userDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (const Case& c : cases) {
    Result r = RunIn({"--data-dir", c.dataDir, "--prefs-set", "Coin=1", "--prefs-set", "PlayerNickname=Mia"}, c.setUp);
    EXPECT_EQ(r.code, 1) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find("the changes were not saved"), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
  }
  // Without write permission on the directory its entries could not be deleted when the test is
  // over.
  fs::permissions(userDir, fs::perms::owner_all);
  Result dump = Start("--data-dir " + userDir + " --prefs-dump");
  // The value from before the three attempts: none of them may have left Coin=1 behind, nor a
  // damaged profile.
  EXPECT_NE(dump.out.find("\"Coin\": 12345"), std::string::npos) << dump.out << dump.err;
}

// Starts the program with `args` in the background; its output goes to files beside `dir`.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
  // Returns without waiting, so each pid must be passed to Wait once. A program that could not be
  // executed shows there as 127.
  pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(MUNCHORA_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(MUNCHORA_BINARY, argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(CliTest, ASecondCopyOnTheSameDataDirIsRefusedAndPrefsSetWaitsThenGivesUp) {
  // 86400 is the longest run the program accepts, so the game cannot end by itself while the test
  // still needs it.
  const pid_t game = Spawn({"--headless", "--seconds", "86400", "--data-dir", userDir}, tmp.path() / "game.txt");
  // However the test ends, the game goes with it.
  struct Reaper {
    // A failed ASSERT returns from the test body at once, but this destructor still runs. A pid of
    // 0 means the process has already been collected.
    pid_t pid;
    ~Reaper() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        Wait(pid);
      }
    }
  } reaper{game};
  // The game holds the data dir once its lock file names it.
  const std::string holder = "process " + std::to_string(game);
  bool holds = false;
  for (int i = 0; i < 600 && !holds; ++i) {
    // Polls every 50 ms for at most 600 rounds, which is 30 seconds, and stops as soon as the lock
    // file holds this game's pid.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holds = ReadAll(fs::path(userDir) / "munchora3d.lock").find(holder) != std::string::npos;
  }
  ASSERT_TRUE(holds) << ReadAll(tmp.path() / "game.txt");

  Result second = Start("--headless --seconds 0.1 --data-dir " + userDir);
  EXPECT_NE(second.code, 0);
  EXPECT_NE(second.err.find("is in use by another copy of Munchora 3D (" + holder + ", --headless)"), std::string::npos)
      << second.err;
  Result sim = Start("--simulate --seconds 0.1 --data-dir " + userDir);
  EXPECT_NE(sim.code, 0) << sim.err;
  Result set = Start("--data-dir " + userDir + " --prefs-set Coin=5 --lock-wait 0.5");
  // 3 stands for a data dir in use, apart from 1 for a failed save and 2 for a bad argument.
  EXPECT_EQ(set.code, 3) << set.err;
  EXPECT_NE(set.err.find("still after waiting 0.5 s; nothing was changed"), std::string::npos) << set.err;
  // Another data dir is another player's: it runs beside.
  EXPECT_EQ(Start("--headless --seconds 0.1 --data-dir " + (tmp.path() / "other").string()).code, 0);

  // SIGKILL leaves the game no chance to clean up. Wait then makes sure the process is gone, since
  // the next call uses --lock-wait 0 and gets no time for the lock to come free.
  kill(game, SIGKILL);
  Wait(game);
  // Disarms the reaper: once collected, the pid may be given to an unrelated process.
  reaper.pid = 0;
  // However the game ended, the lock went with it.
  ASSERT_EQ(Start("--data-dir " + userDir + " --prefs-set Coin=5 --lock-wait 0").code, 0);
  EXPECT_NE(Start("--data-dir " + userDir + " --prefs-dump").out.find("\"Coin\": 5"), std::string::npos);
}

// Two --prefs-set on a fresh data dir at the same moment, a hundred times over: each waits for the
// other, and every write acknowledged with exit code 0 is in the profile afterwards.
TEST_F(CliTest, HundredPairsOfSimultaneousPrefsSetOnFreshDataDirsLoseNothing) {
  int acknowledged = 0, lost = 0, failed = 0, warnings = 0;
  // The sink refers to a local variable, so it has to be taken out again before the test returns.
  // The loop therefore uses EXPECT, which goes on after a failure, and not ASSERT.
  SetLogSink([&](LogLevel level, std::string_view, std::string_view) { warnings += level >= LogLevel::Warn; });
  for (int pair = 0; pair < 100; ++pair) {
    const fs::path dir = tmp.path() / ("race" + std::to_string(pair));
    const std::string n = std::to_string(pair);
    // The two processes write different keys, so if one overwrites the profile with a stale copy,
    // the other's keys are missing. The pair number in each value ties it to this round.
    const pid_t a = Spawn({"--data-dir", dir.string(), "--prefs-set", "A=" + n, "--prefs-set", "NameA=a" + n},
                          tmp.path() / "a.txt");
    const pid_t b = Spawn({"--data-dir", dir.string(), "--prefs-set", "B=" + n, "--prefs-set", "NameB=b" + n},
                          tmp.path() / "b.txt");
    // Both are waited for before the profile is opened, whatever the first one returned.
    const bool okA = Wait(a) == 0, okB = Wait(b) == 0;
    failed += !okA + !okB;
    SetLogQuiet(true);
    PlayerPrefs prefs(dir.string());
    SetLogQuiet(false);
    if (okA) {
      // Two keys per process: 100 pairs x 2 processes x 2 keys give the 400 expected at the end.
      // Writes of a failed process are not counted as lost, because they were never acknowledged.
      acknowledged += 2;
      lost += (prefs.GetInt("A") != pair) + (prefs.GetString("NameA") != "a" + n);
    }
    if (okB) {
      acknowledged += 2;
      lost += (prefs.GetInt("B") != pair) + (prefs.GetString("NameB") != "b" + n);
    }
    EXPECT_TRUE(prefs.SetAsidePath().empty()) << "pair " << pair << ": a half-made file was taken for damage";
    fs::remove_all(dir);
  }
  SetLogSink({});
  EXPECT_EQ(failed, 0) << "neither call of a pair may be refused: the wait is long enough";
  EXPECT_EQ(acknowledged, 400);
  EXPECT_EQ(lost, 0) << "of " << acknowledged << " acknowledged writes";
  EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace mu
