#pragma once
// Haptic patterns as rumble on SDL devices: the first game controller that can rumble, else the
// first haptic device with a rumble effect. Open() fails softly (no device: nothing to feel).
#include "platform/device/haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace mu {

class SdlRumble {
 public:
  SdlRumble() = default;
  ~SdlRumble();
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // Finds a rumble device; false (with a log line) when there is none.
  bool Open();
  bool available() const { return controller_ || haptic_; }
  // Plays one pattern as its rumble (RumbleFor).
  void Play(HapticPattern pattern);

 private:
  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  bool subsystems_ = false;
};

}  // namespace mu
