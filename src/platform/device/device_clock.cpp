/*
 * Adds an offset to a time source; each new clock becomes the current instance.
 */
#include "platform/device/device_clock.h"

namespace mu {

DeviceClock* DeviceClock::instance = nullptr;

DeviceClock::DeviceClock(WallClock s) : source(s ? std::move(s) : WallClock(SystemWallClock)) {
  previous_ = instance;
  instance = this;
}

DeviceClock::~DeviceClock() {
  if (instance == this) instance = previous_;
}

double DeviceClock::Now() const { return source() + offsetSeconds; }

// Holds a pointer to this clock, which must outlive the function.
WallClock DeviceClock::AsWallClock() const {
  return [this] { return Now(); };
}

}  // namespace mu
