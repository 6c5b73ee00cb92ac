// The frame driver and the ranking operations.
#include "core/core_world.h"
#include "ai/ai_controller.h"
#include "core/update_manager.h"

namespace mu::testing {
namespace {

// Checks how monsters are ranked by mass and when the frame driver ticks their AI. The ranking
// tests write currentMass straight into the booted players, then refresh the sorted list before
// asking for the leader mark, since CheckFirstPlayer works from that refresh. The driver tests
// step frames and compare updateCount before and after.
class Ranking : public CoreWorld {};

TEST_F(Ranking, FirstPlayerScoreTable) {
  Boot();
  struct Case { int mass; int maxMass; int expected; };
  // The expected score is 15% of the smaller of mass and maxMass, rounded, then held between 1000
  // and 5000. For 20000 against a cap of 10000 that gives 1500.
  const Case cases[] = {
      {3000, 30000, 1000},   // 450 raised to the floor
      {20000, 30000, 3000},
      {20000, 10000, 1500},  // the cap of the monster's size counts
      {40000, 40000, 5000},  // 6000 capped
      {6670, 30000, 1000},   // 1000.5 rounds to even: 1000
      {6690, 30000, 1004},   // 1003.5 rounds to even: 1004
  };
  // Everyone else weighs 10, so index 7 leads in every case without a sort.
  for (PlayerController* p : gm().playerList) p->currentMass = 10;
  PlayerController* top = gm().playerList[7];
  for (const Case& c : cases) {
    top->currentMass = c.mass;
    top->config().maxMass = c.maxMass;
    EXPECT_EQ(gm().GetFirstPlayerScore(), c.expected) << c.mass << " / " << c.maxMass;
  }
}

TEST_F(Ranking, SortedListsAndTheLeaderIncludeDeadMonsters) {
  Boot();
  int n = static_cast<int>(gm().playerList.size());
  // 7919 shares no factor with 1000, so the remainders differ for up to 1000 players and stay
  // below the 5000 given to the heaviest.
  for (int i = 0; i < n; ++i) gm().playerList[i]->currentMass = (i * 7919) % 1000;  // distinct
  PlayerController* heaviest = gm().playerList[5];
  heaviest->currentMass = 5000;
  heaviest->SetActive(false);  // dead monsters still rank

  gm().CheckPlayersSort();
  ASSERT_EQ(gm().sortedPlayerList.size(), static_cast<size_t>(n));
  for (int i = 1; i < n; ++i)
    EXPECT_LE(gm().sortedPlayerList[i - 1]->currentMass, gm().sortedPlayerList[i]->currentMass);
  EXPECT_EQ(gm().sortedPlayerList.back(), heaviest);

  auto desc = gm().GetSortedPlayerList(true);
  EXPECT_EQ(desc.front(), heaviest);
  for (int i = 1; i < n; ++i) EXPECT_GE(desc[i - 1]->currentMass, desc[i]->currentMass);

  gm().CheckFirstPlayer();
  int marked = 0;
  for (PlayerController* p : gm().playerList) marked += p->isFirst ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(heaviest->isFirst);
}

TEST_F(Ranking, CheckFirstPlayerWithoutARefreshDoesNothing) {
  Boot();
  // Marked by hand with no CheckPlayersSort before the call, so a mark that survives shows the
  // call left early.
  gm().playerList[2]->isFirst = true;
  gm().CheckFirstPlayer();
  EXPECT_TRUE(gm().playerList[2]->isFirst);
}

TEST_F(Ranking, FrameDriverUpdatesActiveMonstersOnlyAndStopsForBreaks) {
  BootAndPlay(GameManager::GameMode::FFA);
  UpdateManager& um = *world.updateManager;
  EXPECT_TRUE(um.isInit);
  EXPECT_EQ(um.playerCount, gm().playerCount);
  EXPECT_EQ(um.playerList, gm().playerList);

  PlayerController* dead = gm().playerList[4];
  dead->SetActive(false);
  int deadBefore = dead->aiController->updateCount;
  // A living monster is the control: it must gain exactly one update a frame.
  int liveBefore = gm().playerList[6]->aiController->updateCount;
  StepFrames(10);
  EXPECT_EQ(dead->aiController->updateCount, deadBefore);
  EXPECT_EQ(gm().playerList[6]->aiController->updateCount, liveBefore + 10);

  gm().isBreakTime = true;
  StepFrames(10);
  EXPECT_EQ(gm().playerList[6]->aiController->updateCount, liveBefore + 10);
}

TEST_F(Ranking, FrameDriverRunsInTheMenusToo) {
  BootAndPlay(GameManager::GameMode::FFA);
  gm().ChangeGameState(GameManager::GameState::Menu);
  int before = gm().playerList[1]->aiController->updateCount;
  StepFrames(3);
  EXPECT_EQ(gm().playerList[1]->aiController->updateCount, before + 3);
}

}  // namespace
}  // namespace mu::testing
