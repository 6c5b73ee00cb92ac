#pragma once
// The small trigger at a monster's centre in battle royale: it tells the monster whether its centre
// lies in the unsafe region around the safe area. The game manager gives one to every monster and
// sets it as the handler of the monster's centre collider (on its BattleRoyaleCenterCollider child).
//
// The unsafe region is made of several boxes around the safe area, so a centre can touch two of
// them at a corner; the monster counts as safe again only when it has left all of them.
#include <cstdint>

#include "platform/physics_contact_handler.h"

namespace mu {

class PlayerController;

class BattleRoyaleCenterCollider : public ContactHandler {
 public:
  static constexpr const char* kUnSafeAreaTag = "UnSafeArea";
  // Seconds of grace a monster gets after coming back in, before an outside penalty can land.
  static constexpr float kUnSafeAreaReturnTimer = 0.8f;

  explicit BattleRoyaleCenterCollider(PlayerController* owner = nullptr) : player(owner) {}

  PlayerController* player = nullptr;  // the monster it belongs to
  int32_t unSafeAreaContacts = 0;      // unsafe shapes touching the centre now

  // Entering the unsafe region: the monster is outside, and a bot is told to turn away.
  void OnTriggerEnter(Collider& self, Collider& other) override;
  // Staying in it: the monster is outside.
  void OnTriggerStay(Collider& self, Collider& other) override;
  // Leaving it: the monster is safe, with its penalty count cleared and the grace timer set.
  void OnTriggerExit(Collider& self, Collider& other) override;
  // Forgets the contacts (a new battle royale starts with every centre inside).
  void ResetContacts() { unSafeAreaContacts = 0; }
};

}  // namespace mu
