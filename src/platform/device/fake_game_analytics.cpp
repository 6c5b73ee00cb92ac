/*
 * Turns each call made while enabled into one Event at the end of a public list, its id joined
 * with colons so tests can compare plain strings.
 */
#include "platform/device/fake_game_analytics.h"

namespace mu {

void FakeGameAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& part1,
                                         const std::string& part2, const std::string& part3,
                                         std::optional<int64_t> score) {
  if (!enabled) return;
  Event e;
  e.type = "progression";
  e.status = status;
  e.eventId = ProgressionStatusName(status);
  for (const std::string* p : {&part1, &part2, &part3}) {
    // Parts end at the first empty one, even if a later one is set: "1.0", "", "game" keeps only
    // "1.0".
    if (p->empty()) break;
    e.parts.push_back(*p);
    e.eventId += ":" + *p;
  }
  e.score = score;
  events.push_back(std::move(e));
}

void FakeGameAnalytics::DesignEvent(const std::string& eventId, std::optional<double> value) {
  if (!enabled) return;
  Event e;
  e.type = "design";
  e.eventId = eventId;
  e.value = value;
  events.push_back(std::move(e));
}

void FakeGameAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, double amount,
                                      const std::string& itemType, const std::string& itemId) {
  if (!enabled) return;
  Event e;
  e.type = "resource";
  // Empty fields keep their colons here, unlike in a progression id.
  e.eventId = std::string(ResourceFlowName(flow)) + ":" + currency + ":" + itemType + ":" + itemId;
  e.value = amount;
  events.push_back(std::move(e));
}

std::vector<std::string> FakeGameAnalytics::EventIds() const {
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.eventId);
  return ids;
}

}  // namespace mu
