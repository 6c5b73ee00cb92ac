/*
 * Opens web and mail links by starting an opener program for each. OpenUrl and OpenMail check
 * their input and share Launch, which keeps the process id in children_; Update and the destructor
 * collect those that have exited.
 */
#include "platform/device/local_links.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>

#include "platform/device/link_rules.h"
#include "platform/host.h"
#include "platform/log.h"

namespace mu {

LocalLinks::~LocalLinks() { Reap(); }

bool LocalLinks::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    LogWarn("Links", "refused to open '{}': only http, https and mailto links are opened", url);
    return false;
  }
  return Launch(CommandFor(url));
}

bool LocalLinks::OpenMail(const std::string& address, const std::string& subject, const std::string& body) {
  auto url = BuildMailtoUrl(address, subject, body);
  if (!url) {
    LogWarn("Links", "refused to write a mail to '{}': not a single mail address", address);
    return false;
  }
  return Launch(CommandFor(*url));
}

bool LocalLinks::Launch(const std::vector<std::string>& argv) {
  launched.push_back(argv);
  if (debugEnabled) LogDebug("Links", "{} {}", argv[0], argv.size() > 1 ? argv[1] : "");
  if (recordOnly) return true;
  // Without processes the host opens the link itself; argv.back() is the URL because CommandFor
  // puts it last.
  if (!host::CanStartProcesses()) return host::OpenUrlInBrowser(argv.back());

  pid_t pid = 0;
  const int rc = host::StartProgram(argv, pid);
  if (rc != 0) {
    LogWarn("Links", "cannot start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void LocalLinks::Reap() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    // WNOHANG keeps the game from waiting on a running opener. ECHILD means there is no such child
    // left to collect, so the entry is dropped too.
    const pid_t r = waitpid(children_[i], &status, WNOHANG);
    if (r == children_[i] || (r < 0 && errno == ECHILD)) {
      // The last entry fills the gap and i stays put, so the moved entry is checked next.
      children_[i] = children_.back();
      children_.pop_back();
    } else {
      ++i;
    }
  }
}

void LocalLinks::Update(double) {
  if (!children_.empty()) Reap();
}

}  // namespace mu
