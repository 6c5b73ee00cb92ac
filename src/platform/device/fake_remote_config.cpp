/*
 * Queues one answer per fetch; a success activates remoteValues as they stand when the update
 * runs, before done is called, so the callback can read the new values.
 */
#include "platform/device/fake_remote_config.h"

namespace mu {

void FakeRemoteConfig::Fetch(std::function<void(bool ok)> done) {
  ++fetchCalls;
  if (holdFetch) {
    held_.push_back(std::move(done));
    return;
  }
  Answer(fetchSucceeds, std::move(done));
}

void FakeRemoteConfig::Answer(bool ok, std::function<void(bool)> done) {
  queue_.Post([this, ok, done = std::move(done)] {
    if (ok) Activate(remoteValues);
    if (done) done(ok);
  });
}

void FakeRemoteConfig::CompleteFetch(bool ok) {
  auto held = std::move(held_);
  held_.clear();
  for (auto& d : held) Answer(ok, std::move(d));
}

}  // namespace mu
