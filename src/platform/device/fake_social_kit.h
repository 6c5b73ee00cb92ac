#pragma once
// Social kit for tests: initialisation succeeds or fails as scripted; SetGameVisible plays the
// kit's screen covering and uncovering the game.
#include "platform/device/callback_queue.h"
#include "platform/device/social_kit.h"

namespace mu {

class FakeSocialKit : public SocialKit {
 public:
  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void(bool ok)> done, std::function<void(bool gameVisible)> onGameVisible) override {
    ++initCalls;
    onGameVisible_ = std::move(onGameVisible);
    const bool ok = initSucceeds;
    queue_.Post([this, ok, done = std::move(done)] {
      initialized = ok;
      if (done) done(ok);
    });
  }
  void ActivateApp() override { ++activations; }
  void Update(double realDt) override { queue_.Update(realDt); }

  // Delivers the visibility handler call at the next update.
  void SetGameVisible(bool visible) {
    queue_.Post([this, visible] {
      if (onGameVisible_) onGameVisible_(visible);
    });
  }

  bool initSucceeds = true;
  bool initialized = false;
  int initCalls = 0;
  int activations = 0;

 private:
  std::function<void(bool)> onGameVisible_;
  CallbackQueue queue_;
};

}  // namespace mu
