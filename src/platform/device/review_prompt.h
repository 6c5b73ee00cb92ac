#pragma once
// The store's in-app review prompt. The answer runs on the main thread during a later Update:
// Launched when the prompt was shown (the store never says whether the player rated), otherwise
// Declined.
#include <functional>

namespace mu {

enum class ReviewResult { Launched, Declined };

class ReviewPrompt {
 public:
  virtual ~ReviewPrompt() = default;
  virtual void RequestReview(std::function<void(ReviewResult)> done) = 0;
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
