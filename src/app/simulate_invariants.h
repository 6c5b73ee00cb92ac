#pragma once
// The invariants a headless match checks after every frame: finite positions and velocities, every
// active monster inside the arena (plus one cell size), masses never below 0, the battle-royale
// alive count matching the active monsters, every bot in exactly one behaviour state, and no scene
// object created or destroyed after loading (the game pools everything).
//
// Checking allocates nothing while every invariant holds; a violation is counted and the first few
// are described in words.
#include <cstdint>
#include <string>
#include <vector>

namespace mu {

class Engine;
class GameManager;

class SimulateInvariants {
 public:
  static constexpr size_t kDescribed = 5;

  // Takes the object counts as the loaded state.
  void Baseline(const Engine& engine);
  // Checks every invariant once; `t` is the match time the descriptions name.
  void Check(const Engine& engine, const GameManager& gm, double t);

  int64_t violations = 0;
  std::vector<std::string> described;  // the first kDescribed violations

 private:
  void Violation(double t, std::string text);

  uint64_t objectsCreated_ = 0;
  size_t objectCount_ = 0;
  bool objectsReported_ = false;
};

}  // namespace mu
