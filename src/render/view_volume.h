#pragma once
// What a camera sees: its view-projection matrix, and the view volume as six planes for culling
// (a software driver transforms and bins every vertex it is handed, seen or not).
#include <array>

#include "platform/math.h"

namespace mu {

class RenderCamera;

// Column-major view-projection of a camera for a viewport of the given aspect (width / height).
// The game's cameras look down their +Z; GL's look down -Z.
std::array<float, 16> ViewProjectionOf(const RenderCamera& cam, float aspect);

struct ViewVolume {
  // Planes a x + b y + c z + d >= 0 inside, normalised: left, right, bottom, top, near, far.
  float planes[6][4] = {};
  static ViewVolume From(const float* viewProj);
  // Whether any part of the sphere can be in view (a sphere near a corner may pass: loose).
  bool Sees(Vec3 centre, float radius) const;
};

}  // namespace mu
