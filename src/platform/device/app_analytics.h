#pragma once
// Analytics back-end "app analytics": named events with optional parameters (the advertising
// events, "ad_request_rewardedvideo" and the like), after a dependency check that answers on the
// main thread during Update.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace mu {

struct AnalyticsParam {
  std::string name;
  std::variant<int64_t, double, bool, std::string> value;
};
using AnalyticsParams = std::vector<AnalyticsParam>;

class AppAnalytics {
 public:
  virtual ~AppAnalytics() = default;
  // Checks what the back-end needs; `done(available)` runs during a later Update.
  virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
  // Collection on or off (consent); events sent while off are dropped.
  virtual void SetEnabled(bool enabled) = 0;
  // One named event. Names are letters, digits and '_', starting with a letter, at most 40 long;
  // others are refused with a warning.
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
  virtual void Update(double realDt) = 0;
};

// Whether `name` is an acceptable event or parameter name (see LogEvent).
bool IsValidAnalyticsName(const std::string& name);

}  // namespace mu
