#pragma once
// The two analytics back-ends and remote configuration, set up at start-up. Back-end 2 (game
// analytics) takes progression events (a match started / completed with its score) and design
// events ("Category:Value"); back-end 1 (app analytics) takes named events without parameters
// (the advertising steps). The game's event wrappers (GA_...) live on the game manager and send
// through the three calls below; nothing is confirmed, queued by the game or retried.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene_object.h"

namespace mu {

class RemoteConfig;
class GameAnalytics;
class AppAnalytics;

class AnalyticsManager : public SceneObject {
 public:
  explicit AnalyticsManager(std::string objectName = "AnalyticsManager", SceneObject* parent = nullptr);
  ~AnalyticsManager() override;
  static AnalyticsManager* instance;

  bool debugEnabled = false;
  bool isInitialized = false;
  // The application's version text: the first part of every progression event.
  std::string applicationVersion = MUNCHORA_VERSION;

  // --- Wiring (the game world): the device's back-ends and remote configuration ---
  GameAnalytics* gameAnalytics = nullptr;
  AppAnalytics* appAnalytics = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  // Without a remote configuration service: a settable table and whether it counts as arrived.
  bool isRemoteConfigReady = false;
  std::map<std::string, std::string> remoteValues;
  // Back-end 1's dependency check found what it needs (its application object exists).
  bool isAppAnalyticsAvailable = false;
  int eventsSent = 0;  // events handed to the back-ends

  // Sets up both back-ends and asks for remote values (start-up).
  void Initialize();
  // A progression step of a match: start (no score) or complete (with the score). The parts are
  // the application's version and "game".
  void SendProgressionEvent(bool complete, std::optional<int> score = std::nullopt);
  // A design event, "GameMode:Tag".
  void SendDesignEvent(const std::string& text);
  // A named event of back-end 1, "ad_request_rewardedvideo".
  void SendNamedEvent(const std::string& eventName);

  // Whether remote values have arrived.
  bool IsRemoteConfigReady() const;
  // A remote value as text, or the fallback while remote configuration is not ready.
  std::string GetRemoteValue(const std::string& key, const std::string& fallback) const;

 private:
  // Cleared when the manager goes, so a late dependency answer finds nobody to call.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mu
