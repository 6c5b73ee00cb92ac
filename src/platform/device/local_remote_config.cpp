#include "platform/device/local_remote_config.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/device/device_files.h"
#include "platform/log.h"

namespace mu {

using nlohmann::json;

LocalRemoteConfig::LocalRemoteConfig(const std::string& dataDir)
    : path_(DataFilePath(dataDir, "remote_config.json")) {}

bool LocalRemoteConfig::ReadFile(std::map<std::string, std::string>& out) const {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return true;
  auto text = ReadTextFile(path_);
  if (!text) {
    LogWarn("RemoteConfig", "cannot read {}", path_);
    return false;
  }
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogWarn("RemoteConfig", "{}: expected a JSON object of key to value", path_);
    return false;
  }
  for (auto& [key, value] : j.items()) {
    if (value.is_string())
      out[key] = value.get<std::string>();
    else
      out[key] = value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return true;
}

void LocalRemoteConfig::Fetch(std::function<void(bool ok)> done) {
  queue_.Post(
      [this, done = std::move(done)] {
        std::map<std::string, std::string> values;
        const bool ok = ReadFile(values);
        if (ok) Activate(std::move(values));
        if (done) done(ok);
      },
      fetchDelay);
}

}  // namespace mu
