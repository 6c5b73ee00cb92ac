#pragma once
// The frame driver: the one place from which every monster is updated each frame, in list order
// (the player's monster first), and the switch that stops them all during break time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene_object.h"

namespace mu {

class PlayerController;

class UpdateManager : public SceneObject {
 public:
  explicit UpdateManager(std::string name = "UpdateManager", SceneObject* parent = nullptr);
  ~UpdateManager() override;
  static UpdateManager* instance;

  bool isInit = false;
  std::vector<PlayerController*> playerList;  // the game manager's list, copied once
  int32_t playerCount = 0;

  // Copies the monster list once, after the monsters exist (start-up).
  void Initialize();
  // Each frame: UpdateMe of every active monster, unless a break is on.
  void Update();

 private:
  uint64_t hook_ = 0;
};

}  // namespace mu
