/*
 * Tracks the playing clip as a plain timer: Play looks up its length, Update adds real time, and
 * reaching that length clears the state and passes the clip's name to the finish handler.
 */
#include "platform/device/local_video_player.h"

#include <algorithm>

#include "platform/log.h"

namespace mu {

bool LocalVideoPlayer::Play(const std::string& name) {
  auto it = clips.find(name);
  if (it == clips.end()) {
    LogWarn("Video", "no clip named '{}'", name);
    return false;
  }
  current_ = name;
  duration_ = std::max(0.0, it->second);
  elapsed_ = 0;
  return true;
}

void LocalVideoPlayer::Stop() {
  current_.clear();
  elapsed_ = 0;
}

float LocalVideoPlayer::Progress() const {
  if (current_.empty()) return 0;
  // A zero-length clip reads as complete until the next Update ends it, and the division below
  // never sees zero.
  if (duration_ <= 0) return 1;
  return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void LocalVideoPlayer::Update(double realDt) {
  if (current_.empty()) return;
  elapsed_ += std::max(0.0, realDt);
  if (elapsed_ < duration_) return;
  // Clear the state first: the handler may start the next clip.
  const std::string finished = current_;
  current_.clear();
  elapsed_ = 0;
  if (onFinished_) onFinished_(finished);
}

}  // namespace mu
