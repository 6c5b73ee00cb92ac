#pragma once
// Game services for tests: users and scores set by the test, sign-in answers as scripted, every
// answer at the next update. Pictures arrive with their profiles unless `holdPictures`, in which
// case they stay empty until DeliverPictures.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/callback_queue.h"
#include "platform/device/game_services.h"
#include "platform/device/leaderboard_table.h"

namespace mu {

class FakeGameServices : public GameServices {
 public:
  FakeGameServices();

  void SignInSilently(SignInDone done) override;
  void SignInInteractive(SignInDone done) override;
  void SignOut() override;
  bool IsSignedIn() const override { return signedIn; }
  UserProfile LocalUser() const override;
  void ReportScore(const std::string& boardId, int64_t value, std::function<void(bool ok)> done = {}) override;
  void LoadScores(const std::string& boardId, int count, LeaderboardCollection collection,
                  std::function<void(const LeaderboardPage&)> done) override;
  void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done) override;
  void LoadFriends(std::function<void(bool ok, std::vector<UserProfile>)> done) override;
  void GetFriendsListVisibility(std::function<void(bool visible)> done) override;
  void AskForFriendsAccess(std::function<void(bool granted)> done) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  // Adds (or renames) a user.
  void AddUser(const std::string& id, const std::string& name, bool isFriend = false);
  // Sets a user's score on a board.
  void SetScore(const std::string& boardId, const std::string& userId, int64_t value) {
    table.Set(boardId, userId, value);
  }
  // Draws every picture handed out so far.
  void DeliverPictures();

  // Script.
  bool signedIn = false;
  SignInStatus silentResult = SignInStatus::Success;
  SignInStatus interactiveResult = SignInStatus::Success;
  bool friendsVisible = true;
  bool friendsAccessGranted = true;
  bool failLoads = false;      // every load answers with a failure even when signed in
  bool holdPictures = false;
  std::string localId = "me";
  std::string localName = "Me";

  // Record.
  std::vector<std::string> calls;   // "SignInSilently", "SignInInteractive", "LoadScores:board", ...
  std::vector<std::pair<std::string, int64_t>> reported;   // every report, kept or not
  LeaderboardTable table;

 private:
  UserProfile Profile(const std::string& id) const;
  std::shared_ptr<UserPicture> PictureOf(const std::string& id) const;
  void Answer(SignInStatus s, SignInDone done);

  std::map<std::string, std::pair<std::string, bool>> users_;   // id → name, friend
  mutable std::map<std::string, std::shared_ptr<UserPicture>> pictures_;
  CallbackQueue queue_;
};

}  // namespace mu
