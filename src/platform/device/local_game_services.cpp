/*
 * Acts as a game service backed by one JSON file. The constructor reads the store or generates a
 * new one; after that the members are the working copy, and Save writes all of it out after a
 * change. Scores, profiles and friends are looked up when the method is called, while sign-in is
 * decided when its queued step runs. Results go through queue_, so callbacks run from Update. A
 * board gets its generated scores the first time a signed-in player reports to it or loads it.
 */
#include "platform/device/local_game_services.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/config.h"
#include "platform/device/device_files.h"
#include "platform/device/player_picture.h"
#include "platform/log.h"
#include "platform/random.h"

namespace mu {

using nlohmann::json;

namespace {
constexpr const char* kFirst[] = {"Zippy", "Chomp", "Blobby", "Nacho", "Gulpy", "Munchy", "Fizzy", "Bouncy",
                                  "Crunchy", "Snacky", "Wobble", "Puddle", "Sparky", "Noodle", "Pickle", "Turbo",
                                  "Jelly", "Pepper", "Biscuit", "Mango", "Rumble", "Dizzy", "Taco", "Bubbles"};
constexpr const char* kSecond[] = {"Muncher", "Gobbler", "Nibbler", "Eater", "Chewer", "Slurper", "Blob",
                                   "Monster", "Belly", "Glutton", "Gulper", "Cruncher", "Beast", "Tummy"};

// Mixes in one byte at a time, wrapping modulo 2^64, so a given board id gives the same number in
// every run. The unsigned char keeps bytes above 127 from being sign-extended.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}
}  // namespace

LocalGameServices::LocalGameServices(const std::string& dataDir, const LocalGameServicesConfig& c)
    : config(c), path_(DataFilePath(dataDir, "game_services.json")) {
  LoadOrCreate();
}

// Replaces the whole store content. Names and friends are drawn in sequence from config.seed, so
// adding or moving a draw changes everything after it; the local id comes from RandomHex, outside
// that sequence.
void LocalGameServices::Generate() {
  Random random(config.seed);
  local_ = {"local_" + RandomHex(8), config.localName};
  players_.clear();
  friends_.clear();
  table_.boards.clear();
  generatedBoards_.clear();
  std::set<std::string> names;
  const int count = std::max(0, config.generatedPlayers);
  for (int i = 0; i < count; ++i) {
    std::string name;
    // The empty test forces the first draw; after that a name is redrawn only while it is taken,
    // with at most eight draws in all.
    for (int attempt = 0; attempt < 8 && (name.empty() || names.count(name)); ++attempt) {
      // The indexing relies on Range leaving out its upper bound. The lists give 24 * 14 = 336
      // plain names.
      name = std::string(kFirst[random.Range(0, int(std::size(kFirst)))]) +
             kSecond[random.Range(0, int(std::size(kSecond)))];
      if (random.Value() < 0.6f) name += std::to_string(random.Range(1, 100));
    }
    // If all eight draws were taken, the player's index is appended to the last one.
    if (names.count(name)) name += std::to_string(i);
    names.insert(name);
    players_.push_back({fmt::format("gen_{:03}", i + 1), name});
  }
  // Friends are a fixed handful spread through the ranks.
  std::vector<int> order(players_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Shuffles the indices from the back, so the first config.friends entries are a random pick
  // without repeats.
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Range(0, static_cast<int>(i))]);
  for (int i = 0; i < std::min<int>(config.friends, static_cast<int>(order.size())); ++i)
    friends_.insert(players_[order[i]].id);
}

// Fills a board with generated scores once. The mark in generatedBoards_ is saved with the store,
// so a restart does not draw them again over existing rows.
void LocalGameServices::EnsureBoard(const std::string& boardId) {
  if (boardId.empty() || generatedBoards_.count(boardId)) return;
  generatedBoards_.insert(boardId);
  auto scaleIt = config.boardScales.find(boardId);
  const double scale = static_cast<double>(scaleIt != config.boardScales.end() ? scaleIt->second : config.defaultScale);
  // Mixing the board id into the seed gives each board its own draws, whatever order the boards
  // are first used in.
  Random random(config.seed ^ Fnv1a(boardId));
  for (const auto& p : players_) {
    // Most players have played every board; scores bunch towards the low end like real ones.
    if (random.Value() < 0.1f) continue;
    // Squaring pulls scores down: with a scale of 1000, a draw of 0.5 gives 250 and 0.9 gives 810.
    const double r = random.Value();
    table_.Set(boardId, p.id, static_cast<int64_t>(std::llround(scale * r * r)));
  }
  Save();
}

void LocalGameServices::LoadOrCreate() {
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) {
    std::string why;
    if (Read(why)) return;
    LogWarn("GameServices", "the store is damaged ({}); it is kept as {}.bad and a new store is made", why, path_);
    // The rename must come before Save, which writes to the same path and would replace the
    // damaged file. A failed rename only sets ec, and startup goes on.
    std::filesystem::rename(path_, path_ + ".bad", ec);
  }
  Generate();
  Save();
}

// Reads the store, checking the kind of every value; nothing changes unless all of it is sound.
bool LocalGameServices::Read(std::string& why) {
  ConfigReader r = ConfigReader::Load(path_);
  ConfigReader local = r.Object("local");
  Player me;
  me.id = local.String("id", {.nonEmpty = true});
  me.name = local.Has("name") ? local.String("name") : config.localName;
  std::vector<Player> players;
  for (ConfigReader& p : r.Array("players")) {
    Player player;
    player.id = p.String("id");
    player.name = p.Has("name") ? p.String("name") : std::string();
    players.push_back(std::move(player));
  }
  std::set<std::string> friends, generated;
  // Friends, generated boards, boards and both flags may be absent and then count as empty or
  // false.
  if (r.Has("friends"))
    for (std::string& f : r.StringArray("friends")) friends.insert(std::move(f));
  if (r.Has("generated_boards"))
    for (std::string& b : r.StringArray("generated_boards")) generated.insert(std::move(b));
  LeaderboardTable table;
  if (r.Has("boards"))
    for (auto& [board, rows] : r.Members("boards"))
      for (auto& [user, value] : rows.Members()) table.Set(board, user, value.Int64(""));
  const bool signedOut = r.Has("signed_out") && r.Bool("signed_out");
  const bool friendsAccess = r.Has("friends_access") && r.Bool("friends_access");
  // One check after the last read covers the whole file; the members are assigned only below it.
  if (!r.ok()) {
    why = r.error();
    return false;
  }
  local_ = std::move(me);
  players_ = std::move(players);
  friends_ = std::move(friends);
  generatedBoards_ = std::move(generated);
  table_ = std::move(table);
  signedOut_ = signedOut;
  friendsAccess_ = friendsAccess;
  return true;
}

// The keys must match those Read looks up. Bytes that are not UTF-8 are replaced, since a strict
// dump would throw on them.
bool LocalGameServices::Save() const {
  json players = json::array();
  for (const auto& p : players_) players.push_back({{"id", p.id}, {"name", p.name}});
  json boards = json::object();
  for (const auto& [board, rows] : table_.boards) {
    json r = json::object();
    for (const auto& [user, v] : rows) r[user] = v;
    boards[board] = r;
  }
  json j = {{"version", 1},
            {"local", {{"id", local_.id}, {"name", local_.name}}},
            {"signed_out", signedOut_},
            {"friends_access", friendsAccess_},
            {"players", players},
            {"friends", friends_},
            {"generated_boards", generatedBoards_},
            {"boards", boards}};
  return WriteTextFileAtomic(path_, j.dump(1, ' ', false, json::error_handler_t::replace));
}

// Returns a picture at once and lets the queued step fill that same object later. The cache means
// one drawing per id, and every profile of a player shares it. The members it touches are mutable
// so that const lookups can use it.
std::shared_ptr<UserPicture> LocalGameServices::PictureOf(const std::string& id) const {
  // The lookup inserts a null pointer for a new id, which marks a picture not yet requested.
  auto& pic = pictures_[id];
  if (!pic) {
    pic = std::make_shared<UserPicture>();
    // Pictures come after the profiles, as from a real service; the menus poll for them.
    queue_.Post([pic, id] { DrawPlayerPicture(id, *pic); }, config.pictureDelay);
  }
  return pic;
}

UserProfile LocalGameServices::Profile(const Player& p) const {
  UserProfile u;
  u.id = p.id;
  u.name = p.name;
  u.isFriend = friends_.count(p.id) > 0;
  u.picture = PictureOf(p.id);
  return u;
}

// Gives a default profile while signed out. Unlike the other players' pictures, the local one is
// drawn immediately, without pictureDelay.
UserProfile LocalGameServices::LocalUser() const {
  if (!signedIn_) return {};
  UserProfile u;
  u.id = local_.id;
  u.name = local_.name;
  auto& pic = pictures_[local_.id];
  if (!pic) {
    pic = std::make_shared<UserPicture>();
    DrawPlayerPicture(local_.id, *pic);
  }
  u.picture = pic;
  return u;
}

// Signing in also clears the stored sign-out; the file is written only if that flag was set.
void LocalGameServices::SetSignedIn(bool signedIn) {
  signedIn_ = signedIn;
  if (signedIn && signedOut_) {
    signedOut_ = false;
    Save();
  }
}

void LocalGameServices::SignInSilently(SignInDone done) {
  queue_.Post(
      [this, done = std::move(done)] {
        // Evaluated when the queue runs it, so a SignOut made during the delay still turns the
        // answer into Canceled. NotAvailable takes precedence over a stored sign-out.
        SignInStatus s = !config.available ? SignInStatus::NotAvailable
                         : signedOut_      ? SignInStatus::Canceled
                                           : SignInStatus::Success;
        if (s == SignInStatus::Success) SetSignedIn(true);
        if (debugEnabled) LogDebug("GameServices", "silent sign-in: {}", static_cast<int>(s));
        if (done) done(s);
      },
      config.resultDelay);
}

// Ignores signedOut_, and success clears it, so later silent sign-ins work again, also after a
// restart.
void LocalGameServices::SignInInteractive(SignInDone done) {
  queue_.Post(
      [this, done = std::move(done)] {
        SignInStatus s = config.available ? SignInStatus::Success : SignInStatus::NotAvailable;
        if (s == SignInStatus::Success) SetSignedIn(true);
        if (debugEnabled) LogDebug("GameServices", "interactive sign-in: {}", static_cast<int>(s));
        if (done) done(s);
      },
      config.resultDelay);
}

void LocalGameServices::SignOut() {
  signedIn_ = false;
  signedOut_ = true;
  Save();
}

// Uses find rather than indexing, so asking never creates a board. No result means no score
// recorded, which differs from a best of 0.
std::optional<int64_t> LocalGameServices::BestScore(const std::string& boardId) const {
  auto b = table_.boards.find(boardId);
  if (b == table_.boards.end()) return std::nullopt;
  auto it = b->second.find(local_.id);
  if (it == b->second.end()) return std::nullopt;
  return it->second;
}

void LocalGameServices::ReportScore(const std::string& boardId, int64_t value, std::function<void(bool ok)> done) {
  // Recorded at once (as a phone service queues it), answered later.
  const bool ok = signedIn_ && !boardId.empty();
  if (ok) {
    // The board is filled first, so the player's score joins the generated rows. An accepted
    // report answers true even when Report returns false and nothing is saved.
    EnsureBoard(boardId);
    if (table_.Report(boardId, local_.id, value)) Save();
  }
  queue_.Post(
      [ok, done = std::move(done)] {
        if (done) done(ok);
      },
      config.resultDelay);
}

// The page is taken now, so scores reported during the delay do not show in it. When signed out or
// given an empty id, the answer holds only the board id.
void LocalGameServices::LoadScores(const std::string& boardId, int count, LeaderboardCollection collection,
                                   std::function<void(const LeaderboardPage&)> done) {
  LeaderboardPage page;
  page.boardId = boardId;
  if (signedIn_ && !boardId.empty()) {
    EnsureBoard(boardId);
    std::set<std::string> members;
    if (collection == LeaderboardCollection::Friends) {
      members = friends_;
      // friends_ holds generated players only, so the local player is added to be ranked among
      // them.
      members.insert(local_.id);
    }
    page = table_.Page(boardId, std::max(0, count), local_.id,
                       collection == LeaderboardCollection::Friends ? &members : nullptr);
  }
  queue_.Post(
      [page = std::move(page), done = std::move(done)] {
        if (done) done(page);
      },
      config.resultDelay);
}

// Keeps the order of ids and skips unknown ones, so the answer can be shorter than the request; a
// repeated id gives a repeated profile.
void LocalGameServices::LoadUsers(const std::vector<std::string>& ids,
                                  std::function<void(std::vector<UserProfile>)> done) {
  std::vector<UserProfile> out;
  if (signedIn_) {
    for (const auto& id : ids) {
      if (id == local_.id) {
        out.push_back(LocalUser());
        continue;
      }
      auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.id == id; });
      if (it != players_.end()) out.push_back(Profile(*it));
    }
  }
  queue_.Post(
      [out = std::move(out), done = std::move(done)]() mutable {
        if (done) done(std::move(out));
      },
      config.resultDelay);
}

void LocalGameServices::LoadFriends(std::function<void(bool ok, std::vector<UserProfile>)> done) {
  // Either the configured visibility or access granted earlier is enough. A false ok always comes
  // with an empty list, while an empty list with ok means no friends.
  const bool ok = signedIn_ && (config.friendsVisible || friendsAccess_);
  std::vector<UserProfile> out;
  if (ok)
    for (const auto& p : players_)
      if (friends_.count(p.id)) out.push_back(Profile(p));
  queue_.Post(
      [ok, out = std::move(out), done = std::move(done)]() mutable {
        if (done) done(ok, std::move(out));
      },
      config.resultDelay);
}

void LocalGameServices::GetFriendsListVisibility(std::function<void(bool visible)> done) {
  const bool visible = signedIn_ && (config.friendsVisible || friendsAccess_);
  queue_.Post(
      [visible, done = std::move(done)] {
        if (done) done(visible);
      },
      config.resultDelay);
}

void LocalGameServices::AskForFriendsAccess(std::function<void(bool granted)> done) {
  const bool granted = signedIn_ && config.friendsAccessGranted;
  // Saved only on the first grant; from then on LoadFriends works even with friendsVisible off.
  if (granted && !friendsAccess_) {
    friendsAccess_ = true;
    Save();
  }
  queue_.Post(
      [granted, done = std::move(done)] {
        if (done) done(granted);
      },
      config.resultDelay);
}

}  // namespace mu
