// The match's behaviour pinned across commits: for a fixed seed per mode, the hash of the
// --events stream and of the summary (without its wall-clock fields) must equal the stored value
// in pinned_streams.json. A deliberate change of behaviour updates the stored values in the same
// commit, with the reason in the commit message; the failure message prints the new values.
//
// Floating point may round differently under another compiler or standard library, so the values
// are kept per toolchain ("gcc-libstdc++" for Debian's g++, "clang-libc++" for the web build's
// clang); a toolchain without stored values fails until they are recorded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/host.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

const char* Toolchain() {
#if defined(__clang__) && defined(_LIBCPP_VERSION)
  return "clang-libc++";
#elif defined(__clang__)
  return "clang-libstdc++";
#else
  return "gcc-libstdc++";
#endif
}

// FNV-1a, 64 bits, as 16 hex digits.
std::string Hash(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Pinned {
  std::string events, summary;
};

// Runs munchora3d with these arguments: as its own process, or where no process can be started
// (the web build's suites under Node) in this one, through the same entry point main() calls.
void RunGame(const std::vector<std::string>& args) {
  if (!host::CanStartProcesses()) {
    std::vector<std::string> words = {"munchora3d"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(RunApp(static_cast<int>(words.size()), argv.data()), 0) << args[0];
    return;
  }
  std::string cmd = std::string("'") + MUNCHORA_BINARY + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  cmd += " > /dev/null";
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
}

// Plays the mode headless and hashes what it wrote.
Pinned Play(const TempDir& dir, const std::string& mode) {
  std::string events = dir.str() + "/" + mode + ".jsonl";
  std::string summary = dir.str() + "/" + mode + ".json";
  RunGame({"--simulate", "--data-dir", dir.str(), "--mode", mode, "--seconds", "240", "--seed", "7", "--autopilot",
           "--matches", "2", "--events", events, "--summary", summary});
  nlohmann::json s = nlohmann::json::parse(ReadFile(summary), nullptr, false);
  EXPECT_TRUE(s.is_object()) << mode;
  if (!s.is_object()) return {};
  // Wall-clock fields differ run to run; everything else is the match's own doing.
  for (auto it = s.begin(); it != s.end();) {
    const std::string& k = it.key();
    if (k == "wall_seconds" || k.rfind("frame_ms", 0) == 0)
      it = s.erase(it);
    else
      ++it;
  }
  return {Hash(ReadFile(events)), Hash(s.dump())};
}

TEST(PinnedStream, EveryModeGivesTheStoredStreamForItsSeed) {
  std::string path = std::string(MUNCHORA_SOURCE_DIR) + "/tests/flows/pinned_streams.json";
  nlohmann::json stored = nlohmann::json::parse(ReadFile(path), nullptr, false);
  ASSERT_TRUE(stored.is_object()) << path;
  const nlohmann::json& mine = stored.contains(Toolchain()) ? stored[Toolchain()] : nlohmann::json::object();
  TempDir dir;
  nlohmann::json actual = nlohmann::json::object();
  for (const char* mode : {"ffa", "teams", "tag", "br"}) {
    Pinned p = Play(dir, mode);
    actual[mode] = {{"events", p.events}, {"summary", p.summary}};
  }
  EXPECT_EQ(mine, actual) << "the match's behaviour changed. If that is intended, store under \"" << Toolchain()
                          << "\" in " << path << ":\n"
                          << actual.dump(2);
}

}  // namespace
}  // namespace mu::testing
