#include "platform/device/device_files.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/core.h>

#include "platform/log.h"

namespace mu {

namespace fs = std::filesystem;

double SystemWallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool WriteTextFileAtomic(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      LogWarn("Device", "cannot write {}", tmp);
      return false;
    }
    out << text;
    out.flush();
    if (!out) {
      LogWarn("Device", "writing {} failed", tmp);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    LogWarn("Device", "cannot replace {}: {}", path, ec.message());
    fs::remove(tmp, ec);
    return false;
  }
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
