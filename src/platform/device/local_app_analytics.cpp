/*
 * Writes analytics events as JSON lines to a size-limited file in the data directory. LogEvent
 * checks the names, adds a timestamp and the install id, and appends the line at once; the
 * dependency check answers through the callback queue.
 */
#include "platform/device/local_app_analytics.h"

#include <nlohmann/json.hpp>

#include "platform/device/jsonl_file.h"
#include "platform/log.h"

namespace mu {

using nlohmann::json;

LocalAppAnalytics::LocalAppAnalytics(const std::string& dataDir, WallClock clock, JsonlLimits limits)
    : file_(std::make_unique<JsonlFile>(DataFilePath(dataDir, "analytics_b.jsonl"), limits)),
      clock_(clock ? std::move(clock) : WallClock(SystemWallClock)),
      installId_(InstallId(dataDir)) {}

LocalAppAnalytics::~LocalAppAnalytics() = default;

const std::string& LocalAppAnalytics::path() const { return file_->path(); }

void LocalAppAnalytics::CheckDependencies(std::function<void(bool available)> done) {
  queue_.Post([done = std::move(done)] {
    if (done) done(true);
  });
}

// A bad event name discards the whole event, a bad parameter name only that parameter.
void LocalAppAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (!enabled_) return;
  if (!IsValidAnalyticsName(name)) {
    LogWarn("Analytics", "event name '{}' refused (letters, digits, '_', at most 40)", name);
    return;
  }
  json p = json::object();
  for (const auto& param : params) {
    if (!IsValidAnalyticsName(param.name)) {
      LogWarn("Analytics", "parameter '{}' of {} dropped", param.name, name);
      continue;
    }
    // Assigns the value in its own type, so numbers stay JSON numbers; a repeated name keeps the
    // last value.
    std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  }
  json line = {{"ts", IsoUtcTimestamp(clock_())}, {"install", installId_}, {"event", name}};
  if (!p.empty()) line["params"] = std::move(p);
  // Compact output escapes line breaks, keeping one event per line; invalid UTF-8 is replaced
  // instead of throwing.
  file_->Append(line.dump(-1, ' ', false, json::error_handler_t::replace));
  if (debugEnabled) LogDebug("Analytics", "event {}", name);
}

}  // namespace mu
