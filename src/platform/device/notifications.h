#pragma once
// Local notifications: channels, notifications with explicit identifiers scheduled at a wall-clock
// time (Unix seconds, UTC) or some seconds from now, cancelling, and the ones already displayed.
// Scheduling an identifier again replaces it. Schedules survive restarts.
#include <cstdint>
#include <string>
#include <vector>

namespace mu {

enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
  int id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  int64_t fireAt = 0;   // Unix seconds
};

class Notifications {
 public:
  virtual ~Notifications() = default;

  // Registers (or updates) a channel.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual std::vector<NotificationChannel> Channels() const = 0;
  // Schedules the notification, replacing one with the same id; false (with a warning) when its
  // channel is not registered.
  virtual bool Schedule(const LocalNotification& notification) = 0;
  // Schedules it `seconds` from now.
  bool ScheduleIn(LocalNotification notification, int64_t seconds) {
    notification.fireAt = NowSeconds() + seconds;
    return Schedule(notification);
  }
  // Removes a scheduled notification (nothing if the id is not scheduled).
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // Clears the displayed notifications of the game.
  virtual void RemoveDisplayed() = 0;
  // Pending notifications, earliest first.
  virtual std::vector<LocalNotification> Scheduled() const = 0;
  // Notifications that have fired and are still shown.
  virtual std::vector<LocalNotification> Displayed() const = 0;
  // The clock the schedule is measured against.
  virtual int64_t NowSeconds() const = 0;
  // Moves due notifications to the displayed ones.
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
