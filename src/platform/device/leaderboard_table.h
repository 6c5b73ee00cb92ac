#pragma once
// Scores per leaderboard and player, each player's best kept, and pages cut from them: highest
// value first, equal values in player-id order, rank = position (1 = best).
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/device/game_services.h"

namespace mu {

class LeaderboardTable {
 public:
  // Keeps `value` if it beats the player's best on the board (or is the first); true when kept.
  bool Report(const std::string& boardId, const std::string& userId, int64_t value);
  // Sets the player's score on the board, better or not.
  void Set(const std::string& boardId, const std::string& userId, int64_t value) { boards[boardId][userId] = value; }
  // The first `count` rows of the board among `members` (everyone when null), and the local
  // player's own row wherever it is.
  LeaderboardPage Page(const std::string& boardId, int count, const std::string& localUserId,
                       const std::set<std::string>* members) const;
  bool HasBoard(const std::string& boardId) const { return boards.count(boardId) > 0; }

  std::map<std::string, std::map<std::string, int64_t>> boards;   // board → user → best
};

}  // namespace mu
