#include "platform/data_dir_lock.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/host.h"

namespace mu {

namespace {

// What the lock file says about its holder, on one line ("" when it says nothing readable).
std::string HolderOf(int fd) {
  char buf[256];
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return "";
  std::string text(buf, static_cast<size_t>(n));
  for (char& c : text)
    if (c == '\n' || static_cast<unsigned char>(c) < 0x20) c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

DataDirLock::Result DataDirLock::Acquire(const std::string& dataDir, const std::string& holder, double waitSeconds,
                                         std::string* message) {
  Release();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (message) *message = fmt::format("cannot make the lock file {}: {}", path, std::strerror(errno));
    return Result::Unavailable;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(waitSeconds > 0 ? waitSeconds : 0));
  for (;;) {
    // In the browser flock always succeeds (the files are one tab's memory): the host says whether
    // another tab has them.
    const bool elsewhere = host::UserFilesHeldElsewhere();
    if (!elsewhere && ::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (elsewhere) errno = EWOULDBLOCK;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      if (message) *message = fmt::format("cannot lock {}: {}", path, std::strerror(errno));
      ::close(fd);
      return Result::Unavailable;
    }
    if (Clock::now() >= deadline) {
      const std::string who = HolderOf(fd);
      if (message)
        *message = fmt::format("the data directory {} is in use by another copy of Munchora 3D{}", dataDir,
                               who.empty() ? std::string() : " (" + who + ")");
      ::close(fd);
      return Result::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Ours: say who holds it. (A failure here only makes the next message less specific.)
  const std::string text = fmt::format("process {}, {}\n", ::getpid(), holder);
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
  }
  fd_ = fd;
  return Result::Locked;
}

}  // namespace mu
