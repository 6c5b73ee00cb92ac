#include "platform/device/local_notifications.h"

#include <filesystem>

#include "platform/log.h"

namespace mu {

LocalNotifications::LocalNotifications(const std::string& dataDir, WallClock wallClock)
    : NotificationBook(std::move(wallClock)), path_(DataFilePath(dataDir, "notifications.json")) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  auto text = ReadTextFile(path_);
  if (text && FromJson(*text)) return;
  // A damaged schedule is set aside rather than lost or trusted; the game schedules anew.
  LogWarn("Notifications", "{} is damaged; it is kept as {}.bad and the schedule starts empty", path_, path_);
  std::filesystem::rename(path_, path_ + ".bad", ec);
}

void LocalNotifications::Changed() { WriteTextFileAtomic(path_, ToJson()); }

}  // namespace mu
