/*
 * Exercises two game-services back ends: one that keeps players, scores and sign-in state in a
 * directory, and one whose answers a test scripts. Requests are answered by callbacks that a later
 * Update runs, so the tests make a request, step time and then look at what the callback stored.
 * The fixture's helpers wrap that pattern around one temporary directory, so a second service
 * opened in the same test starts from what the first one saved. Scores can be reported or loaded
 * only after a successful sign-in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/device/fake_game_services.h"
#include "platform/device/local_game_services.h"
#include "support/test_world.h"

namespace mu {
namespace {

const std::string kBoard = "trophies";

class LocalGameServicesTest : public ::testing::Test {
 protected:
  std::unique_ptr<LocalGameServices> Open(uint64_t seed = 3) {
    LocalGameServicesConfig c;
    c.seed = seed;
    c.boardScales = {{kBoard, 2000}};
    return std::make_unique<LocalGameServices>(dir.str(), c);
  }
  // Steps real time until every answer of `gs` due so far has run.
  static void Settle(LocalGameServices& gs) {
    // 120 steps of 1/60 are two seconds; an answer delayed longer than that would still be pending
    // when the helpers return.
    for (int i = 0; i < 120; ++i) gs.Update(1.0 / 60);
  }
  static SignInStatus SignIn(LocalGameServices& gs, bool interactive = false) {
    // Starts as a failure so that a request which is never answered cannot pass for a success. The
    // callback writes to this local, so it has to run inside Settle.
    SignInStatus status = SignInStatus::InternalError;
    auto done = [&](SignInStatus s) { status = s; };
    interactive ? gs.SignInInteractive(done) : gs.SignInSilently(done);
    Settle(gs);
    return status;
  }
  static LeaderboardPage Load(LocalGameServices& gs, int count, LeaderboardCollection c) {
    LeaderboardPage page;
    gs.LoadScores(kBoard, count, c, [&](const LeaderboardPage& p) { page = p; });
    Settle(gs);
    return page;
  }
  testing::TempDir dir;
};

TEST_F(LocalGameServicesTest, ReportedScoreKeepsTheBestAndRanksAmongGeneratedPlayers) {
  auto gs = Open();
  ASSERT_EQ(SignIn(*gs), SignInStatus::Success);
  const std::string me = gs->LocalUser().id;
  ASSERT_FALSE(me.empty());

  std::vector<bool> answers;
  // The best goes 700, 700, 1200, 1200: a lower score is still answered with true, it just does
  // not replace the best. 1199 comes last to show that the latest score does not win.
  for (int64_t v : {700, 300, 1200, 1199}) gs->ReportScore(kBoard, v, [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty()) << "answers come during Update";
  Settle(*gs);
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(gs->BestScore(kBoard), 1200);

  const LeaderboardPage all = Load(*gs, 1000, LeaderboardCollection::Public);
  ASSERT_TRUE(all.ok);
  ASSERT_GT(all.scores.size(), 40u) << "generated players have scores on a board the game touches";
  for (size_t i = 0; i < all.scores.size(); ++i) {
    EXPECT_EQ(all.scores[i].rank, static_cast<int>(i + 1));
    if (i > 0) {
      EXPECT_GE(all.scores[i - 1].value, all.scores[i].value);
    }
  }
  // Counts strictly higher scores only: with 12 of them the player must be 13th, ahead of anyone
  // tied at 1200. This is right only if the page holds the whole board, hence the large count
  // asked for above.
  int better = 0;
  for (const auto& s : all.scores)
    if (s.userId != me && s.value > 1200) ++better;
  ASSERT_TRUE(all.playerScore.has_value());
  EXPECT_EQ(all.playerScore->value, 1200);
  EXPECT_EQ(all.playerScore->rank, better + 1);

  // A short page still tells the player's own rank.
  const LeaderboardPage top3 = Load(*gs, 3, LeaderboardCollection::Public);
  EXPECT_EQ(top3.scores.size(), 3u);
  EXPECT_EQ(top3.playerScore->rank, all.playerScore->rank);

  // The friends page holds only friends and the player.
  std::set<std::string> friends;
  bool friendsOk = false;
  gs->LoadFriends([&](bool ok, std::vector<UserProfile> users) {
    friendsOk = ok;
    for (auto& u : users) {
      EXPECT_TRUE(u.isFriend);
      friends.insert(u.id);
    }
  });
  Settle(*gs);
  ASSERT_TRUE(friendsOk);
  EXPECT_EQ(friends.size(), 8u);
  const LeaderboardPage fp = Load(*gs, 100, LeaderboardCollection::Friends);
  for (const auto& s : fp.scores) EXPECT_TRUE(s.userId == me || friends.count(s.userId)) << s.userId;
  // The friends page leaves out other players, so the rank can only stay or improve: if 3 of 12
  // better players are friends, 13th becomes 4th.
  EXPECT_LE(fp.playerScore->rank, all.playerScore->rank);
}

TEST_F(LocalGameServicesTest, StoreSurvivesAReopenAndSignOutIsRemembered) {
  std::vector<std::string> names;
  {
    auto gs = Open();
    ASSERT_EQ(SignIn(*gs), SignInStatus::Success);
    gs->ReportScore(kBoard, 999);
    Settle(*gs);
    const auto page = Load(*gs, 5, LeaderboardCollection::Public);
    std::vector<std::string> ids;
    for (auto& s : page.scores) ids.push_back(s.userId);
    gs->LoadUsers(ids, [&](std::vector<UserProfile> users) {
      for (auto& u : users) names.push_back(u.name);
    });
    Settle(*gs);
    ASSERT_EQ(names.size(), 5u);
    gs->SignOut();
  }
  auto gs = Open(99);   // another seed: the stored players are kept, not regenerated
  EXPECT_EQ(SignIn(*gs), SignInStatus::Canceled) << "silent sign-in fails after a sign-out";
  EXPECT_FALSE(gs->IsSignedIn());
  EXPECT_EQ(SignIn(*gs, true), SignInStatus::Success);
  EXPECT_EQ(gs->BestScore(kBoard), 999);
  const auto page = Load(*gs, 5, LeaderboardCollection::Public);
  std::vector<std::string> ids;
  for (auto& s : page.scores) ids.push_back(s.userId);
  std::vector<std::string> again;
  gs->LoadUsers(ids, [&](std::vector<UserProfile> users) {
    for (auto& u : users) again.push_back(u.name);
  });
  Settle(*gs);
  // The lists match only if the same five users lead in the same order under the same names, so
  // both scores and profiles must come from the store.
  EXPECT_EQ(again, names);
}

TEST_F(LocalGameServicesTest, SignedOutRequestsFailAndPicturesArriveAfterProfiles) {
  auto gs = Open();
  // Starts true so that false below proves the callback ran; the Settle inside Load delivers this
  // answer too.
  bool reportOk = true;
  gs->ReportScore(kBoard, 10, [&](bool ok) { reportOk = ok; });
  const auto page = Load(*gs, 10, LeaderboardCollection::Public);
  EXPECT_FALSE(reportOk);
  EXPECT_FALSE(page.ok);
  EXPECT_TRUE(gs->LocalUser().id.empty());

  ASSERT_EQ(SignIn(*gs), SignInStatus::Success);
  EXPECT_TRUE(gs->LocalUser().picture->ready()) << "the local user's own picture is at hand";
  const auto top = Load(*gs, 2, LeaderboardCollection::Public);
  std::vector<UserProfile> users;
  // Asks for second place before first, with an unknown id between them, to show that the answer
  // follows the order of the request and not the rank.
  gs->LoadUsers({top.scores[1].userId, "nobody", top.scores[0].userId},
                [&](std::vector<UserProfile> u) { users = std::move(u); });
  // A single step just past the result delay brings the profiles but not yet the pictures; Settle
  // would run on until both were there.
  gs->Update(gs->config.resultDelay + 0.01);
  ASSERT_EQ(users.size(), 2u) << "unknown ids are left out";
  EXPECT_EQ(users[0].id, top.scores[1].userId);
  EXPECT_EQ(users[1].id, top.scores[0].userId);
  EXPECT_FALSE(users[0].picture->ready());
  Settle(*gs);
  // The profiles were not loaded again, so the picture object held here is the one the service
  // fills in later.
  ASSERT_TRUE(users[0].picture->ready());
  EXPECT_EQ(users[0].picture->width, 64);
  EXPECT_NE(users[0].picture->rgba, users[1].picture->rgba) << "pictures differ by player";
}

TEST_F(LocalGameServicesTest, DamagedStoreIsSetAsideAndRemade) {
  // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
  // before Open reads it.
  std::ofstream(dir.path() / "game_services.json") << "{\"local\": 5";
  auto gs = Open();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "game_services.json.bad"));
  ASSERT_EQ(SignIn(*gs), SignInStatus::Success);
  EXPECT_GT(Load(*gs, 100, LeaderboardCollection::Public).scores.size(), 40u);
}

TEST(FakeGameServices, ScriptsSignInScoresAndLatePictures) {
  FakeGameServices gs;
  gs.silentResult = SignInStatus::Canceled;
  SignInStatus status = SignInStatus::Success;
  gs.SignInSilently([&](SignInStatus s) { status = s; });
  gs.Update(0);
  EXPECT_EQ(status, SignInStatus::Canceled);
  EXPECT_FALSE(gs.IsSignedIn());
  gs.SignInInteractive([&](SignInStatus s) { status = s; });
  gs.Update(0);
  EXPECT_EQ(status, SignInStatus::Success);

  gs.AddUser("a", "Alice", true);
  gs.AddUser("b", "Bob");
  // The player's best will be 60. Publicly the order is 80, 60, 50, which gives rank 2; Bob is not
  // a friend, so the friends page is 60, 50 and the player leads it.
  gs.SetScore("best", "a", 50);
  gs.SetScore("best", "b", 80);
  gs.ReportScore("best", 60);
  gs.ReportScore("best", 10);
  LeaderboardPage pub, fr;
  gs.LoadScores("best", 10, LeaderboardCollection::Public, [&](const LeaderboardPage& p) { pub = p; });
  gs.LoadScores("best", 10, LeaderboardCollection::Friends, [&](const LeaderboardPage& p) { fr = p; });
  gs.Update(0);
  EXPECT_EQ(pub.playerScore->rank, 2);
  EXPECT_EQ(pub.playerScore->value, 60);
  ASSERT_EQ(fr.scores.size(), 2u);
  EXPECT_EQ(fr.playerScore->rank, 1);
  EXPECT_EQ(gs.reported.size(), 2u);

  gs.holdPictures = true;
  std::vector<UserProfile> users;
  gs.LoadUsers({"b"}, [&](std::vector<UserProfile> u) { users = std::move(u); });
  gs.Update(0);
  ASSERT_EQ(users.size(), 1u);
  EXPECT_FALSE(users[0].picture->ready());
  gs.DeliverPictures();
  EXPECT_TRUE(users[0].picture->ready());
}

}  // namespace
}  // namespace mu
