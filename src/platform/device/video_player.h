#pragma once
// Tutorial video clips by name. One clip plays at a time, advanced by real time in Update; the
// finished callback runs when a clip reaches its end (not when it is stopped).
#include <functional>
#include <string>

namespace mu {

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;
  // Starts the clip from its beginning (replacing the one playing); false for an unknown name.
  virtual bool Play(const std::string& name) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  // The clip playing ("" when none).
  virtual std::string CurrentClip() const = 0;
  // 0 at the start, 1 at the end.
  virtual float Progress() const = 0;
  virtual void SetOnFinished(std::function<void(const std::string& name)> onFinished) = 0;
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
