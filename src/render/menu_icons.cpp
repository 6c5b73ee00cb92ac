// The menus' icons, drawn as signed-distance shapes like the rest of the UI art: white shapes the
// UI tints (cart, gift, wheel, video...) and a few in their own colours (crown, palette).
#include <cmath>

#include "platform/ui/ui_sprites.h"
#include "render/procedural_art.h"

namespace mu {

namespace {
constexpr float kPi = 3.14159265f;
Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
using S = ProceduralArt;
}  // namespace

std::vector<ArtSprite> ProceduralArt::GenerateMenuIcons() {
  std::vector<ArtSprite> out;
  auto add = [&](const char* name, Image img, int border = 0) { out.push_back({name, std::move(img), border}); };
  const int I = 128;
  const float c = I * 0.5f;
  const Color white = Color::White();

  {  // Cart: basket, handle, two wheels.
    Image im(I, I);
    std::vector<Vec2> basket = {{30, 40}, {112, 40}, {100, 82}, {42, 82}};
    Fill(im, [&](float x, float y) { return Polygon(x, y, basket) - 4; }, white);
    Fill(im, [&](float x, float y) { return Segment(x, y, 12, 26, 30, 30, 6); }, white);
    Fill(im, [&](float x, float y) { return Segment(x, y, 30, 30, 44, 94, 6); }, white);
    Fill(im, [&](float x, float y) { return Segment(x, y, 44, 94, 104, 94, 6); }, white);
    Fill(im, [&](float x, float y) { return Circle(x, y, 52, 110, 9); }, white);
    Fill(im, [&](float x, float y) { return Circle(x, y, 96, 110, 9); }, white);
    add(sprites::kCart, std::move(im));
  }
  {  // Gift: box, lid, ribbon and bow (the ribbon cut out so it reads when tinted).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float box = std::min(RoundedBox(x, y, c, 84, 42, 30, 6), RoundedBox(x, y, c, 48, 50, 12, 5));
      float ribbon = std::min(RoundedBox(x, y, c, 70, 7, 50, 1), RoundedBox(x, y, c, 58, 60, 3, 1));
      return std::max(box, -ribbon);
    }, white);
    Fill(im, [&](float x, float y) {
      return std::min(std::fabs(Circle(x, y, 48, 26, 12)) - 5, std::fabs(Circle(x, y, 80, 26, 12)) - 5);
    }, white);
    add(sprites::kGift, std::move(im));
  }
  {  // Wheel: a ring with six spokes and a hub, a pointer on top.
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float d = std::fabs(Circle(x, y, c, c + 6, 48)) - 7;
      for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        d = std::min(d, Segment(x, y, c, c + 6, c + std::cos(a) * 46, c + 6 + std::sin(a) * 46, 4));
      }
      return std::min(d, Circle(x, y, c, c + 6, 12));
    }, white);
    std::vector<Vec2> tip = {{50, 2}, {78, 2}, {64, 24}};
    Fill(im, [&](float x, float y) { return Polygon(x, y, tip) - 2; }, white);
    add(sprites::kWheel, std::move(im));
  }
  {  // Crown, in gold with jewels.
    Image im(I, I);
    std::vector<Vec2> crown = {{14, 40}, {40, 62}, {64, 22}, {88, 62}, {114, 40}, {104, 100}, {24, 100}};
    Fill(im, [&](float x, float y) { return Polygon(x, y, crown) - 3; }, Rgb(230, 150, 20));
    std::vector<Vec2> inner = {{20, 48}, {41, 68}, {64, 32}, {87, 68}, {108, 48}, {100, 94}, {28, 94}};
    Fill(im, [&](float x, float y) { return Polygon(x, y, inner); }, Rgb(255, 204, 50));
    Fill(im, [&](float x, float y) { return Circle(x, y, c, 80, 8); }, Rgb(240, 60, 90));
    Fill(im, [&](float x, float y) { return Circle(x, y, 38, 84, 6); }, Rgb(60, 200, 255));
    Fill(im, [&](float x, float y) { return Circle(x, y, 90, 84, 6); }, Rgb(60, 200, 255));
    add(sprites::kCrown, std::move(im));
  }
  {  // Palette with four paint dots.
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float body = Circle(x, y, c, c, 54);
      float hole = Circle(x, y, 84, 86, 12);
      float notch = Circle(x, y, 104, 100, 22);
      return std::max({body, -hole, -notch});
    }, Rgb(250, 236, 210));
    const Color dots[] = {Rgb(255, 80, 90), Rgb(255, 200, 40), Rgb(70, 200, 90), Rgb(60, 140, 255)};
    const Vec2 at[] = {{40, 50}, {62, 34}, {88, 44}, {38, 80}};
    for (int i = 0; i < 4; ++i) Fill(im, [&](float x, float y) { return Circle(x, y, at[i].x, at[i].y, 11); }, dots[i]);
    add(sprites::kPalette, std::move(im));
  }
  {  // Letters: a big serif-less A and a small a, drawn with strokes (the fonts icon).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float a = std::min({Segment(x, y, 18, 108, 46, 22, 8), Segment(x, y, 46, 22, 74, 108, 8),
                          Segment(x, y, 30, 76, 62, 76, 7)});
      float b = std::min(std::fabs(Circle(x, y, 96, 90, 16)) - 6, Segment(x, y, 112, 70, 112, 108, 6));
      return std::min(a, b);
    }, white);
    add(sprites::kLetters, std::move(im));
  }
  {  // Scroll: a rolled sheet with three lines (quests).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float sheet = RoundedBox(x, y, c, c, 36, 48, 8);
      float lines = std::min({RoundedBox(x, y, c, 44, 22, 4, 3), RoundedBox(x, y, c, 64, 22, 4, 3),
                              RoundedBox(x, y, c - 6, 84, 16, 4, 3)});
      return std::max(sheet, -lines);
    }, white);
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, c, 16, 44, 8, 8); }, white);
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, c, 112, 44, 8, 8); }, white);
    add(sprites::kScroll, std::move(im));
  }
  {  // Back: a bold arrow pointing left.
    Image im(I, I);
    std::vector<Vec2> head = {{16, c}, {60, 20}, {60, 108}};
    Fill(im, [&](float x, float y) { return std::min(Polygon(x, y, head) - 4, RoundedBox(x, y, 80, c, 34, 15, 6)); },
         white);
    add(sprites::kBack, std::move(im));
  }
  {  // No signal: three arcs and a dot, crossed out.
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float d = Circle(x, y, c, 100, 9);
      for (float r : {28.f, 52.f}) {
        float arc = std::fabs(Circle(x, y, c, 100, r)) - 6;
        float up = (y - 100) / std::max(1.f, std::hypot(x - c, y - 100));
        d = std::min(d, std::max(arc, up + 0.55f));  // the upper part of each ring only
      }
      return d;
    }, white);
    Fill(im, [&](float x, float y) { return Segment(x, y, 22, 22, 106, 106, 7); }, Rgb(255, 90, 100));
    add(sprites::kNoSignal, std::move(im));
  }
  {  // Pencil.
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      // Along the diagonal from the tip (bottom left) to the end (top right).
      return Segment(x, y, 36, 92, 96, 32, 14);
    }, white);
    std::vector<Vec2> tip = {{14, 114}, {22, 80}, {48, 106}};
    Fill(im, [&](float x, float y) { return Polygon(x, y, tip) - 1; }, white);
    add(sprites::kPencil, std::move(im));
  }
  {  // Swords crossed (free for all).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float a = std::min(Segment(x, y, 26, 26, 96, 96, 7), Segment(x, y, 78, 100, 100, 78, 6));
      float b = std::min(Segment(x, y, 102, 26, 32, 96, 7), Segment(x, y, 28, 78, 50, 100, 6));
      return std::min(a, b);
    }, white);
    add(sprites::kSwords, std::move(im));
  }
  {  // Teams: two heads and shoulders.
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float h1 = Circle(x, y, 42, 44, 18), h2 = Circle(x, y, 86, 44, 18);
      float b1 = std::max(Circle(x, y, 42, 104, 32), y - 104.f);
      float b2 = std::max(Circle(x, y, 86, 104, 32), y - 104.f);
      return std::min({h1, h2, b1, b2});
    }, white);
    add(sprites::kTeams, std::move(im));
  }
  {  // Target: rings and a centre (tag).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float d = Circle(x, y, c, c, 12);
      d = std::min(d, std::fabs(Circle(x, y, c, c, 32)) - 7);
      return std::min(d, std::fabs(Circle(x, y, c, c, 54)) - 7);
    }, white);
    add(sprites::kTarget, std::move(im));
  }
  {  // Storm: a shrinking circle with arrows pointing in (battle royale).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float d = std::fabs(Circle(x, y, c, c, 24)) - 6;
      for (int i = 0; i < 4; ++i) {
        float a = i * kPi / 2 + kPi / 4;
        float ca = std::cos(a), sa = std::sin(a);
        d = std::min(d, Segment(x, y, c + ca * 58, c + sa * 58, c + ca * 38, c + sa * 38, 7));
      }
      return d;
    }, white);
    add(sprites::kStorm, std::move(im));
  }
  {  // Sparkle: soft rays for the reward panel's glow.
    Image im(160, 160);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 160; ++x) {
        float dx = x + 0.5f - 80, dy = y + 0.5f - 80;
        float r = std::hypot(dx, dy) / 80;
        float a = std::atan2(dy, dx);
        float ray = 0.5f + 0.5f * std::cos(a * 12);
        float v = std::max(0.f, 1 - r) * (0.35f + 0.65f * ray * ray);
        im.Blend(x, y, Color::White().WithAlpha(std::min(1.f, v)), 1);
      }
    add(sprites::kSparkle, std::move(im));
  }
  {  // The menus' backdrop pattern: soft white dots on transparent, tinted and tiled by the UI.
    Image im(64, 64);
    Fill(im, [&](float x, float y) { return std::min(Circle(x, y, 16, 16, 6), Circle(x, y, 48, 48, 6)); },
         Color::White(), 1.5f);
    add(sprites::kMenuBackdrop, std::move(im));
  }
  {  // Pointer: a pin pointing down (the spin wheel's flapper), a hole in its head.
    Image im(128, 160);
    std::vector<Vec2> tip = {{22, 56}, {106, 56}, {64, 156}};
    Fill(im, [&](float x, float y) {
      float d = std::min(Circle(x, y, 64, 52, 44), Polygon(x, y, tip) - 2);
      return std::max(d, -Circle(x, y, 64, 52, 14));
    }, white);
    add(sprites::kPointer, std::move(im));
  }
  {  // Ghost: a round head over a body with a scalloped tail, two eye holes (white, tinted).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      // y grows downwards in the picture: the head at the top, the tail's three scallops below.
      float body = std::min(Circle(x, y, c, 52, 40), RoundedBox(x, y, c, 78, 40, 26, 4));
      float scallops = 1e9f;
      for (int k = 0; k < 3; ++k) scallops = std::min(scallops, Circle(x, y, 37.f + k * 27.f, 112, 14));
      body = std::min(std::max(body, y - 100), std::max(scallops, y - 110));
      body = std::max(body, -std::min(Circle(x, y, 48, 112, 7), Circle(x, y, 80, 112, 7)));
      const float eyes = std::min(RoundedBox(x, y, 48, 54, 9, 13, 8), RoundedBox(x, y, 80, 54, 9, 13, 8));
      return std::max(body, -eyes);
    }, white);
    add(sprites::kGhost, std::move(im));
  }
  return out;
}

}  // namespace mu
