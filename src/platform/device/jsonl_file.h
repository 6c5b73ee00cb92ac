#pragma once
// An append-only file of one JSON object per line (the analytics logs). Each line is flushed as it
// is written so a crash loses at most the line being written.
#include <cstdio>
#include <string>

namespace mu {

class JsonlFile {
 public:
  explicit JsonlFile(std::string path);
  ~JsonlFile();
  JsonlFile(const JsonlFile&) = delete;
  JsonlFile& operator=(const JsonlFile&) = delete;

  // Appends `line` (one JSON text without its newline); false when the file cannot be written.
  bool Append(const std::string& line);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool warned_ = false;
};

}  // namespace mu
