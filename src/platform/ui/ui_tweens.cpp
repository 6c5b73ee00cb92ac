/*
 * Starts animations on widget fields through the tween system of the widget's own engine. The
 * widget is passed first as the owner, followed by the address of a field inside that same widget,
 * so pointer and owner share one lifetime. The widget pointer is dereferenced at once and must not
 * be null.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mu {

Tween DOAnchorPos(UIRect* r, Vec2 to, float d) { return r->engine().tweens().ToVec2(r, &r->anchoredPosition, to, d); }
// Targets x alone, so another tween can drive y at the same time.
Tween DOAnchorPosX(UIRect* r, float x, float d) { return r->engine().tweens().ToFloat(r, &r->anchoredPosition.x, x, d); }
Tween DOAnchorPosY(UIRect* r, float y, float d) { return r->engine().tweens().ToFloat(r, &r->anchoredPosition.y, y, d); }
Tween DOSizeDelta(UIRect* r, Vec2 to, float d) { return r->engine().tweens().ToVec2(r, &r->sizeDelta, to, d); }
// One number serves both axes: 1.2 ends at the scale (1.2, 1.2).
Tween DOScale(UIRect* r, float to, float d) { return r->engine().tweens().ToVec2(r, &r->scale, {to, to}, d); }
Tween DOGroupAlpha(UIRect* r, float a, float d) { return r->engine().tweens().ToFloat(r, &r->alpha, a, d); }
Tween DOFillAmount(UIImage* i, float to, float d) { return i->engine().tweens().ToFloat(i, &i->fillAmount, to, d); }
Tween DOColor(UIImage* i, Color to, float d) { return i->engine().tweens().ToColor(i, &i->color, to, d); }
Tween DOFade(UIImage* i, float a, float d) { return i->engine().tweens().Fade(i, &i->color, a, d); }
Tween DOFade(UIText* t, float a, float d) { return t->engine().tweens().Fade(t, &t->color, a, d); }

}  // namespace mu
