#pragma once
// A body material as the game sees it: a name the renderer resolves and a colour whose alpha the
// game changes (see-through bodies). Monsters compare materials by address.
#include <string>

#include "platform/math.h"

namespace mu {

struct Material {
  std::string name;
  Color color = Color::White();
};

}  // namespace mu
