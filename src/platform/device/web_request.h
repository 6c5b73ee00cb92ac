#pragma once
// A web request returning text. The answer always runs on the main thread during a later Update,
// never inside GetText.
#include <functional>
#include <string>

namespace mu {

struct WebResponse {
  bool ok = false;
  int status = 0;        // HTTP status when there was one
  std::string text;
  std::string error;
};

class WebRequest {
 public:
  virtual ~WebRequest() = default;
  virtual void GetText(const std::string& url, std::function<void(const WebResponse&)> done) = 0;
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
