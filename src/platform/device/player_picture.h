#pragma once
// Profile pictures of generated players: a round monster face on a coloured background, made from
// the player's id so that the same player always looks the same.
#include <string>

#include "platform/device/game_services.h"

namespace mu {

// Fills `out` with a size × size RGBA picture for `userId`.
void DrawPlayerPicture(const std::string& userId, UserPicture& out, int size = 64);

}  // namespace mu
