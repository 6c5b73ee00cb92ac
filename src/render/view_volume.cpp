/*
 * Builds a camera's view-projection matrix and splits such a matrix into planes for culling. A
 * matrix from ViewProjectionOf gives From world-space planes, so Sees takes a world-space centre
 * and radius.
 */
#include "render/view_volume.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace mu {

std::array<float, 16> ViewProjectionOf(const RenderCamera& cam, float aspect) {
  const SceneObject& o = *cam.owner;
  Vec3 cp = o.transform.position();
  Quat cq = o.transform.rotation();
  glm::mat4 world = glm::translate(glm::mat4(1), glm::vec3(cp.x, cp.y, cp.z)) * glm::mat4_cast(glm::quat(cq.w, cq.x, cq.y, cq.z));
  // The mirror comes after the inverse: a point 5 units ahead has z = 5 in camera space and
  // becomes -5, which GL sees as in front.
  glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
  glm::mat4 proj = cam.orthographic
                       ? glm::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect, -cam.orthographicSize,
                                    cam.orthographicSize, cam.nearClip, cam.farClip)
                       : glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClip, cam.farClip);
  glm::mat4 vp = proj * view;
  std::array<float, 16> out;
  std::memcpy(out.data(), glm::value_ptr(vp), sizeof(float) * 16);
  return out;
}

ViewVolume ViewVolume::From(const float* m) {
  // Rows of the column-major matrix combined (Gribb and Hartmann): w +- x, w +- y, w +- z.
  auto row = [&](int r) { return glm::vec4(m[r], m[4 + r], m[8 + r], m[12 + r]); };
  const glm::vec4 w = row(3);
  const glm::vec4 p[6] = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
  ViewVolume v;
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(glm::vec3(p[i]));
    // Dividing by the normal's length turns plane values into distances, comparable with a radius;
    // a zero normal is left undivided.
    if (len <= 0) len = 1;
    for (int k = 0; k < 4; ++k) v.planes[i][k] = p[i][k] / len;
  }
  return v;
}

bool ViewVolume::Sees(Vec3 c, float radius) const {
  for (const auto& q : planes)
    if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -radius) return false;
  return true;
}

}  // namespace mu
