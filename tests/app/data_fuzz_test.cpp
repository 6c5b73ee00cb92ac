// A small, seeded mutation table over every file the game reads: the shipped data (data/*.json and
// data/lang/*.json) and the user files of the data dir (profile.db, game_services.json,
// notifications.json, remote_config.json, install_id). Each mutant is read the way a start reads
// it. A data file is either refused with one line naming it or the game starts; a user file is
// used or set aside, and the game starts whatever it held. A few started games of each file play a
// short match. Nothing may crash, throw or hang: the sanitizer build runs the same table, where
// any memory fault or undefined behaviour ends the test.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/app_context.h"
#include "platform/config.h"
#include "platform/device/device_services.h"
#include "platform/device/game_services.h"
#include "platform/device/notifications.h"
#include "platform/device/remote_config.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/test_world.h"
#include "world/game_world.h"

namespace mu {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Rng {
  explicit Rng(uint64_t seed) : g(seed) {}
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(g() % n); }
  std::mt19937_64 g;
};

// Values a hand edit, another program or a bad disk can put anywhere.
Json HostileValue(Rng& rng) {
  switch (rng.Below(22)) {
    case 0:
      return nullptr;
    case 1:
      return true;
    case 2:
      return false;
    case 3:
      return "";
    case 4:
      return "yes";
    case 5:
      return 0;
    case 6:
      return -1;
    case 7:
      return 1;
    case 8:
      return 0.5;
    case 9:
      return -0.5;
    case 10:
      return 1e300;
    case 11:
      return -1e300;
    case 12:
      return 1e-300;
    case 13:
      return 2147483648LL;
    case 14:
      return -2147483649LL;
    case 15:
      return 9.3e18;
    case 16:
      return 1e39;
    case 17:
      return Json::array();
    case 18:
      return Json::object();
    case 19:
      return Json::array({1e300, 0.5, 0.5});
    case 20:
      return std::string(5000, 'w');
    default: {
      Json v = 1;
      for (int i = 0; i < 70; ++i) v = Json::array({v});
      return v;
    }
  }
}

struct Node {
  Json* value;
  std::string path;
};

void Collect(Json& j, const std::string& path, std::vector<Node>& out) {
  out.push_back({&j, path.empty() ? "/" : path});
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) Collect(it.value(), path + "/" + it.key(), out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) Collect(j[i], path + "/" + std::to_string(i), out);
  }
}

std::string MutateBytes(const std::string& original, Rng& rng, std::string& what);

// One mutant of a JSON file, and what was done to it (for the failure lines).
std::string MutateJson(const std::string& original, Rng& rng, std::string& what) {
  const size_t kind = rng.Below(10);
  if (kind < 6) {
    Json doc = Json::parse(original, nullptr, false, /*ignore_comments=*/true);
    if (!doc.is_discarded()) {
      std::vector<Node> nodes;
      Collect(doc, "", nodes);
      Node n = nodes[rng.Below(nodes.size())];
      if (kind < 5 || !n.value->is_structured() || n.value->empty()) {
        *n.value = HostileValue(rng);
        what = n.path + " = " + n.value->dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 60);
      } else if (n.value->is_object()) {
        auto it = std::next(n.value->begin(), static_cast<long>(rng.Below(n.value->size())));
        what = "removed " + n.path + "/" + it.key();
        n.value->erase(it);
      } else {
        const size_t i = rng.Below(n.value->size());
        what = "removed " + n.path + "/" + std::to_string(i);
        n.value->erase(i);
      }
      return doc.dump(1, ' ', false, Json::error_handler_t::replace);
    }
  }
  return MutateBytes(original, rng, what);
}

// Byte-level damage: cut short, a flipped bit, stray bytes, a byte-order mark.
std::string MutateBytes(const std::string& original, Rng& rng, std::string& what) {
  std::string s = original;
  switch (rng.Below(4)) {
    case 0:
      s.resize(rng.Below(s.size()));
      what = "cut to " + std::to_string(s.size()) + " bytes";
      break;
    case 1: {
      const size_t at = rng.Below(s.size());
      if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1 << rng.Below(8)));
      what = "bit flipped at " + std::to_string(at);
      break;
    }
    case 2: {
      const size_t at = rng.Below(s.size());
      std::string junk;
      for (size_t i = 0, n = 1 + rng.Below(16); i < n; ++i) junk += static_cast<char>(rng.Below(256));
      s.insert(at, junk);
      what = std::to_string(junk.size()) + " stray bytes at " + std::to_string(at);
      break;
    }
    default:
      s = "\xEF\xBB\xBF" + s;
      what = "byte-order mark in front";
      break;
  }
  return s;
}

GameManager::GameMode ModeOf(int n) { return static_cast<GameManager::GameMode>(n % 4); }

// A match of a started game: the loading, the menus, a few seconds of play.
void PlayAMatch(GameWorld& world, int n) {
  world.StartUp();
  world.RunSeconds(world.LoadingSeconds());
  if (world.PlayFromMenus(ModeOf(n))) world.RunSeconds(1.5);
}

struct Tally {
  int mutants = 0, refused = 0, started = 0, played = 0;
  // refused: the start stopped with one line (data files), or the file was set aside (user files).
  void Print(const std::string& file, const char* refusal = "refused with one line") const {
    std::printf("%s: %d mutants: %d %s, %d started, %d of them played a match\n", file.c_str(), mutants, refused,
                refusal, started, played);
  }
};

class DataFuzz : public ::testing::Test {
 protected:
  static constexpr int kMutantsPerFile = 80;
  static constexpr int kMatchesPerFile = 4;

  DataFuzz() { fs::copy(DefaultDataDir(), data, fs::copy_options::recursive); }

  // Starts the game on the data folder with `name` replaced by each mutant.
  void FuzzDataFile(const std::string& name, uint64_t seed) {
    const std::string original = ReadAll(fs::path(DefaultDataDir()) / name);
    ASSERT_FALSE(original.empty()) << name;
    Rng rng(seed);
    Tally tally;
    SetLogQuiet(true);
    for (int n = 0; n < kMutantsPerFile; ++n) {
      std::string what;
      const std::string mutant = MutateJson(original, rng, what);
      SCOPED_TRACE(name + " mutant " + std::to_string(n) + ": " + what);
      WriteAll(data / name, mutant);
      ++tally.mutants;
      try {
        BootOptions boot;
        boot.dataDir = (tmp.path() / "user").string();
        boot.dataPath = data.string();
        boot.seed = 7 + static_cast<uint64_t>(n);
        boot.fakeServices = true;
        boot.memoryProfile = true;
        AppContext ctx;
        std::string error;
        bool ok = BootRuntime(boot, ctx, error);
        std::unique_ptr<GameWorld> world;
        if (ok) {
          world = std::make_unique<GameWorld>(ctx);
          ok = world->Load(error);
        }
        if (!ok) {
          ++tally.refused;
          EXPECT_NE(error.find(name), std::string::npos) << error;
          EXPECT_EQ(error.find('\n'), std::string::npos) << error;
          continue;
        }
        ++tally.started;
        if (tally.played < kMatchesPerFile) {
          PlayAMatch(*world, n);
          ++tally.played;
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << "threw: " << e.what();
      }
    }
    SetLogQuiet(false);
    WriteAll(data / name, original);
    tally.Print(name);
  }

  testing::TempDir tmp;
  fs::path data = tmp.path() / "data";
};

TEST_F(DataFuzz, SceneJson) { FuzzDataFile("scene.json", 101); }
TEST_F(DataFuzz, MonsterJson) { FuzzDataFile("monster.json", 102); }
TEST_F(DataFuzz, CatalogueJson) { FuzzDataFile("catalogue.json", 103); }
TEST_F(DataFuzz, AiJson) { FuzzDataFile("ai.json", 104); }
TEST_F(DataFuzz, EngineJson) { FuzzDataFile("engine.json", 105); }
TEST_F(DataFuzz, NicknamesJson) { FuzzDataFile("nicknames.json", 106); }
TEST_F(DataFuzz, LeaguesJson) { FuzzDataFile("leagues.json", 107); }

// The phrase files: each language is loaded by itself.
TEST_F(DataFuzz, LanguageFiles) {
  Rng rng(107);
  Tally tally;
  SetLogQuiet(true);
  for (std::string_view language : Localization::kLanguages) {
    const std::string name = "lang/" + std::string(language) + ".json";
    const std::string original = ReadAll(data / name);
    for (int n = 0; n < 12; ++n) {
      std::string what;
      WriteAll(data / name, MutateJson(original, rng, what));
      SCOPED_TRACE(name + ": " + what);
      ++tally.mutants;
      try {
        Localization phrases(data.string());
        if (phrases.SetLanguage(language)) {
          ++tally.started;
          phrases.Get("Play");
        } else {
          ++tally.refused;
          EXPECT_NE(phrases.error().find(name), std::string::npos) << phrases.error();
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << "threw: " << e.what();
      }
    }
    WriteAll(data / name, original);
  }
  SetLogQuiet(false);
  tally.Print("lang/*.json");
}

// The user files, as a game on a real data dir writes them, mutated one at a time. The start never
// fails for them; what cannot be used is set aside.
class UserFileFuzz : public ::testing::Test {
 protected:
  static constexpr int kMutantsPerFile = 40;

  UserFileFuzz() {
    // A data dir lived in: a profile with the default keys and some progress, the leaderboard
    // store, a notification schedule, a remote value and the install id.
    const std::string dir = (tmp.path() / "lived").string();
    {
      SetLogQuiet(true);
      BootOptions boot;
      boot.dataDir = dir;
      boot.seed = 5;
      AppContext ctx;
      std::string error;
      EXPECT_TRUE(BootRuntime(boot, ctx, error)) << error;
      GameWorld world(ctx);
      EXPECT_TRUE(world.Load(error)) << error;
      world.StartUp();
      world.RunSeconds(world.LoadingSeconds());
      ctx.prefs->SetInt("Coin", 12345);
      ctx.prefs->SetString("PlayerNickname", "Mia");
      ctx.services->gameServices->ReportScore("trophy", 77);
      world.RunSeconds(0.5);
      SetLogQuiet(false);
    }
    WriteAll(fs::path(dir) / "remote_config.json", R"({"MaxBreakTime": 180, "Text": "x", "Nested": {"a": [1, 2]}})");
    for (const char* f :
         {"profile.db", "game_services.json", "notifications.json", "remote_config.json", "install_id"}) {
      originals[f] = ReadAll(fs::path(dir) / f);
      EXPECT_FALSE(originals[f].empty()) << f;
    }
  }

  void FuzzUserFile(const std::string& name, uint64_t seed) {
    Rng rng(seed);
    Tally tally;
    const bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
    for (int n = 0; n < kMutantsPerFile; ++n) {
      std::string what;
      const std::string mutant =
          json ? MutateJson(originals[name], rng, what) : MutateBytes(originals[name], rng, what);
      SCOPED_TRACE(name + " mutant " + std::to_string(n) + ": " + what);
      const fs::path dir = tmp.path() / ("user" + std::to_string(n));
      fs::create_directories(dir);
      for (const auto& [f, bytes] : originals) WriteAll(dir / f, f == name ? mutant : bytes);
      ++tally.mutants;
      SetLogQuiet(true);
      try {
        BootOptions boot;
        boot.dataDir = dir.string();
        boot.seed = 9 + static_cast<uint64_t>(n);
        AppContext ctx;
        std::string error;
        ASSERT_TRUE(BootRuntime(boot, ctx, error)) << "a user file stopped the start: " << error;
        ++tally.started;
        DeviceServices& s = *ctx.services;
        s.remoteConfig->Fetch();
        s.gameServices->SignInSilently({});
        s.gameServices->ReportScore("trophy", 5);
        for (int i = 0; i < 30; ++i) s.Update(1.0 / 30);
        s.remoteConfig->GetInt("MaxBreakTime", 0);
        s.remoteConfig->GetDouble("MaxBreakTime", 0);
        s.notifications->Update(0);
        ctx.prefs->SetInt("Coin", ctx.prefs->GetInt("Coin") + 1);
        bool setAside = false;
        for (const auto& e : fs::directory_iterator(dir)) {
          const std::string f = e.path().filename().string();
          setAside = setAside || f.find(".bad") != std::string::npos || f.find(".corrupt-") != std::string::npos;
        }
        tally.refused += setAside ? 1 : 0;
        if (n % 10 == 0) {
          GameWorld world(ctx);
          ASSERT_TRUE(world.Load(error)) << error;
          PlayAMatch(world, n);
          ++tally.played;
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << "threw: " << e.what();
      }
      SetLogQuiet(false);
      fs::remove_all(dir);
    }
    tally.Print(name, "set aside");
  }

  testing::TempDir tmp;
  std::map<std::string, std::string> originals;
};

TEST_F(UserFileFuzz, ProfileDb) { FuzzUserFile("profile.db", 201); }
TEST_F(UserFileFuzz, GameServicesJson) { FuzzUserFile("game_services.json", 202); }
TEST_F(UserFileFuzz, NotificationsJson) { FuzzUserFile("notifications.json", 203); }
TEST_F(UserFileFuzz, RemoteConfigJson) { FuzzUserFile("remote_config.json", 204); }
TEST_F(UserFileFuzz, InstallId) { FuzzUserFile("install_id", 205); }

}  // namespace
}  // namespace mu
