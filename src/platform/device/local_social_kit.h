#pragma once
// Social kit of desktop builds: there is no social network to log in to; it initialises at the
// next update and counts activations. Its screen never covers the game.
#include "platform/device/callback_queue.h"
#include "platform/device/social_kit.h"

namespace mu {

class LocalSocialKit : public SocialKit {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void(bool ok)> done, std::function<void(bool gameVisible)> onGameVisible) override {
    onGameVisible_ = std::move(onGameVisible);
    queue_.Post([this, done = std::move(done)] {
      initialized_ = true;
      if (done) done(true);
    });
  }
  void ActivateApp() override { ++activations; }
  void Update(double realDt) override { queue_.Update(realDt); }

  int activations = 0;

 private:
  bool initialized_ = false;
  std::function<void(bool)> onGameVisible_;
  CallbackQueue queue_;
};

}  // namespace mu
