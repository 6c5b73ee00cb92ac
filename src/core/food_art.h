#pragma once
// The mega foods and the ghost bonus, made by code: a burger, a donut, a cake, a pizza and a
// little ghost with a glow, coloured in their vertices and standing on the arena floor (towards
// the camera is -z). Shapes fit a cube of the template's size.
#include <string_view>

#include "platform/render_components.h"

namespace mu::food_art {

// The shape for a template name ("Burger", "Donut", "Cake", "Pizza", "GhostBonus"); false when the
// name has no art of its own (the template's plain shape is used then).
bool Make(std::string_view name, float size, Mesh& out);

// The arena floor: soft grass tiles in two close shades of `grass`, with lighter tufts and a few
// flowers scattered by a fixed pattern (the same arena every run).
Mesh Floor(Vec2 size, Color grass);
// The water around the arena (size), with a sandy beach round the floor (floor) and bands of
// lighter water that fade outwards.
Mesh Water(Vec2 size, Vec2 floor, Color water);

}  // namespace mu::food_art
