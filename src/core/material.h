#pragma once
// A body material as the game sees it is the renderer's material: a name, a kind and a colour
// whose alpha the game changes (see-through bodies). Every renderer pointing at one material
// changes with it; monsters compare materials by address.
#include "platform/render_components.h"

namespace mu {

using Material = RenderMaterial;

}  // namespace mu
