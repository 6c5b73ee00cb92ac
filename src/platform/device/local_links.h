#pragma once
// Links of desktop builds: the URL is handed to the desktop's opener (xdg-open) as one argument of
// a process started directly, never through a shell, so no character of it is interpreted. Only
// http, https and mailto URLs are opened. With `recordOnly` (headless runs, tests) the argument
// vector is kept in `launched` instead of being started.
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/device/links.h"

namespace mu {

class LocalLinks : public Links {
 public:
  LocalLinks() = default;
  ~LocalLinks() override;
  LocalLinks(const LocalLinks&) = delete;
  LocalLinks& operator=(const LocalLinks&) = delete;

  bool OpenUrl(const std::string& url) override;
  bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override;
  void Update(double realDt) override;

  // The argument vector that opens `url`.
  std::vector<std::string> CommandFor(const std::string& url) const { return {opener, url}; }

  // Opener processes started and not yet collected.
  size_t RunningChildren() const { return children_.size(); }

  std::string opener = "xdg-open";   // looked up on PATH
  bool recordOnly = false;
  std::vector<std::vector<std::string>> launched;   // every argument vector started or recorded
  bool debugEnabled = false;

 private:
  bool Launch(const std::vector<std::string>& argv);
  void Reap();
  std::vector<pid_t> children_;
};

}  // namespace mu
