#pragma once
// The schedule of local notifications kept in memory: channels, pending notifications by id and
// the displayed ones, measured against a wall clock. The local and the fake notifications are this
// book plus, respectively, a file and a record of calls.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/device_files.h"
#include "platform/device/notifications.h"

namespace mu {

class NotificationBook : public Notifications {
 public:
  explicit NotificationBook(WallClock clock = SystemWallClock);

  void RegisterChannel(const NotificationChannel& channel) override;
  std::vector<NotificationChannel> Channels() const override;
  bool Schedule(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void RemoveDisplayed() override;
  std::vector<LocalNotification> Scheduled() const override;
  std::vector<LocalNotification> Displayed() const override { return displayed_; }
  int64_t NowSeconds() const override;
  void Update(double realDt) override;

  // The whole book as JSON text, and back. FromJson checks the kind of every value and returns
  // false (book unchanged) on text of the wrong shape, with one line naming `name` and the key in
  // *error.
  std::string ToJson() const;
  bool FromJson(const std::string& text, const std::string& name = "notifications", std::string* error = nullptr);

  WallClock clock;
  size_t maxDisplayed = 50;   // the oldest displayed ones drop out beyond this
  bool debugEnabled = false;

 protected:
  // Called after every change of channels, schedule or displayed list.
  virtual void Changed() {}
  // Called for each notification as it fires.
  virtual void Fired(const LocalNotification& n);

  std::map<std::string, NotificationChannel> channels_;
  std::map<int, LocalNotification> scheduled_;
  std::vector<LocalNotification> displayed_;
};

}  // namespace mu
