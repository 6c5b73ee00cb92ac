/*
 * Plays a game service from a user map and a score table filled by the test. Loads and reports
 * work out their result at the call and queue it, so changes made before the next Update do not
 * alter an answer already on its way. Sign-in differs: its status is fixed at the call, but
 * signedIn turns true only when the answer runs.
 */
#include "platform/device/fake_game_services.h"

#include "platform/device/player_picture.h"

namespace mu {

FakeGameServices::FakeGameServices() = default;

void FakeGameServices::AddUser(const std::string& id, const std::string& name, bool isFriend) {
  users_[id] = {name, isFriend};
}

// One picture object per id, made on first request and shared by later profiles, so drawing it
// afterwards also fills profiles already handed out.
std::shared_ptr<UserPicture> FakeGameServices::PictureOf(const std::string& id) const {
  auto& pic = pictures_[id];
  if (!pic) {
    pic = std::make_shared<UserPicture>();
    if (!holdPictures) DrawPlayerPicture(id, *pic, 16);
  }
  return pic;
}

void FakeGameServices::DeliverPictures() {
  for (auto& [id, pic] : pictures_)
    if (!pic->ready()) DrawPlayerPicture(id, *pic, 16);
}

UserProfile FakeGameServices::Profile(const std::string& id) const {
  UserProfile u;
  u.id = id;
  if (id == localId) {
    u.name = localName;
  } else {
    // The id must be localId or a key of users_, as there is no check here; LoadUsers filters its
    // ids for this.
    auto it = users_.find(id);
    u.name = it->second.first;
    u.isFriend = it->second.second;
  }
  u.picture = PictureOf(id);
  return u;
}

UserProfile FakeGameServices::LocalUser() const { return signedIn ? Profile(localId) : UserProfile{}; }

void FakeGameServices::Answer(SignInStatus s, SignInDone done) {
  queue_.Post([this, s, done = std::move(done)] {
    // Set before done, so the callback already sees the player signed in; a refused sign-in leaves
    // the state as it was.
    if (s == SignInStatus::Success) signedIn = true;
    if (done) done(s);
  });
}

void FakeGameServices::SignInSilently(SignInDone done) {
  calls.push_back("SignInSilently");
  Answer(silentResult, std::move(done));
}

void FakeGameServices::SignInInteractive(SignInDone done) {
  calls.push_back("SignInInteractive");
  Answer(interactiveResult, std::move(done));
}

void FakeGameServices::SignOut() {
  calls.push_back("SignOut");
  signedIn = false;
}

void FakeGameServices::ReportScore(const std::string& boardId, int64_t value, std::function<void(bool ok)> done) {
  calls.push_back("ReportScore:" + boardId);
  // A report made while signed out answers false and is not kept, even if a sign-in completes
  // before the update.
  const bool ok = signedIn;
  if (ok) {
    reported.emplace_back(boardId, value);
    table.Report(boardId, localId, value);
  }
  queue_.Post([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void FakeGameServices::LoadScores(const std::string& boardId, int count, LeaderboardCollection collection,
                                  std::function<void(const LeaderboardPage&)> done) {
  calls.push_back("LoadScores:" + boardId);
  LeaderboardPage page;
  page.boardId = boardId;
  if (signedIn && !failLoads) {
    // The local player joins the friends, so their own score can appear on the friends page.
    std::set<std::string> members{localId};
    for (const auto& [id, u] : users_)
      if (u.second) members.insert(id);
    page = table.Page(boardId, count, localId, collection == LeaderboardCollection::Friends ? &members : nullptr);
  }
  queue_.Post([page = std::move(page), done = std::move(done)] {
    if (done) done(page);
  });
}

void FakeGameServices::LoadUsers(const std::vector<std::string>& ids,
                                 std::function<void(std::vector<UserProfile>)> done) {
  calls.push_back("LoadUsers");
  std::vector<UserProfile> out;
  if (signedIn && !failLoads)
    for (const auto& id : ids)
      if (id == localId || users_.count(id)) out.push_back(Profile(id));
  queue_.Post([out = std::move(out), done = std::move(done)]() mutable {
    if (done) done(std::move(out));
  });
}

void FakeGameServices::LoadFriends(std::function<void(bool ok, std::vector<UserProfile>)> done) {
  calls.push_back("LoadFriends");
  const bool ok = signedIn && !failLoads && friendsVisible;
  std::vector<UserProfile> out;
  if (ok)
    for (const auto& [id, u] : users_)
      if (u.second) out.push_back(Profile(id));
  queue_.Post([ok, out = std::move(out), done = std::move(done)]() mutable {
    if (done) done(ok, std::move(out));
  });
}

void FakeGameServices::GetFriendsListVisibility(std::function<void(bool visible)> done) {
  calls.push_back("GetFriendsListVisibility");
  const bool v = signedIn && friendsVisible;
  queue_.Post([v, done = std::move(done)] {
    if (done) done(v);
  });
}

void FakeGameServices::AskForFriendsAccess(std::function<void(bool granted)> done) {
  calls.push_back("AskForFriendsAccess");
  const bool g = signedIn && friendsAccessGranted;
  // Takes effect before the callback, so a LoadFriends made right after this call already succeeds
  // unless failLoads is set.
  if (g) friendsVisible = true;
  queue_.Post([g, done = std::move(done)] {
    if (done) done(g);
  });
}

}  // namespace mu
