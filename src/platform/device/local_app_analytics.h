#pragma once
// App analytics of desktop builds: one JSON line per event in dataDir/analytics_b.jsonl, with a UTC
// timestamp and the random install id. The dependency check always succeeds.
#include <memory>
#include <string>

#include "platform/device/app_analytics.h"
#include "platform/device/callback_queue.h"
#include "platform/device/device_files.h"
#include "platform/device/jsonl_file.h"

namespace mu {

class LocalAppAnalytics : public AppAnalytics {
 public:
  // The file is bounded by `limits` (rotated beside itself, see JsonlFile).
  LocalAppAnalytics(const std::string& dataDir, WallClock clock = SystemWallClock, JsonlLimits limits = {});
  ~LocalAppAnalytics() override;

  void CheckDependencies(std::function<void(bool available)> done) override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void LogEvent(const std::string& name, const AnalyticsParams& params = {}) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  const std::string& path() const;
  bool debugEnabled = false;

 private:
  std::unique_ptr<JsonlFile> file_;
  WallClock clock_;
  std::string installId_;
  bool enabled_ = true;
  CallbackQueue queue_;
};

}  // namespace mu
