#pragma once
// The match's event stream (munchora3d --simulate --events FILE): one JSON object per line, each
// with `t` (seconds since the match started) and `type`. The game calls the recorder where things
// happen, through MatchEvents::instance:
//
//   if (MatchEvents* ev = MatchEvents::instance) ev->Kill(killer, victim, before, after, victimMass);
//
// instance is null unless a headless run installed a recorder, so the shipped game pays one branch.
// With a recorder installed but no file open only the counters move; with a file open each line is
// formatted into a fixed buffer and written to the stream: no allocation either way.
#include <cstdint>
#include <cstdio>
#include <string>

namespace mu {

class PlayerController;
struct Time;

// How a monster's life ended.
enum class DeathCause : int32_t { Eaten = 0, UnsafeArea = 1, Closing = 2, Exit = 3, Connection = 4, TagEnd = 5 };

class MatchEvents {
 public:
  // The recorder the game writes to; null when no headless run installed one.
  static MatchEvents* instance;

  // Totals since the recorder was installed (or Reset), written file or not.
  struct Counts {
    int64_t events = 0;  // lines of the stream (or lines it would have had)
    int64_t matchStarts = 0, matchEnds = 0;
    int64_t kills = 0, deaths = 0, respawns = 0, drains = 0;
    int64_t ghostStarts = 0, ghostEnds = 0, megaFood = 0, ghostBonuses = 0;
    int64_t boosts = 0, bombs = 0, slowed = 0;
    int64_t safeAreaStages = 0, safeAreaShrinks = 0, arenaClosings = 0;
    int64_t foodEaten = 0;  // ordinary, invisible and mega food (no line of its own)
  };

  explicit MatchEvents(const Time* time = nullptr);
  ~MatchEvents();
  MatchEvents(const MatchEvents&) = delete;
  MatchEvents& operator=(const MatchEvents&) = delete;

  // Opens (truncates) the stream file; false when it cannot be written.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Makes this the recorder the game writes to (and takes it back in the destructor).
  void Install() { instance = this; }
  void ResetCounts() { counts = {}; }

  Counts counts;

  // --- The events, named as the stream names them. ---
  void MatchStart(const char* mode);
  void MatchEnd(int32_t place, int32_t score);
  void Kill(const PlayerController* killer, const PlayerController* victim, int32_t killerMassBefore,
            int32_t killerMassAfter, int32_t victimMass);
  void Death(const PlayerController* victim, DeathCause cause, int32_t victimMass);
  void Respawn(const PlayerController* monster);
  void Drain(const PlayerController* ghost, const PlayerController* victim, int32_t victimMassBefore, int32_t loss);
  void GhostStart(const PlayerController* monster);
  void GhostEnd(const PlayerController* monster);
  void MegaFood(const PlayerController* monster);
  void GhostBonus(const PlayerController* monster);
  void Boost(const PlayerController* monster, int32_t mass);
  void Bomb(const PlayerController* monster, int32_t mass);
  void Slowed(const PlayerController* monster, const PlayerController* bombOwner);
  void SafeAreaStage(int32_t stage, float time);
  void SafeAreaShrink(int32_t stage);
  void ArenaClosing(const char* reason);
  // Food of any kind eaten (counted only).
  void FoodEaten(const PlayerController* monster);

  // Tells the next death without a killer why it happens (called just before TakingDamage(nullptr)).
  static void NextDeathCause(DeathCause cause) {
    if (!instance) return;
    instance->nextCause_ = cause;
    instance->hasNextCause_ = true;
  }
  // The death at the end of TakingDamage: eaten with a killer, otherwise the cause told last
  // (closing while the arena closes), then forgets the cause.
  void Died(const PlayerController* victim, const PlayerController* killer, int32_t victimMass);

  // The stream's name of a death cause.
  static const char* CauseName(DeathCause cause);

 private:
  // Starts a line in the buffer with t and type; false when nothing is to be written.
  bool Begin(const char* type);
  // Appends printf-formatted text to the line.
  void Append(const char* fmt, ...);
  // Closes the object and writes the line.
  void End();

  const Time* time_ = nullptr;
  DeathCause nextCause_ = DeathCause::Eaten;
  bool hasNextCause_ = false;
  double matchStart_ = 0;
  std::FILE* file_ = nullptr;
  char line_[512];
  int length_ = 0;
};

}  // namespace mu
