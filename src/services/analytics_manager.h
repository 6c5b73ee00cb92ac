#pragma once
// The analytics event wrappers and remote configuration. For now events are kept in a list (and
// logged when debugEnabled is set) and remote values come from a settable table; the two back-ends
// come with the analytics work.
#include <map>
#include <string>
#include <vector>

#include "platform/scene_object.h"

namespace mu {

class RemoteConfig;

class AnalyticsManager : public SceneObject {
 public:
  struct Event {
    std::string name;
    std::string value;
  };

  explicit AnalyticsManager(std::string name = "AnalyticsManager", SceneObject* parent = nullptr);
  ~AnalyticsManager() override;
  static AnalyticsManager* instance;

  bool debugEnabled = false;
  bool isInitialized = false;
  // Remote configuration: the device's service when wired, else the settable table below.
  RemoteConfig* remoteConfig = nullptr;
  bool isRemoteConfigReady = false;
  std::map<std::string, std::string> remoteValues;
  std::vector<Event> events;

  // Sets up both back-ends (start-up).
  void Initialize();
  // The game-mode event, once per installation and mode.
  void GA_GameModeEvent(const std::string& modeName);
  // The player-skill event, once per installation and level.
  void GA_PlayerSkillEvent(const std::string& skillName);
  // The "start" progression event of a match in that mode.
  void GA_StartProgressionEvent(const std::string& modeName);
  // The last-score events of a finished life.
  void GA_LastScoreEvent(int lastScore, const std::string& modeName);
  // The skin and font purchase counters (the new running count of purchases).
  void GA_SkinCounterEvent(int value);
  void GA_FontCounterEvent(int value);
  // Whether remote values have arrived.
  bool IsRemoteConfigReady() const;
  // A remote value as text, or the fallback while remote configuration is not ready.
  std::string GetRemoteValue(const std::string& key, const std::string& fallback) const;
  // Events of that name so far.
  int Count(const std::string& name) const;

 private:
  void Record(std::string name, std::string value);
};

}  // namespace mu
