/*
 * Reuses eight icons for each burst: a flight scatters them around the start, sends each to the
 * target in its own time, and the last landing hides the holder again. The tweens share one id, so
 * a new burst can stop the previous one as a whole before it takes the icons over.
 */
#include "meta/flying_currencies.h"

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

FlyingCurrencies::FlyingCurrencies(UIRect* parent) {
  animatedCurrenciesPanel = parent->Add<UIRect>("AnimatedCurrenciesPanel");
  animatedCurrenciesPanel->Stretch();
  animatedCurrenciesPanel->pivot = {0, 0};
  for (int i = 0; i < kCount; ++i) {
    // Placed by canvas points: anchored at the holder's bottom-left corner.
    UIImage* icon = UIFactory::Image(animatedCurrenciesPanel, "Currency" + std::to_string(i), sprites::kCoin, {0, 0},
                                     {84, 84}, Color::White(), 0, 0);
    icon->pivot = {0.5f, 0.5f};
    icon->preserveAspect = true;
    icon->SetActive(false);
    animatedCurrencies[static_cast<size_t>(i)] = icon;
  }
  animatedCurrenciesPanel->SetActive(false);
}

void FlyingCurrencies::Fly(const std::string& sprite, Vec2 start, Vec2 target, std::function<void()> onLand) {
  Engine& engine = animatedCurrenciesPanel->engine();
  // Tweens left from the previous burst would otherwise keep moving the same icons and land them
  // in the middle of the new flight.
  if (engine.tweens().Kill(kTweenId) > 0)
    for (UIImage* icon : animatedCurrencies) icon->SetActive(false);
  onLand_ = std::move(onLand);
  animatedCurrenciesPanel->SetActive(true);
  for (UIImage* icon : animatedCurrencies) {
    icon->sprite = sprite;
    icon->SetActive(true);
    // A few units apart, so the burst fans out as the icons take their own times.
    Vec2 offset{static_cast<float>(engine.random.Range(-8, 8)), static_cast<float>(engine.random.Range(-5, 5))};
    // With the default unit of 9 the icons start from -72 to 63 units beside `start` and from -45
    // to 36 above or below it.
    offset = offset * offsetUnit;
    icon->anchoredPosition = start + offset;
    float seconds = engine.random.Range(1.f, 1.7f);
    DOAnchorPos(icon, target, seconds)
        .SetId(kTweenId)
        .SetDelay(0.1f)
        .SetEase(Ease::InOutBack)
        .OnComplete([this, icon] { Landed(icon); });
  }
}

int FlyingCurrencies::Flying() const {
  int n = 0;
  for (const UIImage* icon : animatedCurrencies) n += icon->activeSelf() ? 1 : 0;
  return n;
}

void FlyingCurrencies::Landed(UIImage* icon) {
  // The icon is switched off before the count below, so the last one to land finds zero still
  // flying.
  icon->SetActive(false);
  if (onLand_) onLand_();
  if (Flying() == 0) animatedCurrenciesPanel->SetActive(false);
}

}  // namespace mu
