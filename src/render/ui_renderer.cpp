/*
 * Walks a canvas tree depth first and turns its active nodes into quads and triangles for the
 * batch. Draw stores the scale, origin and time that the other methods read; DrawNode then hands
 * tint, pressed scaling and clip down by value, while the rotation sits in turn_ and is saved and
 * restored around each subtree. Vertices stay in canvas units up to the batch's matrix, and only
 * text sizing and scissor boxes go through pixels. QuadUV and Triangle apply the turn last, after
 * layout and scaling are settled.
 */
#include "render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "render/picture_slots.h"

namespace mu {

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr float kPi = 3.14159265f;
}  // namespace

UIRenderer::UIRenderer(Batch& batch, TextureAtlas& sprites, TextureAtlas& glyphs, FontCache& fonts)
    : batch_(batch), sprites_(sprites), glyphs_(glyphs), fonts_(fonts) {}

void UIRenderer::Draw(UICanvas& canvas, float time) {
  time_ = time;
  canvas.Layout();
  scale_ = canvas.scaleFactor();
  origin_ = {canvas.viewport().x, canvas.viewport().y};
  Vec2 size = canvas.canvasSize();
  // Column-major: canvas (0, 0) goes to clip (-1, -1) and the canvas size to (1, 1), with y
  // upwards. On a canvas 800 wide, x = 400 gives 2 / 800 * 400 - 1 = 0, the middle.
  float m[16] = {2 / size.x, 0, 0, 0, 0, 2 / size.y, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  batch_.Begin(m, sprites_.texture(), glyphs_.texture());
  canvas.ForEachChildRect([this](UIRect* c) { DrawNode(c, Color::White(), {}, {}); });
  batch_.Flush();
  batch_.SetScissor(0, 0, -1, -1);
}

// Mapping one corner and scaling the size is enough because Xf holds only a uniform scale and a
// shift; rotation is kept apart in turn_.
UIBox UIRenderer::Apply(const Xf& xf, UIBox r) const {
  Vec2 p = xf(r.Min());
  return {p.x, p.y, r.w * xf.a, r.h * xf.a};
}

void UIRenderer::ApplyClip(const Clip& c) {
  if (!c.on) {
    batch_.SetScissor(0, 0, -1, -1);
    return;
  }
  // Rounded outwards, so pixels the box covers only in part are kept: at scale 1.5, x = 3 and w =
  // 5 give 4 to 12, not 4.5 to 12.
  int x = static_cast<int>(std::floor(c.box.x * scale_)), y = static_cast<int>(std::floor(c.box.y * scale_));
  int x1 = static_cast<int>(std::ceil((c.box.x + c.box.w) * scale_));
  int y1 = static_cast<int>(std::ceil((c.box.y + c.box.h) * scale_));
  // Scissor boxes are window pixels: the canvas's band starts at its viewport's corner.
  int ox = static_cast<int>(origin_.x), oy = static_cast<int>(origin_.y);
  // The clamp matters when nested clips do not overlap: a negative size is what the unclipped case
  // passes, so an empty box has to stay at zero.
  batch_.SetScissor(x + ox, y + oy, std::max(0, x1 - x), std::max(0, y1 - y));
}

void UIRenderer::DrawNode(UIRect* node, Color tint, Xf xf, Clip clip) {
  if (!node->activeSelf()) return;
  if (node->alpha < 1) {
    tint.a *= std::max(0.f, node->alpha);
    // Leaving here is fine without a restore, since neither turn_ nor the scissor has been touched
    // yet.
    if (tint.a <= 0.002f) return;  // a faded-out group draws nothing
  }
  UIBox r = Apply(xf, node->canvasRect());
  // Saved for the restore at the end; without it the siblings drawn next would inherit this node's
  // rotation.
  const Turn outerTurn = turn_;
  if (!(node->transform.localRotation() == Quat::Identity())) {
    const float z = node->transform.localEulerAngles().z * (kPi / 180.f);
    if (std::fabs(z) > 1e-6f) {
      // turn' = turn o (rotation about the pivot c): p -> M (R (p - c) + c) + t.
      const Vec2 c = xf(node->canvasPivot());
      const float cs = std::cos(z), sn = std::sin(z);
      Turn n;
      n.on = true;
      n.m00 = turn_.m00 * cs + turn_.m01 * sn;
      n.m01 = -turn_.m00 * sn + turn_.m01 * cs;
      n.m10 = turn_.m10 * cs + turn_.m11 * sn;
      n.m11 = -turn_.m10 * sn + turn_.m11 * cs;
      // The pivot minus its rotated self, the shift that keeps the pivot in place. For c = (10, 0)
      // and 90 degrees, R c = (0, 10) and rc = (10, -10), so c lands on (10, 0) again.
      const Vec2 rc{c.x - (cs * c.x - sn * c.y), c.y - (sn * c.x + cs * c.y)};
      n.t = {turn_.m00 * rc.x + turn_.m01 * rc.y + turn_.t.x, turn_.m10 * rc.x + turn_.m11 * rc.y + turn_.t.y};
      turn_ = n;
    }
  }
  Color ownTint = tint;  // the node's own picture
  if (auto* button = dynamic_cast<UIButton*>(node)) {
    // A disabled button shows its own grey picture at full strength and fades what is on it.
    if (button->interactable) ownTint = Mul(tint, button->StateTint());
    tint = Mul(tint, button->StateTint());
    if (button->state() == UIButton::State::Pressed) {
      // Shrink the whole button about its centre while held.
      Vec2 c = r.Center();
      float s = button->pressedScale;
      // New transform: c + (T(p) - c) * s = (a s) p + (b s + c (1 - s)).
      xf = {xf.a * s, xf.b * s + c * (1 - s)};
      // The box was worked out before the shrink, and both the picture and the clip below use it.
      r = Apply(xf, node->canvasRect());
    }
  }
  if (auto* img = dynamic_cast<UIImage*>(node)) {
    Color c = Mul(img->DrawColor(), ownTint);
    if (c.a > 0.002f) DrawImage(*img, r, c, xf.a);
  } else if (auto* text = dynamic_cast<UIText*>(node)) {
    DrawText(*text, r, tint, xf.a);
  }
  // The node's own picture is already drawn, so its clip box affects only the children and the
  // caret. Nested clips can only narrow, as each is intersected with the one outside it.
  Clip inner = clip;
  if (node->clipChildren) {
    inner.box = clip.on ? clip.box.Intersect(r) : r;
    inner.on = true;
    ApplyClip(inner);
  }
  node->ForEachChildRect([&](UIRect* c) { DrawNode(c, tint, xf, inner); });
  if (auto* field = dynamic_cast<UIInputField*>(node); field && field->focused() && field->textComponent) {
    // A blinking caret after the text.
    if (std::fmod(time_, 1.0f) < 0.6f) {
      const UIText& t = *field->textComponent;
      int px = std::max(1, static_cast<int>(std::lround(t.fontSize * scale_ * xf.a)));
      // Measured in pixels and brought back to canvas units. px already contains xf.a, so the
      // width must not be scaled by it again.
      float w = fonts_.Measure(t.font, px, t.text) / scale_;
      UIBox tr = Apply(xf, t.canvasRect());
      float h = t.fontSize * 1.1f * xf.a;
      // All four corners share one texture coordinate in the white block, so the caret takes its
      // colour from the tint alone.
      QuadUV({tr.x + w + 2 * xf.a, tr.y + (tr.h - h) * 0.5f, 3 * xf.a, h}, sprites_.white().u0, sprites_.white().v0,
             sprites_.white().u0, sprites_.white().v0, Mul(t.color, tint), 0);
    }
  }
  // Siblings drawn after this node need the outer scissor back.
  if (node->clipChildren) ApplyClip(clip);
  turn_ = outerTurn;
}

void UIRenderer::QuadUV(UIBox r, float u0, float v0, float u1, float v1, Color c, float atlas) {
  // v0 is the top row of the picture; the quad's top edge is y + h.
  Vec3 p[4] = {{r.x, r.y, 0}, {r.x + r.w, r.y, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x, r.y + r.h, 0}};
  Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  // Turning the corners here, after the box is final, lets callers work with upright boxes
  // throughout.
  if (turn_.on)
    for (Vec3& q : p) {
      Vec2 t = turn_({q.x, q.y});
      q = {t.x, t.y, 0};
    }
  batch_.Quad(p, uv, c, atlas);
}

void UIRenderer::Triangle(const Vec3 p[3], const Vec2 uv[3], Color c, float atlas) {
  if (!turn_.on) {
    batch_.Triangle(p, uv, c, atlas);
    return;
  }
  Vec3 q[3];
  for (int i = 0; i < 3; ++i) {
    Vec2 t = turn_({p[i].x, p[i].y});
    q[i] = {t.x, t.y, 0};
  }
  batch_.Triangle(q, uv, c, atlas);
}

// Draws the shadow first so that it lies beneath the picture. Filled images get none. A name found
// in neither the atlas nor the run-time pictures leaves a null region, which DrawSprite replaces
// with the white block.
void UIRenderer::DrawImage(const UIImage& img, UIBox r, Color c, float a) {
  if (img.shadow && img.type != UIImage::Type::Filled) {
    const std::string& name = img.shadowSprite.empty() ? img.sprite : img.shadowSprite;
    const AtlasRegion* reg = name.empty() ? nullptr : sprites_.Find(name);
    float g = img.shadowSpread * a;
    // Grown by the spread on every side: a 100 x 40 box at (0, 0) with offset (0, -4) and spread 2
    // becomes 104 x 44 at (-2, -6).
    UIBox sr{r.x + img.shadowOffset.x * a - g, r.y + img.shadowOffset.y * a - g, r.w + 2 * g, r.h + 2 * g};
    Color shadow = img.ShadowDrawColor();
    Color sc{shadow.r, shadow.g, shadow.b, shadow.a * c.a};
    DrawSprite(reg, UIImage::Type::Sliced, img, sr, sc, a);
  }
  const AtlasRegion* reg = img.sprite.empty() ? nullptr : sprites_.Find(img.sprite);
  if (!reg && pictures_ && !img.sprite.empty()) reg = pictures_->Find(img.sprite);
  DrawSprite(reg, img.type, img, r, c, a);
}

void UIRenderer::DrawSprite(const AtlasRegion* reg, UIImage::Type type, const UIImage& img, UIBox r, Color c, float a) {
  const AtlasRegion& s = reg ? *reg : sprites_.white();
  if (img.preserveAspect && reg && reg->h > 0) {
    float aspect = static_cast<float>(reg->w) / reg->h;
    // The picture is fitted inside the box and centred: a 64 x 32 region in a 100 x 100 box has
    // aspect 2, so it becomes 100 x 50, moved up by 25.
    if (r.w / std::max(1e-3f, r.h) > aspect) {
      float w = r.h * aspect;
      r = {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    } else {
      float h = r.w / aspect;
      r = {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
    }
  }
  if (type == UIImage::Type::Sliced && reg && reg->border > 0) {
    float b = reg->border / std::max(0.01f, img.pixelsPerUnitMultiplier) * a;
    // In a box narrower than two borders the corners shrink to meet in the middle. Their texture
    // part stays whole, so they are squeezed rather than cut, and the empty middle cells are
    // skipped below.
    b = std::min({b, r.w * 0.5f, r.h * 0.5f});
    float bu = reg->border / static_cast<float>(sprites_.width());
    float bv = reg->border / static_cast<float>(sprites_.height());
    float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    float ys[4] = {r.y + r.h, r.y + r.h - b, r.y + b, r.y};  // top to bottom
    float us[4] = {s.u0, s.u0 + bu, s.u1 - bu, s.u1};
    float vs[4] = {s.v0, s.v0 + bv, s.v1 - bv, s.v1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        UIBox q{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
        if (q.w <= 0 || q.h <= 0) continue;
        QuadUV(q, us[i], vs[j], us[i + 1], vs[j + 1], c, 0);
      }
    return;
  }
  if (type == UIImage::Type::Filled) {
    float f = Clamp01(img.fillAmount);
    if (f <= 0) return;
    if (img.fillMethod == UIImage::FillMethod::Horizontal) {
      // Box and texture range are cut by the same fraction, so the picture is revealed, not
      // squashed.
      QuadUV({r.x, r.y, r.w * f, r.h}, s.u0, s.v0, s.u0 + (s.u1 - s.u0) * f, s.v1, c, 0);
      return;
    }
    if (img.fillMethod == UIImage::FillMethod::Vertical) {
      // Fills from the bottom, where v1 lies: with v from 0 to 1 and f = 0.25, the lowest quarter
      // shows v 0.75 to 1.
      QuadUV({r.x, r.y, r.w, r.h * f}, s.u0, s.v1 - (s.v1 - s.v0) * f, s.u1, s.v1, c, 0);
      return;
    }
    // Radial from the top, a fan through the rect's corners so the edges stay straight.
    Vec2 ctr = r.Center();
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // The sign carries the direction, negative being clockwise. f is above zero here, so the
    // divisions by sweep below have a nonzero divisor.
    float start = kPi / 2, sweep = 2 * kPi * f * (img.fillClockwise ? -1 : 1);
    std::vector<float> angles{start};
    float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    // atan2 answers within one turn, while the sweep may reach 2 pi either way from the top, so
    // each corner is tried a turn earlier and later too. For a square half filled clockwise, the
    // corner at pi/4 gives rel 0.25 and is kept; the one at 3 pi/4 gives -0.25, then 1.75 a turn
    // earlier, and is dropped.
    for (int turn = -1; turn <= 1; ++turn)
      for (float ca : cornerAngles) {
        float t = ca + turn * 2 * kPi;
        float rel = (t - start) / sweep;
        if (rel > 0 && rel < 1) angles.push_back(t);
      }
    angles.push_back(start + sweep);
    // Sorted by progress along the sweep, which works in both directions; the start and end angles
    // stay at the ends.
    std::sort(angles.begin() + 1, angles.end() - 1, [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
    auto edge = [&](float ang) {
      float dx = std::cos(ang), dy = std::sin(ang);
      float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
      return Vec2{ctr.x + dx * t, ctr.y + dy * t};
    };
    auto uvOf = [&](Vec2 p) {
      return Vec2{s.u0 + (p.x - r.x) / r.w * (s.u1 - s.u0), s.v1 - (p.y - r.y) / r.h * (s.v1 - s.v0)};
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
      Vec2 p1 = edge(angles[i]), p2 = edge(angles[i + 1]);
      Vec3 tri[3] = {{ctr.x, ctr.y, 0}, {p1.x, p1.y, 0}, {p2.x, p2.y, 0}};
      Vec2 uv[3] = {uvOf(ctr), uvOf(p1), uvOf(p2)};
      Triangle(tri, uv, c, 0);
    }
    return;
  }
  QuadUV(r, s.u0, s.v0, s.u1, s.v1, c, 0);
}

void UIRenderer::DrawText(const UIText& t, UIBox r, Color tint, float a) {
  if (t.text.empty()) return;
  Color c = Mul(t.color, tint);
  if (c.a <= 0.002f) return;
  // The pressed scale goes into the glyph size itself: font size 20 at scale 1.5 and a = 0.9 is
  // laid out at 27 pixels.
  int px = std::max(1, static_cast<int>(std::lround(t.fontSize * scale_ * a)));
  float rx = r.x * scale_, ry = r.y * scale_, rw = r.w * scale_, rh = r.h * scale_;
  fonts_.LayoutText(t.font, px, t.text, t.wrap ? rw : 0, t.lineSpacing, t.AlignX(), layout_);
  if (t.bestFit && (layout_.width > rw + 0.5f || layout_.height > rh + 0.5f)) {
    // Shrink in steps until it fits (sizes are whole pixels; a few tries are enough).
    int minPx = std::max(1, static_cast<int>(std::lround(t.minFontSize * scale_ * a)));
    for (int tries = 0; tries < 8 && px > minPx && (layout_.width > rw + 0.5f || layout_.height > rh + 0.5f); ++tries) {
      float f = std::min(layout_.width > 0 ? rw / layout_.width : 1.f, layout_.height > 0 ? rh / layout_.height : 1.f);
      // Each try drops at least one pixel and jumps by the overflow ratio: 40 pixels at f = 0.8
      // goes to 32. The minimum size wins even if the text still does not fit.
      px = std::max(minPx, std::min(px - 1, static_cast<int>(px * f)));
      fonts_.LayoutText(t.font, px, t.text, t.wrap ? rw : 0, t.lineSpacing, t.AlignX(), layout_);
    }
  }
  float x0 = std::round(rx + (rw - layout_.width) * t.AlignX());
  // The text's upper edge, with y upwards; AlignY 0 rests it on the bottom. A 40 pixel text in a
  // 100 pixel box at 0.5 has its top at 70 and spans 30 to 70. Rounding keeps the origin on whole
  // pixels.
  float top = std::round(ry + layout_.height + (rh - layout_.height) * t.AlignY());
  auto emit = [&](Color col, Vec2 off) {
    for (const FontCache::Placed& g : layout_.glyphs) {
      float gx = x0 + g.x + off.x, gt = top - g.y + off.y;
      UIBox q{gx / scale_, (gt - g.glyph->h) / scale_, g.glyph->w / scale_, g.glyph->h / scale_};
      const AtlasRegion& reg = g.glyph->region;
      // Coloured glyphs keep their own colours and take only the alpha.
      Color gc = g.glyph->colour ? Color{1, 1, 1, col.a} : col;
      QuadUV(q, reg.u0, reg.v0, reg.u1, reg.v1, gc, 1);
    }
  };
  if (t.shadow) emit(Mul(t.shadowColor, {1, 1, 1, tint.a}), {std::round(t.shadowOffset.x * scale_), std::round(t.shadowOffset.y * scale_)});
  emit(c, {0, 0});
}

}  // namespace mu
