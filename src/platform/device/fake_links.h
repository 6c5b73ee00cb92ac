#pragma once
// Links for tests: what the game asked to open, and the answer it gets. Like the local links it
// refuses what is not http, https or mailto, so a test sees the same answer the player would.
#include <string>
#include <vector>

#include "platform/device/link_rules.h"
#include "platform/device/links.h"

namespace mu {

class FakeLinks : public Links {
 public:
  struct Mail {
    std::string address, subject, body;
  };
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return succeed && IsOpenableUrl(url);
  }
  bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override {
    mails.push_back({address, subject, body});
    return succeed && BuildMailtoUrl(address, subject, body).has_value();
  }
  bool succeed = true;
  std::vector<std::string> urls;
  std::vector<Mail> mails;
};

}  // namespace mu
