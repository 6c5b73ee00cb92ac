#pragma once
// The push-notification service: initialised once with the application's push identifier and its
// options; the device token arrives on the main thread during a later Update.
#include <functional>
#include <string>

namespace mu {

struct PushConfig {
  std::string appId;                  // the application's push identifier (a UUID text)
  bool promptForPermission = false;   // ask the player for permission at once
  bool openLinksInApp = false;
  bool showInForeground = true;       // received pushes shown as notifications while playing
};

class PushService {
 public:
  virtual ~PushService() = default;
  virtual void Initialize(const PushConfig& config, std::function<void(const std::string& token)> onRegistered) = 0;
  // Called when the player opens a push notification (with its payload text).
  virtual void SetOnOpened(std::function<void(const std::string& payload)> onOpened) = 0;
  virtual bool IsRegistered() const = 0;
  virtual std::string Token() const = 0;
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
