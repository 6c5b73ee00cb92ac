#pragma once
// Tweens of UI rects and pictures, named the way menu code says them (DOAnchorPos and friends),
// on top of the engine's generic tweens. Each tween is owned by the widget it animates, so it
// dies with it.
#include "platform/tween.h"

namespace mu {

class UIRect;
class UIImage;
class UIText;

Tween DOAnchorPos(UIRect* rect, Vec2 to, float duration);
Tween DOAnchorPosX(UIRect* rect, float x, float duration);
Tween DOAnchorPosY(UIRect* rect, float y, float duration);
Tween DOSizeDelta(UIRect* rect, Vec2 to, float duration);
// The rect's own scale (x and y together).
Tween DOScale(UIRect* rect, float to, float duration);
// The group alpha of the rect and its subtree.
Tween DOGroupAlpha(UIRect* rect, float alpha, float duration);
Tween DOFillAmount(UIImage* image, float to, float duration);
Tween DOColor(UIImage* image, Color to, float duration);
Tween DOFade(UIImage* image, float alpha, float duration);
Tween DOFade(UIText* text, float alpha, float duration);

}  // namespace mu
