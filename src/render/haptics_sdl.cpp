/*
 * Turns haptic patterns into rumble on one SDL device. Open looks for a controller first and tries
 * a haptic device only if none can rumble; until it succeeds, Play does nothing. The destructor
 * gives back the device and the subsystems that Open acquired.
 */
#include "render/haptics_sdl.h"

#include <SDL.h>

#include <algorithm>

#include "platform/log.h"

namespace mu {

SdlRumble::~SdlRumble() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (haptic_) SDL_HapticClose(haptic_);
  // Devices are closed before this, since quitting the subsystems would leave their handles
  // invalid.
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool SdlRumble::Open() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
    LogInfo("Haptics", "no haptics subsystem ({}); haptic patterns are only counted", SDL_GetError());
    return false;
  }
  subsystems_ = true;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) {
      controller_ = c;
      LogInfo("Haptics", "rumble on the controller '{}'", SDL_GameControllerName(c));
    } else if (c) {
      SDL_GameControllerClose(c);
    }
  }
  if (!controller_ && SDL_NumHaptics() > 0) {
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
      LogInfo("Haptics", "rumble on the haptic device '{}'", SDL_HapticName(0));
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
  if (!available()) LogInfo("Haptics", "no rumble device; haptic patterns are only counted");
  return available();
}

void SdlRumble::Play(HapticPattern pattern) {
  const HapticRumble r = RumbleFor(pattern);
  // Scales 0..1 to SDL's 16-bit motor range: 0.5 becomes 32767, and the clamp keeps larger values
  // from wrapping.
  auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 65535.f); };
  if (controller_) {
    SDL_GameControllerRumble(controller_, motor(r.low), motor(r.high), static_cast<Uint32>(r.milliseconds));
  } else if (haptic_) {
    // This call takes a single strength, so the stronger of the two motors stands for both.
    SDL_HapticRumblePlay(haptic_, std::max(r.low, r.high), static_cast<Uint32>(r.milliseconds));
  }
}

}  // namespace mu
