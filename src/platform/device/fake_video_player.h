#pragma once
// Tutorial clips for tests: plays any name (or only `knownClips` when it is not empty), records
// what was played, and finishes only when the test says so; the finished callback then runs at
// the next update.
#include <set>
#include <string>
#include <vector>

#include "platform/device/callback_queue.h"
#include "platform/device/video_player.h"

namespace mu {

class FakeVideoPlayer : public VideoPlayer {
 public:
  bool Play(const std::string& name) override {
    played.push_back(name);
    if (!knownClips.empty() && !knownClips.count(name)) return false;
    current_ = name;
    progress = 0;
    return true;
  }
  void Stop() override {
    ++stops;
    current_.clear();
  }
  bool IsPlaying() const override { return !current_.empty(); }
  std::string CurrentClip() const override { return current_; }
  float Progress() const override { return current_.empty() ? 0 : progress; }
  void SetOnFinished(std::function<void(const std::string& name)> f) override { onFinished_ = std::move(f); }
  void Update(double realDt) override { queue_.Update(realDt); }

  // The clip playing reaches its end.
  bool Finish() {
    if (current_.empty()) return false;
    const std::string name = current_;
    current_.clear();
    queue_.Post([this, name] {
      if (onFinished_) onFinished_(name);
    });
    return true;
  }

  std::set<std::string> knownClips;
  float progress = 0;
  std::vector<std::string> played;
  int stops = 0;

 private:
  std::string current_;
  std::function<void(const std::string&)> onFinished_;
  CallbackQueue queue_;
};

}  // namespace mu
