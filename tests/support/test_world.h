#pragma once
// A headless test world: a fresh engine with a fixed seed and a manual clock, a temporary data
// directory of its own with a profile store in it, the scriptable device-service doubles (ticked
// every frame, like the game's), and helpers to step frames or seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/device_services.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/device/fake_game_analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace mu::testing {

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class TestWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  explicit TestWorld(uint64_t seed = 12345)
      : engine(MakeConfig(seed)), prefs(dataDir.str()), services(MakeFakeServices()), fakes(services->fakes) {
    // No advert arrives unless a test provides one (SetLoaded, CompleteLoad, loadMode).
    fakes.ads->loadMode = {FakeAdsSdk::LoadMode::Hold, FakeAdsSdk::LoadMode::Hold, FakeAdsSdk::LoadMode::Hold};
    DeviceServices* s = services.get();
    engine.AddHook(Phase::Update, nullptr, [this, s] { s->Update(engine.time.unscaledDeltaTime); }, -1000);
  }

  // Steps n frames of 1/60 s.
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Steps whole frames of 1/60 s until `seconds` of real time have passed.
  void StepSeconds(double seconds) { engine.RunFor(seconds, kFrame); }

  // A rewarded video ready to show, or none (the advertising double's rewarded unit).
  void SetRewardedVideoReady(bool ready) { fakes.ads->SetLoaded(AdUnit::RewardedVideo, ready); }
  // Design events sent so far whose text starts with `prefix` ("GameMode:").
  int DesignEvents(const std::string& prefix) const {
    int n = 0;
    for (const std::string& id : fakes.gameAnalytics->EventIds()) n += id.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  static EngineConfig MakeConfig(uint64_t seed) {
    EngineConfig c;
    c.seed = seed;
    return c;
  }

  TempDir dataDir;
  Engine engine;
  PlayerPrefs prefs;
  std::unique_ptr<DeviceServices> services;
  FakeDevices& fakes;
};

}  // namespace mu::testing
