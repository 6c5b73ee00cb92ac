#include "platform/device/local_notifications.h"

#include <filesystem>

#include "platform/log.h"

namespace mu {

LocalNotifications::LocalNotifications(const std::string& dataDir, WallClock wallClock)
    : NotificationBook(std::move(wallClock)), path_(DataFilePath(dataDir, "notifications.json")) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string why = path_ + ": cannot read the file";
  auto text = ReadTextFile(path_, kMaxUserFileBytes);
  if (text && FromJson(*text, path_, &why)) return;
  // A damaged schedule is set aside rather than lost or trusted; the game schedules anew.
  LogWarn("Notifications", "the schedule is damaged ({}); it is kept as {}.bad and starts empty", why, path_);
  std::filesystem::rename(path_, path_ + ".bad", ec);
}

void LocalNotifications::Changed() { WriteTextFileAtomic(path_, ToJson()); }

}  // namespace mu
