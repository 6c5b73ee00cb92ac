/*
 * Loads key and value settings from a local JSON file. Fetch queues the work; after fetchDelay,
 * ReadFile fills a fresh map, and only a successful read reaches Activate, before done is told.
 */
#include "platform/device/local_remote_config.h"

#include <filesystem>

#include "platform/device/device_files.h"
#include "platform/json_file.h"
#include "platform/log.h"

namespace mu {

LocalRemoteConfig::LocalRemoteConfig(const std::string& dataDir)
    : path_(DataFilePath(dataDir, "remote_config.json")) {}

bool LocalRemoteConfig::ReadFile(std::map<std::string, std::string>& out) const {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return true;
  std::string error;
  std::optional<nlohmann::ordered_json> j = ReadJsonFile(path_, &error, kMaxUserFileBytes);
  // ReadJsonFile fills error when it fails, but valid JSON of another kind, such as an array,
  // needs its own message.
  if (j && !j->is_object()) error = path_ + ": expected a JSON object of key to value, found " + DescribeJson(*j);
  if (!j || !j->is_object()) {
    // Set aside like every damaged user file, so one warning says it and the next fetch is clean.
    LogWarn("RemoteConfig", "{}; the file is kept as {}.bad and the values already active stay", error, path_);
    std::filesystem::rename(path_, path_ + ".bad", ec);
    return false;
  }
  for (auto it = j->begin(); it != j->end(); ++it) {
    const auto& value = it.value();
    // Strings are stored without their quotes and other values as compact JSON: "abc" becomes abc,
    // and [1, 2] becomes [1,2].
    out[it.key()] = value.is_string() ? value.get<std::string>()
                                      : value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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
