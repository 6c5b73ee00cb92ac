// Bots in the real game: boot the shipped arena headless, play a free-for-all and watch the bots
// hunt, flee, eat and boost on their own.
#include <gtest/gtest.h>

#include <vector>

#include "core/core_world.h"

namespace mu::testing {
namespace {

class ArenaPlayTest : public CoreWorld {};

TEST_F(ArenaPlayTest, BotsHuntFleeAndKillInAFreeForAll) {
  BootAndPlay(GameManager::GameMode::FFA);
  player().SetActive(false);  // the player's monster stands aside; the bots play alone
  int patrolling = 0, attacking = 0, avoiding = 0, boosting = 0, lives = 0;
  int grew = 0;  // samples in which a bot was heavier than a quarter second before
  std::vector<int> lastMass(gm().playerList.size(), 0);
  for (int s = 0; s < 90 * 4; ++s) {
    StepSeconds(0.25);
    for (PlayerController* p : gm().playerList) {
      AiController* ai = p->aiController;
      if (!ai || !p->activeInHierarchy()) continue;
      patrolling += ai->IsPatrolling();
      attacking += ai->IsAttacking();
      avoiding += ai->IsAvoiding();
      boosting += p->boostTimer > 0;
      grew += p->currentMass > lastMass[p->playerIndex];
      lastMass[p->playerIndex] = p->currentMass;
      // Every bot is in exactly one of its states.
      EXPECT_EQ(ai->IsPatrolling() + ai->IsAttacking() + ai->IsAvoiding(), 1) << p->playerIndex;
    }
  }
  for (PlayerController* p : gm().playerList) {
    if (!p->aiController) continue;
    lives += p->aiController->initializeCount;
  }
  int bots = gm().playerCount - 1;
  EXPECT_GT(attacking, 0);
  EXPECT_GT(avoiding, 0);
  EXPECT_GT(patrolling, 0);
  EXPECT_GT(boosting, 0);
  EXPECT_GT(lives, bots);        // some were eaten and came back
  EXPECT_GT(grew, 0);             // they ate: food, mega food or each other
}

}  // namespace
}  // namespace mu::testing
