// The match lifecycle of the game manager: the arena decision, the extra life, break time, the
// lost-connection rule and the closing arena.
#include "flows/game_flow.h"
#include "ai/ai_controller.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/device/fake_remote_config.h"
#include "platform/scheduler.h"
#include "services/ads_manager.h"

namespace mu::testing {
namespace {

using Mode = GameManager::GameMode;

// Runs the game manager through whole matches on the booted game and checks how it decides between
// a fresh arena and a rejoined one, and how a match pauses or ends. Most tests start a match,
// force one condition such as a death, a lost network or a closed arena, and then step game time
// just short of and just past a timer. The arena tests rest on two counters that live across
// matches: the set-ups made and the rejoins since the last one. The end-of-match tests follow one
// sequence from EndGame through the dead camera and the advert to a menu.
class MatchLifecycle : public GameFlow {
 protected:
  // A match started the way the end menu's play-again button does: same mode, no mode menu.
  void PlayAgainDirect(Mode mode) {
    // The mode has to be in place before StartGame, which takes the next match's mode from
    // newGameMode.
    gm().newGameMode = mode;
    gm().StartGame();
  }
  // A life ending at score 900 with 2 kills, mass 800, 4 bombs, 20 alive, rank 5 (best 3).
  static GameManager::EndGameInfo Life(PlayerController* killer, float timeAlive) {
    GameManager::EndGameInfo e;
    e.lastScore = 900;
    e.totalKills = 2;
    e.lastMass = 800;
    e.bombCount = 4;
    e.battleRoyalePos = 20;
    // May be null, for a death without a killer; the camera then has no other monster to follow.
    e.killerAI = killer;
    e.lastLeaderBoardRank = 5;
    // The caller chooses this value because it decides the advert: 12 s counts as a short life,
    // while 40 s makes an interstitial due.
    e.timeAlive = timeAlive;
    e.highestLeaderBoardRank = 3;
    return e;
  }
};

TEST_F(MatchLifecycle, FirstMatchAlwaysSetsTheArenaUp) {
  Boot();
  // Mode::Last stands for "no match yet". It differs from each playable mode, so the first match
  // is recognised even when it uses the default mode.
  EXPECT_EQ(gm().lastGameMode, Mode::Last);
  PlayAgainDirect(Mode::FFA);  // FFA is also the default newGameMode: nothing "changed"
  EXPECT_EQ(gm().arenaSetups, 1);
  EXPECT_EQ(gm().joinSameServerCount, 0);
  EXPECT_EQ(gm().lastGameMode, Mode::FFA);
}

TEST_F(MatchLifecycle, SameArenaIsRejoinedUpToTheCountThenSetUpAfresh) {
  Boot();
  ASSERT_EQ(gm().joinSameServerMaxCount, 2);
  struct Step { int setups; int count; };
  // The first match sets up, and the next two rejoin and raise the count to 1 and 2. At the limit
  // of 2 the fourth sets up again and clears the count, and the fifth rejoins with 1.
  const Step expected[] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}};
  for (const Step& s : expected) {
    PlayAgainDirect(Mode::FFA);
    EXPECT_EQ(gm().arenaSetups, s.setups);
    EXPECT_EQ(gm().joinSameServerCount, s.count);
  }
}

TEST_F(MatchLifecycle, TagMatchesNeverCountAndKeepTheArena) {
  Boot();
  // Six matches go well past the limit of 2, so if tag matches were counted, the fourth would
  // already have made a second set-up.
  for (int i = 0; i < 6; ++i) PlayAgainDirect(Mode::Tag);
  EXPECT_EQ(gm().arenaSetups, 1);
  EXPECT_EQ(gm().joinSameServerCount, 0);
}

TEST_F(MatchLifecycle, ModeChangeAndModeMenuForceASetUp) {
  Boot();
  PlayAgainDirect(Mode::FFA);
  PlayAgainDirect(Mode::Teams);  // another mode
  EXPECT_EQ(gm().arenaSetups, 2);
  // Opening the mode menu and choosing the same mode again.
  BackToMenus();
  // The mode is the same as in the last match, so this third set-up can come only from the visit
  // to the mode menu. The match start also clears isChangingMode, or later matches would set up
  // again too.
  ASSERT_TRUE(world.PlayFromMenus(Mode::Teams));
  EXPECT_EQ(gm().arenaSetups, 3);
  EXPECT_FALSE(gm().isChangingMode);
  EXPECT_EQ(gm().joinSameServerCount, 0);
}

TEST_F(MatchLifecycle, BattleRoyaleAndAClosedArenaAlwaysStartFresh) {
  Boot();
  PlayAgainDirect(Mode::BattleRoyale);
  PlayAgainDirect(Mode::BattleRoyale);
  // Both matches had the same mode, yet each made its own set-up, because a battle royale needs
  // all its players alive at the start.
  EXPECT_EQ(gm().arenaSetups, 2);
  EXPECT_EQ(gm().alivePlayersCount, gm().playerCount);
  // This set-up is due to the change of mode. The next FFA match would normally rejoin, so the
  // fourth set-up below is owed to CloseArena alone.
  PlayAgainDirect(Mode::FFA);
  EXPECT_EQ(gm().arenaSetups, 3);
  gm().CloseArena();
  EXPECT_TRUE(gm().isClosingArena);
  PlayAgainDirect(Mode::FFA);
  EXPECT_EQ(gm().arenaSetups, 4);
  EXPECT_FALSE(gm().isClosingArena);
}

TEST_F(MatchLifecycle, StartGameEntersTheMatchAndStartsItsChecks) {
  Boot();
  ASSERT_TRUE(world.PlayFromMenus(Mode::Teams));
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Game);
  EXPECT_EQ(gm().currentGameMode, Mode::Teams);
  EXPECT_TRUE(world.hud->activeSelf());
  EXPECT_FALSE(world.menus->activeSelf());
  EXPECT_FALSE(world.mainCamera->orthographic);
  EXPECT_TRUE(player().activeSelf());
  EXPECT_EQ(world.followCamera->target, &player());
  EXPECT_TRUE(gm().IsInvoking("CheckPlayersSort"));
  EXPECT_TRUE(gm().IsInvoking("CheckInternetConnectionInGame"));
  // Almost the full delay is left on both timers, which shows that they were started with this
  // match and not carried over from earlier.
  EXPECT_NEAR(engine.scheduler().TimeLeft(&gm(), "CheckPlayersSort"), 0.5f, 1e-4f);
  EXPECT_NEAR(engine.scheduler().TimeLeft(&gm(), "CheckInternetConnectionInGame"), 5.f, 1e-4f);
  // The connecting screen reports the two quest events after StartGame.
  using Q = QuestManager::QuestType;
  EXPECT_EQ(world.quests->progressCalls[static_cast<size_t>(Q::PlayGame)], 1);
  EXPECT_EQ(world.quests->progressCalls[static_cast<size_t>(Q::PlayGameMode)], 1);
  // Just past the first 0.5 s sort, which fills the leaderboard list with every monster, active or
  // not.
  StepSeconds(0.55);
  EXPECT_EQ(gm().sortedPlayerList.size(), gm().playerList.size());
}

TEST_F(MatchLifecycle, StartBiggerGivesTheLargerStartMassOnce) {
  Boot();
  gm().isStartBigger = true;
  PlayAgainDirect(Mode::FFA);
  EXPECT_EQ(player().currentMass, gm().startBiggerMass);
  // The bonus is used up by the match start, so the second match falls back to the ordinary
  // minimum mass.
  EXPECT_FALSE(gm().isStartBigger);
  PlayAgainDirect(Mode::FFA);
  EXPECT_EQ(player().currentMass, player().config().minMass);
}

TEST_F(MatchLifecycle, ExtraLifeRestoresAllFiveValues) {
  BootAndPlay(Mode::FFA);
  // The five values are all different, so a restore that mixed up two fields would fail.
  gm().lastPlayerMass = 4321;
  gm().lastPlayerTotalKill = 7;
  gm().lastPlayerBombCount = 1;
  gm().lastPlayerMaxScore = 5555;
  gm().lastPlayerTimeAlive = 83.5f;
  // Stands in for the death. The manager restores from its lastPlayer fields, so no real kill is
  // needed here.
  player().SetActive(false);
  gm().RestartGame();
  EXPECT_EQ(player().currentMass, 4321);
  EXPECT_EQ(player().totalKill, 7);
  EXPECT_EQ(player().bombCount, 1);
  EXPECT_EQ(player().maxScore, 5555);
  EXPECT_FLOAT_EQ(player().timeAlive, 83.5f);
  EXPECT_TRUE(player().activeSelf());
  EXPECT_FALSE(world.hud->isLife);
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Game);
  // No second extra life in this match, even with a video ready.
  SetRewardedVideoReady(true);
  EXPECT_FALSE(gm().IsShowExtraLifePanel());
}

TEST_F(MatchLifecycle, ExtraLifeOfferRules) {
  BootAndPlay(Mode::FFA);
  struct Case { const char* what; Mode mode; int mass; bool video; bool exit; bool closing; bool offered; };
  const Case cases[] = {
      {"all hold", Mode::FFA, 7499, true, false, false, true},
      {"teams", Mode::Teams, 100, true, false, false, true},
      {"7500 mass", Mode::FFA, 7500, true, false, false, false},
      {"no video", Mode::FFA, 100, false, false, false, false},
      {"left through exit", Mode::FFA, 100, true, true, false, false},
      {"arena closing", Mode::FFA, 100, true, false, true, false},
      {"tag", Mode::Tag, 100, true, false, false, false},
      {"battle royale", Mode::BattleRoyale, 100, true, false, false, false},
  };
  // Each row writes every input again, including isLife, so no case depends on the one before it.
  // The mass limit is exclusive: 7499 gets the offer and 7500 does not.
  for (const Case& c : cases) {
    gm().currentGameMode = c.mode;
    gm().lastPlayerMass = c.mass;
    SetRewardedVideoReady(c.video);
    world.hud->isExit = c.exit;
    world.hud->isLife = true;
    gm().isClosingArena = c.closing;
    EXPECT_EQ(gm().IsShowExtraLifePanel(), c.offered) << c.what;
  }
}

TEST_F(MatchLifecycle, BreakTimeFreezesEveryMonsterThenShieldsAndHoldsTheBots) {
  BootAndPlay(Mode::FFA);
  StepSeconds(2.0);  // the start shields are over
  float aliveBefore = player().timeAlive;
  // The counts are stored in playerList order without the monsters that have no AI. The later loop
  // skips the same ones, so k stays in step with the list.
  std::vector<int> botUpdates;
  for (PlayerController* p : gm().playerList)
    if (p->aiController) botUpdates.push_back(p->aiController->updateCount);

  gm().SetBreakTimeOn();
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(player().timeAlive, aliveBefore);
  size_t k = 0;
  for (PlayerController* p : gm().playerList)
    if (p->aiController) { EXPECT_EQ(p->aiController->updateCount, botUpdates[k++]) << p->playerIndex; }

  // Any value above zero would do; it shows that ending the break resets the player's own break
  // timer.
  player().currentBreakTime = 150;
  gm().SetBreakTimeOff();
  EXPECT_FALSE(gm().isBreakTime);
  EXPECT_TRUE(gm().isFreezeAI);
  EXPECT_EQ(player().currentBreakTime, 0);
  for (PlayerController* p : gm().playerList)
    if (p->activeSelf()) { EXPECT_TRUE(p->isHaveShield) << p->playerIndex; }
  // Counted from the end of the break, the steps land at 0.9 s, 1.05 s and 1.25 s. They fall
  // before and after the bots' release at 1 s, and then after the shield's end at 1.2 s.
  StepSeconds(0.9);
  EXPECT_TRUE(gm().isFreezeAI);
  EXPECT_GT(player().timeAlive, aliveBefore);  // monsters are updated again
  StepSeconds(0.15);
  EXPECT_FALSE(gm().isFreezeAI);  // "BreakTimeAI" ran after 1 s
  StepSeconds(0.2);
  for (PlayerController* p : gm().playerList)
    if (p->activeSelf()) { EXPECT_FALSE(p->isHaveShield) << p->playerIndex; }  // the 1.2 s shield ended
}

TEST_F(MatchLifecycle, AConnectionBackWithinTheGraceChangesNothing) {
  BootAndPlay(Mode::FFA);
  SetOnline(false);
  StepSeconds(5.05);  // the first 5-s check finds no network
  EXPECT_TRUE(gm().isCheckingInternetConnection);
  EXPECT_TRUE(gm().IsInvoking("FailedConnectionEndGame"));
  StepSeconds(10.0);
  SetOnline(true);
  // The grace began at about 5 s and runs out at about 20 s, while the steps add up to 21.05 s.
  // The pending call has therefore run, found the network back and left the match alone.
  StepSeconds(6.0);  // past the 15-s grace
  EXPECT_FALSE(gm().isCheckingInternetConnection);
  EXPECT_TRUE(player().activeSelf());
  EXPECT_EQ(gm().deadCameraAnimations, 0);
}

TEST_F(MatchLifecycle, AConnectionLostPastTheGraceEndsTheMatchWithoutAKiller) {
  BootAndPlay(Mode::FFA);
  SetOnline(false);
  StepSeconds(5.05);
  ASSERT_TRUE(gm().isCheckingInternetConnection);
  // The total is now 19.85 s, just before the grace ends at about 20 s. The next step takes it to
  // 20.15 s.
  StepSeconds(14.8);
  EXPECT_TRUE(player().activeSelf());  // still inside the grace
  StepSeconds(0.3);
  EXPECT_FALSE(player().activeSelf());
  EXPECT_EQ(gm().deadCameraAnimations, 1);
  EXPECT_FALSE(gm().isCheckingInternetConnection);
  // Camera stays on the player's last position: no killer to follow.
  StepSeconds(1.0);
  EXPECT_EQ(world.followCamera->target, &player());
}

TEST_F(MatchLifecycle, ConnectionLostOutsideAMatchDoesNothing) {
  Boot();
  // The game is still in the menu state, so there is no match to end and no camera sequence to
  // start.
  gm().ConnectionLost();
  EXPECT_EQ(gm().deadCameraAnimations, 0);
}

TEST_F(MatchLifecycle, ClosingTheArenaKillsEveryActiveMonsterAndStopsRespawns) {
  BootAndPlay(Mode::FFA);
  StepSeconds(2.0);
  gm().CloseArena();
  // Closing raises the rejoin count to its limit, which is what makes the next match in the same
  // mode set up a fresh arena.
  EXPECT_EQ(gm().joinSameServerCount, gm().joinSameServerMaxCount);
  StepSeconds(3.1);  // the 3-2-1 countdown
  for (PlayerController* p : gm().playerList) EXPECT_FALSE(p->activeSelf()) << p->playerIndex;
  // The second round of checks catches bots whose respawn was already waiting when the arena
  // closed.
  StepSeconds(9.0);  // past the bots' respawn delay
  for (PlayerController* p : gm().playerList) EXPECT_FALSE(p->activeSelf()) << p->playerIndex;
}

TEST_F(MatchLifecycle, DeadCameraSequenceEndsInTheEndMenuOrTheExtraLifeOffer) {
  BootAndPlay(Mode::FFA);
  StepSeconds(2.0);
  PlayerController* killer = gm().playerList[3];
  gm().EndGame(Life(killer, 12.f));
  // Early in the sequence the camera has already turned from the player to the killer.
  StepSeconds(0.35);
  EXPECT_EQ(world.followCamera->target, killer);
  StepSeconds(2.0);
  // A short life (12 s < 30 s) counts the interstitial cadence down by one.
  EXPECT_EQ(world.ads->remainingToShowAds, world.ads->adsShowRange - 1);
  EXPECT_EQ(world.ads->currentInterstitialAdType, AdsManager::InterstitialAdType::EndGame);
  // The target is released before the menu camera takes over, so the view no longer follows a
  // monster.
  EXPECT_EQ(world.followCamera->target, nullptr);
  EXPECT_FALSE(world.hud->activeSelf());
  EXPECT_TRUE(world.menus->activeSelf());
  EXPECT_TRUE(world.mainCamera->orthographic);
  EXPECT_TRUE(world.menus->IsMenuShown(MenuUIManager::MenuType::EndMenu));  // no video ready
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Game);  // until the home button
  EXPECT_FALSE(gm().IsInvoking("CheckPlayersSort"));  // the end menu stopped the match's checks
}

TEST_F(MatchLifecycle, DeadCameraWaitsForTheInterstitialAtMostTenSteps) {
  BootAndPlay(Mode::FFA);
  // An interstitial is due (a 40 s life) but the SDK never answers its show.
  fakes.ads->SetLoaded(AdUnit::Interstitial, true);
  // Keeps the show request unanswered, so the sequence can leave its wait only by running out of
  // steps.
  fakes.ads->holdShow = true;
  SetRewardedVideoReady(true);
  gm().EndGame(Life(nullptr, 40.f));
  // Nine waits of 0.3 s after the first 2.3 s make 5.0 s, still inside the tenth wait. The next
  // 0.4 s passes its end.
  StepSeconds(2.3 + 0.3 * 9);
  EXPECT_TRUE(world.ads->isShowingInterstitialEnd);
  EXPECT_TRUE(world.hud->activeSelf());  // still waiting
  StepSeconds(0.4);
  EXPECT_FALSE(world.hud->activeSelf());
  EXPECT_EQ(world.ads->remainingToShowAds, world.ads->adsShowRange);  // shown: the count starts again
  // The offer appears because the life ended at mass 800, below 7500, and a rewarded video is
  // ready.
  EXPECT_TRUE(world.menus->IsMenuShown(MenuUIManager::MenuType::ExtraLifeMenu));
}

// A shown interstitial freezes the game: the sequence goes on only once the advert has closed.
TEST_F(MatchLifecycle, DeadCameraWaitsWhileTheInterstitialIsOnScreen) {
  BootAndPlay(Mode::FFA);
  fakes.ads->SetLoaded(AdUnit::Interstitial, true);
  gm().EndGame(Life(nullptr, 40.f));
  StepSeconds(2.4);
  ASSERT_TRUE(fakes.ads->IsShowing());
  EXPECT_EQ(engine.time.timeScale, 0.f);
  // With the time scale at 0, even 20 s of stepping does not advance the waits, so the ten-step
  // limit cannot run out behind the advert.
  StepSeconds(20);
  EXPECT_TRUE(world.hud->activeSelf()) << "frozen behind the advert";
  fakes.ads->FinishAdvert(false);
  StepSeconds(0.4);
  EXPECT_EQ(engine.time.timeScale, 1.f);
  EXPECT_FALSE(world.ads->isShowingInterstitialEnd);
  EXPECT_FALSE(world.hud->activeSelf());
  // No rewarded video was made ready here, so the sequence ends in the end menu and not in the
  // offer.
  EXPECT_TRUE(world.menus->IsMenuShown(MenuUIManager::MenuType::EndMenu));
}

TEST_F(MatchLifecycle, StateMusicAndCameraFollowTheState) {
  Boot();
  EXPECT_EQ(gm().currentGameState, GameManager::GameState::Menu);
  EXPECT_TRUE(world.mainCamera->orthographic);
  // The menu view is placed far along x, and the camera must move there when the state is Menu.
  EXPECT_FLOAT_EQ(world.mainCamera->transform.position().x, 2000.f);
  using Music = AudioManager::MusicType;
  EXPECT_TRUE(world.audio->IsMusicPlaying(Music::Menu));
  gm().ChangeGameState(GameManager::GameState::Game);
  EXPECT_TRUE(world.audio->IsMusicPlaying(Music::InGame));
  EXPECT_FALSE(world.audio->IsMusicPlaying(Music::Menu));
  // Switched off before the state change, so the change must stop the match music without starting
  // the menu's.
  world.audio->isMusicEnabled = false;
  gm().ChangeGameState(GameManager::GameState::Menu);
  EXPECT_FALSE(world.audio->IsMusicPlaying(Music::Menu));
  EXPECT_FALSE(world.audio->IsMusicPlaying(Music::InGame));
}

TEST_F(MatchLifecycle, RemoteBreakTimeIsTakenOnlyWhenItIsANumber) {
  FakeRemoteConfig& remote = *fakes.remoteConfig;
  remote.holdFetch = true;  // not ready yet: the configured time stays and the next match asks again
  Boot();
  EXPECT_EQ(remote.fetchCalls, 1);  // asked for at start-up
  PlayAgainDirect(Mode::FFA);
  EXPECT_FLOAT_EQ(gm().maxBreakTime, 200.f);
  EXPECT_FALSE(gm().isMaxBreakTimeSetted);
  // "soon" is not a number, so both the time and the flag stay as they were. The unset flag is
  // what lets a later match ask again.
  remote.remoteValues["MaxBreakTime"] = "soon";
  remote.ActivateNow();
  PlayAgainDirect(Mode::FFA);
  EXPECT_FLOAT_EQ(gm().maxBreakTime, 200.f);
  EXPECT_FALSE(gm().isMaxBreakTimeSetted);
  remote.remoteValues["MaxBreakTime"] = "150";
  remote.ActivateNow();
  PlayAgainDirect(Mode::FFA);
  EXPECT_FLOAT_EQ(gm().maxBreakTime, 150.f);
  EXPECT_TRUE(gm().isMaxBreakTimeSetted);
  // A valid number, but the flag is already set, so the 150 taken earlier stays.
  remote.remoteValues["MaxBreakTime"] = "90";
  remote.ActivateNow();
  PlayAgainDirect(Mode::FFA);
  EXPECT_FLOAT_EQ(gm().maxBreakTime, 150.f);  // taken once per run
}

}  // namespace
}  // namespace mu::testing
