#pragma once
// App analytics for tests: every event is kept; the dependency check answers as scripted.
#include <string>
#include <vector>

#include "platform/device/app_analytics.h"
#include "platform/device/callback_queue.h"

namespace mu {

class FakeAppAnalytics : public AppAnalytics {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
  };

  void CheckDependencies(std::function<void(bool available)> done) override;
  void SetEnabled(bool e) override { enabled = e; }
  void LogEvent(const std::string& name, const AnalyticsParams& params = {}) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  // The event names sent, in order.
  std::vector<std::string> Names() const;

  bool dependenciesAvailable = true;
  bool enabled = true;
  int dependencyChecks = 0;
  std::vector<Event> events;

 private:
  CallbackQueue queue_;
};

}  // namespace mu
