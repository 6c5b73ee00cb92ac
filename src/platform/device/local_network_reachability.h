#pragma once
// Reachability of desktop builds: a setting (reachable unless told otherwise, e.g. by a command-line
// flag), since the game needs no network to run.
#include "platform/device/network_reachability.h"

namespace mu {

class LocalNetworkReachability : public NetworkReachability {
 public:
  explicit LocalNetworkReachability(bool isReachable = true) : reachable(isReachable) {}
  bool IsReachable() const override { return reachable; }
  bool reachable;
};

}  // namespace mu
