/*
 * Appends lines to a log that is opened on the first write and rotated by size. Append opens the
 * file if needed, compares the running byte count with the limit, rotates and reopens when the
 * line would not fit, then writes and flushes. One warning flag is shared by its failure paths, so
 * a lasting fault is logged once per object.
 */
#include "platform/device/jsonl_file.h"

#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace mu {

JsonlFile::JsonlFile(std::string path, JsonlLimits limits) : path_(std::move(path)), limits_(limits) {
  if (limits_.maxBytes < 1) limits_.maxBytes = 1;
  if (limits_.keepFiles < 0) limits_.keepFiles = 0;
}

JsonlFile::~JsonlFile() {
  if (file_) std::fclose(file_);
}

std::string JsonlFile::RotatedPath(int n) const { return path_ + "." + std::to_string(n); }

bool JsonlFile::Open() {
  if (file_) return true;
  // Append mode keeps earlier lines, and binary mode keeps the newline at one byte, so size_
  // matches the disk.
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) return false;
  // A file left by an earlier run counts towards the bound.
  std::error_code ec;
  auto bytes = std::filesystem::file_size(path_, ec);
  size_ = ec ? 0 : static_cast<int64_t>(bytes);
  return true;
}

void JsonlFile::Rotate() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  if (limits_.keepFiles == 0) {
    std::filesystem::remove(path_, ec);
  } else {
    std::filesystem::remove(RotatedPath(limits_.keepFiles), ec);
    // Shifts from the oldest down so that no rename overwrites a file still to be moved: with
    // keepFiles 2, path.2 is removed, path.1 becomes path.2, then path becomes path.1.
    for (int n = limits_.keepFiles - 1; n >= 1; --n) {
      if (std::filesystem::exists(RotatedPath(n), ec)) std::filesystem::rename(RotatedPath(n), RotatedPath(n + 1), ec);
    }
    std::filesystem::rename(path_, RotatedPath(1), ec);
  }
  if (ec) LogWarn("Analytics", "rotating {} failed: {}", path_, ec.message());
  size_ = 0;
}

bool JsonlFile::Append(const std::string& line) {
  if (!Open()) {
    if (!warned_) LogWarn("Analytics", "cannot open {}; events are dropped", path_);
    warned_ = true;
    return false;
  }
  // The extra byte is the newline: at maxBytes 100 with 90 used, a 10-byte line needs 11 and
  // rotates.
  const int64_t need = static_cast<int64_t>(line.size()) + 1;
  // A line never goes into a file it would take past the bound (a file holds at least one line).
  if (size_ > 0 && size_ + need > limits_.maxBytes) {
    Rotate();
    if (!Open()) {
      if (!warned_) LogWarn("Analytics", "cannot open {} after rotating it; events are dropped", path_);
      warned_ = true;
      return false;
    }
  }
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                  std::fflush(file_) == 0;
  if (ok) size_ += need;
  if (!ok && !warned_) {
    LogWarn("Analytics", "writing {} failed", path_);
    warned_ = true;
  }
  return ok;
}

}  // namespace mu
