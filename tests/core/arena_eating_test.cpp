// The real arena after boot: the player's monster eats what the food field lays out, through the
// physics contacts of a running match.
#include <gtest/gtest.h>

#include "core/core_world.h"
#include "platform/physics.h"
#include "platform/render_components.h"

namespace mu::testing {
namespace {

class ArenaEatingTest : public CoreWorld {
 protected:
  // Moves the player's monster onto an object of the field and lets a few physics steps run.
  void StepOnto(const SceneObject& item) {
    Vec3 p = item.transform.position();
    player().rb->SetPosition({p.x, p.y});
    player().rb->SetVelocity({});
    world.RunSeconds(0.1);
  }
};

TEST_F(ArenaEatingTest, ThePlayerEatsFoodMegaFoodAndAGhostBonusOfTheField) {
  BootAndPlay(GameManager::GameMode::FFA);
  FarmManager& farm = *FarmManager::instance;
  PlayerController& p = player();
  ASSERT_FALSE(farm.megaFoods.empty());
  ASSERT_FALSE(farm.ghostBonuses.empty());
  ASSERT_FALSE(farm.foodRenderers.empty());
  world.RunSeconds(2);  // past the spawn shield
  ASSERT_FALSE(p.isHaveShield);
  ASSERT_TRUE(p.activeSelf());

  // Ordinary food: gone from the field, queued to come back.
  SceneObject* food = farm.foodRenderers.front()->owner;
  while (food->parent() && food->parent() != &farm && !food->CompareTag("Food")) food = food->parent();
  ASSERT_TRUE(food->CompareTag("Food"));
  ASSERT_TRUE(food->activeSelf());
  int mass = p.currentMass;
  StepOnto(*food);
  EXPECT_FALSE(food->activeSelf());
  EXPECT_GT(p.currentMass, mass);

  // Mega food.
  SceneObject* mega = nullptr;
  for (SceneObject* m : farm.megaFoods)
    if (m->activeSelf()) mega = m;
  ASSERT_NE(mega, nullptr);
  mass = p.currentMass;
  StepOnto(*mega);
  EXPECT_FALSE(mega->activeSelf());
  EXPECT_GE(p.currentMass, mass + 300);

  // A ghost bonus turns the player into a ghost.
  SceneObject* bonus = nullptr;
  for (SceneObject* b : farm.ghostBonuses)
    if (b->activeSelf()) bonus = b;
  ASSERT_NE(bonus, nullptr);
  StepOnto(*bonus);
  EXPECT_FALSE(bonus->activeSelf());
  EXPECT_EQ(p.currentCharacterType, CharacterType::Ghost);
}

TEST_F(ArenaEatingTest, BotsMeetAndEatEachOtherInAMatch) {
  BootAndPlay(GameManager::GameMode::FFA);
  int64_t respawnsBefore = 0;
  for (PlayerController* m : gm().playerList)
    if (m->aiController) respawnsBefore += m->aiController->initializeCount;
  world.RunSeconds(60);
  int64_t respawns = 0;
  for (PlayerController* m : gm().playerList)
    if (m->aiController) respawns += m->aiController->initializeCount;
  EXPECT_GT(gm().encountersDecided, 0);
  EXPECT_GT(respawns, respawnsBefore);  // some bot was eaten and came back
}

}  // namespace
}  // namespace mu::testing
