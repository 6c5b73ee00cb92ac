#pragma once
// Remote configuration of desktop builds: dataDir/remote_config.json, an optional JSON object of
// key → value (texts, numbers, booleans; anything else is kept as its JSON text). A missing file
// is a successful fetch with no values; a malformed one (or one nested too deep or too large) fails
// the fetch with one warning, is kept as remote_config.json.bad, and the values already active stay.
#include <string>

#include "platform/device/callback_queue.h"
#include "platform/device/remote_config.h"

namespace mu {

class LocalRemoteConfig : public RemoteConfig {
 public:
  explicit LocalRemoteConfig(const std::string& dataDir);

  void Fetch(std::function<void(bool ok)> done = {}) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  double fetchDelay = 0.2;   // real seconds until a fetch answers
  const std::string& path() const { return path_; }

 private:
  bool ReadFile(std::map<std::string, std::string>& out) const;

  std::string path_;
  CallbackQueue queue_;
};

}  // namespace mu
