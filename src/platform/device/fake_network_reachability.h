#pragma once
// Reachability for tests: a switch, and how often it was asked.
#include "platform/device/network_reachability.h"

namespace mu {

class FakeNetworkReachability : public NetworkReachability {
 public:
  bool IsReachable() const override {
    ++queries;
    return reachable;
  }
  bool reachable = true;
  mutable int queries = 0;
};

}  // namespace mu
