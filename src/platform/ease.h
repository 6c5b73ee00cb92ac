#pragma once
// Easing curves (the standard Penner formulas): map a normalised time 0..1 to a progress value.
// Every curve maps 0 to exactly 0 and 1 to exactly 1; Back and Elastic overshoot in between.
#include <cstdint>

namespace mu {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
  Count
};

// The overshoot of the Back curves when none is given (about 10 %).
constexpr float kEaseOvershoot = 1.70158f;

// Progress of the curve at normalised time t (clamped to 0..1). `overshoot` shapes the Back curves.
float EaseValue(Ease ease, float t, float overshoot = kEaseOvershoot);

// Curve name as written in code ("OutBack"); "Unknown" past the end.
const char* EaseName(Ease ease);

}  // namespace mu
