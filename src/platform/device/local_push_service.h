#pragma once
// Push service of desktop builds: nothing is ever pushed; registering only reports a random token
// made for this run (it identifies nothing and is not stored).
#include "platform/device/callback_queue.h"
#include "platform/device/push_service.h"

namespace mu {

class LocalPushService : public PushService {
 public:
  void Initialize(const PushConfig& config, std::function<void(const std::string& token)> onRegistered) override;
  void SetOnOpened(std::function<void(const std::string& payload)> onOpened) override { onOpened_ = std::move(onOpened); }
  bool IsRegistered() const override { return !token_.empty(); }
  std::string Token() const override { return token_; }
  void Update(double realDt) override { queue_.Update(realDt); }

  PushConfig config;

 private:
  std::string token_;
  std::function<void(const std::string&)> onOpened_;
  CallbackQueue queue_;
};

}  // namespace mu
