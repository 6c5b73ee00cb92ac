/*
 * Turns contacts between a monster's centre and the tagged unsafe boxes into its safe flag,
 * counting boxes so that passing from one to another does not end the danger early.
 */
#include "core/battle_royale_center_collider.h"

#include "actor/player_controller.h"
#include "platform/physics_collider.h"

namespace mu {

void BattleRoyaleCenterCollider::OnTriggerEnter(Collider&, Collider& other) {
  if (!player || !other.CompareTag(kUnSafeAreaTag)) return;
  ++unSafeAreaContacts;
  player->isBattleRoyaleSafe = false;
  player->BattleRoyaleAIChangePositionUnSafeArea();
}

void BattleRoyaleCenterCollider::OnTriggerStay(Collider&, Collider& other) {
  if (!player || !other.CompareTag(kUnSafeAreaTag)) return;
  player->isBattleRoyaleSafe = false;
}

void BattleRoyaleCenterCollider::OnTriggerExit(Collider&, Collider& other) {
  if (!player || !other.CompareTag(kUnSafeAreaTag)) return;
  // ResetContacts may zero the count during a contact, so a later exit must not push it negative.
  if (unSafeAreaContacts > 0) --unSafeAreaContacts;
  // Still inside another box of the region (a corner): not back yet.
  if (unSafeAreaContacts > 0) return;
  player->isBattleRoyaleSafe = true;
  player->currentUnSafeAreaCount = 0;
  player->unSafeAreaTimer = kUnSafeAreaReturnTimer;
}

}  // namespace mu
