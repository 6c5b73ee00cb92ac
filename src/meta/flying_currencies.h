#pragma once
// The eight coin or gem icons that fly from a reward into the currency bar: made once, under a
// holder that shows only while they fly. Path: Menus/AnimatedCurrenciesPanel/Currency0..7.
#include <array>
#include <functional>
#include <string>

#include "platform/math.h"

namespace mu {

class UIImage;
class UIRect;

class FlyingCurrencies {
 public:
  static constexpr int kCount = 8;
  static constexpr const char* kTweenId = "CurTween";

  explicit FlyingCurrencies(UIRect* parent);
  // Flies every icon with `sprite` from about `start` to `target` (canvas points); a burst still in
  // the air is cut short first. `onLand` runs as each icon lands (a vibration).
  void Fly(const std::string& sprite, Vec2 start, Vec2 target, std::function<void()> onLand);
  // Icons still in the air.
  int Flying() const;

  // Canvas units per unit of the burst's random offset (whole numbers, x -8..7, y -5..4): the
  // icons start spread around the reward's icon.
  float offsetUnit = 9;

  UIRect* animatedCurrenciesPanel = nullptr;
  std::array<UIImage*, kCount> animatedCurrencies{};

 private:
  void Landed(UIImage* icon);
  std::function<void()> onLand_;
};

}  // namespace mu
