#pragma once
// Push service for tests: registers with `token` at the next update; OpenNotification plays the
// player opening a push.
#include "platform/device/callback_queue.h"
#include "platform/device/push_service.h"

namespace mu {

class FakePushService : public PushService {
 public:
  void Initialize(const PushConfig& c, std::function<void(const std::string& token)> onRegistered) override {
    ++initCalls;
    config = c;
    queue_.Post([this, onRegistered = std::move(onRegistered)] {
      registered_ = true;
      if (onRegistered) onRegistered(token);
    });
  }
  void SetOnOpened(std::function<void(const std::string& payload)> onOpened) override { onOpened_ = std::move(onOpened); }
  bool IsRegistered() const override { return registered_; }
  std::string Token() const override { return registered_ ? token : ""; }
  void Update(double realDt) override { queue_.Update(realDt); }

  // Delivers "the player opened a push" at the next update.
  void OpenNotification(const std::string& payload) {
    queue_.Post([this, payload] {
      if (onOpened_) onOpened_(payload);
    });
  }

  std::string token = "fake-push-token";
  PushConfig config;
  int initCalls = 0;

 private:
  bool registered_ = false;
  std::function<void(const std::string&)> onOpened_;
  CallbackQueue queue_;
};

}  // namespace mu
