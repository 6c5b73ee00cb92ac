/*
 * Counts and logs a request, then answers through the queue with the result copied at request
 * time, so later changes affect only later requests.
 */
#include "platform/device/local_review_prompt.h"

#include "platform/log.h"

namespace mu {

void LocalReviewPrompt::RequestReview(std::function<void(ReviewResult)> done) {
  ++requests;
  LogInfo("Review", "in-app review requested (no store on this platform)");
  const ReviewResult r = result;
  queue_.Post(
      [r, done = std::move(done)] {
        if (done) done(r);
      },
      delay);
}

}  // namespace mu
