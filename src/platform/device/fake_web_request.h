#pragma once
// Web requests for tests: answers from `responses` (a failure for any other URL) at the next
// update, or holds every request until Release with `hold`.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/callback_queue.h"
#include "platform/device/web_request.h"

namespace mu {

class FakeWebRequest : public WebRequest {
 public:
  void GetText(const std::string& url, std::function<void(const WebResponse&)> done) override {
    requested.push_back(url);
    if (hold) {
      held_.push_back({url, std::move(done)});
      return;
    }
    Answer(url, std::move(done));
  }
  void Update(double realDt) override { queue_.Update(realDt); }

  // Answers every held request from the table as it is now.
  void Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& [url, done] : held) Answer(url, std::move(done));
  }

  std::map<std::string, WebResponse> responses;
  bool hold = false;
  std::vector<std::string> requested;

 private:
  void Answer(const std::string& url, std::function<void(const WebResponse&)> done) {
    WebResponse r;
    if (auto it = responses.find(url); it != responses.end())
      r = it->second;
    else
      r.error = "no scripted response";
    queue_.Post([r, done = std::move(done)] {
      if (done) done(r);
    });
  }
  std::vector<std::pair<std::string, std::function<void(const WebResponse&)>>> held_;
  CallbackQueue queue_;
};

}  // namespace mu
