// Game mode set-up: teams, tag colours, fresh bot identities, the battle-royale objects and the
// once-only analytics event.
#include <map>

#include "core/core_world.h"
#include "ai/ai_controller.h"
#include "services/analytics_manager.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;

// Runs the arena set-up for one mode after another on a booted world and checks what it leaves on
// each monster, on the battle-royale objects and in the analytics. Set-up draws at random, so most
// tests repeat it and check either a rule that holds in every round or a result that must turn up
// at least once. The restart test builds its own worlds and shares only the stored profile between
// them.
class ModeSetup : public CoreWorld {
 protected:
  void SetUpArena(Mode mode) {
    // The mode goes in first, because ChangeGameMode takes no argument and reads it from here.
    gm().currentGameMode = mode;
    gm().ChangeGameMode();
  }
};

TEST_F(ModeSetup, TeamsSplitTenAndTenWithThePlayerOnEitherSide) {
  Boot();
  ASSERT_EQ(gm().playerCount, 20);
  int playerBlue = 0;
  const int rounds = 200;
  for (int r = 0; r < rounds; ++r) {
    SetUpArena(Mode::Teams);
    int blue = 0;
    for (PlayerController* p : gm().playerList) blue += p->currentTeamModeColor == TeamModeColor::Blue ? 1 : 0;
    // With ten blue in total and the first ten on one side, the other ten must all be on the
    // opposite side.
    EXPECT_EQ(blue, 10);
    // Halves of the list are sides.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(gm().playerList[i]->currentTeamModeColor, gm().playerList[0]->currentTeamModeColor);
    playerBlue += gm().playerList[0]->currentTeamModeColor == TeamModeColor::Blue ? 1 : 0;
  }
  // Over 200 rounds this accepts 76 to 124 blue ones. The standard deviation is about 7, so a fair
  // draw rarely falls outside.
  EXPECT_NEAR(playerBlue / double(rounds), 0.5, 0.12);
}

TEST_F(ModeSetup, TagGivesEveryColourFiveMonsters) {
  Boot();
  for (int r = 0; r < 50; ++r) {
    SetUpArena(Mode::Tag);
    // Four keys with five monsters each account for all 20. The player is counted too, through the
    // temporary colour, but is left out of the check on the current colour.
    std::map<TagModeColor, int> counts;
    for (PlayerController* p : gm().playerList) ++counts[p->temporaryTagModeColor];
    ASSERT_EQ(counts.size(), 4u);
    for (auto [c, n] : counts) EXPECT_EQ(n, 5) << int(c);
    // Bots wear their colour from this initialisation on.
    for (PlayerController* p : gm().playerList)
      if (p->playerType == PlayerType::AI) { EXPECT_EQ(p->currentTagModeColor, p->temporaryTagModeColor); }
  }
}

TEST_F(ModeSetup, StartingMassesAndBattleRoyaleObjectsByMode) {
  Boot();
  SetUpArena(Mode::BattleRoyale);
  EXPECT_TRUE(world.battleRoyaleObjects->activeSelf());
  EXPECT_TRUE(gm().isStartedBattleRoyale);
  for (PlayerController* p : gm().playerList)
    if (p->playerType == PlayerType::AI) {
      EXPECT_LT(p->currentMass, 200) << p->playerIndex;
      EXPECT_TRUE(p->activeSelf());
    }
  // FFA follows battle royale on purpose: the objects switched on by the earlier mode must be
  // switched off again.
  SetUpArena(Mode::FFA);
  EXPECT_FALSE(world.battleRoyaleObjects->activeSelf());
  int scoreboards = hud.scoreBoardInits;
  EXPECT_GE(scoreboards, 1);
  for (PlayerController* p : gm().playerList)
    if (p->playerType == PlayerType::AI) { EXPECT_LT(p->currentMass, 2000) << p->playerIndex; }
  EXPECT_FALSE(gm().playerInGame->activeSelf());  // the player is dressed by the match start, not here
}

TEST_F(ModeSetup, BotsPastPosition14KeepTheirFont) {
  Boot();
  // Fonts are stored by list position and later looked up by playerIndex, so the two must be the
  // same number.
  std::vector<std::string> fonts;
  for (PlayerController* p : gm().playerList) fonts.push_back(p->nickNameFontName);
  bool lowChanged = false;
  for (int r = 0; r < 20; ++r) {
    SetUpArena(Mode::FFA);
    for (PlayerController* p : gm().playerList) {
      if (p->playerIndex >= 15) EXPECT_EQ(p->nickNameFontName, fonts[p->playerIndex]) << p->playerIndex;
      else if (p->playerIndex > 0 && p->nickNameFontName != fonts[p->playerIndex]) lowChanged = true;
    }
  }
  // One draw may repeat the old font, so a single change among bots 1 to 14 in 20 rounds is
  // enough.
  EXPECT_TRUE(lowChanged);
}

TEST_F(ModeSetup, CountrySkinsShowTheirFlag) {
  Boot();
  int countries = 0;
  for (int r = 0; r < 30; ++r) {
    SetUpArena(Mode::FFA);
    for (PlayerController* p : gm().playerList) {
      if (p->playerType != PlayerType::AI || p->currentSkinType != SkinType::Country) continue;
      const ItemData* skin = gm().GetSkinData(p->GetSkinName());
      ASSERT_NE(skin, nullptr) << p->GetSkinName();
      EXPECT_EQ(p->flagIndex, skin->flagIndex);
      ++countries;
    }
  }
  // Skins are drawn at random, and without this check the test would pass even if no country skin
  // had ever come up.
  EXPECT_GT(countries, 0);
}

TEST_F(ModeSetup, ModeAnalyticsEventOncePerInstallation) {
  Boot();
  SetUpArena(Mode::Teams);
  SetUpArena(Mode::Teams);
  // The second set-up finds the stored flag and sends nothing. Each mode has its own flag, so Tag
  // still sends its event below.
  EXPECT_EQ(DesignEvents("GameMode:"), 1);
  EXPECT_EQ(fakes.gameAnalytics->EventIds().back(), "GameMode:Team");
  EXPECT_EQ(prefs.GetInt("GA_GameMode_TEAM"), 1);
  SetUpArena(Mode::Tag);
  EXPECT_EQ(DesignEvents("GameMode:"), 2);
  gm().currentGameMode = Mode::Last;
  int setups = gm().arenaSetups;
  gm().ChangeGameMode();
  // Mode::Last sets up no arena, so the counter must stay as it was.
  EXPECT_EQ(gm().arenaSetups, setups);
}

// The flag survives a restart of the application: a second world on the same profile.
TEST(ModeSetupRestart, ModeEventIsNotSentAgainAfterARestart) {
  // The profile lives outside the loop while the engine and world are rebuilt in each run, so only
  // stored preferences can carry the flag over. The second run must send nothing.
  PlayerPrefs profile;
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    MatchWorld world(engine, profile, DefaultDataDir());
    std::string error;
    ASSERT_TRUE(world.Load(error)) << error;
    FakeGameAnalytics sent;
    world.analytics->gameAnalytics = &sent;
    world.StartUp();
    world.gameManager->currentGameMode = GameManager::GameMode::FFA;
    world.gameManager->ChangeGameMode();
    EXPECT_EQ(sent.EventIds(), run == 0 ? std::vector<std::string>{"GameMode:FFA"} : std::vector<std::string>{})
        << "run " << run;
  }
}

}  // namespace
}  // namespace mu::testing
