#pragma once
// Game analytics for tests: every event is kept in `events` in the order sent.
#include <string>
#include <vector>

#include "platform/device/game_analytics.h"

namespace mu {

class FakeGameAnalytics : public GameAnalytics {
 public:
  struct Event {
    std::string type;      // "progression", "design", "resource"
    std::string eventId;   // "complete:1.0:game", "GameMode:Tag", "source:coins:shop:pack1"
    ProgressionStatus status = ProgressionStatus::Start;
    std::vector<std::string> parts;
    std::optional<int64_t> score;
    std::optional<double> value;   // design value or resource amount
  };

  void Initialize() override { initialized = true; }
  void SetEnabled(bool e) override { enabled = e; }
  void ProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2 = "",
                        const std::string& part3 = "", std::optional<int64_t> score = std::nullopt) override;
  void DesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt) override;
  void ResourceEvent(ResourceFlow flow, const std::string& currency, double amount, const std::string& itemType,
                     const std::string& itemId) override;

  // The event ids sent, in order.
  std::vector<std::string> EventIds() const;

  bool initialized = false;
  bool enabled = true;
  std::vector<Event> events;
};

}  // namespace mu
