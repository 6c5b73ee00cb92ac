#pragma once
// The player profile: integers, texts and float arrays (colours) under case-sensitive text keys,
// kept in an SQLite file `profile.db` in the data directory.
//
// Every write is one transaction that reaches the disk (WAL, synchronous=FULL) before the call
// returns, so a crash or a kill right after a write loses nothing. Reads come from an in-memory copy
// of the whole profile and never touch the disk.
//
// Reading a key of another kind gives the missing value: GetInt of a text or colour key is 0,
// GetString of an integer or colour key is "", GetColor of an integer or text key is (0, 0, 0, 0).
// Writing a key with another kind replaces its old value and kind.
//
// A fresh profile is made whole under a temporary name and then linked into place, so a start that
// is killed half-way never leaves a half-made profile.db behind (an empty one left by an older build
// is replaced quietly: it held nothing).
//
// Failures never stop the game: a damaged file (or one that is not a database at all, or another
// program's) is renamed to profile.db.corrupt-<date-time> (with its -wal and -shm) and a fresh
// profile starts, with one warning; a damaged journal is kept as profile.db-wal.corrupt-<date-time>
// with one warning. A profile that can be read but not written (a read-only file or directory, a
// full disk) keeps every value it holds and plays on in memory: one warning, and SaveProblem() says
// why for the screens to show; a write that succeeds later saves the whole profile again. A data
// directory that cannot be created gives an empty in-memory profile, with the same warning and
// problem.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mu {

class PlayerPrefs {
 public:
  enum class Kind { Int = 0, String = 1, FloatArray = 2 };

  // One key with its value, for dumps. A colour is a FloatArray of four values (red, green, blue,
  // alpha).
  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    std::string stringValue;
    std::vector<float> floats;
  };

  static constexpr const char* kFileName = "profile.db";

  // An in-memory profile that is never saved (tools and tests).
  PlayerPrefs();
  // Opens (or creates) dataDir/profile.db. An empty dataDir gives an in-memory profile.
  explicit PlayerPrefs(const std::string& dataDir);
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // The per-user data directory, with a trailing '/': $XDG_DATA_HOME/munchora3d/ when XDG_DATA_HOME
  // is an absolute path, else $HOME/.local/share/munchora3d/. Creates it when missing.
  static std::string DefaultDataDir();

  // The integer under key; 0 when missing or not an integer.
  int32_t GetInt(std::string_view key) const;
  // Stores an integer under key, durably.
  void SetInt(std::string_view key, int32_t value);
  // The text under key; "" when missing or not a text.
  std::string GetString(std::string_view key) const;
  // Stores a text under key, durably.
  void SetString(std::string_view key, std::string_view value);
  // The colour under key; (0, 0, 0, 0) when missing, not a float array, or fewer than four values.
  Color GetColor(std::string_view key) const;
  // Stores a colour as an array of four floats, durably. Each float reads back bit for bit.
  void SetColor(std::string_view key, Color value);
  // The float array under key; empty when missing or not a float array.
  std::vector<float> GetFloatArray(std::string_view key) const;
  // Stores an array of floats under key, durably.
  void SetFloatArray(std::string_view key, std::span<const float> values);

  // Whether key holds a value of any kind.
  bool HasKey(std::string_view key) const;
  // Removes key, durably (nothing happens when it is missing).
  void DeleteKey(std::string_view key);
  // Removes every key, durably (the cheat menu's clear-all-data).
  void DeleteAll();

  // Every key with its value, sorted by key.
  std::vector<Entry> AllEntries() const;
  // The whole profile as one JSON object: integers as numbers, texts as strings, float arrays
  // (colours) as arrays of numbers. Keys sorted.
  std::string DumpJson(int indent = 2) const;
  // Number of keys stored.
  size_t Count() const { return values_.size(); }

  // Whether values are saved to a file (false for the in-memory fallbacks).
  bool IsPersistent() const { return db_ != nullptr; }
  // Why changes are not reaching the disk, one line for the player ("" while they are, and always
  // for the in-memory profile of tools and tests).
  const std::string& SaveProblem() const { return saveProblem_; }
  // Whether a change made since the profile was opened is not on the disk (a profile of a data
  // directory that is kept in memory, or a write that failed and has not been made up for since).
  bool HasUnsavedChanges() const { return unsaved_; }
  // The database file, "" when in memory.
  const std::string& FilePath() const { return path_; }
  // Where the last damaged file was moved to, "" when none was.
  const std::string& SetAsidePath() const { return setAsidePath_; }

 private:
  struct Value {
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    std::string bytes;  // the text, or the floats as little-endian IEEE-754 bits
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  enum class OpenResult { Ok, Damaged, Failed };

  void Open(const std::string& dataDir);
  bool PrepareFile(std::string& reason);
  bool CreateFresh(std::string& reason);
  std::string CheckJournal() const;
  void KeepDamagedJournal(const std::string& damage);
  bool LoadReadOnly(std::string& reason);
  void KeepInMemory(const std::string& problem);
  OpenResult TryOpen(std::string& reason);
  bool PrepareStatements(std::string& reason);
  bool LoadAll(std::string& reason);
  void CloseDb();
  void KeepFilesOnClose(bool keep);
  bool SetAside(std::string& movedTo);
  void RecoverFromDamage(const std::string& reason);
  int RewriteAll();
  int BindAndStepUpsert(std::string_view key, const Value& v);
  void WriteValue(std::string_view key, const Value& v);
  void AfterWrite(int rc, std::string_view what);
  void Changed();
  Value& Slot(std::string_view key, Kind kind);
  const Value* Find(std::string_view key, Kind kind) const;

  Map values_;
  std::string path_;
  std::string setAsidePath_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool writeFailureLogged_ = false;
  bool recovering_ = false;
  bool fromDataDir_ = false;  // opened on a data directory (not the in-memory profile of tools)
  bool unsaved_ = false;
  std::string saveProblem_;
};

}  // namespace mu
