#pragma once
// The player's monster steered by a bot brain of skill Normal (munchora3d --simulate --autopilot).
// The brain drives the monster through its own Move, Boost and ThrowBomb, the calls the joystick
// and the buttons make, so a headless match runs the player's paths: kill credit, quests, the end
// of the match. A life starts the brain, a death stops it; break time and the menus pause it.
#include <cstdint>
#include <memory>

namespace mu {

class AiController;
class Engine;
class GameManager;
class PlayerController;

class SimulateAutopilot {
 public:
  // Creates the brain (a scene object: make it while loading) and hooks it into the frame.
  SimulateAutopilot(Engine& engine, GameManager& gm);
  ~SimulateAutopilot();

  int lives = 0;  // lives the brain has driven

 private:
  // Every frame: follows the player's life and steers while it lasts.
  void Update();

  Engine& engine_;
  GameManager& gm_;
  std::unique_ptr<AiController> brain_;
  PlayerController* driving_ = nullptr;
  uint64_t hook_ = 0;
};

}  // namespace mu
