#pragma once
// Tutorial clips of desktop builds: each clip is a length in seconds from a table; playing one
// advances by real time in Update and the renderer draws the matching in-engine animation from
// CurrentClip() and Progress().
#include <map>
#include <string>

#include "platform/device/video_player.h"

namespace mu {

class LocalVideoPlayer : public VideoPlayer {
 public:
  explicit LocalVideoPlayer(std::map<std::string, double> clipTable = {}) : clips(std::move(clipTable)) {}

  bool Play(const std::string& name) override;
  void Stop() override;
  bool IsPlaying() const override { return !current_.empty(); }
  std::string CurrentClip() const override { return current_; }
  float Progress() const override;
  void SetOnFinished(std::function<void(const std::string& name)> onFinished) override {
    onFinished_ = std::move(onFinished);
  }
  void Update(double realDt) override;

  std::map<std::string, double> clips;   // name → seconds

 private:
  std::string current_;
  double duration_ = 0;
  double elapsed_ = 0;
  std::function<void(const std::string&)> onFinished_;
};

}  // namespace mu
