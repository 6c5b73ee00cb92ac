#pragma once
// Game analytics of desktop builds: one JSON line per event in dataDir/analytics_a.jsonl, with a
// UTC timestamp and the random install id (nothing else that identifies the player).
#include <memory>
#include <string>

#include "platform/device/device_files.h"
#include "platform/device/jsonl_file.h"
#include "platform/device/game_analytics.h"

namespace mu {

class LocalGameAnalytics : public GameAnalytics {
 public:
  // The file is bounded by `limits` (rotated beside itself, see JsonlFile).
  LocalGameAnalytics(const std::string& dataDir, WallClock clock = SystemWallClock, JsonlLimits limits = {});
  ~LocalGameAnalytics() override;

  void Initialize() override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void ProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2 = "",
                        const std::string& part3 = "", std::optional<int64_t> score = std::nullopt) override;
  void DesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt) override;
  void ResourceEvent(ResourceFlow flow, const std::string& currency, double amount, const std::string& itemType,
                     const std::string& itemId) override;

  const std::string& path() const;
  bool debugEnabled = false;

 private:
  // Writes one event line made of the common fields and `fields` (a JSON object).
  template <typename J>
  void Write(const std::string& type, const std::string& eventId, J fields);

  std::unique_ptr<JsonlFile> file_;
  WallClock clock_;
  std::string installId_;
  bool enabled_ = true;
  bool initialized_ = false;
};

}  // namespace mu
