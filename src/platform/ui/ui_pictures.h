#pragma once
// Pictures made while the game runs (the players' profile pictures from the game services): RGBA
// by sprite name ("picture/<user id>"), for the renderer to pack on first use. A UIImage shows one
// by naming it in `sprite`, like any picture of the atlas.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/game_services.h"

namespace mu {

class UIPictures {
 public:
  // Registers (or replaces) the picture of that name; an empty picture is not registered.
  static void Put(const std::string& name, std::shared_ptr<const UserPicture> picture);
  // The picture of that name, or null.
  static const UserPicture* Find(const std::string& name);
  // Bumped on every Put: the renderer packs a replaced picture again.
  static uint64_t Version(const std::string& name);
  static void Clear();
  static constexpr const char* kPrefix = "picture/";
};

}  // namespace mu
