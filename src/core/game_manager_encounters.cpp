// The encounter rule: what happens when two monsters touch. The monsters filter the pairs (mode,
// colours, both ghosts) and call this once per touching pair and physics step; the effects go
// through their own TakingDamage and EatFood.
#include <cstdint>

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "core/match_events.h"
#include "services/audio_manager.h"

namespace mu {

namespace {

constexpr float kGhostReach = 1.1f;      // a ghost eats what is below 1.1 x the tolerance of its mass
constexpr int32_t kDrainPercent = 18;    // share of the other's mass a ghost drains per touch
constexpr float kDrainPause = 0.1f;      // s before the same ghost drains again

// The sound of a drain: the player draining, or the player being drained; two bots are silent.
void PlayDrainSound(const PlayerController& drainer, const PlayerController& drained) {
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  if (drainer.playerType == PlayerType::Player) {
    audio->PlaySound(AudioManager::SoundType::AbsorbPlayer);
  } else if (drained.playerType == PlayerType::Player) {
    audio->PlaySound(AudioManager::SoundType::AbsorbAI);
  }
}

// A ghost touching a monster: it eats one clearly smaller than itself, otherwise drains it.
void GhostMeets(PlayerController& ghost, PlayerController& other, float ghostMass, float otherMass, float t) {
  if (ghost.absorbTimer != 0) return;
  if (otherMass < t * kGhostReach * ghostMass) {
    other.TakingDamage(&ghost);
    return;
  }
  int32_t before = other.currentMass;
  other.EatFood(-(other.currentMass * kDrainPercent / 100));  // cut towards zero: mass 3 loses 0
  if (MatchEvents* ev = MatchEvents::instance) ev->Drain(&ghost, &other, before, before - other.currentMass);
  ghost.absorbTimer = kDrainPause;
  PlayDrainSound(ghost, other);
}

}  // namespace

void GameManager::CollisionBetweenPlayers(PlayerController* player1, PlayerController* player2) {
  if (!player1 || !player2 || player1 == player2) return;
  ++encountersDecided;
  // A monster that died earlier in this step has no say any more.
  if (player1->isDeath || player2->isDeath) return;
  if (player1->isHaveShield || player2->isHaveShield) return;
  float m1 = static_cast<float>(player1->currentMass);
  float m2 = static_cast<float>(player2->currentMass);
  float t = eatingTolerance;
  bool ghost1 = player1->currentCharacterType == CharacterType::Ghost;
  bool ghost2 = player2->currentCharacterType == CharacterType::Ghost;
  if (ghost1) {
    GhostMeets(*player1, *player2, m1, m2, t);
    return;
  }
  if (ghost2) {
    GhostMeets(*player2, *player1, m2, m1, t);
    return;
  }
  // Two monsters at their full size cannot grow by eating: neither eats the other.
  if (player1->GetCellSize() == player1->GetMaxCellSize() && player2->GetCellSize() == player2->GetMaxCellSize())
    return;
  if (m2 < t * m1) player2->TakingDamage(player1);
  if (m1 < t * m2) player1->TakingDamage(player2);
}

}  // namespace mu
