/*
 * Reads and replaces small files whole, makes random ids and formats times. InstallId shows the
 * parts at work: DataFilePath makes the directory, ReadTextFile fetches a saved id, and when there
 * is none of the right form RandomHex makes one that WriteTextFileAtomic stores. Read and write
 * failures come back as nullopt or false.
 */
#include "platform/device/device_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/core.h>

#include "platform/host.h"
#include "platform/log.h"

namespace mu {

namespace fs = std::filesystem;

double SystemWallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[16 * 1024];
  // The last read usually falls short and sets the fail state, yet its bytes count. A 20000-byte
  // file gives 16384, then a failed read with 3616, then one with 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      LogWarn("Device", "{} is larger than {} bytes; it is not read", path, maxBytes);
      return std::nullopt;
    }
  }
  if (in.bad()) return std::nullopt;
  return text;
}

bool WriteTextFileAtomic(const std::string& path, const std::string& text) {
  // Beside the target, so both are in one directory and the rename can replace the old file in one
  // step.
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogWarn("Device", "cannot write {}: {}", tmp, std::strerror(errno));
    return false;
  }
  // Written and on the disk before it takes the old file's place: a crash leaves one or the other.
  size_t done = 0;
  int err = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno; without EIO, err would stay 0 and a short file would
      // replace the good one.
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  std::error_code ec;
  if (err != 0) {
    LogWarn("Device", "writing {} failed: {}", tmp, std::strerror(err));
    fs::remove(tmp, ec);  // a half-written (or empty) temporary file is of no use to anyone
    return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    LogWarn("Device", "cannot replace {}: {}", path, ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  host::UserFilesChanged();
  return true;
}

std::string DataFilePath(const std::string& dataDir, const std::string& name) {
  if (dataDir.empty()) return name;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  return (fs::path(dataDir) / name).string();
}

std::string RandomHex(int bytes) {
  std::random_device rd;
  std::string out;
  out.reserve(bytes * 2);
  // Two digits per byte, with the leading zero kept (5 gives "05"), so 16 bytes make 32
  // characters, the length InstallId checks.
  for (int i = 0; i < bytes; ++i) out += fmt::format("{:02x}", rd() & 0xff);
  return out;
}

std::string InstallId(const std::string& dataDir) {
  const std::string path = DataFilePath(dataDir, "install_id");
  if (auto text = ReadTextFile(path)) {
    std::string id = *text;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
    bool hex = id.size() == 32;
    for (char c : id) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (hex) return id;
    LogWarn("Device", "{} is damaged; a new install id is made", path);
  }
  std::string id = RandomHex(16);
  WriteTextFileAtomic(path, id + "\n");
  return id;
}

std::string IsoUtcTimestamp(double unixSeconds) {
  double whole = std::floor(unixSeconds);
  // Rounding can reach 1000, which the next step carries over: 5.9996 gives 5 and 1000 ms, so 6
  // and 0 ms. The floor keeps times before 1970 right: -0.25 becomes -1 and 750 ms.
  int millis = static_cast<int>(std::lround((unixSeconds - whole) * 1000.0));
  if (millis >= 1000) {
    whole += 1;
    millis -= 1000;
  }
  std::time_t t = static_cast<std::time_t>(whole);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

}  // namespace mu
