#pragma once
// An append-only file of one JSON object per line (the analytics logs). Each line is flushed as it
// is written so a crash loses at most the line being written. The file is bounded: once a line
// would take it past `maxBytes` it is rotated (path -> path.1 -> path.2 ... up to `keepFiles` old
// files, the oldest dropped) and a fresh file is started, so the logs never take more than about
// (keepFiles + 1) x maxBytes of the user's disk.
#include <cstdint>
#include <cstdio>
#include <string>

namespace mu {

struct JsonlLimits {
  int64_t maxBytes = 1 << 20;  // one file
  int keepFiles = 2;           // rotated files kept beside it
};

class JsonlFile {
 public:
  explicit JsonlFile(std::string path, JsonlLimits limits = {});
  ~JsonlFile();
  JsonlFile(const JsonlFile&) = delete;
  JsonlFile& operator=(const JsonlFile&) = delete;

  // Appends `line` (one JSON text without its newline); false when the file cannot be written.
  bool Append(const std::string& line);
  const std::string& path() const { return path_; }
  // The n-th rotated file (1 = the newest): path.n.
  std::string RotatedPath(int n) const;
  const JsonlLimits& limits() const { return limits_; }

 private:
  bool Open();
  void Rotate();

  std::string path_;
  JsonlLimits limits_;
  std::FILE* file_ = nullptr;
  int64_t size_ = 0;  // bytes in the current file
  bool warned_ = false;
};

}  // namespace mu
