/*
 * Turns match events into counters and lines of JSON text. A recording method with a line of its
 * own raises its counter first, then runs Begin, some Appends and End, and stops early when Begin
 * returns false. The line under construction lives in line_ and length_, which these three share,
 * so one line must be finished before the next is begun. Died picks the cause of a death and
 * passes it on to Death, while FoodEaten only counts. Mode, team and tag are read from the live
 * game objects at the moment of the call.
 */
#include "core/match_events.h"

#include <algorithm>
#include <cstdarg>

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace mu {

MatchEvents* MatchEvents::instance = nullptr;

namespace {

// The monster's index, or -1 for none (a bomb or death without a monster behind it).
int IndexOf(const PlayerController* p) { return p ? p->playerIndex : -1; }

// Without a game manager the mode reads as FFA, so the team and tag fields both come out as null.
GameManager::GameMode CurrentMode() {
  return GameManager::instance ? GameManager::instance->currentGameMode : GameManager::GameMode::FFA;
}

// JSON text of the monster's team colour: its name in Teams, null elsewhere.
const char* TeamJson(const PlayerController* p) {
  // The quotes are part of the returned names, because the formats insert this text with a bare %s
  // and null must stay unquoted.
  if (!p || CurrentMode() != GameManager::GameMode::Teams) return "null";
  return p->currentTeamModeColor == TeamModeColor::Red ? "\"Red\"" : "\"Blue\"";
}

// JSON text of the monster's tag colour: its name in Tag, null elsewhere.
const char* TagJson(const PlayerController* p) {
  if (!p || CurrentMode() != GameManager::GameMode::Tag) return "null";
  switch (p->currentTagModeColor) {
    case TagModeColor::Blue: return "\"Blue\"";
    case TagModeColor::Red: return "\"Red\"";
    case TagModeColor::Green: return "\"Green\"";
    case TagModeColor::Purple: return "\"Purple\"";
  }
  return "null";
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

MatchEvents::MatchEvents(const Time* time) : time_(time) {}

MatchEvents::~MatchEvents() {
  Close();
  // Only the installed recorder clears the pointer, so destroying another one leaves the current
  // recorder in place.
  if (instance == this) instance = nullptr;
}

bool MatchEvents::Open(const std::string& path) {
  // Closing first lets a recorder be opened again without leaking the earlier handle; the counters
  // carry on.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void MatchEvents::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

const char* MatchEvents::CauseName(DeathCause cause) {
  switch (cause) {
    case DeathCause::Eaten: return "eaten";
    case DeathCause::UnsafeArea: return "unsafe_area";
    case DeathCause::Closing: return "closing";
    case DeathCause::Exit: return "exit";
    case DeathCause::Connection: return "connection";
    case DeathCause::TagEnd: return "tag_end";
  }
  // Reached only by a value outside the enumerators.
  return "eaten";
}

bool MatchEvents::Begin(const char* type) {
  // Counted before the file test, so the total is the same with and without a file.
  ++counts.events;
  if (!file_) return false;
  // With the match started at clock 12.5, an event at 20.75 gets t 8.2500. Without a clock t is 0.
  double t = time_ ? time_->timeAsDouble - matchStart_ : 0.0;
  length_ = 0;
  Append("{\"t\":%.4f,\"type\":\"%s\"", t, type);
  return true;
}

void MatchEvents::Append(const char* fmt, ...) {
  if (length_ >= static_cast<int>(sizeof(line_))) return;
  va_list args;
  va_start(args, fmt);
  int n = std::vsnprintf(line_ + length_, sizeof(line_) - length_, fmt, args);
  va_end(args);
  // vsnprintf returns the length the full text needed, even when it cut the text. Clamping to 511
  // keeps length_ inside the 512-byte buffer: at 500 with 40 more characters wanted, it becomes
  // 511, not 540. A negative result, an error, leaves the length as it was.
  if (n > 0) length_ = std::min<int>(length_ + n, sizeof(line_) - 1);
}

// Needs a Begin that returned true, since file_ is not tested here. Writing length_ bytes leaves
// out the terminating zero.
void MatchEvents::End() {
  Append("}\n");
  std::fwrite(line_, 1, length_, file_);
}

void MatchEvents::MatchStart(const char* mode) {
  // Set before Begin, so the match_start line itself has t 0 and later lines count from it.
  if (time_) matchStart_ = time_->timeAsDouble;
  ++counts.matchStarts;
  if (!Begin("match_start")) return;
  Append(",\"mode\":\"%s\"", mode);
  End();
}

void MatchEvents::MatchEnd(int32_t place, int32_t score) {
  ++counts.matchEnds;
  if (!Begin("match_end")) return;
  Append(",\"place\":%d,\"score\":%d", place, score);
  End();
  // Pushes the finished match out of the stdio buffer without waiting for Close.
  std::fflush(file_);
}

void MatchEvents::Kill(const PlayerController* killer, const PlayerController* victim, int32_t killerMassBefore,
                       int32_t killerMassAfter, int32_t victimMass) {
  // Raises kills only; the deaths counter belongs to Death.
  ++counts.kills;
  if (!Begin("kill")) return;
  Append(",\"killer\":%d,\"victim\":%d,\"killer_mass\":%d,\"killer_mass_after\":%d,\"victim_mass\":%d", IndexOf(killer),
         IndexOf(victim), killerMassBefore, killerMassAfter, victimMass);
  Append(",\"killer_team\":%s,\"victim_team\":%s,\"killer_tag\":%s,\"victim_tag\":%s", TeamJson(killer),
         TeamJson(victim), TagJson(killer), TagJson(victim));
  Append(",\"killer_ghost\":%s,\"victim_shield\":%s",
         Bool(killer && killer->currentCharacterType == CharacterType::Ghost), Bool(victim && victim->isHaveShield));
  End();
}

void MatchEvents::Death(const PlayerController* victim, DeathCause cause, int32_t victimMass) {
  ++counts.deaths;
  if (!Begin("death")) return;
  Append(",\"victim\":%d,\"cause\":\"%s\",\"victim_mass\":%d", IndexOf(victim), CauseName(cause), victimMass);
  End();
}

void MatchEvents::Respawn(const PlayerController* monster) {
  ++counts.respawns;
  if (!Begin("respawn")) return;
  Append(",\"monster\":%d,\"mass\":%d,\"team\":%s,\"tag\":%s", IndexOf(monster), monster ? monster->currentMass : 0,
         TeamJson(monster), TagJson(monster));
  End();
}

void MatchEvents::Drain(const PlayerController* ghost, const PlayerController* victim, int32_t victimMassBefore,
                        int32_t loss) {
  ++counts.drains;
  if (!Begin("drain")) return;
  // The key victim_mass carries the mass from before the loss.
  Append(",\"ghost\":%d,\"victim\":%d,\"victim_mass\":%d,\"loss\":%d", IndexOf(ghost), IndexOf(victim),
         victimMassBefore, loss);
  End();
}

void MatchEvents::GhostStart(const PlayerController* monster) {
  ++counts.ghostStarts;
  if (!Begin("ghost_start")) return;
  Append(",\"monster\":%d", IndexOf(monster));
  End();
}

void MatchEvents::GhostEnd(const PlayerController* monster) {
  ++counts.ghostEnds;
  if (!Begin("ghost_end")) return;
  Append(",\"monster\":%d", IndexOf(monster));
  End();
}

void MatchEvents::MegaFood(const PlayerController* monster) {
  ++counts.megaFood;
  if (!Begin("mega_food")) return;
  Append(",\"monster\":%d", IndexOf(monster));
  End();
}

void MatchEvents::GhostBonus(const PlayerController* monster) {
  ++counts.ghostBonuses;
  if (!Begin("ghost_bonus")) return;
  Append(",\"monster\":%d", IndexOf(monster));
  End();
}

void MatchEvents::Boost(const PlayerController* monster, int32_t mass) {
  ++counts.boosts;
  if (!Begin("boost")) return;
  Append(",\"monster\":%d,\"mass\":%d", IndexOf(monster), mass);
  End();
}

void MatchEvents::Bomb(const PlayerController* monster, int32_t mass) {
  ++counts.bombs;
  if (!Begin("bomb")) return;
  Append(",\"monster\":%d,\"mass\":%d", IndexOf(monster), mass);
  End();
}

void MatchEvents::Slowed(const PlayerController* monster, const PlayerController* bombOwner) {
  ++counts.slowed;
  if (!Begin("slowed")) return;
  Append(",\"monster\":%d,\"bomb_owner\":%d", IndexOf(monster), IndexOf(bombOwner));
  End();
}

void MatchEvents::SafeAreaStage(int32_t stage, float time) {
  ++counts.safeAreaStages;
  if (!Begin("safe_area_stage")) return;
  Append(",\"stage\":%d,\"time\":%.3f", stage, time);
  End();
}

void MatchEvents::SafeAreaShrink(int32_t stage) {
  ++counts.safeAreaShrinks;
  if (!Begin("safe_area_shrink")) return;
  Append(",\"stage\":%d", stage);
  End();
}

// The reason goes between the quotes as it is, so it must be text that needs no JSON escaping.
void MatchEvents::ArenaClosing(const char* reason) {
  ++counts.arenaClosings;
  if (!Begin("arena_closing")) return;
  Append(",\"reason\":\"%s\"", reason);
  End();
}

void MatchEvents::Died(const PlayerController* victim, const PlayerController* killer, int32_t victimMass) {
  DeathCause cause = DeathCause::Eaten;
  if (!killer) {
    bool closing = GameManager::instance && GameManager::instance->isClosingArena;
    // A cause told in advance wins over the closing arena, and Exit is what remains when neither
    // applies.
    cause = hasNextCause_ ? nextCause_ : closing ? DeathCause::Closing : DeathCause::Exit;
  }
  // Cleared even when there was a killer, so a cause told for this death cannot stick to a later
  // one. After NextDeathCause(UnsafeArea), the first killerless death reads unsafe_area and the
  // next, with nothing told, closing or exit.
  hasNextCause_ = false;
  Death(victim, cause, victimMass);
}

// Bypasses Begin, so counts.events stays equal to the number of lines.
void MatchEvents::FoodEaten(const PlayerController* monster) { ++counts.foodEaten; }

}  // namespace mu
