#pragma once
// The advertising SDK of desktop builds. Adverts "load" after a delay in real time and are filled
// at a configured rate (seeded, so runs repeat); a shown advert is a full-screen screen of the game
// itself (ScreenState) with a countdown, a close button once it may be closed, and, for rewarded
// videos, the reward when it has run to its end. Headless runs let it close itself.
#include <array>
#include <cstdint>

#include "platform/device/ads_sdk.h"
#include "platform/device/callback_queue.h"
#include "platform/random.h"

namespace mu {

struct LocalAdsConfig {
  double initDelay = 0.3;                            // real seconds until Initialize answers
  bool initSucceeds = true;
  std::array<double, kAdUnitCount> loadDelay = {1.5, 2.0, 1.0};   // per AdUnit
  std::array<float, kAdUnitCount> fillRate = {1, 1, 1};           // chance that a load is filled
  std::array<double, kAdUnitCount> duration = {5, 15, 4};         // length of the advert
  // The close (skip, for a rewarded video) button appears after this many seconds; closing a
  // rewarded video before its end pays nothing.
  std::array<double, kAdUnitCount> closeAfter = {5, 5, 2};
  // Seconds after the end at which the advert closes itself; < 0: it waits for the player.
  double autoCloseAfterEnd = -1;
  std::string rewardType = "reward";
  int rewardAmount = 1;
  uint64_t seed = 1;
};

class LocalAdsSdk : public AdsSdk {
 public:
  explicit LocalAdsSdk(const LocalAdsConfig& config = {});

  void SetPrivacy(const AdPrivacy& privacy) override;
  AdPrivacy privacy() const override { return privacy_; }
  void SetPauseGameOnShow(bool pause) override { pauseGameOnShow = pause; }
  void Initialize(InitDone done) override;
  bool IsInitialized() const override { return initialized_; }
  void SetListener(Listener listener) override { listener_ = std::move(listener); }
  void Load(AdUnit unit) override;
  bool IsLoaded(AdUnit unit) const override;
  void Show(AdUnit unit) override;
  bool IsShowing() const override { return screen_.visible; }
  AdScreenState ScreenState() const override { return screen_; }
  bool CloseAdvert() override;
  void Update(double realDt) override;
  // Runs the advert on screen to its end at once and closes it, as a player who watched it all
  // and pressed close (scripts and tests): a rewarded video earns first. False when none shows.
  bool FinishAdvert();

  LocalAdsConfig config;
  bool pauseGameOnShow = false;
  bool debugEnabled = false;

 private:
  enum class Slot { Idle, Loading, Loaded };
  void Post(AdEvent event);
  void FinishLoad(AdUnit unit, uint64_t token);
  void AdvanceScreen(double realDt);
  void CloseScreen();

  AdPrivacy privacy_;
  bool initialized_ = false;
  Listener listener_;
  std::array<Slot, kAdUnitCount> slots_{};
  std::array<uint64_t, kAdUnitCount> loadTokens_{};
  AdScreenState screen_;
  bool screenOpened_ = false;   // the Opened event has been delivered: the countdown runs
  Random random_;
  CallbackQueue queue_;
};

}  // namespace mu
