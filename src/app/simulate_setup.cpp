/*
 * Changes the food count of a loaded world and widens the arena to match when there is more food
 * than configured.
 */
#include "app/simulate_setup.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/arena_walls.h"
#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "world/game_world.h"

namespace mu {

namespace {

// Grows one arena range about its centre by `factor`.
void Grow(std::array<int32_t, 2>& range, double factor) {
  // Rounds outward: {-5, 5} with factor 1.25 has a half width of 6.25 and becomes {-7, 7}.
  double c = 0.5 * (range[0] + range[1]);
  double half = 0.5 * (range[1] - range[0]) * factor;
  range = {static_cast<int32_t>(std::floor(c - half)), static_cast<int32_t>(std::ceil(c + half))};
}

}  // namespace

void OverrideFoodCount(GameWorld& world, int food) {
  GameManager& gm = *world.gameManager;
  FarmManager& farm = *world.farm;
  int configured = farm.foodCount;
  farm.foodCount = food;
  if (configured <= 0 || food <= configured) return;
  // Both sides grow by the root, so area follows food: four times the food doubles each side.
  double factor = std::sqrt(static_cast<double>(food) / configured);
  Grow(gm.areaRangeX, factor);
  Grow(gm.areaRangeY, factor);
  Grow(gm.battleRoyaleAreaRangeX, factor);
  Grow(gm.battleRoyaleAreaRangeY, factor);
  world.arenaWalls->Fit(gm.areaRangeX, gm.areaRangeY);
}

}  // namespace mu
