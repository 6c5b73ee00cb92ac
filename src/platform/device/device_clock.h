#pragma once
// The device's clock: the one time of day every real-time rule reads (DateTime::Now, the daily
// bonus, the spin wheel, reminders, analytics stamps). It reads a source (the system clock unless
// a test gives another) and adds an offset that the command line (--clock-offset HOURS) and the
// script driver (`clock HOURS`) can move, so a day can pass in a second.
#include "platform/device/device_files.h"

namespace mu {

class DeviceClock {
 public:
  explicit DeviceClock(WallClock source = SystemWallClock);
  ~DeviceClock();
  DeviceClock(const DeviceClock&) = delete;
  DeviceClock& operator=(const DeviceClock&) = delete;

  // The clock DateTime::Now reads: the last one made that still lives (null: the system clock).
  static DeviceClock* instance;

  // Seconds since the Unix epoch (UTC) as the device sees them: the source plus the offset.
  double Now() const;
  // Moves the device's time by `seconds` (negative goes back).
  void MoveBy(double seconds) { offsetSeconds += seconds; }
  // This clock as a WallClock for the services that keep time stamps.
  WallClock AsWallClock() const;

  WallClock source;
  double offsetSeconds = 0;

 private:
  DeviceClock* previous_ = nullptr;
};

}  // namespace mu
