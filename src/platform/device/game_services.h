#pragma once
// Game-services leaderboards and sign-in: the local user, silent and interactive sign-in, score
// reports, pages of scores (public or friends, all-time), user profiles with their pictures and the
// friends list. Every answer runs on the main thread during Update; while signed out every request
// answers with a failure.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mu {

// A user's picture, RGBA 8 bits per channel, rows from the top. Empty until it has arrived: a
// profile may come before its picture, and the service fills the same object in later.
struct UserPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool ready() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4; }
};

struct UserProfile {
  std::string id;
  std::string name;
  bool isFriend = false;
  std::shared_ptr<UserPicture> picture = std::make_shared<UserPicture>();
};

// 0 = success, as the game's sign-in handler expects.
enum class SignInStatus { Success = 0, Canceled = 1, NotAvailable = 2, InternalError = 3 };

enum class LeaderboardCollection { Public, Friends };

struct LeaderboardScore {
  std::string userId;
  int rank = 0;       // 1 = best
  int64_t value = 0;
};

struct LeaderboardPage {
  bool ok = false;
  std::string boardId;
  std::vector<LeaderboardScore> scores;          // from the top, at most the rows asked for
  std::optional<LeaderboardScore> playerScore;   // the local player's, when there is one
};

class GameServices {
 public:
  using SignInDone = std::function<void(SignInStatus)>;
  virtual ~GameServices() = default;

  // Sign-in without any screen (start-up); fails when the player has not signed in before.
  virtual void SignInSilently(SignInDone done) = 0;
  // Sign-in with the platform's own screen.
  virtual void SignInInteractive(SignInDone done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  // The signed-in user (an empty id while signed out).
  virtual UserProfile LocalUser() const = 0;

  // Records a score; a board keeps each player's best (highest) value.
  virtual void ReportScore(const std::string& boardId, int64_t value, std::function<void(bool ok)> done = {}) = 0;
  // The first `count` scores of the board among everyone or among the friends and the player.
  virtual void LoadScores(const std::string& boardId, int count, LeaderboardCollection collection,
                          std::function<void(const LeaderboardPage&)> done) = 0;
  // The public top `count` scores.
  void LoadTopScores(const std::string& boardId, int count, std::function<void(const LeaderboardPage&)> done) {
    LoadScores(boardId, count, LeaderboardCollection::Public, std::move(done));
  }
  // Profiles of the ids, in their order (unknown ids are left out).
  virtual void LoadUsers(const std::vector<std::string>& ids,
                         std::function<void(std::vector<UserProfile>)> done) = 0;
  // The player's friends.
  virtual void LoadFriends(std::function<void(bool ok, std::vector<UserProfile>)> done) = 0;
  // Whether the friends list may be read, and asking the player for it.
  virtual void GetFriendsListVisibility(std::function<void(bool visible)> done) = 0;
  virtual void AskForFriendsAccess(std::function<void(bool granted)> done) = 0;

  virtual void Update(double realDt) = 0;
};

}  // namespace mu
