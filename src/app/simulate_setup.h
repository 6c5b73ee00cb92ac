#pragma once
// Set-up shared by --simulate and the benchmarks: the --food override, which keeps the configured
// food density by growing the arena (never shrinking it) and moving its walls.
namespace mu {

class GameWorld;

// Replaces the configured food count; call after GameWorld::Load, before StartUp.
void OverrideFoodCount(GameWorld& world, int food);

}  // namespace mu
