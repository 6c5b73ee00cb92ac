/*
 * Turns each game event into one line of JSON in a local file. The event methods each build an
 * event id and an object holding their own fields, then hand both to Write, which adds the common
 * fields and appends the line. Write is also the one place that tests enabled_, so a disabled
 * instance drops events there.
 */
#include "platform/device/local_game_analytics.h"

#include <nlohmann/json.hpp>

#include "platform/device/jsonl_file.h"
#include "platform/log.h"

namespace mu {

using nlohmann::json;

// An empty clock is replaced by the system clock because Write calls clock_ without testing it.
LocalGameAnalytics::LocalGameAnalytics(const std::string& dataDir, WallClock clock, JsonlLimits limits)
    : file_(std::make_unique<JsonlFile>(DataFilePath(dataDir, "analytics_a.jsonl"), limits)),
      clock_(clock ? std::move(clock) : WallClock(SystemWallClock)),
      installId_(InstallId(dataDir)) {}

LocalGameAnalytics::~LocalGameAnalytics() = default;

const std::string& LocalGameAnalytics::path() const { return file_->path(); }

void LocalGameAnalytics::Initialize() {
  initialized_ = true;
  if (debugEnabled) LogDebug("Analytics", "game analytics writes to {}", file_->path());
}

template <typename J>
void LocalGameAnalytics::Write(const std::string& type, const std::string& eventId, J fields) {
  if (!enabled_) return;
  json line = {{"ts", IsoUtcTimestamp(clock_())}, {"install", installId_}, {"type", type}, {"event_id", eventId}};
  // Copied after the common fields, so an event field named like one of them, such as "type",
  // would replace it.
  for (auto& [k, v] : fields.items()) line[k] = v;
  // Texts come from the game; replace bytes that are not UTF-8 rather than fail.
  file_->Append(line.dump(-1, ' ', false, json::error_handler_t::replace));
  if (debugEnabled) LogDebug("Analytics", "{} {}", type, eventId);
}

void LocalGameAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& part1,
                                          const std::string& part2, const std::string& part3,
                                          std::optional<int64_t> score) {
  std::string id = ProgressionStatusName(status);
  json parts = json::array();
  for (const std::string* p : {&part1, &part2, &part3}) {
    // Parts count only up to the first empty one: "w1", "", "l3" gives the status name plus ":w1",
    // and "l3" is left out.
    if (p->empty()) break;
    id += ":" + *p;
    parts.push_back(*p);
  }
  json f = {{"status", ProgressionStatusName(status)}, {"progression", parts}};
  // Left out when absent, so a score of 0 stays distinct from no score.
  if (score) f["score"] = *score;
  Write("progression", id, std::move(f));
}

void LocalGameAnalytics::DesignEvent(const std::string& eventId, std::optional<double> value) {
  json f = json::object();
  if (value) f["value"] = *value;
  Write("design", eventId, std::move(f));
}

void LocalGameAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, double amount,
                                       const std::string& itemType, const std::string& itemId) {
  const std::string id = std::string(ResourceFlowName(flow)) + ":" + currency + ":" + itemType + ":" + itemId;
  json f = {{"flow", ResourceFlowName(flow)},
            {"currency", currency},
            {"amount", amount},
            {"item_type", itemType},
            {"item_id", itemId}};
  Write("resource", id, std::move(f));
}

}  // namespace mu
