#pragma once
// One copy of the game per data directory: an advisory lock on dataDir/munchora3d.lock, held for
// the life of the object (the program keeps it for its whole run, and the system lets go of it
// when the process ends, however it ends). The file names its holder, so a second copy can say
// who has the directory.
#include <string>

namespace mu {

class DataDirLock {
 public:
  enum class Result {
    Locked,       // this object holds the lock
    Busy,         // another process held it for the whole wait
    Unavailable,  // no lock file can be made there (a read-only or missing directory)
  };

  static constexpr const char* kFileName = "munchora3d.lock";

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock of dataDir, waiting up to waitSeconds (0: one try) while another process holds
  // it. `holder` says what this process runs ("the game", "--prefs-set"), for the message of the
  // next one. On Busy and Unavailable, *message says why, naming the directory (and the holder).
  Result Acquire(const std::string& dataDir, const std::string& holder, double waitSeconds, std::string* message);
  // Lets go of the lock (also done by the destructor).
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace mu
