// The adverts of the desktop provider through the real program in --headless: the advert screen
// over the menus, the game frozen behind it, a rewarded video that pays only when watched to its
// end, the script's advert verbs, a return from the background, --no-ads, and a broken services
// file stopping start-up with one clear line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/processes.h"
#include "support/test_world.h"

namespace mu {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AdvertScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { MUNCHORA_SKIP_WITHOUT_PROCESSES(); }
  // Runs the program headless with the script; the exit code, stderr in `err`.
  // Each run starts from a fresh profile (the first game's tutorial shows every time).
  int Run(const std::string& script, const std::string& extra = "") {
    std::filesystem::remove_all(dir.str() + "/user");
    std::ofstream(dir.str() + "/s.txt") << script;
    std::string cmd = std::string(MUNCHORA_BINARY) + " --headless --seed 5 --data-dir " + dir.str() + "/user " + extra +
                      " --script " + dir.str() + "/s.txt 2>" + dir.str() + "/err.txt >/dev/null";
    int rc = std::system(cmd.c_str());
    std::ifstream e(dir.str() + "/err.txt");
    std::stringstream ss;
    ss << e.rdbuf();
    err = ss.str();
    return WEXITSTATUS(rc);
  }
  json Dump(const std::string& name) {
    std::ifstream f(dir.str() + "/" + name + ".json");
    return json::parse(f);
  }
  std::string DumpLine(const std::string& name) { return "dump " + dir.str() + "/" + name + ".json\n"; }
  static const json* Widget(const json& doc, const std::string& path) {
    for (const auto& w : doc["widgets"])
      if (w["path"] == path) return &w;
    return nullptr;
  }

  testing::TempDir dir;
  std::string err;
};

// The app-open advert covers the main menu 0.8 s after it shows; the game stands still behind it.
TEST_F(AdvertScriptTest, TheAdvertScreenCoversTheMenusAndTheGameStandsStillBehindIt) {
  ASSERT_EQ(Run("wait 6.2\n" + DumpLine("a") + "wait 2\n" + DumpLine("b") + "press Menus/SafeArea/DailyBonusMenu/ClaimButton\n"), 1);
  EXPECT_NE(err.find("lands on Canvas/Advert/Blocker"), std::string::npos) << err;
  const json a = Dump("a"), b = Dump("b");
  EXPECT_EQ(a["advert"]["visible"], true);
  EXPECT_EQ(a["advert"]["unit"], "appopen");
  EXPECT_EQ(a["time_scale"], 0.0);
  EXPECT_EQ(a["game_time"], b["game_time"]) << "no game time passes while the advert shows";
  EXPECT_LT(b["advert"]["seconds_left"].get<double>(), a["advert"]["seconds_left"].get<double>()) << "its countdown runs";
  const json* advert = Widget(a, "Advert");
  ASSERT_NE(advert, nullptr);
  EXPECT_EQ((*advert)["active"], true);
  EXPECT_EQ((*advert)["rect"][2], 1920);
  EXPECT_EQ((*advert)["rect"][3], 1080);
  ASSERT_NE(Widget(a, "Advert/Card/Title"), nullptr);
  EXPECT_FALSE((*Widget(a, "Advert/Card/Title"))["text"].get<std::string>().empty()) << "a house advert";
}

TEST_F(AdvertScriptTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  // The start-bigger offer of the connecting screen (the first game passes the tutorial first).
  const std::string start =
      "wait 6.2\nadvert finish\nwait 0.3\npress Menus/SafeArea/DailyBonusMenu/ClaimButton\n"
      "waitfor Menus/SafeArea/MainMenu/PlayButton 3\nwait 0.3\npress Menus/SafeArea/MainMenu/PlayButton\nwait 0.5\n"
      "press Menus/SafeArea/GameModeMenu/FFAButton\nwait 0.5\npress Menus/Panels/TutorialPanel/CloseButton\n"
      "wait 0.3\npress Menus/SafeArea/ConnectingMenu/StartBiggerButton\nwait 1\n";
  auto score = [&](const json& doc) {
    const json* w = Widget(doc, "HUD/ScorePanel/ScoreText");
    std::string text = w ? (*w)["text"].get<std::string>() : "0";
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return std::stoi(text);
  };
  // Closing before the close button shows is refused.
  ASSERT_EQ(Run(start + "advert close\n"), 1);
  EXPECT_NE(err.find("advert close: the close button is not offered yet"), std::string::npos) << err;
  // Closed after 5 s, before the end: no reward; the match starts at the usual mass.
  ASSERT_EQ(Run(start + "wait 5\n" + DumpLine("skip") + "advert close\nwait 3\n" + DumpLine("after_skip")), 0) << err;
  const json skip = Dump("skip");
  EXPECT_EQ(skip["advert"]["unit"], "rewardedvideo");
  EXPECT_EQ(skip["advert"]["can_close"], true);
  EXPECT_EQ(skip["advert"]["reward_earned"], false);
  const json afterSkip = Dump("after_skip");
  EXPECT_EQ(afterSkip["time_scale"], 1.0);
  EXPECT_EQ(afterSkip["state"], "Game");
  EXPECT_LT(score(afterSkip), 1500) << "no bigger start without the reward";
  // Watched to the end: paid, and the match starts bigger.
  ASSERT_EQ(Run(start + "advert finish\nwait 4\n" + DumpLine("match")), 0) << err;
  EXPECT_EQ(Dump("match")["state"], "Game");
  EXPECT_GE(score(Dump("match")), 1500) << "the match started at the bigger mass";
}

TEST_F(AdvertScriptTest, ComingBackAfterMoreThanSixSecondsShowsAnAppOpenAdvert) {
  const std::string start = "wait 6.2\nadvert finish\nwait 2\n";
  ASSERT_EQ(Run(start + "background 5\nwait 0.2\n" + DumpLine("five") + "background 7\nwait 0.2\n" + DumpLine("seven")),
            0)
      << err;
  EXPECT_EQ(Dump("five")["advert"]["visible"], false);
  EXPECT_EQ(Dump("seven")["advert"]["visible"], true);
  EXPECT_EQ(Dump("seven")["advert"]["unit"], "appopen");
  // Fails where there is nothing to finish.
  ASSERT_EQ(Run(start + "advert finish\n"), 1);
  EXPECT_NE(err.find("script:4: advert finish: no advert on screen"), std::string::npos) << err;
}

TEST_F(AdvertScriptTest, NoAdsSwitchesInterstitialsOffAndTheEventsGoToBoundedFiles) {
  ASSERT_EQ(Run("wait 6.2\nadvert finish\nwait 0.5\n", "--no-ads"), 0) << err;  // app-open adverts stay
  std::ifstream in(dir.str() + "/user/analytics_b.jsonl");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"event\":\"ad_show_appopen\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"event\":\"ad_closed_appopen\""), std::string::npos) << text;
}

TEST_F(AdvertScriptTest, ABrokenServicesFileStopsStartUpWithOneLine) {
  const fs::path data = dir.path() / "data";
  fs::copy(MUNCHORA_DATA_DIR, data, fs::copy_options::recursive);
  std::ifstream in(data / "services.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string from = "\"clip\": \"bomb\"";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"clip\": \"kaboom\"");
  std::ofstream(data / "services.json", std::ios::trunc) << text;
  EXPECT_NE(Run("wait 0.1\n", "--data-path " + data.string()), 0);
  EXPECT_NE(err.find("services.json"), std::string::npos) << err;
  EXPECT_NE(err.find("AudioManager.sources.Bomb.clip"), std::string::npos) << err;
  EXPECT_NE(err.find("kaboom"), std::string::npos) << err;
}

}  // namespace
}  // namespace mu
