#pragma once
// Web requests of desktop builds. No network library is linked, so a request answers from the
// configured response table, from a file:// URL, or with a failure "no network" — always during
// the next Update. A libcurl implementation can replace this behind the same interface.
#include <map>
#include <string>

#include "platform/device/callback_queue.h"
#include "platform/device/web_request.h"

namespace mu {

class LocalWebRequest : public WebRequest {
 public:
  void GetText(const std::string& url, std::function<void(const WebResponse&)> done) override;
  void Update(double realDt) override { queue_.Update(realDt); }

  std::map<std::string, WebResponse> responses;   // url → canned answer
  bool allowFileUrls = true;
  size_t maxFileBytes = 1 << 20;
  int requests = 0;

 private:
  WebResponse Answer(const std::string& url) const;
  CallbackQueue queue_;
};

}  // namespace mu
