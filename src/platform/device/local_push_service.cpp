/*
 * Answers registration through the queue, so the callback runs from Update; the token is made
 * once, and repeated calls report the same one.
 */
#include "platform/device/local_push_service.h"

#include "platform/device/device_files.h"

namespace mu {

void LocalPushService::Initialize(const PushConfig& c, std::function<void(const std::string& token)> onRegistered) {
  config = c;
  queue_.Post([this, onRegistered = std::move(onRegistered)] {
    if (token_.empty()) token_ = "local-" + RandomHex(16);
    if (onRegistered) onRegistered(token_);
  });
}

}  // namespace mu
