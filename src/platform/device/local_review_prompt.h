#pragma once
// The review prompt of desktop builds: there is no store, so it logs the request and answers
// `result` after `delay` real seconds.
#include "platform/device/callback_queue.h"
#include "platform/device/review_prompt.h"

namespace mu {

class LocalReviewPrompt : public ReviewPrompt {
 public:
  void RequestReview(std::function<void(ReviewResult)> done) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  ReviewResult result = ReviewResult::Launched;
  double delay = 0.5;
  int requests = 0;

 private:
  CallbackQueue queue_;
};

}  // namespace mu
