#pragma once
// Local notifications for tests: the in-memory book on a clock the test sets (`now`), plus a record
// of the calls. FireNow displays a scheduled one at once.
#include <string>
#include <vector>

#include "platform/device/notification_book.h"

namespace mu {

class FakeNotifications : public NotificationBook {
 public:
  FakeNotifications() : NotificationBook([this] { return static_cast<double>(now); }) {}

  bool Schedule(const LocalNotification& n) override {
    calls.push_back("Schedule:" + std::to_string(n.id));
    return NotificationBook::Schedule(n);
  }
  void Cancel(int id) override {
    calls.push_back("Cancel:" + std::to_string(id));
    NotificationBook::Cancel(id);
  }
  void CancelAll() override {
    calls.push_back("CancelAll");
    NotificationBook::CancelAll();
  }
  void RemoveDisplayed() override {
    calls.push_back("RemoveDisplayed");
    NotificationBook::RemoveDisplayed();
  }
  // Fires a scheduled notification now, whatever its time; false when it is not scheduled.
  bool FireNow(int id) {
    auto it = scheduled_.find(id);
    if (it == scheduled_.end()) return false;
    it->second.fireAt = now;
    Update(0);
    return true;
  }

  int64_t now = 1'800'000'000;   // Unix seconds
  std::vector<std::string> calls;

 protected:
  void Fired(const LocalNotification&) override {}
};

}  // namespace mu
