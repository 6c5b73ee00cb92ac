/*
 * Exercises PlayerPrefs, a typed key-value store kept in an SQLite file, mostly by writing through
 * one object and reading back through a second one opened on the same temporary directory, so that
 * the values come from disk. The scenarios run from defaults and value kinds to damaged or foreign
 * files, interrupted starts, storage that cannot be written and the choice of the data directory.
 * Damage is made with raw bytes or direct SQLite calls, while kills and full disks are played out
 * in forked children. The log sink, the environment and the process limits are shared by the whole
 * process, so helpers put them back or confine them to a child.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "services/default_prefs.h"
#include "platform/log.h"
#include "support/processes.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace mu {
namespace {

using testing::TempDir;
using Kind = PlayerPrefs::Kind;

// Collects the warnings and errors logged while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink holds a pointer to this object, so a capture must stay where it was built: a copy
    // or a move would leave the sink filling the old object.
    SetLogSink([this](LogLevel level, std::string_view, std::string_view text) {
      if (level == LogLevel::Warn || level == LogLevel::Error) lines.emplace_back(text);
    });
  }
  // Installs an empty sink and not the one that was there before, so two captures must not
  // overlap: the inner one's end would silence the outer one.
  ~LogCapture() { SetLogSink({}); }
};

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// check for existence first where the difference matters.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates first, so writing fewer bytes than the file held leaves no old tail behind. Binary
// mode keeps the damaged bytes exactly as given.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the mt19937 sequence, so a seed gives the same bytes on every run and a
// failing case can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// The bits of a float (std::bit_cast is newer than the web build's libc++ 13).
uint32_t BitsOf(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float FloatFromBits(uint32_t u) {
  float f = 0;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Compares bit patterns because == is wrong for a round trip check: a NaN never equals itself, and
// -0.f equals 0.f although their bits differ.
bool SameBits(Color a, Color b) {
  return BitsOf(a.r) == BitsOf(b.r) &&
         BitsOf(a.g) == BitsOf(b.g) &&
         BitsOf(a.b) == BitsOf(b.b) &&
         BitsOf(a.a) == BitsOf(b.a);
}

// A summary of every entry, to compare whole profiles.
std::map<std::string, std::string> Snapshot(const PlayerPrefs& p) {
  // Each value becomes its kind number, a colon and the content: the integer 1 gives "0:1" and the
  // text Font0 gives "1:Font0". Floats go in as bit patterns, so even a last-bit change shows.
  // Being sorted by key, the map makes the order of AllEntries irrelevant.
  std::map<std::string, std::string> m;
  for (const auto& e : p.AllEntries()) {
    std::string v = std::to_string(static_cast<int>(e.kind)) + ":";
    if (e.kind == Kind::Int) v += std::to_string(e.intValue);
    if (e.kind == Kind::String) v += e.stringValue;
    for (float f : e.floats) v += std::to_string(BitsOf(f)) + ",";
    m[e.key] = v;
  }
  return m;
}

TEST(PlayerPrefsDefaults, FreshInstallOwnsAndWearsTheStartItemsWithEverythingOn) {
  TempDir dir;
  LogCapture log;
  PlayerPrefs prefs(dir.str());
  ASSERT_TRUE(prefs.IsPersistent());
  // Opening a new profile must not write any entry by itself; the eight below come from
  // WriteDefaultPrefs alone.
  EXPECT_EQ(prefs.Count(), 0u);
  WriteDefaultPrefs(prefs);

  std::map<std::string, std::string> expected = {
      {"ButtonPositions", "0:1"}, {"Font0", "0:1"}, {"Music", "0:1"},         {"Skin0", "0:1"},
      {"Sound", "0:1"},           {"UsedFont", "1:Font0"}, {"UsedSkin", "1:Skin0"}, {"Vibration", "0:1"},
  };
  EXPECT_EQ(Snapshot(prefs), expected);
  EXPECT_TRUE(log.lines.empty());

  // The file is in WAL mode (the mode is stored in the file, so another connection sees it); a
  // SQLite built without WAL (the browser build, whose files have no shared memory) keeps the
  // rollback journal.
  const char* journal = sqlite3_compileoption_used("OMIT_WAL") ? "delete" : "wal";
  // Asks through a separate connection while prefs is still open, so the answer comes from the
  // file and not from the state of the store's own connection.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(prefs.FilePath().c_str(), &other), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), journal);
  // The statement has to go before the connection: sqlite3_close refuses with SQLITE_BUSY while a
  // prepared statement is left, and the file would stay open.
  sqlite3_finalize(s);
  sqlite3_close(other);

  // And the same is what the next start finds on disk.
  PlayerPrefs again(dir.str());
  EXPECT_EQ(Snapshot(again), expected);
}

// Defaults may only fill keys that are absent. Music is stored as 0, which is also what GetInt
// gives for a missing key, so a default writer that looked at the value and not at the key's
// presence would switch the music back on here.
TEST(PlayerPrefsDefaults, SecondStartKeepsWhatThePlayerChanged) {
  TempDir dir;
  {
    // The block closes the first store before the second start opens the same directory.
    PlayerPrefs prefs(dir.str());
    WriteDefaultPrefs(prefs);
    prefs.SetInt(keys::kMusic, 0);
    prefs.SetInt(keys::kButtonPositions, -1);
    prefs.SetString(keys::kUsedSkin, "Skin4");
    prefs.SetInt(keys::kStartSkin, 0);  // even an odd value stays as the player's
  }
  PlayerPrefs prefs(dir.str());
  WriteDefaultPrefs(prefs);
  EXPECT_EQ(prefs.GetInt("Music"), 0);
  EXPECT_EQ(prefs.GetInt("ButtonPositions"), -1);
  EXPECT_EQ(prefs.GetString("UsedSkin"), "Skin4");
  EXPECT_EQ(prefs.GetInt("Skin0"), 0);
  // Keys the player left alone still hold their defaults after the second pass.
  EXPECT_EQ(prefs.GetInt("Sound"), 1);
  EXPECT_EQ(prefs.GetString("UsedFont"), "Font0");
}

TEST(PlayerPrefsKeys, HelpersBuildTheGameKeys) {
  EXPECT_EQ(QuestSlotKey(2), "QuestSlot2");
  EXPECT_EQ(SlotQuestValueKey(2, 5), "Slot2QuestValue5");
  EXPECT_EQ(SlotQuestValueKey(10, 12), "Slot10QuestValue12");
  EXPECT_EQ(ColorKey("Skin7"), "Skin7Color");
  EXPECT_EQ(VideoAdsCountKey("Font3"), "Font3VideoAdsCount");

  // Owning a skin and choosing its colour are two different keys: neither overwrites the other.
  PlayerPrefs prefs;
  // Uses a store built without a directory, as the key names are the point here and no file is
  // needed.
  prefs.SetInt("Skin7", 1);
  prefs.SetColor(ColorKey("Skin7"), {0.2f, 0.4f, 0.6f, 1.f});
  EXPECT_EQ(prefs.GetInt("Skin7"), 1);
  EXPECT_EQ(prefs.GetColor("Skin7Color"), (Color{0.2f, 0.4f, 0.6f, 1.f}));
  EXPECT_EQ(prefs.Count(), 2u);
}

TEST(PlayerPrefsValues, EveryKindRoundTripsThroughTheFileWithKeysTakenLiterally) {
  TempDir dir;
  // Keys that would break a store building SQL from text, keys differing only by case, and odd bytes.
  const std::vector<std::string> keys = {
      "a'); DROP TABLE x;--", "Robert'); DROP TABLE prefs;--", "\" OR 1=1 --", "%", "_", "", "coin", "Coin",
      "COIN", std::string("nul\0inside", 10), "Spieler\xc3\xa4", "key with spaces ",
  };
  {
    PlayerPrefs prefs(dir.str());
    // The values run -3, 997, 1997 and so on. None is 0, so a lost key, which would read as 0,
    // cannot pass for a stored one.
    for (size_t i = 0; i < keys.size(); ++i) prefs.SetInt(keys[i], static_cast<int32_t>(i) * 1000 - 3);
    prefs.SetString("text", "it's \"quoted\"; DROP TABLE prefs; --");
    prefs.SetString("empty text", "");
    // The length is given because building the string from a plain literal would stop at the NUL
    // and store only "a".
    prefs.SetString("binary text", std::string("a\0b", 3));
    prefs.SetInt("min", std::numeric_limits<int32_t>::min());
    prefs.SetInt("max", std::numeric_limits<int32_t>::max());
  }
  PlayerPrefs prefs(dir.str());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_TRUE(prefs.HasKey(keys[i]));
    EXPECT_EQ(prefs.GetInt(keys[i]), static_cast<int32_t>(i) * 1000 - 3);
  }
  EXPECT_EQ(prefs.GetString("text"), "it's \"quoted\"; DROP TABLE prefs; --");
  EXPECT_TRUE(prefs.HasKey("empty text"));
  EXPECT_EQ(prefs.GetString("empty text"), "");
  EXPECT_EQ(prefs.GetString("binary text"), std::string("a\0b", 3));
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(prefs.HasKey("cOIN"));
  // Twelve listed keys plus five named ones make 17. A store that ignored case would fold coin,
  // Coin and COIN into one entry and come out at 15.
  EXPECT_EQ(prefs.Count(), keys.size() + 5);
}

// Reads are strict about kind: asking for the wrong one gives the same empty value as a missing
// key, with no conversion. HasKey is the way to tell the two apart.
TEST(PlayerPrefsValues, MissingAndOtherKindReadsGiveTheEmptyValue) {
  TempDir dir;
  {
    PlayerPrefs prefs(dir.str());
    prefs.SetString("asText", "12");
    prefs.SetInt("asInt", 12);
    prefs.SetColor("asColor", {1, 1, 1, 1});
    prefs.SetInt("changesKind", 5);
    // Changes a stored integer to a text under the same key, so that the reopened store shows
    // whether the old kind or value lingers.
    prefs.SetString("changesKind", "five");
  }
  PlayerPrefs prefs(dir.str());
  EXPECT_EQ(prefs.GetInt("missing"), 0);
  EXPECT_EQ(prefs.GetString("missing"), "");
  EXPECT_EQ(prefs.GetColor("missing"), (Color{0, 0, 0, 0}));
  EXPECT_FALSE(prefs.HasKey("missing"));

  EXPECT_EQ(prefs.GetInt("asText"), 0);  // no parsing of texts
  EXPECT_EQ(prefs.GetString("asInt"), "");
  EXPECT_EQ(prefs.GetColor("asInt"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(prefs.GetInt("asColor"), 0);
  EXPECT_EQ(prefs.GetString("asColor"), "");
  EXPECT_TRUE(prefs.HasKey("asColor"));

  // A write of another kind replaces the value, on disk as well.
  EXPECT_EQ(prefs.GetString("changesKind"), "five");
  EXPECT_EQ(prefs.GetInt("changesKind"), 0);
}

TEST(PlayerPrefsValues, ColoursReadBackBitForBit) {
  // A quiet NaN with extra payload bits. Storing floats as text, or rebuilding any NaN as the
  // default one, would lose the payload, and SameBits would notice.
  const float nanWithPayload = FloatFromBits(0x7fc12345u);
  // The other values sit at the edges of the format: denormals that flush-to-zero arithmetic would
  // turn into 0, a negative zero, the smallest and largest normal numbers and an infinity.
  const std::vector<Color> colours = {
      {0.1f, 1.f / 3.f, 2.f / 3.f, 0.7f},
      {std::numeric_limits<float>::denorm_min(), 1e-40f, -0.f, 1.f},
      {std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), 0.999999f, 0.f},
      {nanWithPayload, std::numeric_limits<float>::infinity(), -1.5f, 1e-45f},
  };
  TempDir dir;
  {
    PlayerPrefs prefs(dir.str());
    for (size_t i = 0; i < colours.size(); ++i) {
      prefs.SetColor(std::to_string(i), colours[i]);
      // Checks the live object first, so a failure here points at memory and one after the
      // reopening points at the file.
      EXPECT_TRUE(SameBits(prefs.GetColor(std::to_string(i)), colours[i])) << i;
    }
  }
  PlayerPrefs prefs(dir.str());
  for (size_t i = 0; i < colours.size(); ++i) EXPECT_TRUE(SameBits(prefs.GetColor(std::to_string(i)), colours[i])) << i;
}

// A colour needs four floats. Three read as the clear colour and not as a partly filled one, while
// five give their first four. The stored array keeps its own length either way, and an empty array
// still counts as a present key.
TEST(PlayerPrefsValues, FloatArraysShorterThanAColourReadAsClear) {
  TempDir dir;
  {
    PlayerPrefs prefs(dir.str());
    const float three[] = {0.5f, 0.5f, 0.5f};
    const float five[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    prefs.SetFloatArray("three", three);
    prefs.SetFloatArray("five", five);
    prefs.SetFloatArray("none", {});
  }
  PlayerPrefs prefs(dir.str());
  EXPECT_EQ(prefs.GetColor("three"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(prefs.GetFloatArray("three"), (std::vector<float>{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(prefs.GetColor("five"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(prefs.GetFloatArray("five").size(), 5u);
  EXPECT_TRUE(prefs.HasKey("none"));
  EXPECT_EQ(prefs.GetColor("none"), (Color{0, 0, 0, 0}));
}

TEST(PlayerPrefsValues, DeletesReachTheFile) {
  TempDir dir;
  {
    PlayerPrefs prefs(dir.str());
    WriteDefaultPrefs(prefs);
    prefs.SetInt("Coin", 50);
    prefs.DeleteKey("Coin");
    // Deleting a key that was never stored must leave the others alone, which the count of 8
    // defaults below confirms.
    prefs.DeleteKey("never there");
  }
  {
    PlayerPrefs prefs(dir.str());
    EXPECT_FALSE(prefs.HasKey("Coin"));
    EXPECT_EQ(prefs.Count(), 8u);
    prefs.DeleteAll();
    EXPECT_EQ(prefs.Count(), 0u);
  }
  PlayerPrefs prefs(dir.str());
  EXPECT_EQ(prefs.Count(), 0u);
  prefs.SetInt("Coin", 1);  // the store still works after a clear
  // The temporary store opens the file while prefs is still alive, so the value must have reached
  // the file during SetInt and not only when the store closes.
  EXPECT_EQ(PlayerPrefs(dir.str()).GetInt("Coin"), 1);
}

TEST(PlayerPrefsValues, DumpWritesNumbersTextsAndColourArrays) {
  PlayerPrefs prefs;
  prefs.SetInt("Coin", 1480);
  // The quotes inside the nickname would end the JSON string early if the dump did not escape
  // them.
  prefs.SetString("PlayerNickname", "Zippy \"Z\"");
  prefs.SetColor("Skin0Color", {0.25f, 0.5f, 1.f, 0.1f});
  const auto j = nlohmann::json::parse(prefs.DumpJson());
  EXPECT_EQ(j, nlohmann::json::parse(
                   R"({"Coin": 1480, "PlayerNickname": "Zippy \"Z\"", "Skin0Color": [0.25, 0.5, 1.0, 0.10000000149011612]})"));
  // JSON numbers are read as doubles, and 0.1f widened to a double is 0.10000000149011612. Enough
  // digits must be written for the narrowing back to give the same float.
  EXPECT_EQ(static_cast<float>(j["Skin0Color"][3].get<double>()), 0.1f);
}

// A child process writes values and acknowledges each write through a pipe, then waits for the
// parent's go-ahead before the next one; the parent kills it with SIGKILL right after an
// acknowledgement. Everything acknowledged must be there when the profile is opened again.
TEST(PlayerPrefsDurability, KilledRightAfterAnAcknowledgedWriteLosesNothing) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  // Far more than the largest kill point of 137, so the child cannot finish its loop before the
  // parent kills it.
  constexpr int kWrites = 1000;
  // With 1, only an integer is written and Coin does not exist yet. With 40, writes 0 to 39 leave
  // 30 separate keys and Coin at 39, so 31 entries. With 137, there are 103 separate keys and Coin
  // at 135, so 104 entries.
  for (int killAfter : {1, 40, 137}) {
    SCOPED_TRACE(killAfter);
    TempDir dir;
    int acks[2], goes[2];
    ASSERT_EQ(pipe(acks), 0);
    ASSERT_EQ(pipe(goes), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each side closes the pipe ends it does not use. If the child kept the write end of goes,
      // its read could never see end of file should the parent disappear.
      close(acks[0]);
      close(goes[1]);
      SetLogQuiet(true);
      PlayerPrefs prefs(dir.str());
      // Leaves with _exit so that neither the store's destructor nor the test framework's exit
      // work runs in the child. The different codes show in the parent's failure message which
      // step stopped it.
      if (!prefs.IsPersistent()) _exit(2);
      for (int i = 0; i < kWrites; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
          case 0: prefs.SetInt("int" + n, i * 7 - 1000); break;
          case 1: prefs.SetString("text" + n, "value " + n); break;
          case 2: prefs.SetColor("colour" + n, {i / 3.f, 0.1f, 1.f, i * 1e-3f}); break;
          case 3: prefs.SetInt("Coin", i); break;  // one key overwritten again and again
        }
        char byte = 1;
        // Sent only after the Set call has returned, so the acknowledgement claims that the value
        // would survive a kill from this moment on.
        if (write(acks[1], &byte, 1) != 1) _exit(3);
        if (read(goes[0], &byte, 1) != 1) _exit(4);
      }
      _exit(5);
    }
    // Without this the parent would hold a write end of acks itself, and its read would block for
    // good if the child ended early, where it should return 0.
    close(acks[1]);
    close(goes[0]);
    int acked = 0;
    char byte = 1;
    while (acked < killAfter && read(acks[0], &byte, 1) == 1) {
      ++acked;
      // No go-ahead follows the last acknowledgement, so the child is then stuck in its read and
      // cannot have begun another write. For a kill point of 1, the parent reads one byte and
      // sends none.
      if (acked < killAfter && write(goes[1], &byte, 1) != 1) break;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(acks[0]);
    close(goes[1]);
    // Asserted only after the child is reaped and the pipes are closed, so a failure leaves no
    // process or descriptor behind.
    ASSERT_EQ(acked, killAfter) << "the child stopped early, status " << status;
    // Shows that the child died from the kill and did not leave through one of its own exits,
    // which would make the run prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    PlayerPrefs prefs(dir.str());
    EXPECT_TRUE(log.lines.empty());
    int lastCoin = -1;
    size_t keys = 0;
    for (int i = 0; i < acked; ++i) {
      const std::string n = std::to_string(i);
      switch (i % 4) {
        case 0: EXPECT_EQ(prefs.GetInt("int" + n), i * 7 - 1000) << i; ++keys; break;
        case 1: EXPECT_EQ(prefs.GetString("text" + n), "value " + n) << i; ++keys; break;
        case 2: EXPECT_TRUE(SameBits(prefs.GetColor("colour" + n), {i / 3.f, 0.1f, 1.f, i * 1e-3f})) << i; ++keys; break;
        case 3: lastCoin = i; break;
      }
    }
    // A missing Coin is mapped to -1, the starting value of lastCoin, so the kill point of 1 is
    // covered by the same comparison.
    EXPECT_EQ(prefs.HasKey("Coin") ? prefs.GetInt("Coin") : -1, lastCoin);
    // Nothing beyond the acknowledged writes: the child was waiting when it was killed.
    EXPECT_EQ(prefs.Count(), keys + (lastCoin >= 0 ? 1 : 0));
  }
}

// One way to damage a profile. The name becomes part of the generated test's name, so it must be
// unique and made of letters, digits or underscores.
struct DamagedCase {
  const char* name;
  // Leaves a damaged profile.db (and maybe journal files) in the directory.
  void (*make)(const fs::path& dir);
};

void MakeRandomBytes(const fs::path& dir) {
  WriteFile(dir / "profile.db", RandomBytes(8192, 7));
  WriteFile(dir / "profile.db-wal", RandomBytes(3000, 8));
}
void MakeTextFile(const fs::path& dir) { WriteFile(dir / "profile.db", "Coin=1000000\nGem=5\n"); }
// An empty database file alone counts as a fresh start in the first-start tests below. What makes
// this one damaged is the journal full of noise beside it.
void MakeEmptyFileWithJournal(const fs::path& dir) {
  WriteFile(dir / "profile.db", "");
  WriteFile(dir / "profile.db-wal", RandomBytes(5000, 9));
}
void MakeTruncatedDatabase(const fs::path& dir) {
  {
    // The store has to be closed before the file is cut, so that its pages are in the database
    // file and not in the WAL. 600 texts of 200 bytes are about 120,000 bytes, well over the 64
    // KiB asked for below.
    PlayerPrefs prefs(dir.string());
    for (int i = 0; i < 600; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  const fs::path p = dir / "profile.db";
  // A fatal assertion in a helper leaves only the helper; the calling test has to look at
  // HasFatalFailure before going on.
  ASSERT_FALSE(fs::exists(dir / "profile.db-wal")) << "closing should fold the WAL into the file";
  const auto size = fs::file_size(p);
  ASSERT_GT(size, 64u * 1024u);
  // Half the length keeps the header intact while later pages are gone, so looking at the start of
  // the file is not enough to find this damage.
  fs::resize_file(p, size / 2);
}
// A perfectly readable database, but marked with another application id than the one the store
// gives its own files. It must be moved away and not written into.
void MakeForeignDatabase(const fs::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "profile.db").c_str(), &db);
  sqlite3_exec(db, "PRAGMA application_id=1234; CREATE TABLE t(a); INSERT INTO t VALUES(1);", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
}
// Another program's database that never set an application id (most don't).
void MakeUnmarkedForeignDatabase(const fs::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "profile.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text); INSERT INTO notes(text) VALUES('keep me');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class PlayerPrefsDamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PlayerPrefsDamagedFile, IsSetAsideAndAFreshProfileStartsWithOneWarning) {
  TempDir dir;
  GetParam().make(dir.path());
  if (HasFatalFailure()) return;
  // Read before the store opens the directory, as opening moves these files and puts a fresh
  // profile in their place.
  const std::string original = ReadFile(dir.path() / "profile.db");
  const bool hadWal = fs::exists(dir.path() / "profile.db-wal");
  const std::string originalWal = hadWal ? ReadFile(dir.path() / "profile.db-wal") : "";

  std::string setAside;
  {
    LogCapture log;
    PlayerPrefs prefs(dir.str());
    // One warning for the whole event, even where both the database and its WAL are bad.
    EXPECT_EQ(log.lines.size(), 1u);
    ASSERT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(prefs.Count(), 0u);
    setAside = prefs.SetAsidePath();
    ASSERT_FALSE(setAside.empty());
    EXPECT_NE(setAside.find("profile.db.corrupt-"), std::string::npos) << setAside;
    WriteDefaultPrefs(prefs);
    prefs.SetInt("Coin", 25);
  }
  // The damaged file is kept for the player as it was, with its WAL.
  ASSERT_TRUE(fs::exists(setAside));
  EXPECT_EQ(ReadFile(setAside), original);
  if (hadWal) {
    EXPECT_EQ(ReadFile(setAside + "-wal"), originalWal);
  }

  // The second start has to see an ordinary healthy profile. SetAsidePath is empty again because
  // it tells of what this object moved, not of older files that still lie in the directory.
  LogCapture log;
  PlayerPrefs prefs(dir.str());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(prefs.SetAsidePath().empty());
  EXPECT_EQ(prefs.GetInt("Coin"), 25);
  EXPECT_EQ(prefs.GetString("UsedSkin"), "Skin0");
  EXPECT_EQ(prefs.GetInt("Music"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerPrefsDamagedFile,
                         ::testing::Values(DamagedCase{"RandomBytes", MakeRandomBytes},
                                           DamagedCase{"TextFile", MakeTextFile},
                                           DamagedCase{"EmptyFileWithJournal", MakeEmptyFileWithJournal},
                                           DamagedCase{"TruncatedDatabase", MakeTruncatedDatabase},
                                           DamagedCase{"ForeignDatabase", MakeForeignDatabase},
                                           DamagedCase{"UnmarkedForeignDatabase", MakeUnmarkedForeignDatabase}),
                         [](const auto& p) { return std::string(p.param.name); });

// The file breaks under a store that is already open. The store must move it aside during a write
// and fill a new file from what it holds in memory, including values written long before the
// damage.
TEST(PlayerPrefsDamage, DamageFoundByALaterWriteKeepsEveryValue) {
  TempDir dir;
  PlayerPrefs prefs(dir.str());
  WriteDefaultPrefs(prefs);
  prefs.SetInt("Coin", 5);
  prefs.SetColor("Skin0Color", {0.1f, 0.2f, 0.3f, 1});

  // Point the table at a page that does not exist, as a failing disk could, and tell the open
  // connection that the schema changed.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(prefs.FilePath().c_str(), &other), SQLITE_OK);
  // SQLite lets the schema table be updated only while writable_schema is on.
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA writable_schema=ON;"
                         "UPDATE sqlite_schema SET rootpage=9999 WHERE name='prefs';"
                         "PRAGMA writable_schema=OFF;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // An open connection caches the schema and reads it again when the version stored in the file
  // differs. Without this change prefs would go on with the old root page and never meet the
  // damage.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA schema_version=777", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  LogCapture log;
  // The write that runs into the bad page. It must succeed all the same, with Gem ending up in the
  // new file next to the older values.
  prefs.SetInt("Gem", 3);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(prefs.IsPersistent());
  ASSERT_FALSE(prefs.SetAsidePath().empty());
  EXPECT_TRUE(fs::exists(prefs.SetAsidePath()));
  prefs.SetInt("Trophy", 9);  // later writes go to the fresh file quietly
  EXPECT_EQ(log.lines.size(), 1u);

  const auto before = Snapshot(prefs);
  PlayerPrefs reopened(dir.str());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(Snapshot(reopened), before);
  EXPECT_EQ(reopened.GetInt("Gem"), 3);
  // Coin was written before the damage, so it can only be in the fresh file if the store copied it
  // there.
  EXPECT_EQ(reopened.GetInt("Coin"), 5);
}

TEST(PlayerPrefsDamage, UnusableDirectoryGivesAnInMemoryProfile) {
  TempDir dir;
  // These two obstacles stop root as well, which file modes would not: nothing can be created
  // below a regular file, and a directory cannot be opened as a database.
  WriteFile(dir.path() / "blocker", "a file where a directory should be");
  fs::create_directories(dir.path() / "withDirAsFile" / "profile.db");
  for (const fs::path& dataDir : {dir.path() / "blocker" / "munchora3d", dir.path() / "withDirAsFile"}) {
    SCOPED_TRACE(dataDir.string());
    LogCapture log;
    PlayerPrefs prefs(dataDir.string());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_TRUE(prefs.FilePath().empty());
    WriteDefaultPrefs(prefs);
    prefs.SetInt("Coin", 7);
    EXPECT_EQ(prefs.GetInt("Coin"), 7);
    EXPECT_EQ(prefs.GetString("UsedFont"), "Font0");
    EXPECT_EQ(log.lines.size(), 1u);
  }
  // The obstacle must be left where it is, since it was not the store's file to move or delete.
  EXPECT_TRUE(fs::is_directory(dir.path() / "withDirAsFile" / "profile.db"));
}

// Sorted because a directory iterator gives its entries in no particular order.
std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool AnyNameHas(const fs::path& dir, const std::string& part) {
  for (const std::string& n : FileNames(dir))
    if (n.find(part) != std::string::npos) return true;
  return false;
}

// Gives the id of a process that has ended and been reaped, so a check for a living owner finds
// none until the system hands the number out again.
pid_t DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// A profile whose journal holds its latest writes: the writer was killed before it closed.
void WriteAndKill(const fs::path& dir, int writes) {
  pid_t pid = fork();
  if (pid == 0) {
    SetLogQuiet(true);
    PlayerPrefs prefs(dir.string());
    for (int i = 0; i < writes; ++i) {
      std::string key = "k";
      key += std::to_string(i);
      prefs.SetInt(key, i);
    }
    // Kills itself while prefs is still open, so no destructor runs and SQLite gets no chance to
    // fold the journal into the database on closing.
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  // Waits for the end of the child, so the caller does not look at files that are still being
  // written.
  waitpid(pid, nullptr, 0);
}

// What an interrupted first start can leave behind, by this build or an older one: none of it is
// damage, so nothing is set aside and nobody is warned.
TEST(PlayerPrefsFirstStart, LeftoversOfAnInterruptedFirstStartAreNotTakenForDamage) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();  // one case is a writer killed mid-run
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::map<std::string, std::string> kept;  // values the leftover held
  };
  const Case cases[] = {
      {"EmptyFile", [](const fs::path& d) { WriteFile(d / "profile.db", ""); }, {}},
      {"EmptyFileAndEmptyJournal",
       [](const fs::path& d) {
         for (const char* f : {"profile.db", "profile.db-wal", "profile.db-shm"}) WriteFile(d / f, "");
       },
       {}},
      {"TemporaryFileOfADeadCreator",
       [](const fs::path& d) {
         // The process id in the name tells whose temporary file this is. With that process gone,
         // the next start must delete the file and its journal, which the ".new-" check below
         // looks for.
         const std::string tmp = "profile.db.new-" + std::to_string(DeadPid()) + "-0-1";
         WriteFile(d / tmp, RandomBytes(4096, 3));
         WriteFile(d / (tmp + "-journal"), RandomBytes(512, 4));
       },
       {}},
      // The journal of a profile someone deleted: it must not be replayed into the fresh one.
      {"JournalWithoutItsFile",
       [](const fs::path& d) {
         WriteAndKill(d, 5);
         // Leaves a valid journal without its database. If it were replayed, k0 to k4 would come
         // back, but the expected snapshot is empty.
         fs::remove(d / "profile.db");
       },
       {}},
      {"UnmarkedTableOfAnOlderBuild",
       [](const fs::path& d) {
         sqlite3* db = nullptr;
         sqlite3_open((d / "profile.db").c_str(), &db);
         // The table has the expected layout but no application id. Unlike the foreign tables
         // above it must be adopted: kind 0 with value 77 has to show up as "0:77".
         sqlite3_exec(db,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                      "INSERT INTO prefs VALUES('Coin', 0, 77);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       {{"Coin", "0:77"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir.path());
    {
      LogCapture log;
      PlayerPrefs prefs(dir.str());
      // The message is evaluated only when the expectation fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(log.lines.empty()) << log.lines.front();
      EXPECT_TRUE(prefs.IsPersistent());
      EXPECT_TRUE(prefs.SaveProblem().empty());
      EXPECT_TRUE(prefs.SetAsidePath().empty());
      EXPECT_EQ(Snapshot(prefs), c.kept);
      prefs.SetInt("Gem", 4);
      // Gem must be in the file as soon as SetInt returns, not merely held in memory.
      EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    EXPECT_FALSE(AnyNameHas(dir.path(), "corrupt"));
    EXPECT_FALSE(AnyNameHas(dir.path(), ".new-")) << "temporary files are cleaned up";
    PlayerPrefs again(dir.str());
    EXPECT_EQ(again.GetInt("Gem"), 4);
    // The file is marked as ours now.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(again.FilePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0x4D753344);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
}

// First starts killed at every moment of making the profile: the next start never finds a
// half-made file it would have to set aside.
TEST(PlayerPrefsFirstStart, KilledWhileMakingTheProfileNeverLeavesAHalfMadeFile) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  std::mt19937 rng(11);
  // Counted over all rounds and compared once at the end, so a failure shows how often it
  // happened.
  int setAside = 0, warned = 0;
  for (int round = 0; round < 40; ++round) {
    TempDir dir;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SetLogQuiet(true);
      PlayerPrefs prefs(dir.str());
      prefs.SetInt("Coin", 1);
      _exit(0);
    }
    // Waits between 0 and 3999 microseconds, so that the kill falls before, during or after the
    // making of the file. The seed fixes the delays, but scheduling still shifts the exact moment
    // from run to run.
    usleep(static_cast<useconds_t>(rng() % 4000));
    // A child that has already finished does no harm here: its id stays reserved until waitpid
    // collects it, so the signal cannot hit another process.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    LogCapture log;
    PlayerPrefs prefs(dir.str());
    warned += log.lines.empty() ? 0 : 1;
    setAside += prefs.SetAsidePath().empty() ? 0 : 1;
    EXPECT_TRUE(prefs.IsPersistent());
  }
  EXPECT_EQ(warned, 0);
  EXPECT_EQ(setAside, 0);
}

TEST(PlayerPrefsDamage, ADamagedJournalIsToldAndKeptWhileAJournalCutShortIsNot) {
  if (sqlite3_compileoption_used("OMIT_WAL")) GTEST_SKIP() << "damages the WAL, which this SQLite has not";
  // A WAL file is a 32-byte header followed by frames, each a 24-byte frame header and one page,
  // here 4096 bytes, so 4120 bytes a frame.
  constexpr size_t kFrame = 24 + 4096;
  struct Case {
    const char* name;
    std::function<void(std::string& wal)> damage;
    bool told;
  };
  // Bytes 1 and 17 lie in the header's magic number and salt. The page case flips the byte at 32 +
  // 3 * 4120 + 24 + 700 = 13116, inside the fourth frame's page. Cutting off 2000 bytes spoils
  // only the last frame, which is what a writer stopped in mid-write leaves, so it deserves no
  // warning.
  const Case cases[] = {
      {"HeaderMagic", [](std::string& w) { w[1] ^= 0x40; }, true},
      {"HeaderSalt", [](std::string& w) { w[17] ^= 0x01; }, true},
      {"PageOfAFrameInTheMiddle", [](std::string& w) { w[32 + 3 * kFrame + 24 + 700] ^= 0x10; }, true},
      {"LastFrameCutShort", [](std::string& w) { w.resize(w.size() - 2000); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteAndKill(dir.path(), 30);
    const fs::path wal = dir.path() / "profile.db-wal";
    std::string bytes = ReadFile(wal);
    // More than 41,232 bytes, so the fourth frame exists and has others after it. Damage followed
    // by further frames is what sets it apart from a journal that was merely cut short.
    ASSERT_GT(bytes.size(), 32 + 10 * kFrame) << "the journal should hold the writes";
    c.damage(bytes);
    WriteFile(wal, bytes);
    LogCapture log;
    {
      PlayerPrefs prefs(dir.str());
      ASSERT_EQ(log.lines.size(), c.told ? 1u : 0u);
      if (c.told) {
        EXPECT_NE(log.lines[0].find("journal"), std::string::npos) << log.lines[0];
      }
      EXPECT_TRUE(prefs.IsPersistent());
      // Only the journal is moved aside here; the database file beside it stays in use.
      EXPECT_TRUE(prefs.SetAsidePath().empty());
      if (!c.told) {
        // k20 was written well before the cut, so the frames in front of the torn one must still
        // be replayed.
        EXPECT_EQ(prefs.GetInt("k20"), 20);
      }
      prefs.SetInt("after", 1);
    }
    bool kept = false;
    // The copy kept must equal the damaged bytes, not a journal SQLite has already shortened or
    // rewritten.
    for (const std::string& n : FileNames(dir.path()))
      if (n.rfind("profile.db-wal.corrupt-", 0) == 0) kept = ReadFile(dir.path() / n) == bytes;
    EXPECT_EQ(kept, c.told);
    PlayerPrefs again(dir.str());
    EXPECT_EQ(again.GetInt("after"), 1);
    // The same capture is still running, so this also shows that the second start adds no warning.
    EXPECT_EQ(log.lines.size(), c.told ? 1u : 0u);
  }
}

// Runs `body` in a child process and gives what it reported: "" when all its checks held. With
// `unprivileged`, a root test run drops to the "nobody" user first, so that file modes hold.
std::string InChild(bool unprivileged, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    std::string report;
    // The group has to change first: once the user id is no longer root, the process may not
    // change its group any more.
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      report = "cannot leave root";
    } else {
      report = body();
    }
    // Success is sent as a word of its own, so a child that ends without writing anything is not
    // mistaken for one that passed.
    if (report.empty()) report = "ok";
    if (write(out[1], report.data(), report.size()) < 0) _exit(3);
    _exit(0);
  }
  // The loop below ends at end of file, which comes only when no write end is left open, this
  // process's included.
  close(out[1]);
  std::string report;
  char buf[512];
  // Empties the pipe before waiting. The other way round, a report larger than the pipe's buffer
  // would block the child in write while the parent waits for it.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died, status " + std::to_string(status);
  return report == "ok" ? "" : report;
}

// Checks made in a child process, collected as text.
struct ChildChecks {
  std::string failures;
  // Goes on after a failed check, so one run reports everything that went wrong, one line each.
  void operator()(bool ok, const std::string& what) {
    if (!ok) failures += what + "\n";
  }
};

// The player's profile from the issue that found this: coins and two hundred keys.
void WritePlayerProfile(const fs::path& dir) {
  PlayerPrefs prefs(dir.string());
  for (int i = 0; i < 200; ++i) prefs.SetInt("Key" + std::to_string(i), i);
  // Coin is the 201st entry, the number the tests below count on.
  prefs.SetInt("Coin", 12345);
}

TEST(PlayerPrefsUnwritable, AProfileThatCannotBeWrittenKeepsWhatWasReadAndPlaysOnInMemory) {
  // File modes do not bind root, so the two permission cases ask for an unprivileged child. The
  // size limit works for any user and belongs to the process, so it is set inside the child and
  // ends with it.
  struct Case {
    const char* name;
    bool unprivileged;
    std::function<void(const fs::path& dir)> before;  // in this process, after the profile is written
    std::function<void()> inChild;                    // in the child, before the profile is opened
  };
  const Case cases[] = {
      {"ReadOnlyFile",
       true,
       [](const fs::path& d) {
         // The directory is opened up so that the child's user can enter it and create files
         // there; only the database itself refuses writing.
         fs::permissions(d, fs::perms::all);
         fs::permissions(d / "profile.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       {}},
      {"ReadOnlyDirectory",
       true,
       [](const fs::path& d) {
         // The reverse case: the database may be written, but the directory takes no new files, so
         // SQLite cannot create its journal beside it.
         fs::permissions(d / "profile.db",
                         fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       },
       {}},
      {"FullDisk",
       false,
       {},
       [] {
         // Going over the file size limit raises SIGXFSZ, which ends the process by default. Once
         // ignored, the write fails with an error the store can handle. The limit does not apply
         // to pipes, so the report still gets out.
         signal(SIGXFSZ, SIG_IGN);
         rlimit none{0, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WritePlayerProfile(dir.path());
    if (c.before) c.before(dir.path());
    const std::string report = InChild(c.unprivileged, [&] {
      if (c.inChild) c.inChild();
      ChildChecks check;
      LogCapture log;
      // Quiet logging does not keep lines from the sink, as the count of one warning below depends
      // on the capture still receiving them.
      SetLogQuiet(true);
      PlayerPrefs prefs(dir.str());
      check(prefs.Count() == 201, "read " + std::to_string(prefs.Count()) + " keys, not 201");
      check(prefs.GetInt("Coin") == 12345, "Coin is " + std::to_string(prefs.GetInt("Coin")));
      check(!prefs.SaveProblem().empty(), "no save problem is shown");
      check(log.lines.size() == 1, std::to_string(log.lines.size()) + " warnings at the start, not 1");
      prefs.SetInt("Coin", 99);
      prefs.SetString("PlayerNickname", "Mia");
      // With an overwrite, a new key and a deletion, each sort of change is tried against the
      // profile held in memory.
      prefs.DeleteKey("Key7");
      check(prefs.GetInt("Coin") == 99 && prefs.GetString("PlayerNickname") == "Mia" && !prefs.HasKey("Key7"),
            "changes are not kept in memory");
      check(prefs.HasUnsavedChanges(), "the changes are not reported as unsaved");
      // Still the single warning from the start: three more failed saves must not add one each.
      check(log.lines.size() == 1, std::to_string(log.lines.size()) + " warnings after the writes, not 1");
      return check.failures;
    });
    EXPECT_EQ(report, "");
    // Gives the modes back so that this process can open the profile for writing. With the modes
    // still closed, the store would warn and the check below would fail.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(dir.path() / "profile.db", fs::perms::owner_read | fs::perms::owner_write);
    // The file on the disk is as it was.
    LogCapture log;
    PlayerPrefs after(dir.str());
    EXPECT_TRUE(log.lines.empty());
    // Neither the nickname nor the deletion of Key7 reached the file, so the count is still 201
    // and Coin keeps its first value.
    EXPECT_EQ(after.Count(), 201u);
    EXPECT_EQ(after.GetInt("Coin"), 12345);
    EXPECT_FALSE(AnyNameHas(dir.path(), "corrupt"));
  }
}

TEST(PlayerPrefsUnwritable, ADiskThatFillsUpDuringTheGameLosesNothingOnceItHasRoomAgain) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "fills the disk with a file size limit, which emscripten's file system does not keep";
#endif
  TempDir dir;
  WritePlayerProfile(dir.path());
  const std::string report = InChild(false, [&] {
    ChildChecks check;
    LogCapture log;
    SetLogQuiet(true);
    PlayerPrefs prefs(dir.str());
    check(prefs.IsPersistent() && prefs.SaveProblem().empty(), "the profile did not open for writing");
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to 0. The hard limit stays unlimited, which is what allows the
    // child to raise the soft one again later.
    rlimit full{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    prefs.SetInt("Coin", 500);
    prefs.SetInt("Gem", 3);
    prefs.DeleteKey("Key3");
    check(prefs.HasUnsavedChanges() && !prefs.SaveProblem().empty(), "the failed writes are not reported");
    check(log.lines.size() == 1, std::to_string(log.lines.size()) + " warnings while the disk is full, not 1");
    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &room);
    // One write that succeeds must carry the whole backlog with it: the new Coin, Gem and the
    // deletion of Key3 besides Trophy.
    prefs.SetInt("Trophy", 8);
    check(!prefs.HasUnsavedChanges() && prefs.SaveProblem().empty(), "the next write did not save the profile");
    return check.failures;
  });
  EXPECT_EQ(report, "");
  PlayerPrefs after(dir.str());
  EXPECT_EQ(after.GetInt("Coin"), 500);
  EXPECT_EQ(after.GetInt("Gem"), 3);
  EXPECT_EQ(after.GetInt("Trophy"), 8);
  EXPECT_FALSE(after.HasKey("Key3"));
  // 201 entries plus Gem and Trophy, less Key3.
  EXPECT_EQ(after.Count(), 202u);
}

// Restores an environment variable when it goes.
struct EnvGuard {
  std::string name;
  // Empty when the variable was not set at all, which is kept apart from a variable set to an
  // empty text.
  std::optional<std::string> old;
  explicit EnvGuard(std::string n) : name(std::move(n)) {
    // Copied into a string at once, because a later setenv may make the pointer from getenv
    // invalid.
    if (const char* v = std::getenv(name.c_str())) old = v;
  }
  ~EnvGuard() {
    // The 1 asks setenv to overwrite; with 0 the test's own value would stay in place.
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

TEST(PlayerPrefsDataDir, FollowsXdgDataHomeThenHomeAndCreatesTheDirectory) {
  // Both guards are built before the first setenv, so they hold the values from outside the test.
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  TempDir dir;
  setenv("HOME", (dir.path() / "home").c_str(), 1);

  setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
  // The result ends in a slash, so a file name can be appended directly.
  EXPECT_EQ(PlayerPrefs::DefaultDataDir(), (dir.path() / "xdg" / "munchora3d").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir.path() / "xdg" / "munchora3d"));

  const std::string fromHome = (dir.path() / "home" / ".local" / "share" / "munchora3d").string() + "/";
  // The XDG rules ask for an absolute path, so an empty or relative value counts as not set and
  // the directory under HOME is used.
  for (const char* value : {"", "relative/dir"}) {
    setenv("XDG_DATA_HOME", value, 1);
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fromHome) << value;
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fromHome);
  EXPECT_TRUE(fs::is_directory(fromHome));
}

}  // namespace
}  // namespace mu
