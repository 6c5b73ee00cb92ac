/*
 * Turns normalised time into progress by choosing one formula per curve. EaseValue settles both
 * ends first and then switches on the curve, handing the bounce and elastic shapes to the helpers
 * above it. The functions keep no changing state, so a result depends only on the arguments.
 */
#include "platform/ease.h"

#include <cmath>

namespace mu {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

float OutBounce(float t) {
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The same curve turned round in both time and value.
float InBounce(float t) { return 1.f - OutBounce(1.f - t); }

// Elastic curves with amplitude 1; `period` is the length of one wobble in normalised time.
float InElastic(float t, float period) {
  // A quarter period of shift puts the sine at -1 when t is 1, so the negated product ends at 1.
  float s = period / 4.f;
  float u = t - 1.f;
  return -(std::exp2(10.f * u) * std::sin((u - s) * (2.f * kPi) / period));
}

float OutElastic(float t, float period) {
  float s = period / 4.f;
  return std::exp2(-10.f * t) * std::sin((t - s) * (2.f * kPi) / period) + 1.f;
}

float InOutElastic(float t) {
  constexpr float period = 0.3f * 1.5f;
  float s = period / 4.f;
  // Maps t to -1..1 so the halves meet at u = 0. There the wave is -1, and both formulas give 0.5.
  float u = t * 2.f - 1.f;
  float wave = std::sin((u - s) * (2.f * kPi) / period);
  if (u < 0) return -0.5f * std::exp2(10.f * u) * wave;
  return std::exp2(-10.f * u) * wave * 0.5f + 1.f;
}

}  // namespace

// s is the overshoot and matters only to the Back curves. The negated comparison also sends a NaN
// time to 0.
float EaseValue(Ease ease, float t, float s) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.f);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.f;
      return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      float u = 2.f * t - 2.f;
      return 0.5f * u * u * u + 1.f;
    }
    // Near t = 0 this approaches 2^-10, about 0.001, not 0, so the exact start depends on the
    // early return above.
    case Ease::InExpo: return std::exp2(10.f * (t - 1.f));
    case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::exp2(20.f * t - 10.f);
      return 0.5f * (2.f - std::exp2(-20.f * t + 10.f));
    // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; that is the
    // pull backwards.
    case Ease::InBack: return t * t * ((s + 1.f) * t - s);
    case Ease::OutBack: {
      float u = t - 1.f;
      return u * u * ((s + 1.f) * u + s) + 1.f;
    }
    case Ease::InOutBack: {
      // Both halves use the enlarged overshoot, about 2.59 for the default, and meet at 0.5 when u
      // is 1.
      float s2 = s * 1.525f;
      float u = t * 2.f;
      if (u < 1.f) return 0.5f * (u * u * ((s2 + 1.f) * u - s2));
      u -= 2.f;
      return 0.5f * (u * u * ((s2 + 1.f) * u + s2) + 2.f);
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a full bounce at double speed and half height; t = 0.75 gives OutBounce(0.5)
    // * 0.5 + 0.5, about 0.883.
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2.f) * 0.5f : OutBounce(t * 2.f - 1.f) * 0.5f + 0.5f;
    case Ease::InElastic: return InElastic(t, 0.3f);
    case Ease::OutElastic: return OutElastic(t, 0.3f);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::Count: break;
  }
  // Count or a value outside the enum behaves as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's number, so the names must stay in the order of Ease.
  static const char* const kNames[] = {"Linear",    "InSine",    "OutSine",     "InOutSine", "InQuad",
                                       "OutQuad",   "InOutQuad", "InCubic",     "OutCubic",  "InOutCubic",
                                       "InExpo",    "OutExpo",   "InOutExpo",   "InBack",    "OutBack",
                                       "InOutBack", "InBounce",  "OutBounce",   "InOutBounce", "InElastic",
                                       "OutElastic", "InOutElastic"};
  auto i = static_cast<size_t>(ease);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}

}  // namespace mu
