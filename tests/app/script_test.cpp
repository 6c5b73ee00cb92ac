// The scripted driver headless: parsing, pressing through the hit-test, expectations, the dump,
// and failing lines reported with their line number, in-process and through the real binary.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/script.h"
#include "platform/device/fake_network_reachability.h"
#include "platform/tween.h"
#include "platform/app_context.h"
#include "platform/ui/ui_factory.h"
#include "support/processes.h"
#include "support/test_world.h"

namespace mu {
namespace {

// Eight lines of this source carry a command. The comment and the blank line give none, yet they
// still count for numbering.
TEST(ScriptParseTest, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(ParseScript("# a comment\n\nwait 0.5\npress Menu/Play\ndrag 1 2 3 4 0.25\ntype hello world\n"
                          "key Return\nscreenshot a.png\ndump out.json\nexpect Menu/Title Munch  ora\n",
                          cmds, error))
      << error;
  // The size is asserted, not just expected, because the indexing below would read past the end of
  // a shorter vector.
  ASSERT_EQ(cmds.size(), 8u);
  // `wait` is the first command but stands on the third line of the source, after the comment and
  // the blank line. Error messages rely on this number.
  EXPECT_EQ(cmds[0].line, 3);
  EXPECT_FLOAT_EQ(cmds[0].seconds, 0.5f);
  EXPECT_EQ(cmds[1].path, "Menu/Play");
  EXPECT_EQ(cmds[2].from, (Vec2{1, 2}));
  EXPECT_EQ(cmds[2].to, (Vec2{3, 4}));
  EXPECT_EQ(cmds[3].text, "hello world");
  EXPECT_EQ(cmds[7].path, "Menu/Title");
  // The text of `expect` is the rest of the line taken as it stands: the two spaces inside it
  // survive, so it is not rebuilt from split words.
  EXPECT_EQ(cmds[7].text, "Munch  ora");
}

// Each source has one bad line, and the expected error starts with that line's number. The two
// `drag` rows show two kinds of failure: four numbers instead of five give the usage text, while
// five words with one that is no number name that word.
TEST(ScriptParseTest, BadLinesNameTheirLine) {
  struct Case { const char* source; const char* error; };
  const Case cases[] = {
      {"wait\n", "script:1: wait expects SECONDS"},
      {"wait 1\nwait soon\n", "script:2: wait expects SECONDS"},
      {"# x\ndrag 1 2 3 0.5\n", "script:2: drag expects X1 Y1 X2 Y2 SECONDS"},
      {"drag 1 2 three 4 1\n", "script:1: drag: 'three' is not a number"},
      {"jump 3\n", "script:1: unknown command 'jump'"},
      {"press\n", "script:1: press expects a widget PATH [SECONDS]"},
      {"press A/B soon\n", "script:1: press: SECONDS must be"},
      {"advert\n", "script:1: advert expects 'finish' or 'close'"},
      {"advert skip\n", "script:1: advert expects 'finish' or 'close'"},
      {"background\n", "script:1: background expects SECONDS"},
      {"background -1\n", "script:1: background expects SECONDS"},
      {"waitfor\n", "script:1: waitfor expects PATH [SECONDS]"},
      {"waitfor A/B -1\n", "script:1: waitfor: SECONDS must be"},
      {"clock later\n", "script:1: clock expects HOURS"},
      {"network maybe\n", "script:1: network expects on or off"},
      {"language\n", "script:1: language expects a language NAME"},
      {"panel\n", "script:1: panel expects KIND"},
  };
  for (const Case& c : cases) {
    // Both outputs are fresh for each case, so an error left by one row cannot satisfy the next.
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(ParseScript(c.source, cmds, error)) << c.source;
    // `rfind` with position 0 can match only at the start, so this is a prefix test. The table may
    // therefore give just the beginning of a longer message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// Builds one small tree with a widget for each outcome a script can meet: pressable, locked,
// hidden, covered, and ones that take a drag or text. Tests run a script against it, then read the
// widgets and the runner.
class ScriptRunTest : public testing::TestWorld {
 protected:
  ScriptRunTest() : canvas("Canvas") {
    menu = canvas.Add<UIRect>("Menu");
    menu->Stretch();
    // The handler captures `this` and reads `title` only when clicked, so it may be set up here
    // although `title` is assigned further down.
    play = UIFactory::Button(menu, "Play", "PLAY", {0, 0}, {300, 120}, Color::White(), [this] { title->text = "Go!"; });
    locked = UIFactory::Button(menu, "Locked", "LOCKED", {0, -200}, {300, 120}, Color::White());
    locked->interactable = false;
    hidden = UIFactory::Button(menu, "Hidden", "HIDDEN", {0, 200}, {300, 120}, Color::White());
    hidden->SetActive(false);
    title = UIFactory::Label(menu, "Title", "Munchora", 60, Color::White(), {0, 400}, {600, 100});
    slider = UIFactory::Slider(menu, "Volume", 0, 1, 0.25f, {0, -350}, {600, 40});
    field = UIFactory::InputField(menu, "Name", "name", {0, -450}, {600, 80});
    // The 400 by 400 cover shares its centre with the 200 by 100 "Under" button and hides all of
    // it. Its left edge is 400 units right of the middle, while the other widgets reach at most
    // 300, so they stay free.
    cover = UIFactory::Image(&canvas, "Cover", "", {600, 0}, {400, 400});
    cover->raycastTarget = true;
    UIFactory::Button(menu, "Under", "UNDER", {600, 0}, {200, 100}, Color::White());
    // "Under" was added after the cover, but the cover is a later sibling of Menu: it is on top.
    context.prefs.reset();
  }
  // Runs a script to its end at 60 frames a second; returns its exit code.
  int Run(const std::string& source) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    // A non-fatal check, since gtest's ASSERT macros need a function returning void. A script that
    // fails to parse is reported, and the loop below still runs.
    EXPECT_TRUE(ParseScript(source, cmds, error)) << error;
    runner = std::make_unique<ScriptRunner>(cmds, canvas, &context);
    // The script steps before the engine does, and once `Step` returns false no further engine
    // frame runs. The cap of 6000 frames, 100 seconds of game time, ends a script that would never
    // finish. The engine's clock is not reset between calls, so times add up within a test.
    for (int i = 0; i < 6000 && runner->Step(1.f / 60); ++i) engine.Frame(1.0 / 60);
    return runner->exitCode();
  }
  UICanvas canvas;
  UIRect* menu;
  UIButton *play, *locked, *hidden;
  UIText* title;
  UISlider* slider;
  UIInputField* field;
  UIImage* cover;
  AppContext context;
  // Kept after `Run` returns so that tests can read `error()`, which is that of the latest run. It
  // is given the address of `context`, and being declared last it is destroyed before `context`
  // and `canvas`.
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunTest, PressTypeDragAndExpectDriveTheTree) {
  // The drag below is written in raw canvas coordinates, so the slider has to be placed before its
  // centre is read.
  canvas.Layout();
  Vec2 track = slider->canvasRect().Center();
  // Paths work with or without the canvas's own name in front: `Menu/Play` and `Canvas/Menu/Name`
  // both resolve. `expect` reads a label, a field's text or a button's caption alike.
  std::string script = "press Menu/Play\nexpect Menu/Title Go!\npress Canvas/Menu/Name\ntype Zoë\nkey Return\n"
                       "expect Menu/Name Zoë\n" +
                       ("drag " + std::to_string(track.x - 300) + " " + std::to_string(track.y) + " " +
                        std::to_string(track.x + 150) + " " + std::to_string(track.y) + " 0.5\n") +
                       "wait 0.25\nexpect Menu/Play PLAY\n";
  EXPECT_EQ(Run(script), 0) << runner->error();
  EXPECT_EQ(play->clickCount, 1);
  // The track is 600 wide and the drag ends 150 right of its centre: (300 + 150) / 600 = 0.75.
  EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
  // The drag and the wait took their time in frames.
  EXPECT_NEAR(engine.time.realtimeSinceStartup, 0.75, 2.5 / 60);
}

TEST_F(ScriptRunTest, APressWithSecondsWaitsUntilTheWidgetTakesTheTap) {
  // The cover over "Under" goes away after half a second: the press lands once it has.
  int frames = 0;
  // The constructor adds "Under" last and keeps no pointer to it, so it is fetched as the menu's
  // last child. A widget added after it there would make the next assertion or the click count
  // fail.
  auto* under = dynamic_cast<UIButton*>(menu->childRects().back());
  ASSERT_NE(under, nullptr);
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(ParseScript("press Menu/Under 2\nexpect Menu/Title Munchora\n", cmds, error)) << error;
  runner = std::make_unique<ScriptRunner>(cmds, canvas, &context);
  // The loop of `Run` is written out here because the cover must go away in the middle of the
  // script.
  for (; frames < 600 && runner->Step(1.f / 60); ++frames) {
    if (frames == 30) cover->SetActive(false);
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(runner->exitCode(), 0) << runner->error();
  EXPECT_EQ(under->clickCount, 1);
  EXPECT_GE(frames, 30);
  // Still covered when the time is up: the press fails with the usual reason.
  cover->SetActive(true);
  EXPECT_NE(Run("press Menu/Under 0.5\n"), 0);
  EXPECT_EQ(runner->error().rfind("script:1: press: the tap at the centre of 'Menu/Under' lands on Canvas/Cover", 0), 0u)
      << runner->error();
  // The clock carries on from the first script: its `frames` frames, then about 30 for the 0.5 s
  // of waiting and one more, give or take three.
  EXPECT_NEAR(engine.time.realtimeSinceStartup, 1.0 / 60 * (frames + 31), 3.0 / 60);
}

// All cases share one tree. None of the failing lines changes it, which is why the title still
// reads "Munchora" when the `expect` row runs.
TEST_F(ScriptRunTest, FailingLinesStopTheScriptWithTheirLineAndReason) {
  struct Case { std::string script; std::string error; };
  const Case cases[] = {
      {"wait 0\npress Menu/Nope\n", "script:2: press: no widget at 'Menu/Nope'"},
      {"press Menu/Hidden\n", "script:1: press: 'Menu/Hidden' is hidden"},
      {"press Menu/Locked\n", "script:1: press: 'Menu/Locked' is not interactable"},
      {"press Menu/Under\n", "script:1: press: the tap at the centre of 'Menu/Under' lands on Canvas/Cover"},
      {"expect Menu/Title Other\n", "script:1: expect: 'Menu/Title' shows \"Munchora\", expected \"Other\""},
      {"type abc\n", "script:1: type: no input field has focus"},
      {"screenshot x.png\n", "script:1: screenshot needs the window"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Run(c.script), 0) << c.script;
    EXPECT_EQ(runner->error().rfind(c.error, 0), 0u) << runner->error();
  }
  // Nothing after a failing line runs.
  EXPECT_NE(Run("press Menu/Locked\npress Menu/Play\n"), 0);
  // The second line would have clicked an enabled button, so a count of zero shows that the script
  // stopped at the first.
  EXPECT_EQ(play->clickCount, 0);
}

TEST_F(ScriptRunTest, WaitForWaitsUntilAWidgetShowsAndFailsWhenItNeverDoes) {
  // The hidden button shows after a second: the script goes on then, not before.
  engine.tweens().DelayedCall(menu, 1.0f, [this] { hidden->SetActive(true); });
  ASSERT_EQ(Run("waitfor Menu/Hidden 3\nexpect Menu/Title Munchora\n"), 0) << runner->error();
  EXPECT_GE(engine.time.realtimeSinceStartup, 0.99);
  EXPECT_LT(engine.time.realtimeSinceStartup, 1.2);
  hidden->SetActive(false);
  EXPECT_EQ(Run("waitfor Menu/Hidden 0.5\n"), 1);
  EXPECT_EQ(runner->error(), "script:1: waitfor: 'Menu/Hidden' is still hidden after 0.5 s");
  EXPECT_EQ(Run("waitfor Menu/Nothing 0.2\n"), 1);
  // A path that never resolves gets a different reason from a widget that exists but stays hidden,
  // so a misspelt path can be told from a slow screen.
  EXPECT_NE(runner->error().find("does not exist"), std::string::npos);
}

TEST_F(ScriptRunTest, ClockAndNetworkMoveTheDeviceAndLanguageAsksTheGame) {
  context.services = MakeFakeServices();
  const double before = context.services->clock->Now();
  ASSERT_EQ(Run("clock 26.5\nnetwork off\n"), 0) << runner->error();
  EXPECT_NEAR(context.services->clock->Now() - before, 26.5 * 3600, 5);
  EXPECT_FALSE(context.services->fakes.network->reachable);
  ASSERT_EQ(Run("clock -2\nnetwork on\n"), 0);
  // `clock` shifts the time relative to where it already is: 26.5 hours, then 2 back, leaves 24.5
  // from the first reading.
  EXPECT_NEAR(context.services->clock->Now() - before, 24.5 * 3600, 5);
  EXPECT_TRUE(context.services->fakes.network->reachable);
  // Without a game to switch, the language line fails with its reason.
  EXPECT_EQ(Run("language Japanese\n"), 1);
  EXPECT_EQ(runner->error(), "script:1: language: cannot switch to 'Japanese'");
}

TEST_F(ScriptRunTest, DumpListsVisibleWidgetsStateAndProfileKeys) {
  // The fixture drops the profile, so this test opens its own, in a directory under the test's
  // data dir, for the dump to list.
  context.prefs = std::make_unique<PlayerPrefs>(dataDir.str() + "/dump");
  context.prefs->SetInt("Coins", 120);
  context.prefs->SetString("Nick", "Zoë");
  context.currentMenuName = [] { return std::string("MainMenu"); };
  std::string path = dataDir.str() + "/dump.json";
  ASSERT_EQ(Run("dump " + path + "\n"), 0) << runner->error();
  std::ifstream f(path);
  nlohmann::json doc = nlohmann::json::parse(f);
  EXPECT_EQ(doc["menu"], "MainMenu");
  EXPECT_EQ(doc["state"], "Menu");
  EXPECT_EQ(doc["prefs"]["Coins"], 120);
  EXPECT_EQ(doc["prefs"]["Nick"], "Zoë");
  std::map<std::string, nlohmann::json> byPath;
  // Indexed by path because the order of the widgets does not matter here. `operator[]` adds a
  // null entry for a path that is not there, so absence is checked with `count` below.
  for (const auto& w : doc["widgets"]) byPath[w["path"]] = w;
  EXPECT_EQ(byPath["Menu/Play"]["kind"], "Button");
  EXPECT_EQ(byPath["Menu/Play"]["text"], "PLAY");
  EXPECT_EQ(byPath["Menu/Play"]["interactable"], true);
  EXPECT_EQ(byPath["Menu/Locked"]["interactable"], false);
  EXPECT_FLOAT_EQ(byPath["Menu/Volume"]["value"].get<float>(), 0.25f);
  EXPECT_EQ(byPath["Menu/Title"]["text"], "Munchora");
  // A hidden widget is listed as inactive, without its children.
  EXPECT_EQ(byPath["Menu/Hidden"]["active"], false);
  EXPECT_EQ(byPath.count("Menu/Hidden/Label"), 0u);
  EXPECT_EQ(byPath.count("Menu/Play/Label"), 1u);

  // Without a game the menu is null.
  context.currentMenuName = nullptr;
  ASSERT_EQ(Run("dump " + path + "\n"), 0);
  std::ifstream g(path);
  EXPECT_TRUE(nlohmann::json::parse(g)["menu"].is_null());
}

// The real program: --headless --ui-demo --script, exit codes and the error line on stderr.
TEST(ScriptBinaryTest, HeadlessScriptsReportTheirResult) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  testing::TempDir dir;
  auto run = [&](const std::string& script, std::string& err) {
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the program starts.
    std::ofstream(dir.str() + "/s.txt") << script;
    std::string cmd = std::string(MUNCHORA_BINARY) + " --headless --ui-demo --data-dir " + dir.str() + " --script " +
                      dir.str() + "/s.txt 2>" + dir.str() + "/err.txt >/dev/null";
    // `std::system` hands back only a status, so the error text travels through a file, which the
    // shell empties at each run.
    int rc = std::system(cmd.c_str());
    std::ifstream e(dir.str() + "/err.txt");
    std::stringstream ss;
    ss << e.rdbuf();
    err = ss.str();
    // The status is in the platform's wait format, and the macro takes the program's exit code out
    // of it.
    return WEXITSTATUS(rc);
  };
  std::string err;
  EXPECT_EQ(run("wait 0.1\npress Demo/Controls/PlayButton\nexpect Demo/Controls/Status Play pressed 1 time\n", err), 0)
      << err;
  EXPECT_NE(run("wait 0.1\n\npress Demo/Controls/LockedButton\n", err), 0);
  EXPECT_NE(err.find("script:3: press: 'Demo/Controls/LockedButton' is not interactable"), std::string::npos) << err;
  EXPECT_NE(run("screenshot shot.png\n", err), 0);
  EXPECT_NE(err.find("script:1: screenshot needs the window"), std::string::npos) << err;
}

}  // namespace
}  // namespace mu
