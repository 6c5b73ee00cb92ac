#include "platform/prefs.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/host.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace mu {

namespace {

constexpr const char* kTag = "PlayerPrefs";
// Marks the file as ours ("Mu3D"), so another program's database under our name is not taken for a
// profile.
constexpr int kApplicationId = 0x4D753344;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsertSql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kSelectAllSql = "SELECT key, kind, value FROM prefs";

// A damaged file, as opposed to one we merely cannot reach (locked, read-only, disk full).
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// sqlite3_bind_text with a null pointer binds NULL; an empty view must still be an empty text.
const char* Ptr(std::string_view s) { return s.data() ? s.data() : ""; }

// Runs a statement that returns one row and gives its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    out.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc;
}

void PutFloat(char* dst, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

float TakeFloat(const char* src) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<unsigned char>(src[i])) << (8 * i);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

std::vector<float> DecodeFloats(const std::string& bytes) {
  std::vector<float> out(bytes.size() / 4);
  for (size_t i = 0; i < out.size(); ++i) out[i] = TakeFloat(bytes.data() + 4 * i);
  return out;
}

uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t Le32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// The running checksum of SQLite's write-ahead log over `n` bytes (a multiple of 8).
void JournalChecksum(bool bigEndian, const unsigned char* data, size_t n, uint32_t& s1, uint32_t& s2) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    s1 += (bigEndian ? Be32(data + i) : Le32(data + i)) + s2;
    s2 += (bigEndian ? Be32(data + i + 4) : Le32(data + i + 4)) + s1;
  }
}

// What is wrong with a write-ahead log, "" when it is sound. SQLite reads a log up to its first
// frame that fails its checksum and silently drops the rest; that is right for the tail of a write
// cut off by a crash (no frame of the log's current round follows it), but a bad frame with more
// frames of the same round after it, or a bad header, is damage that loses committed changes.
std::string JournalDamage(const std::string& bytes) {
  if (bytes.size() < 32) return "";  // no frame was ever written after a header
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t magic = Be32(h);
  if ((magic & 0xFFFFFFFEu) != 0x377f0682u) return "its header is not a journal header";
  const bool bigEndian = (magic & 1u) != 0;
  uint32_t s1 = 0, s2 = 0;
  JournalChecksum(bigEndian, h, 24, s1, s2);
  if (s1 != Be32(h + 24) || s2 != Be32(h + 28)) return "its header fails its checksum";
  const uint32_t pageSize = Be32(h + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "its header names no page size";
  const size_t frameSize = 24 + size_t{pageSize};
  const size_t frames = (bytes.size() - 32) / frameSize;
  size_t bad = frames;
  for (size_t f = 0; f < frames; ++f) {
    const unsigned char* frame = h + 32 + f * frameSize;
    if (std::memcmp(frame + 8, h + 16, 8) != 0) break;  // a frame of an earlier round: never read
    if (bad < frames) return fmt::format("frame {} of {} fails its checksum", bad + 1, frames);
    JournalChecksum(bigEndian, frame, 8, s1, s2);
    JournalChecksum(bigEndian, frame + 24, pageSize, s1, s2);
    if (s1 != Be32(frame + 16) || s2 != Be32(frame + 20)) bad = f;
  }
  return "";
}

// A path as the file part of an SQLite URI ("file:/a%20b?mode=ro").
std::string UriPath(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// Flushes a file to the disk.
bool SyncFile(const std::string& path, bool directory = false) {
  const int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Local date and time for the name of a set-aside file, e.g. 20261222-231502.
std::string StampNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;

PlayerPrefs::PlayerPrefs(const std::string& dataDir) { Open(dataDir); }

PlayerPrefs::~PlayerPrefs() { CloseDb(); }

std::string PlayerPrefs::DefaultDataDir() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;  // the XDG rules ignore a relative value
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  fs::path dir = base / "munchora3d";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) LogWarn(kTag, "cannot create the data directory {}: {}", dir.string(), ec.message());
  std::string s = dir.string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Opens the file in dataDir, setting a damaged one aside; falls back to memory when that fails.
void PlayerPrefs::Open(const std::string& dataDir) {
  if (dataDir.empty()) return;
  fromDataDir_ = true;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) {
    KeepInMemory(fmt::format("the data directory {} cannot be created", dataDir));
    return;
  }
  path_ = (fs::path(dataDir) / kFileName).string();
  std::string reason;
  if (!PrepareFile(reason)) {
    KeepInMemory(fmt::format("no profile can be made in {} ({})", dataDir, reason));
    path_.clear();
    return;
  }
  // Judged before SQLite reads the journal, told only once the file proves sound (a damaged file is
  // set aside with its journal, under one warning).
  const std::string journalDamage = CheckJournal();
  OpenResult r = TryOpen(reason);
  if (r == OpenResult::Ok) {
    if (!journalDamage.empty()) KeepDamagedJournal(journalDamage);
    return;
  }
  CloseDb();
  values_.clear();  // rows read before the problem showed are not on any file we keep using
  if (r == OpenResult::Damaged) {
    std::string movedTo;
    if (SetAside(movedTo)) {
      std::string again;
      if (PrepareFile(again) && TryOpen(again) == OpenResult::Ok) {
        LogWarn(kTag, "the profile {} is damaged ({}); it was moved to {} and a fresh profile starts", path_,
                reason, movedTo);
        return;
      }
      CloseDb();
      values_.clear();
      reason += "; a fresh file failed too: " + again;
    } else {
      reason += "; it could not be moved aside";
    }
    KeepInMemory(fmt::format("the profile {} cannot be used ({})", path_, reason));
    path_.clear();
    return;
  }
  // Sound but not writable (a read-only file or directory, a full disk, a lock held elsewhere):
  // what it holds is the player's, so it is read and kept.
  std::string readReason;
  if (LoadReadOnly(readReason)) {
    KeepInMemory(fmt::format("the profile {} cannot be written ({})", path_, reason));
    return;
  }
  values_.clear();
  KeepInMemory(
      fmt::format("the profile {} cannot be opened ({}; reading it failed too: {})", path_, reason, readReason));
  path_.clear();
}

// Plays on with the values in memory: one warning, and the problem kept for the screens.
void PlayerPrefs::KeepInMemory(const std::string& problem) {
  CloseDb();
  saveProblem_ = problem;
  writeFailureLogged_ = true;  // the warning below covers every write that follows
  if (values_.empty()) {
    LogWarn(kTag, "{}; the profile is kept in memory only and will not be saved", problem);
  } else {
    LogWarn(
        kTag,
        "{}; the {} keys read from it are kept, and changes stay in memory only: they are lost when the game closes",
        problem, values_.size());
  }
}

// Makes sure path_ holds a profile to open: a fresh one when there is none, or when all there is
// is the empty file that an interrupted first start of an older build left (it held nothing).
bool PlayerPrefs::PrepareFile(std::string& reason) {
  std::error_code ec;
  const auto status = fs::status(path_, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status) || fs::file_size(path_, ec) != 0 || ec) return true;  // TryOpen judges it
    const std::string wal = path_ + "-wal";
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return true;  // a journal without its file: damage
    LogInfo(kTag, "{} is empty (a first start stopped before it wrote anything); a fresh profile is made", path_);
    fs::remove(path_, ec);
    fs::remove(wal, ec);
    fs::remove(path_ + "-shm", ec);
  } else {
    // A journal whose file is gone belongs to no profile; SQLite would replay it into the fresh one.
    const std::string wal = path_ + "-wal";
    if (fs::exists(wal, ec)) {
      const std::string keptAs = wal + ".orphan-" + StampNow();
      fs::rename(wal, keptAs, ec);
      if (ec) fs::remove(wal, ec);
      LogInfo(kTag, "{} has no profile beside it; it is kept as {} and a fresh profile is made", wal, keptAs);
    }
    fs::remove(path_ + "-shm", ec);
  }
  return CreateFresh(reason);
}

// Makes a complete, marked, empty profile under a temporary name and links it into place, so that
// profile.db is never seen half-made. When another process got there first, its file is used.
bool PlayerPrefs::CreateFresh(std::string& reason) {
  const fs::path dir = fs::path(path_).parent_path();
  const std::string prefix = std::string(kFileName) + ".new-";
  std::error_code ec;
  // Temporary files of creators that died half-way.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
  static std::atomic<unsigned> counter{0};
  const std::string tmp = path_ + fmt::format(".new-{}-{}-{}", ::getpid(), counter++,
                                              std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffff);
  const auto removeTmp = [&tmp] {
    std::error_code rm;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(tmp + suffix, rm);
  };
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const std::string sql = fmt::format(
      "PRAGMA synchronous=FULL; BEGIN; {}; PRAGMA application_id={}; PRAGMA user_version={}; COMMIT; "
      "PRAGMA journal_mode=WAL;",
      kCreateSql, kApplicationId, kSchemaVersion);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // Closing folds the journal into the file and removes it.
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_IOERR;
    reason = "the new file could not be closed";
  }
  if (rc == SQLITE_OK && !SyncFile(tmp)) {
    rc = SQLITE_IOERR;
    reason = std::string("the new file could not be flushed: ") + std::strerror(errno);
  }
  if (rc != SQLITE_OK) {
    removeTmp();
    return false;
  }
  if (::link(tmp.c_str(), path_.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: a rename, when nobody made the file in the meantime.
    const int linkErr = errno;
    if (fs::exists(path_, ec) || ::rename(tmp.c_str(), path_.c_str()) != 0) {
      reason = std::string("the new file could not be put in place: ") + std::strerror(linkErr);
      removeTmp();
      return false;
    }
  }
  removeTmp();
  SyncFile(dir.string(), true);
  return true;
}

// What is wrong with the journal beside the file, "" when nothing is. Looked at before SQLite reads
// it, since SQLite drops a damaged journal without a word.
std::string PlayerPrefs::CheckJournal() const {
  const std::string wal = path_ + "-wal";
  std::error_code ec;
  const auto size = fs::file_size(wal, ec);
  if (ec || size < 32 || size > (256u << 20)) return "";
  std::ifstream in(wal, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return JournalDamage(buf.str());
}

// Tells the player the journal was damaged and keeps a copy of it (before any write reuses it).
void PlayerPrefs::KeepDamagedJournal(const std::string& damage) {
  const std::string wal = path_ + "-wal";
  std::error_code ec;
  const std::string base = wal + ".corrupt-" + StampNow();
  std::string keptAs = base;
  for (int n = 2; fs::exists(keptAs, ec); ++n) keptAs = base + "-" + std::to_string(n);
  fs::copy_file(wal, keptAs, ec);
  LogWarn(kTag, "the journal {} of the profile is damaged ({}); the changes from there on are lost{}", wal, damage,
          ec ? std::string() : "; a copy is kept as " + keptAs);
}

// Reads every value of a profile that cannot be opened for writing. Tries a plain read-only open,
// then one that ignores locks and the journal (a read-only directory where SQLite cannot make its
// shared-memory file).
bool PlayerPrefs::LoadReadOnly(std::string& reason) {
  for (const char* mode : {"mode=ro", "immutable=1"}) {
    CloseDb();
    values_.clear();
    const std::string uri = "file:" + UriPath(path_) + "?" + mode;
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string text;
    if (rc == SQLITE_OK) {
      KeepFilesOnClose(true);
      sqlite3_busy_timeout(db_, 2000);
      rc = QueryText(db_, "PRAGMA quick_check", text);
    }
    if (rc == SQLITE_OK && text != "ok") {
      reason = "integrity check: " + text;
      break;
    }
    if (rc == SQLITE_OK) rc = QueryText(db_, "PRAGMA application_id", text);
    if (rc == SQLITE_OK && std::atoi(text.c_str()) != kApplicationId && std::atoi(text.c_str()) != 0) {
      reason = "the file is another program's database";
      break;
    }
    if (rc == SQLITE_OK && LoadAll(reason)) {
      CloseDb();
      return true;
    }
    if (rc != SQLITE_OK) reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  }
  CloseDb();
  values_.clear();
  return false;
}

// Opens path_, checks it is a sound profile database, prepares the statements and loads every value.
PlayerPrefs::OpenResult PlayerPrefs::TryOpen(std::string& reason) {
  std::error_code ec;
  if (fs::exists(path_, ec) && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) {
    // Reached only with a journal beside it (PrepareFile replaces a lone empty file).
    reason = "the file is empty but its journal is not";
    return OpenResult::Damaged;
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto fail = [&](int code) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // Until the file proves sound, closing must leave it and its WAL as they are (SQLite would
  // otherwise checkpoint into it and delete the WAL).
  KeepFilesOnClose(true);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(db_, 2000);

  // Check before changing anything, so a damaged file is kept as we found it.
  std::string text;
  if ((rc = QueryText(db_, "PRAGMA quick_check", text)) != SQLITE_OK) return fail(rc);
  if (text != "ok") {
    reason = "integrity check: " + text;
    return OpenResult::Damaged;
  }
  if ((rc = QueryText(db_, "PRAGMA application_id", text)) != SQLITE_OK) return fail(rc);
  const int applicationId = std::atoi(text.c_str());
  bool fresh = false;
  if (applicationId != kApplicationId) {
    // Unmarked is ours only while it holds nothing but (at most) our table: what a first start of an
    // older build, stopped before it marked the file, left. Anything else is another program's.
    std::string others;
    if ((rc = QueryText(db_, "SELECT count(*) FROM sqlite_schema WHERE name <> 'prefs'", others)) != SQLITE_OK)
      return fail(rc);
    if (applicationId != 0 || others != "0") {
      reason = "the file is another program's database";
      return OpenResult::Damaged;
    }
    fresh = true;
  }

  // WAL with a full sync at every commit: a returned write is on the disk.
  if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if (fresh) {
    std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                       "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if ((rc = sqlite3_exec(db_, mark.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  }
  if (!PrepareStatements(reason)) {
    rc = sqlite3_errcode(db_);
    // A table of ours that does not have our columns is not a profile we can use.
    return IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : OpenResult::Failed;
  }
  if (!LoadAll(reason)) return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Failed;
  KeepFilesOnClose(false);
  return OpenResult::Ok;
}

// Prepares the statements every write uses; they stay open for the life of the connection.
bool PlayerPrefs::PrepareStatements(std::string& reason) {
  const unsigned flags = SQLITE_PREPARE_PERSISTENT;
  if (sqlite3_prepare_v3(db_, kUpsertSql, -1, flags, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, kDeleteSql, -1, flags, &delete_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, kDeleteAllSql, -1, flags, &deleteAll_, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Reads every row into the in-memory copy. Rows of a kind this build does not know are left out.
bool PlayerPrefs::LoadAll(std::string& reason) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, kSelectAllSql, -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    reason = sqlite3_errmsg(db_);
    return false;
  }
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    Value v;
    switch (sqlite3_column_int(s, 1)) {
      case static_cast<int>(Kind::Int):
        v.kind = Kind::Int;
        v.intValue = static_cast<int32_t>(sqlite3_column_int64(s, 2));
        break;
      case static_cast<int>(Kind::String): {
        v.kind = Kind::String;
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        v.bytes.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        break;
      }
      case static_cast<int>(Kind::FloatArray): {
        v.kind = Kind::FloatArray;
        const char* b = static_cast<const char*>(sqlite3_column_blob(s, 2));
        v.bytes.assign(b ? b : "", b ? static_cast<size_t>(sqlite3_column_bytes(s, 2)) : 0);
        break;
      }
      default:
        continue;
    }
    values_.insert_or_assign(std::move(key), std::move(v));
  }
  if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

// Whether closing the connection leaves the file and its WAL untouched (no checkpoint, no delete).
void PlayerPrefs::KeepFilesOnClose(bool keep) {
  if (!db_) return;
  int on = keep ? 1 : 0;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on, nullptr);
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
}

// Finalizes the statements and closes the connection (SQLite checkpoints the WAL then).
void PlayerPrefs::CloseDb() {
  for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Renames the damaged file and its -wal and -shm to profile.db.corrupt-<date-time>, kept for the
// player. The journal files must go too: SQLite would replay an old WAL into the fresh file.
bool PlayerPrefs::SetAside(std::string& movedTo) {
  std::string base = path_ + ".corrupt-" + StampNow();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  if (fs::exists(path_, ec)) {
    fs::rename(path_, target, ec);
    if (ec) return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path_ + suffix, ec)) {
      fs::rename(path_ + suffix, target + suffix, ec);
      if (ec) fs::remove(path_ + suffix, ec);
    }
  }
  movedTo = target;
  setAsidePath_ = target;
  return true;
}

// A statement found the open file damaged: set it aside and save the in-memory profile (which holds
// every value, the pending one included) to a fresh file.
void PlayerPrefs::RecoverFromDamage(const std::string& reason) {
  if (recovering_) return;
  recovering_ = true;
  KeepFilesOnClose(true);
  CloseDb();
  std::string movedTo, why;
  if (SetAside(movedTo) && PrepareFile(why) && TryOpen(why) == OpenResult::Ok && RewriteAll() == SQLITE_DONE) {
    LogWarn(kTag, "the profile {} was damaged ({}); it was moved to {} and the profile was saved to a fresh file",
            path_, reason, movedTo);
  } else {
    CloseDb();
    LogWarn(kTag, "the profile {} was damaged ({}) and no fresh file could be made; the profile is kept in memory only",
            path_, reason);
    saveProblem_ = fmt::format("the profile {} was damaged and no fresh file could be made", path_);
    unsaved_ = true;
    writeFailureLogged_ = true;
    path_.clear();
  }
  recovering_ = false;
}

// Writes the whole in-memory profile in one transaction, in place of what the file holds; gives
// SQLITE_DONE on success, else the code of the step that failed.
int PlayerPrefs::RewriteAll() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  for (auto it = values_.begin(); rc == SQLITE_DONE && it != values_.end(); ++it)
    rc = BindAndStepUpsert(it->first, it->second);
  if (rc == SQLITE_DONE) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return SQLITE_DONE;
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// Binds one key and value to the kept upsert statement and runs it; gives SQLite's result code.
int PlayerPrefs::BindAndStepUpsert(std::string_view key, const Value& v) {
  sqlite3_bind_text(upsert_, 1, Ptr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
  switch (v.kind) {
    case Kind::Int:
      sqlite3_bind_int(upsert_, 3, v.intValue);
      break;
    case Kind::String:
      sqlite3_bind_text(upsert_, 3, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
    case Kind::FloatArray:
      if (v.bytes.empty())
        sqlite3_bind_zeroblob(upsert_, 3, 0);
      else
        sqlite3_bind_blob(upsert_, 3, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
  }
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  return rc;
}

// Saves one value (already in the in-memory copy) as its own transaction; the whole profile when
// the file missed earlier changes.
void PlayerPrefs::WriteValue(std::string_view key, const Value& v) {
  if (!db_) {
    Changed();
    return;
  }
  AfterWrite(unsaved_ ? RewriteAll() : BindAndStepUpsert(key, v), key);
}

// A change that only the in-memory copy holds.
void PlayerPrefs::Changed() {
  if (fromDataDir_) unsaved_ = true;
}

// Handles the outcome of a write: damage is recovered from, other failures are logged once in a row
// and leave the profile to be written whole at the next write.
void PlayerPrefs::AfterWrite(int rc, std::string_view key) {
  if (rc == SQLITE_DONE) {
    if (unsaved_) LogInfo(kTag, "the profile {} is saved again", path_);
    unsaved_ = false;
    saveProblem_.clear();
    writeFailureLogged_ = false;
    host::UserFilesChanged();
    return;
  }
  if (IsDamage(rc)) {
    RecoverFromDamage(sqlite3_errstr(rc));
    return;
  }
  unsaved_ = true;
  saveProblem_ = fmt::format("the profile {} cannot be saved ({})", path_, sqlite3_errstr(rc));
  if (!writeFailureLogged_) {
    LogWarn(
        kTag,
        "cannot save \"{}\" to {}: {}; the profile is kept in memory and saved whole at the next write that succeeds",
        key, path_, sqlite3_errstr(rc));
    writeFailureLogged_ = true;
  }
}

// The in-memory value for key, made to hold the given kind.
PlayerPrefs::Value& PlayerPrefs::Slot(std::string_view key, Kind kind) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  it->second.kind = kind;
  return it->second;
}

// The in-memory value for key when it is of the given kind, else null.
const PlayerPrefs::Value* PlayerPrefs::Find(std::string_view key, Kind kind) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

int32_t PlayerPrefs::GetInt(std::string_view key) const {
  const Value* v = Find(key, Kind::Int);
  return v ? v->intValue : 0;
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Value& v = Slot(key, Kind::Int);
  v.intValue = value;
  v.bytes.clear();
  WriteValue(key, v);
}

std::string PlayerPrefs::GetString(std::string_view key) const {
  const Value* v = Find(key, Kind::String);
  return v ? v->bytes : std::string();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Value& v = Slot(key, Kind::String);
  v.intValue = 0;
  v.bytes.assign(value);
  WriteValue(key, v);
}

Color PlayerPrefs::GetColor(std::string_view key) const {
  const Value* v = Find(key, Kind::FloatArray);
  if (!v || v->bytes.size() < 16) return {0, 0, 0, 0};
  const char* p = v->bytes.data();
  return {TakeFloat(p), TakeFloat(p + 4), TakeFloat(p + 8), TakeFloat(p + 12)};
}

void PlayerPrefs::SetColor(std::string_view key, Color value) {
  const float f[4] = {value.r, value.g, value.b, value.a};
  SetFloatArray(key, f);
}

std::vector<float> PlayerPrefs::GetFloatArray(std::string_view key) const {
  const Value* v = Find(key, Kind::FloatArray);
  return v ? DecodeFloats(v->bytes) : std::vector<float>();
}

void PlayerPrefs::SetFloatArray(std::string_view key, std::span<const float> values) {
  Value& v = Slot(key, Kind::FloatArray);
  v.intValue = 0;
  v.bytes.resize(values.size() * 4);
  for (size_t i = 0; i < values.size(); ++i) PutFloat(v.bytes.data() + 4 * i, values[i]);
  WriteValue(key, v);
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!db_) {
    Changed();
    return;
  }
  if (unsaved_) {
    AfterWrite(RewriteAll(), key);
    return;
  }
  sqlite3_bind_text(delete_, 1, Ptr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  AfterWrite(rc, key);
}

void PlayerPrefs::DeleteAll() {
  values_.clear();
  if (!db_) {
    Changed();
    return;
  }
  if (unsaved_) {
    AfterWrite(RewriteAll(), "*");
    return;
  }
  int rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  AfterWrite(rc, "*");
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::AllEntries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, v] : values_) {
    Entry e;
    e.key = key;
    e.kind = v.kind;
    if (v.kind == Kind::Int) e.intValue = v.intValue;
    if (v.kind == Kind::String) e.stringValue = v.bytes;
    if (v.kind == Kind::FloatArray) e.floats = DecodeFloats(v.bytes);
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

std::string PlayerPrefs::DumpJson(int indent) const {
  nlohmann::json j = nlohmann::json::object();
  for (const Entry& e : AllEntries()) {
    switch (e.kind) {
      case Kind::Int:
        j[e.key] = e.intValue;
        break;
      case Kind::String:
        j[e.key] = e.stringValue;
        break;
      case Kind::FloatArray: {
        nlohmann::json a = nlohmann::json::array();
        for (float f : e.floats) a.push_back(static_cast<double>(f));
        j[e.key] = std::move(a);
        break;
      }
    }
  }
  // Texts are the player's own (a nickname); bytes that are not UTF-8 are replaced, not fatal.
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace mu
