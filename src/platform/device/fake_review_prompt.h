#pragma once
// The review prompt for tests: answers the scripted result at the next update and counts requests.
#include "platform/device/callback_queue.h"
#include "platform/device/review_prompt.h"

namespace mu {

class FakeReviewPrompt : public ReviewPrompt {
 public:
  void RequestReview(std::function<void(ReviewResult)> done) override {
    ++requests;
    const ReviewResult r = result;
    queue_.Post([r, done = std::move(done)] {
      if (done) done(r);
    });
  }
  void Update(double realDt) override { queue_.Update(realDt); }

  ReviewResult result = ReviewResult::Launched;
  int requests = 0;

 private:
  CallbackQueue queue_;
};

}  // namespace mu
