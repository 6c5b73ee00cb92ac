/*
 * Keeps the best value per player and board, and builds ranked pages by copying, filtering and
 * sorting a board on each request.
 */
#include "platform/device/leaderboard_table.h"

#include <algorithm>
#include <vector>

namespace mu {

bool LeaderboardTable::Report(const std::string& boardId, const std::string& userId, int64_t value) {
  auto& board = boards[boardId];
  auto it = board.find(userId);
  // An equal value counts as not kept, so repeating a best score returns false.
  if (it != board.end() && it->second >= value) return false;
  board[userId] = value;
  return true;
}

LeaderboardPage LeaderboardTable::Page(const std::string& boardId, int count, const std::string& localUserId,
                                       const std::set<std::string>* members) const {
  LeaderboardPage page;
  page.ok = true;
  page.boardId = boardId;
  auto b = boards.find(boardId);
  // A board nobody has reported to is a successful page without rows, not a failure.
  if (b == boards.end()) return page;
  std::vector<std::pair<std::string, int64_t>> rows;
  for (const auto& [user, value] : b->second)
    if (!members || members->count(user)) rows.emplace_back(user, value);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& c) {
    return a.second != c.second ? a.second > c.second : a.first < c.first;
  });
  // Runs past `count` because the local player's row may lie further down: with count 2 and the
  // player fifth, scores holds two rows and playerScore has rank 5.
  for (size_t i = 0; i < rows.size(); ++i) {
    LeaderboardScore s{rows[i].first, static_cast<int>(i + 1), rows[i].second};
    if (static_cast<int>(i) < count) page.scores.push_back(s);
    if (!localUserId.empty() && s.userId == localUserId) page.playerScore = s;
  }
  return page;
}

}  // namespace mu
