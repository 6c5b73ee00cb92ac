#include "platform/device/jsonl_file.h"

#include "platform/log.h"

namespace mu {

JsonlFile::JsonlFile(std::string path) : path_(std::move(path)) {}

JsonlFile::~JsonlFile() {
  if (file_) std::fclose(file_);
}

bool JsonlFile::Append(const std::string& line) {
  if (!file_) file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) {
    if (!warned_) LogWarn("Analytics", "cannot open {}; events are dropped", path_);
    warned_ = true;
    return false;
  }
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                  std::fflush(file_) == 0;
  if (!ok && !warned_) {
    LogWarn("Analytics", "writing {} failed", path_);
    warned_ = true;
  }
  return ok;
}

}  // namespace mu
