// The match rules the HUD holds and the panels around them: the scoreboard rows and the ranking
// they feed (rank, crown), the tag-mode win, the arena-closing trigger, the bot balancing cut, the
// controls' availability, the battle-royale shrink text, break time with its continue button, the
// exit panel and the extra-life offer after an exit.
#include <gtest/gtest.h>

#include <cmath>

#include "actor/monster_fixture.h"
#include "core/update_manager.h"
#include "hud/in_game_ui_manager.h"
#include "platform/format.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mu::testing {
namespace {

// Drives a real InGameUIManager on top of the game manager and eight monsters of MonsterWorld, and
// reads the result back from its widgets. A test calls Begin for a mode, writes masses, colours or
// flags straight into the monsters or the game manager, then either calls one check by hand or
// steps time so that the scheduled passes run. The texts, colours and activeSelf of the widgets
// are then compared, together with what the HUD wrote back, such as currentRank or isClosingArena.
// The order matters: Begin lays out the rows, so a later change to the row count needs another
// InitScoreBoard. RecordingMenus stands in for the menus and counts which of them a death opened.
class HudRules : public MonsterWorld {
 protected:
  HudRules() {
    gm.hud = &ui;
    gm.menus = &menus;
    SetFrameTime();
    for (PlayerController* p : gm.playerList) {
      // Raised before StartLife so the masses written by the tests stay below the maximum. The
      // balancing test also depends on the round figure: 65 % of it is 65000 and a cut leaves
      // 35000.
      p->config().maxMass = 100000;
      StartLife(*p);
      // Cleared after StartLife so the tests begin unshielded. The break-time test can then take a
      // true value as the shield given when the break ends.
      p->isHaveShield = false;
    }
    player().playerName = "Me";
    // bot(i) is playerList[i] and the player sits at index 0, so a row such as "4. Bot3" can be
    // checked against the index that set its mass.
    for (int i = 1; i < 8; ++i) bot(i).playerName = "Bot" + std::to_string(i);
  }
  // The derived destructor runs before ui and menus are destroyed, and those go before the
  // MonsterWorld base, so the game manager lets go of the screens while they still exist.
  ~HudRules() override { gm.UnwireScreens(); }

  // The HUD as StartGame brings it up for the mode.
  void Begin(GameMode mode) {
    // Mode and state are set first because the scoreboard rows laid out below depend on the mode.
    // When Begin returns, the scoreboard pass is scheduled, with its first run 0.1 s ahead.
    gm.currentGameMode = mode;
    gm.currentGameState = GameManager::GameState::Game;
    ui.SetShown(true);
    ui.InitScoreBoard();
    ui.Initialize();
  }
  UIText& Row(int i) { return *ui.scoreBarTexts.at(static_cast<size_t>(i)); }
  // The cast is unchecked, so the path must name a UIRect. A path that finds nothing comes back as
  // null, which is why callers assert on the result before using it.
  UIRect* Widget(const char* path) { return static_cast<UIRect*>(ui.root->Find(path)); }
  // The two colour tests exclude each other: white needs red at exactly 1, while green needs red
  // below 0.7.
  bool Green(const UIText& t) { return t.color.g > 0.9f && t.color.r < 0.7f; }
  bool White(const UIText& t) { return t.color.r == 1 && t.color.g == 1 && t.color.b == 1; }

  InGameUIManager ui;
  RecordingMenus menus;
};

// With five rows and the player among the leaders, the last row has no special duty and simply
// shows fifth place. Masses fall by 1000 per index, so row 3 is playerList[3] with 9000 - 3000 =
// 6000.
TEST_F(HudRules, PlayerFirstListsTheLeadersAndTheLastRowShowsTheNextPlace) {
  Begin(GameMode::FFA);
  for (int i = 0; i < 8; ++i) gm.playerList[static_cast<size_t>(i)]->currentMass = 9000 - i * 1000;
  // Begin has already laid out the rows with the earlier count, so InitScoreBoard must run again
  // before the new count takes effect.
  ui.scoreBarCount = 5;
  ui.InitScoreBoard();
  ui.CheckScoreBoard();
  EXPECT_EQ(Row(0).text, "1. Me  9.000");
  EXPECT_TRUE(Green(Row(0)));
  EXPECT_EQ(Row(3).text, "4. Bot3  6.000");
  EXPECT_TRUE(White(Row(3)));
  EXPECT_EQ(Row(4).text, "5. Bot4  5.000") << "listed: the last row is the next place";
  EXPECT_TRUE(White(Row(4)));
  EXPECT_FALSE(ui.scoreBarBackgrounds[5]->activeSelf()) << "only scoreBarCount rows";
  EXPECT_EQ(player().currentRank, 1);
}

TEST_F(HudRules, PlayerOutsideTheListedRowsGetsTheLastRowWithItsOwnPlace) {
  Begin(GameMode::FFA);
  // The bots get 8000 down to 2000. Six of them, 8000 to 3000, outweigh the player's 2500 and only
  // bot 7 is lighter, which gives place 7.
  for (int i = 1; i < 8; ++i) bot(i).currentMass = 9000 - i * 1000;
  player().currentMass = 2500;  // 7th of 8
  ui.scoreBarCount = 5;
  ui.InitScoreBoard();
  ui.CheckScoreBoard();
  EXPECT_EQ(Row(0).text, "1. Bot1  8.000");
  EXPECT_EQ(Row(3).text, "4. Bot4  5.000");
  EXPECT_EQ(Row(4).text, "7. Me  2.500");
  EXPECT_TRUE(Green(Row(4)));
  EXPECT_TRUE(ui.scoreBarBackgrounds[4]->Find("Highlight")->activeSelf()) << "the player's row stands out";
  EXPECT_EQ(player().currentRank, 7);
  // The place of a death is the last rank the scoreboard gave.
  bot(1).TakingDamage(nullptr);
  // The leader was taken out just before, so a fresh count would put the player sixth. The
  // recorded 7 shows that a death takes the rank of the last CheckScoreBoard call and does not
  // count again.
  player().TakingDamage(&bot(2));
  EXPECT_EQ(player().lastLeaderBoardRank, 7);
}

// Masses fall with the index, so row r belongs to playerList[r] and the even and odd rows must
// alternate between blue and red.
TEST_F(HudRules, TeamsRowsTakeTheirMonstersTeamColour) {
  Begin(GameMode::Teams);
  for (int i = 0; i < 8; ++i) {
    gm.playerList[static_cast<size_t>(i)]->currentMass = 9000 - i * 1000;
    gm.playerList[static_cast<size_t>(i)]->currentTeamModeColor = i % 2 ? TeamModeColor::Red : TeamModeColor::Blue;
  }
  ui.CheckScoreBoard();
  for (int r = 0; r < 8; ++r)
    EXPECT_EQ(ui.scoreBarBackgrounds[static_cast<size_t>(r)]->color,
              r % 2 ? ui.scoreBoardRedColor : ui.scoreBoardBlueColor)
        << r;
}

TEST_F(HudRules, TheCrownMovesToTheNewLeaderWithinOneScoreboardRefresh) {
  for (GameMode mode : {GameMode::FFA, GameMode::Teams}) {
    Begin(mode);
    // Any schedule already running is dropped first, so only the one started here, with its known
    // 0.5 s period, sorts the players.
    gm.CancelInvoke("CheckPlayersSort");
    gm.InvokeRepeating("CheckPlayersSort", 0.5f, 0.5f, [this] { gm.CheckPlayersSort(); });
    // Masses run from 1000 to 1700, so bot 7 leads. In the second round this also takes bot 3 back
    // from 6000 to 1300, and the crown has to return to bot 7 before it can move again.
    for (int i = 0; i < 8; ++i) gm.playerList[static_cast<size_t>(i)]->currentMass = 1000 + i * 100;
    StepSeconds(1.5);
    ASSERT_TRUE(bot(7).isFirst);
    bot(3).currentMass = 6000;
    StepSeconds(1.3);
    EXPECT_TRUE(bot(3).isFirst) << static_cast<int>(mode);
    int leaders = 0;
    // Counting the flags proves that the old leader lost the crown, not just that the new one
    // gained it.
    for (PlayerController* p : gm.playerList) leaders += p->isFirst ? 1 : 0;
    EXPECT_EQ(leaders, 1);
    gm.CancelInvoke("CheckPlayersSort");
  }
}

TEST_F(HudRules, TagRowsCountTheColoursAndOnlyTheModesColoursShow) {
  // Set before Begin, whose InitScoreBoard call lays out the tag rows.
  gm.tagModeColorCount = 3;
  Begin(GameMode::Tag);
  const TagModeColor colours[] = {TagModeColor::Blue,  TagModeColor::Red,   TagModeColor::Red,  TagModeColor::Green,
                                  TagModeColor::Green, TagModeColor::Green, TagModeColor::Blue, TagModeColor::Red};
  // Blue is at indices 0 and 6, red at 1, 2 and 7, green at 3, 4 and 5. Blue keeps the top row
  // with only two players, so tag rows follow the colour order and not the count.
  for (int i = 0; i < 8; ++i) gm.playerList[static_cast<size_t>(i)]->currentTagModeColor = colours[i];
  ui.InitScoreBoard();
  ui.CheckScoreBoard();
  EXPECT_EQ(Row(0).text, "BLUE - 2 Player");
  EXPECT_EQ(Row(1).text, "RED - 3 Player");
  EXPECT_EQ(Row(2).text, "GREEN - 3 Player");
  EXPECT_TRUE(ui.scoreBarBackgrounds[2]->activeSelf());
  EXPECT_FALSE(ui.scoreBarBackgrounds[3]->activeSelf()) << "three colours, three rows";
  EXPECT_EQ(ui.scoreBarBackgrounds[1]->color, ui.scoreBoardRedColor);
  EXPECT_EQ(ui.customNotificationCount, 0) << "nobody has won yet";
}

// One colour on all eight monsters is the win. The first scoreboard pass notices it, shows the
// banner and stops its own schedule, and the deaths follow when the banner ends.
TEST_F(HudRules, TagWinShowsTheWinnerForFourSecondsThenEveryMonsterDies) {
  Begin(GameMode::Tag);
  // Given a value other than Last, so the change made by the win can be seen at the end.
  gm.lastGameMode = GameMode::Tag;
  for (PlayerController* p : gm.playerList) p->currentTagModeColor = TagModeColor::Purple;
  StepSeconds(0.2);  // the first scoreboard pass runs after 0.1 s
  ASSERT_TRUE(ui.customNotification->activeSelf());
  EXPECT_EQ(ui.customNotificationText->text, "PURPLE Has Won The Game !");
  EXPECT_EQ(ui.customNotification->color, ui.scoreBoardPurpleColor);
  EXPECT_FALSE(ui.IsInvoking("CheckScoreBoard")) << "the scoreboard stops with the win";
  // The win came about 0.1 s after Begin. At 3.9 s in total the banner is about 3.8 s old and
  // still up; the 0.2 s stepped next take it to its 4 s.
  StepSeconds(3.7);
  EXPECT_TRUE(player().activeSelf()) << "the banner holds for 4 s";
  StepSeconds(0.2);
  EXPECT_FALSE(ui.customNotification->activeSelf());
  for (PlayerController* p : gm.playerList) EXPECT_TRUE(p->isDeath) << p->playerName;
  EXPECT_EQ(gm.lastGameMode, GameMode::Last) << "the next match sets the arena up afresh";
  EXPECT_EQ(ui.customNotificationCount, 1) << "the win is announced once";
}

// During a break the scoreboard pass stays scheduled but starts neither ending. Each half holds
// the condition through 3 s of break, then ends the break and expects the next pass to act on it.
TEST_F(HudRules, TagWinAndArenaClosingWaitForTheEndOfBreakTime) {
  Begin(GameMode::Tag);
  for (PlayerController* p : gm.playerList) p->currentTagModeColor = TagModeColor::Red;
  gm.isBreakTime = true;
  StepSeconds(3);
  EXPECT_EQ(ui.customNotificationCount, 0);
  EXPECT_TRUE(ui.IsInvoking("CheckScoreBoard"));
  gm.isBreakTime = false;
  StepSeconds(1.3);
  EXPECT_EQ(ui.customNotificationCount, 1);
  EXPECT_EQ(ui.lastNotificationType, MatchHud::NotificationType::TagModeEndNotification);

  // A crowded arena: the eighth monster above 10 000.
  ui.CancelInvoke();
  // The tag match's pending calls were cancelled just above. Otherwise its delayed killing of the
  // monsters could fall into this second match.
  Begin(GameMode::FFA);
  for (PlayerController* p : gm.playerList) {
    StartLife(*p);
    p->currentMass = 20000;
  }
  gm.isBreakTime = true;
  StepSeconds(3);
  EXPECT_FALSE(gm.isClosingArena);
  gm.isBreakTime = false;
  StepSeconds(1.3);
  ASSERT_TRUE(gm.isClosingArena);
  EXPECT_TRUE(ui.closingArenaPanel->activeSelf());
  EXPECT_FALSE(ui.IsInvoking("CheckScoreBoard"));
}

// The closing starts at the first scoreboard pass, about 0.1 s in, and shows 3 at once. The
// readings at 1.15 s and 2.15 s give 2 and 1, and by 3.2 s the count is over and the monsters are
// gone.
TEST_F(HudRules, ClosingArenaCountsThreeTwoOneThenEveryMonsterDies) {
  Begin(GameMode::FFA);
  for (PlayerController* p : gm.playerList) p->currentMass = 12000;
  StepSeconds(0.15);
  ASSERT_TRUE(gm.isClosingArena);
  UIText* value = static_cast<UIText*>(Widget("ClosingArenaPanel/Window/Value"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text, "3");
  StepSeconds(1);
  EXPECT_EQ(value->text, "2");
  // No exit panel while the arena closes.
  ui.ClickPauseButton();
  EXPECT_FALSE(ui.exitPanel->activeSelf());
  StepSeconds(1);
  EXPECT_EQ(value->text, "1");
  EXPECT_TRUE(player().activeSelf());
  StepSeconds(1.05);
  EXPECT_FALSE(ui.closingArenaPanel->activeSelf());
  for (PlayerController* p : gm.playerList) EXPECT_FALSE(p->activeSelf());
}

// A player's death cuts the countdown short: the arena closes when the dead camera ends, and the
// end menu opens once.
TEST_F(HudRules, ThePlayerDyingDuringTheClosingCountdownClosesTheArenaAtOnce) {
  SetRewardedVideoReady(true);
  Begin(GameMode::FFA);
  for (PlayerController* p : gm.playerList) p->currentMass = 12000;
  StepSeconds(0.15);
  ASSERT_TRUE(gm.isClosingArena);
  // With a video ready, FFA as the mode and a mass far below 7500, an extra life would otherwise
  // be on offer. Only the closing arena can withhold it here.
  player().currentMass = 100;
  player().TakingDamage(&bot(1));
  ASSERT_TRUE(player().isDeath);
  // This ends at about 2.55 s, while the countdown alone would have run until about 3.1 s.
  StepSeconds(2.4);  // the dead camera ends before the countdown would have
  for (PlayerController* p : gm.playerList) EXPECT_FALSE(p->activeSelf()) << p->playerName;
  EXPECT_FALSE(ui.closingArenaPanel->activeSelf());
  EXPECT_EQ(menus.extraLifeMenus, 0) << "no extra life while the arena closes";
  EXPECT_EQ(menus.endMenus, 1);
}

// A cut needs all three leaders strictly above 65 % of the maximum mass. It then falls on the
// first bot in order, passing over the player, and sets it to 35 %, that is 35000. If that bot is
// a ghost nobody is cut; the choice does not move on to the next one.
TEST_F(HudRules, BalancingCutsOneBotAtMostAndLeavesAGhostAlone) {
  struct Case {
    const char* what;
    std::array<PlayerType, 3> types;
    std::array<CharacterType, 3> forms;
    std::array<int, 3> masses;  // of 100 000 maximum
    int cut;                    // position cut (0-based), -1 none
  };
  const PlayerType P = PlayerType::Player, A = PlayerType::AI;
  const CharacterType C = CharacterType::Circle, G = CharacterType::Ghost;
  const Case cases[] = {
      {"three big bots: the first", {A, A, A}, {C, C, C}, {90000, 80000, 70000}, 0},
      {"the player first: the second", {P, A, A}, {C, C, C}, {90000, 80000, 70000}, 1},
      {"the player first, a ghost second: nobody", {P, A, A}, {C, G, C}, {90000, 80000, 70000}, -1},
      {"a ghost first: nobody", {A, A, A}, {G, C, C}, {90000, 80000, 70000}, -1},
      {"the third not over 65 %: nobody", {A, A, A}, {C, C, C}, {90000, 80000, 65000}, -1},
      {"just over 65 %", {A, A, A}, {C, C, C}, {65001, 65001, 65001}, 0},
  };
  for (const Case& c : cases) {
    std::array<PlayerController*, 3> top{};
    for (int i = 0; i < 3; ++i) {
      // The player takes part only when the case puts it first. Otherwise positions 0 to 2 are
      // bots 1 to 3, so the same bots serve in each case.
      PlayerController& m = i == 0 && c.types[0] == P ? player() : bot(i + 1);
      top[static_cast<size_t>(i)] = &m;
      m.playerType = c.types[static_cast<size_t>(i)];
      m.currentCharacterType = c.forms[static_cast<size_t>(i)];
      // Form and mass are written afresh for each case, so a cut or a ghost from the previous one
      // does not carry over.
      m.currentMass = c.masses[static_cast<size_t>(i)];
    }
    ui.CheckFirstThreePlayer(top[0], top[1], top[2]);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(top[static_cast<size_t>(i)]->currentMass, i == c.cut ? 35000 : c.masses[static_cast<size_t>(i)])
          << c.what << ", position " << i + 1;
    for (int i = 1; i < 4; ++i) bot(i).playerType = A;
  }
}

// A button is on only when its cool-down is over and the monster is not a ghost; the bomb button
// also needs a bomb in hand. The count text follows bombCount even when the button is off, as with
// the ghost's three bombs.
TEST_F(HudRules, ButtonsFollowTheMonsterBombCountAndForm) {
  Begin(GameMode::FFA);
  PlayerController& p = player();
  struct Case {
    const char* what;
    CharacterType form;
    int bombs;
    bool canBomb, canBoost;
    bool bombOn, boostOn;
  };
  const Case cases[] = {
      {"no bombs: disabled although the cool-down is over", CharacterType::Circle, 0, true, true, false, true},
      {"bombs and ready", CharacterType::Circle, 2, true, true, true, true},
      {"bomb cooling down", CharacterType::Circle, 2, false, false, false, false},
      {"a ghost uses neither", CharacterType::Ghost, 3, true, true, false, false},
  };
  for (const Case& c : cases) {
    p.currentCharacterType = c.form;
    p.bombCount = c.bombs;
    p.isCanThrowBomb = c.canBomb;
    p.isCanBoost = c.canBoost;
    ui.CheckPlayerUI();
    EXPECT_EQ(ui.bombButton->interactable, c.bombOn) << c.what;
    EXPECT_EQ(ui.boostButton->interactable, c.boostOn) << c.what;
    EXPECT_EQ(ui.bombCountText->text, std::to_string(c.bombs)) << c.what;
    // Alpha is stored from 0 to 1, so it is scaled to 255 to compare with 250 for an enabled icon
    // and 90 for a disabled one.
    EXPECT_NEAR(ui.bombImage->color.a * 255, c.bombOn ? 250 : 90, 0.01) << c.what;
    EXPECT_NEAR(ui.boostImage->color.a * 255, c.boostOn ? 250 : 90, 0.01) << c.what;
  }
  // Pressed anyway (a key), a bomb needs one in hand.
  p.currentCharacterType = CharacterType::Circle;
  p.bombCount = 0;
  p.isCanThrowBomb = true;
  // The click handler is called directly, past the disabled button. The cool-down flag is true, so
  // only the empty hand can stop the throw, and the count must not fall to -1.
  ui.ClickBombButton();
  EXPECT_EQ(p.bombCount, 0);
}

// Seconds are rounded to the nearest whole number and a tie goes to the even one, so 12.6 gives 13
// but 2.5 gives 2. A result of 0, as from 0.4, leaves the digits out, and a moving area replaces
// the whole text.
TEST_F(HudRules, ShrinkTextRoundsTheSecondsAndShowsNoDigitsAtZero) {
  Begin(GameMode::BattleRoyale);
  struct Case {
    float seconds;
    bool moving;
    const char* text;
  };
  const Case cases[] = {
      {0.4f, false, "Safe Area shrinks in : "},
      {12.6f, false, "Safe Area shrinks in : 13"},
      {2.5f, false, "Safe Area shrinks in : 2"},
      {5.f, true, "Safe Area is shrinking"},
  };
  for (const Case& c : cases) {
    gm.currentSafeAreaTimer = c.seconds;
    gm.isMovingSafeArea = c.moving;
    ui.CheckBattleRoyaleSafeAreaTime();
    EXPECT_TRUE(ui.customNotification->activeSelf());
    EXPECT_EQ(ui.customNotificationText->text, c.text) << c.seconds;
    EXPECT_EQ(ui.customNotification->color, c.moving ? ui.scoreBoardRedColor : ui.scoreBoardDefaultColor);
  }
  // The last case left the area moving, which would bring back the other text after the kill
  // banner.
  gm.isMovingSafeArea = false;
  // A kill takes the banner for 2 s; the area time comes back within a second after.
  ui.ShowCustomNotification(MatchHud::NotificationType::KillNotification, "Chomp", TagModeColor::Red);
  StepSeconds(1.5);
  EXPECT_EQ(ui.customNotificationText->text, "Killed : Chomp");
  StepSeconds(1.5);
  // rfind with position 0 tests for a prefix. The digits are left open because only the return of
  // the area text matters here.
  EXPECT_EQ(ui.customNotificationText->text.rfind("Safe Area shrinks in : ", 0), 0u) << ui.customNotificationText->text;
}

// Adds a frame driver to HudRules so the player's timeAlive and currentBreakTime grow as time is
// stepped, which the break countdown depends on.
class BreakTime : public HudRules {
 protected:
  BreakTime() {
    // Only the player plays: the frame driver updates it every frame.
    for (int i = 1; i < 8; ++i) bot(i).SetActive(false);
    gm.maxBreakTime = 120;
    // Breaks need the adverts switched on; the battle-royale test below turns this off to show
    // that none comes without them.
    ads.isEnabledAds = true;
    driver.Initialize();
  }
  UpdateManager driver;
};

// With a break due at 120 s the notice opens at 115 s, so the steps land just before it at 114.9 s
// and just after it at 115.1 s.
TEST_F(BreakTime, CountdownFromFiveThenTheMatchFreezesUntilContinue) {
  Begin(GameMode::FFA);
  StepSeconds(114.9);
  EXPECT_FALSE(ui.breakTimeNotification->activeSelf());
  StepSeconds(0.2);
  ASSERT_TRUE(ui.breakTimeNotification->activeSelf()) << "5 s ahead";
  EXPECT_EQ(ui.breakTimeNotificationValueText->text, "5");
  EXPECT_NEAR(ui.breakTimeNotificationFillImage->fillAmount, 1.f, 0.05f);
  // Now at 119.1 s, and the 0.9 s left still read as 1, not 0. The next second passes 120 s and
  // begins the break.
  StepSeconds(4.0);
  EXPECT_EQ(ui.breakTimeNotificationValueText->text, "1");
  StepSeconds(1.0);
  ASSERT_TRUE(gm.isBreakTime);
  EXPECT_TRUE(ui.breakTimePanel->activeSelf());
  EXPECT_FALSE(ui.breakTimeNotification->activeSelf());
  // Sampled inside the break, so any later growth in life time or mass would mean that the player
  // was still being updated.
  float frozen = player().timeAlive;
  int mass = player().currentMass;
  StepSeconds(10);
  EXPECT_EQ(player().timeAlive, frozen) << "the match is frozen";
  EXPECT_EQ(player().currentMass, mass);

  auto* button = dynamic_cast<UIButton*>(Widget("BreakTimePanel/Window/ContinueButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->interactable);
  button->Click();
  EXPECT_FALSE(gm.isBreakTime) << "the break interstitial answered: play on";
  EXPECT_FALSE(ui.breakTimePanel->activeSelf());
  // The break timer restarts from zero, so the next break is a full maxBreakTime away.
  EXPECT_EQ(player().currentBreakTime, 0.f);
  EXPECT_TRUE(player().isHaveShield) << "a short shield after the break";
  StepSeconds(1);
  EXPECT_GT(player().timeAlive, frozen + 0.9f);
}

// The panel is opened at 110 s, before the notice appears, and is still open when the break starts
// at 120 s. Closing it as a no keeps the player alive and leaves isExit false.
TEST_F(BreakTime, TheExitPanelOpenWhenTheBreakBeginsClosesAsNo) {
  Begin(GameMode::FFA);
  StepSeconds(110);
  ui.ClickPauseButton();
  ASSERT_TRUE(ui.exitPanel->activeSelf());
  StepSeconds(10.2);
  ASSERT_TRUE(gm.isBreakTime);
  EXPECT_FALSE(ui.exitPanel->activeSelf());
  EXPECT_TRUE(player().activeSelf()) << "answered no";
  EXPECT_FALSE(ui.isExit);
}

// Each round removes one condition only: battle royale with adverts on, then FFA with adverts off.
// Stepping 121 s goes past the 120 s at which a break would begin.
TEST_F(BreakTime, NoBreakInBattleRoyaleOrWithTheAdvertsSwitchedOff) {
  for (bool br : {true, false}) {
    // The second round must start its own count, whatever the first one left in the timer.
    player().currentBreakTime = 0;
    Begin(br ? GameMode::BattleRoyale : GameMode::FFA);
    ads.isEnabledAds = br;
    StepSeconds(121);
    EXPECT_FALSE(gm.isBreakTime) << (br ? "battle royale" : "adverts off");
    EXPECT_FALSE(ui.breakTimePanel->activeSelf());
  }
}

// Mode, mass and a ready video would all allow an extra life, so its absence comes from the exit
// alone.
TEST_F(HudRules, ExitYesEndsTheLifeWithoutAnExtraLifeOffer) {
  SetRewardedVideoReady(true);
  Begin(GameMode::FFA);
  player().currentMass = 500;
  ui.ClickPauseButton();
  // Long enough for the panel to finish growing and for the blocker over it to go before the
  // button is pressed.
  StepSeconds(0.5);
  auto* yes = dynamic_cast<UIButton*>(Widget("ExitPanel/Window/YesButton"));
  ASSERT_NE(yes, nullptr);
  yes->Click();
  EXPECT_FALSE(ui.exitPanel->activeSelf());
  EXPECT_TRUE(player().isDeath);
  EXPECT_TRUE(ui.isExit);
  StepSeconds(3);
  EXPECT_EQ(menus.extraLifeMenus, 0);
  EXPECT_EQ(menus.endMenus, 1);
  EXPECT_FALSE(ui.root->activeSelf()) << "the HUD goes with the dead camera";
}

// IsShowExtraLifePanel is asked directly, without a death. The video is ready throughout, so a
// refusal comes from the mode, the mass, the exit or the closing. The mass limit is strict: 7499
// qualifies and 7500 does not.
TEST_F(HudRules, ExtraLifeIsOfferedOnlyInFfaAndTeamsBelow7500AndNotAfterAnExitOrAClosing) {
  SetRewardedVideoReady(true);
  struct Case {
    const char* what;
    GameMode mode;
    int mass;
    bool exit, closing, offered;
  };
  const Case cases[] = {
      {"FFA, small", GameMode::FFA, 7499, false, false, true},
      {"Teams, small", GameMode::Teams, 300, false, false, true},
      {"mass 7500", GameMode::FFA, 7500, false, false, false},
      {"after an exit", GameMode::FFA, 300, true, false, false},
      {"arena closing", GameMode::Teams, 300, false, true, false},
      {"Tag", GameMode::Tag, 300, false, false, false},
      {"BattleRoyale", GameMode::BattleRoyale, 300, false, false, false},
  };
  for (const Case& c : cases) {
    Begin(c.mode);
    // The inputs are written after Begin so that bringing up the HUD cannot replace them.
    gm.lastPlayerMass = c.mass;
    ui.isExit = c.exit;
    gm.isClosingArena = c.closing;
    EXPECT_EQ(gm.IsShowExtraLifePanel(), c.offered) << c.what;
  }
}

// Key returns whether the HUD used the key. A second Escape counts as a no, so the player lives
// on, and an unrelated key returns false.
TEST_F(HudRules, EscapeOpensAndClosesTheExitPanel) {
  Begin(GameMode::Teams);
  EXPECT_TRUE(ui.Key("Escape"));
  EXPECT_TRUE(ui.exitPanel->activeSelf());
  EXPECT_TRUE(ui.blackPanel->activeSelf());
  EXPECT_TRUE(ui.Key("Escape"));
  EXPECT_FALSE(ui.exitPanel->activeSelf());
  EXPECT_FALSE(ui.blackPanel->activeSelf());
  EXPECT_TRUE(player().activeSelf());
  EXPECT_FALSE(ui.Key("Return"));
}

// Growing takes between 0.2 s and 0.5 s, with the blocker up meanwhile. Hiding has no animation
// and puts the scale back to 0, so the next opening grows from nothing again.
TEST_F(HudRules, PanelsGrowInWithTheBlockerAndCloseAtOnce) {
  Begin(GameMode::FFA);
  ui.ShowPanel(ui.exitPanel);
  EXPECT_TRUE(ui.ignoreRaycastPanel->activeSelf()) << "taps wait while the panel grows";
  StepSeconds(0.2);
  EXPECT_GT(ui.exitPanel->scale.x, 0.3f);
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(ui.exitPanel->scale.x, 1.f);
  EXPECT_FALSE(ui.ignoreRaycastPanel->activeSelf());
  ui.HidePanel(ui.exitPanel);
  EXPECT_FALSE(ui.exitPanel->activeSelf());
  EXPECT_EQ(ui.exitPanel->scale.x, 0.f);
}

// The two settings mirror the panel between the bottom corners, with x going from -335 to 335. The
// buttons also change order: boost is 300 left of the bomb for 1 and 300 right of it for -1.
TEST_F(HudRules, ButtonLayoutsFollowTheSetting) {
  struct Case {
    int value;
    Vec2 anchor, panel, boost, bomb;
  };
  const Case cases[] = {{1, {1, 0}, {-335, 250}, {210, -300}, {510, -300}},
                        {-1, {0, 0}, {335, 250}, {460, -300}, {160, -300}}};
  for (const Case& c : cases) {
    prefs.SetInt("ButtonPositions", c.value);
    // The setting must be stored and the prefs attached before Begin, which applies the layout.
    ui.prefs = &prefs;
    Begin(GameMode::FFA);
    EXPECT_EQ(ui.buttonsPanel->anchorMin, c.anchor) << c.value;
    EXPECT_EQ(ui.buttonsPanel->anchoredPosition, c.panel) << c.value;
    EXPECT_EQ(ui.boostButton->anchoredPosition, c.boost) << c.value;
    EXPECT_EQ(ui.bombButton->anchoredPosition, c.bomb) << c.value;
  }
}

// Checked at 1.9 s and 2.1 s, either side of the 2 s limit.
TEST_F(HudRules, QuestBannerShowsForTwoSeconds) {
  Begin(GameMode::FFA);
  ui.ShowQuestCompletedNotification("Eat 10 fruits");
  EXPECT_TRUE(ui.questCompletedNotification->activeSelf());
  EXPECT_EQ(ui.questCompletedNotificationText->text, "Eat 10 fruits");
  StepSeconds(1.9);
  EXPECT_TRUE(ui.questCompletedNotification->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(ui.questCompletedNotification->activeSelf());
}

}  // namespace
}  // namespace mu::testing
