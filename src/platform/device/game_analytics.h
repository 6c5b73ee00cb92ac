#pragma once
// Analytics back-end "game analytics": progression events (a match started / completed with its
// score), design events ("Category:Value" texts with an optional number) and resource events
// (currency gained or spent). Fire and forget: nothing is confirmed or retried.
#include <cstdint>
#include <optional>
#include <string>

namespace mu {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
const char* ProgressionStatusName(ProgressionStatus status);
const char* ResourceFlowName(ResourceFlow flow);

class GameAnalytics {
 public:
  virtual ~GameAnalytics() = default;
  // Starts the back-end (the local one writes events sent before it too).
  virtual void Initialize() = 0;
  // Collection on or off (consent); events sent while off are dropped.
  virtual void SetEnabled(bool enabled) = 0;
  // A progression step, e.g. (Complete, "1.0.3", "game", "", 3000).
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2 = "",
                                const std::string& part3 = "", std::optional<int64_t> score = std::nullopt) = 0;
  // A design event, e.g. "GameMode:Tag".
  virtual void DesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt) = 0;
  // Currency gained (Source) or spent (Sink).
  virtual void ResourceEvent(ResourceFlow flow, const std::string& currency, double amount,
                             const std::string& itemType, const std::string& itemId) = 0;
};

}  // namespace mu
