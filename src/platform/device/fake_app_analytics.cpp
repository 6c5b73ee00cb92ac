/*
 * Keeps events at once while enabled, but answers the dependency check from Update, with the
 * availability read when the check was asked for.
 */
#include "platform/device/fake_app_analytics.h"

namespace mu {

void FakeAppAnalytics::CheckDependencies(std::function<void(bool available)> done) {
  ++dependencyChecks;
  const bool ok = dependenciesAvailable;
  queue_.Post([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void FakeAppAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (enabled) events.push_back({name, params});
}

std::vector<std::string> FakeAppAnalytics::Names() const {
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.name);
  return names;
}

}  // namespace mu
