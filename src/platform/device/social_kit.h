#pragma once
// The social login kit: initialised once (its completion and a handler told when the kit's own
// screen hides the game and when the game shows again), then the app is "activated" for its
// statistics.
#include <functional>

namespace mu {

class SocialKit {
 public:
  virtual ~SocialKit() = default;
  virtual bool IsInitialized() const = 0;
  // `done(ok)` runs during a later Update; `onGameVisible(false)` while the kit's screen covers the
  // game, `(true)` when the game is shown again.
  virtual void Initialize(std::function<void(bool ok)> done, std::function<void(bool gameVisible)> onGameVisible) = 0;
  virtual void ActivateApp() = 0;
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
