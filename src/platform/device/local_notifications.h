#pragma once
// Local notifications of desktop builds: the book is kept in dataDir/notifications.json, rewritten
// after every change, so a schedule survives restarts. A notification that falls due is logged and
// moved to the displayed ones (also those that fell due while the game was closed).
#include <string>

#include "platform/device/notification_book.h"

namespace mu {

class LocalNotifications : public NotificationBook {
 public:
  explicit LocalNotifications(const std::string& dataDir, WallClock clock = SystemWallClock);
  const std::string& path() const { return path_; }

 protected:
  void Changed() override;

 private:
  std::string path_;
};

}  // namespace mu
