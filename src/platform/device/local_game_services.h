#pragma once
// Game services of desktop builds: a local store, dataDir/game_services.json, made on first use
// with generated players (seeded names, pictures drawn from their ids, scores on every board the
// game touches) and a friends list. The local player's reports keep their best value and rank
// among them. Answers come during Update after `resultDelay`, pictures after `pictureDelay`.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/device/callback_queue.h"
#include "platform/device/game_services.h"
#include "platform/device/leaderboard_table.h"

namespace mu {

struct LocalGameServicesConfig {
  uint64_t seed = 1;
  int generatedPlayers = 60;
  int friends = 8;
  std::string localName = "You";
  bool available = true;          // false: every sign-in answers NotAvailable
  bool friendsVisible = true;
  bool friendsAccessGranted = true;
  double resultDelay = 0.25;
  double pictureDelay = 0.5;
  std::map<std::string, int64_t> boardScales;   // typical best score of the generated players
  int64_t defaultScale = 1000;
};

class LocalGameServices : public GameServices {
 public:
  LocalGameServices(const std::string& dataDir, const LocalGameServicesConfig& config = {});

  void SignInSilently(SignInDone done) override;
  void SignInInteractive(SignInDone done) override;
  void SignOut() override;
  bool IsSignedIn() const override { return signedIn_; }
  UserProfile LocalUser() const override;
  void ReportScore(const std::string& boardId, int64_t value, std::function<void(bool ok)> done = {}) override;
  void LoadScores(const std::string& boardId, int count, LeaderboardCollection collection,
                  std::function<void(const LeaderboardPage&)> done) override;
  void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done) override;
  void LoadFriends(std::function<void(bool ok, std::vector<UserProfile>)> done) override;
  void GetFriendsListVisibility(std::function<void(bool visible)> done) override;
  void AskForFriendsAccess(std::function<void(bool granted)> done) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  const std::string& path() const { return path_; }
  // The player's best on the board, if any (for tests and the cheat menu).
  std::optional<int64_t> BestScore(const std::string& boardId) const;

  LocalGameServicesConfig config;
  bool debugEnabled = false;

 private:
  struct Player {
    std::string id;
    std::string name;
  };
  void LoadOrCreate();
  bool Read(std::string& why);
  void Generate();
  void EnsureBoard(const std::string& boardId);
  bool Save() const;
  UserProfile Profile(const Player& p) const;
  std::shared_ptr<UserPicture> PictureOf(const std::string& id) const;
  void SetSignedIn(bool signedIn);

  std::string path_;
  Player local_;
  std::vector<Player> players_;
  std::set<std::string> friends_;
  std::set<std::string> generatedBoards_;
  LeaderboardTable table_;
  bool signedOut_ = false;   // persisted: the player signed out, so silent sign-in fails
  bool signedIn_ = false;
  bool friendsAccess_ = false;
  mutable std::map<std::string, std::shared_ptr<UserPicture>> pictures_;
  mutable CallbackQueue queue_;
};

}  // namespace mu
