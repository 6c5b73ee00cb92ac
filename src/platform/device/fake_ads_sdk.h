#pragma once
// A scriptable advertising SDK for tests. Every call is recorded; loads succeed, fail or wait for
// the test; a shown advert stays on screen until the test finishes it (or finishes by itself at the
// next update with `autoFinish`). Events still arrive only during Update, as with a real SDK.
#include <array>
#include <string>
#include <vector>

#include "platform/device/ads_sdk.h"
#include "platform/device/callback_queue.h"

namespace mu {

class FakeAdsSdk : public AdsSdk {
 public:
  enum class LoadMode { Succeed, Fail, Hold };  // Hold: waits for CompleteLoad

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

  // Script.
  bool holdInit = false;            // Initialize waits for CompleteInit
  bool initSucceeds = true;
  std::array<LoadMode, kAdUnitCount> loadMode = {LoadMode::Succeed, LoadMode::Succeed, LoadMode::Succeed};
  bool failShow = false;            // Show answers OpenFailed
  bool holdShow = false;            // Show is taken and never answered (an SDK that hangs)
  bool autoFinish = false;          // a shown advert runs to its end and closes at the next update
  bool pauseGameOnShow = false;

  // Answers a held Initialize.
  void CompleteInit(bool ok);
  // Answers a held load of the unit.
  void CompleteLoad(AdUnit unit, bool ok, const std::string& error = "no fill");
  // Makes the unit loaded (or not) at once, without an event.
  void SetLoaded(AdUnit unit, bool loaded);
  // Ends the advert on screen: EarnedReward first for a rewarded video when `watchedToEnd`, then
  // Closed. False when nothing is on screen.
  bool FinishAdvert(bool watchedToEnd);
  // Queues any event for the next update.
  void Emit(const AdEvent& event);

  // Record.
  std::vector<std::string> calls;   // "Initialize", "Load:rewardedvideo", "Show:appopen", "Close"
  std::array<int, kAdUnitCount> loadCalls{};
  std::array<int, kAdUnitCount> showCalls{};
  std::vector<AdEvent> delivered;   // events handed to the listener, in order
  bool HasPendingLoad(AdUnit unit) const { return pendingLoad_[static_cast<int>(unit)]; }

 private:
  AdPrivacy privacy_;
  bool initialized_ = false;
  InitDone heldInit_;
  Listener listener_;
  std::array<bool, kAdUnitCount> loaded_{};
  std::array<bool, kAdUnitCount> pendingLoad_{};
  AdScreenState screen_;
  CallbackQueue queue_;
};

}  // namespace mu
