#pragma once
// Remote configuration for tests: the values the next fetch will activate are set by the test;
// fetches succeed, fail or wait for CompleteFetch.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/callback_queue.h"
#include "platform/device/remote_config.h"

namespace mu {

class FakeRemoteConfig : public RemoteConfig {
 public:
  void Fetch(std::function<void(bool ok)> done = {}) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  // Answers a held fetch (at the next update).
  void CompleteFetch(bool ok);
  // Activates `remoteValues` at once, as if a fetch had just succeeded.
  void ActivateNow() { Activate(remoteValues); }

  std::map<std::string, std::string> remoteValues;   // what a successful fetch activates
  bool fetchSucceeds = true;
  bool holdFetch = false;
  int fetchCalls = 0;

 private:
  void Answer(bool ok, std::function<void(bool)> done);
  std::vector<std::function<void(bool)>> held_;
  CallbackQueue queue_;
};

}  // namespace mu
