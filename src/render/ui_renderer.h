#pragma once
// Draws a UI tree (platform/ui) in screen space with the batch: images (simple, sliced, filled),
// texts, the caret of the focused input field; scroll views clip their content with a scissor.
#include "platform/ui/ui_image.h"
#include "render/batch.h"
#include "render/font_cache.h"
#include "render/texture_atlas.h"

namespace mu {

class UICanvas;
class UIRect;
class UIImage;
class UIText;

class UIRenderer {
 public:
  UIRenderer(Batch& batch, TextureAtlas& sprites, TextureAtlas& glyphs, FontCache& fonts);
  // Where pictures made at run time are packed (none: they draw as plain rectangles).
  void SetPictures(class PictureSlots* pictures) { pictures_ = pictures; }
  // Draws the canvas over the whole window; `time` blinks the caret.
  void Draw(UICanvas& canvas, float time);

 private:
  struct Xf {
    float a = 1;
    Vec2 b{};
    Vec2 operator()(Vec2 p) const { return p * a + b; }
  };
  struct Clip {
    bool on = false;
    UIBox box;  // canvas units
  };
  void DrawNode(UIRect* node, Color tint, Xf xf, Clip clip);
  void DrawImage(const UIImage& img, UIBox r, Color c, float a);
  void DrawSprite(const AtlasRegion* reg, UIImage::Type type, const UIImage& img, UIBox r, Color c, float a);
  void DrawText(const UIText& t, UIBox r, Color tint, float a);
  void QuadUV(UIBox r, float u0, float v0, float u1, float v1, Color c, float atlas);
  void Triangle(const Vec3 p[3], const Vec2 uv[3], Color c, float atlas);
  void ApplyClip(const Clip& c);
  UIBox Apply(const Xf& xf, UIBox r) const;

  Batch& batch_;
  TextureAtlas& sprites_;
  TextureAtlas& glyphs_;
  FontCache& fonts_;
  FontCache::Layout layout_;
  // A rect turned about the screen axis (its local rotation's z) turns its subtree about its pivot
  // when drawn; layout and hit-testing ignore it. The turn of every rotated ancestor, composed:
  // p -> (m00 p.x + m01 p.y, m10 p.x + m11 p.y) + t.
  struct Turn {
    bool on = false;
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    Vec2 t{};
    Vec2 operator()(Vec2 p) const { return {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y}; }
  };
  Turn turn_;
  Vec2 origin_{};  // the canvas viewport's corner in window pixels
  float scale_ = 1;  // pixels per canvas unit
  float time_ = 0;
  class PictureSlots* pictures_ = nullptr;
};

}  // namespace mu
