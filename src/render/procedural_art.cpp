/*
 * Draws sprites in memory from signed distances: a shape function gives the distance to its edge,
 * and Fill turns that into pixel coverage and blends one colour. Shapes combine by plain
 * arithmetic: min joins two, max keeps their overlap, max with a negated distance cuts a hole,
 * fabs minus a half width leaves a ring, and subtracting a number grows the shape. Pictures are
 * built back to front, so a later Fill covers an earlier one. GenerateAll makes the interface
 * icons and gathers the other generators' sprites into one list, which Renderer::Init adds to the
 * atlas.
 */
#include "render/procedural_art.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_sprites.h"

namespace mu {

namespace {
constexpr float kPi = 3.14159265f;

Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// Walks round the centre in 2n steps of pi / n, switching between the outer and inner radius. With
// n = 5 that is 10 points 36 degrees apart. Since y grows downwards, the default rot of -pi / 2
// puts the first tip straight up.
std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int n, float rot = -kPi / 2) {
  std::vector<Vec2> p;
  for (int i = 0; i < n * 2; ++i) {
    float r = i % 2 ? inner : outer;
    float a = rot + i * kPi / n;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}
}  // namespace

void ProceduralArt::Fill(Image& img, const std::function<float(float, float)>& sdf, Color c, float feather) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The half-pixel offset samples the distance at the pixel's centre.
      float d = sdf(x + 0.5f, y + 0.5f);
      // Coverage is one half on the edge and runs to 0 and 1 half a feather either side. With
      // feather 1, d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0. The feather must be
      // above zero.
      float cov = Clamp01(0.5f - d / feather);
      if (cov > 0) img.Blend(x, y, c, cov);
    }
}

float ProceduralArt::Circle(float x, float y, float cx, float cy, float r) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

// hw and hh are half sizes that include the rounded corners. The box is shrunk by r, the distance
// to that smaller box is measured, and r is taken off again. With hw = 10 and r = 4, a point 12 to
// the right of the centre has qx = 6 and so lies 6 - 4 = 2 outside.
float ProceduralArt::RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float ProceduralArt::Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // h is how far along the line the nearest point lies, held to 0..1 so the ends come out round.
  // The floor on the squared length avoids a division by zero: when both ends coincide, h is 0 and
  // the shape is a circle.
  float h = Clamp01((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy));
  float ex = px - dx * h, ey = py - dy * h;
  return std::sqrt(ex * ex + ey * ey) - r;
}

float ProceduralArt::Polygon(float x, float y, const std::vector<Vec2>& v) {
  // Distance to the nearest edge, negative inside (even-odd rule).
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last point, which closes the outline without repeating the first
  // point. With an empty list the loop does not run and the result stays 1e9, far outside.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vec2 e = v[j] - v[i], w = Vec2{x, y} - v[i];
    float h = Clamp01(Vec2::Dot(w, e) / std::max(1e-6f, e.SqrLength()));
    d = std::min(d, (w - e * h).Length());
    // Counts the edges crossed by a ray going right from the point; an odd count means inside,
    // whichever way round the points are listed. The first test also ensures the two y values
    // differ, so the division cannot be by zero.
    if (((v[i].y > y) != (v[j].y > y)) && (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

Image ProceduralArt::RoundedRect(int w, int h, float radius, Color c) {
  Image img(w, h);
  // Half sizes are one pixel short of the picture, so the soft edge is not cut off: at 72 pixels
  // wide the shape runs from 1 to 71.
  Fill(img, [&](float x, float y) { return RoundedBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1, h * 0.5f - 1, radius); }, c);
  return img;
}

Image ProceduralArt::Shadow(int size, float radius, float blur) {
  Image img(size, size);
  // The box is inset by blur so that the fade ends exactly at the picture's edge. For size 128 and
  // blur 14, half is 50; t is 1 at 14 pixels inside the box, 0.5 on its edge and 0 at 14 pixels
  // outside.
  float half = size * 0.5f - blur;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = RoundedBox(x + 0.5f, y + 0.5f, size * 0.5f, size * 0.5f, half, half, radius);
      // A smooth falloff outside the box, roughly Gaussian.
      float t = Clamp01(0.5f - d / (2 * blur));
      float a = t * t * (3 - 2 * t);
      img.Blend(x, y, Color::White(), a);
    }
  return img;
}

Image ProceduralArt::VerticalGradient(int w, int h, Color top, Color bottom) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    // Dividing by h - 1 makes the last row exactly the bottom colour; a picture one row high takes
    // the top colour and avoids dividing by zero.
    Color c = Color::Lerp(top, bottom, h > 1 ? static_cast<float>(y) / (h - 1) : 0);
    for (int x = 0; x < w; ++x) img.Blend(x, y, c, 1);
  }
  return img;
}

Image ProceduralArt::Ring(int size, float t) {
  Image img(size, size);
  // r is the middle of the band, set so that the outer edge stays one pixel inside the picture.
  // For size 128 and t = 10, r is 58 and the band covers radii 53 to 63.
  float c = size * 0.5f, r = c - 1 - t * 0.5f;
  Fill(img, [&](float x, float y) { return std::fabs(Circle(x, y, c, c, r)) - t * 0.5f; }, Color::White());
  return img;
}

Image ProceduralArt::SoftDot(int size) {
  Image img(size, size);
  float c = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / c;
      // The opacity falls from 1 at the centre to 0 at the radius c; the cubic on the next line
      // flattens both ends, so neither the peak nor the rim shows a crease.
      float a = Clamp01(1 - d);
      img.Blend(x, y, Color::White(), a * a * (3 - 2 * a));
    }
  return img;
}

std::vector<ArtSprite> ProceduralArt::GenerateAll() {
  std::vector<ArtSprite> out;
  auto add = [&](const char* name, Image img, int border = 0) { out.push_back({name, std::move(img), border}); };
  using S = ProceduralArt;
  const int I = 128;  // icon size
  const float c = I * 0.5f;

  // The border must take in the whole rounded corner, or slicing would stretch the curve. Here the
  // corner ends at 1 + 32 = 33 pixels, inside the border of 34, which leaves 4 plain pixels in the
  // middle.
  add(sprites::kPanel, RoundedRect(72, 72, 32), 34);
  add(sprites::kPanelSmall, RoundedRect(40, 40, 16), 18);
  add(sprites::kPill, RoundedRect(66, 66, 32), 33);
  {
    Image o(72, 72);
    // A band 6 pixels wide along the edge of a box with half size 32, so it reaches 35 from the
    // centre and keeps one pixel free.
    Fill(o, [&](float x, float y) { return std::fabs(RoundedBox(x, y, 36, 36, 32, 32, 30)) - 3; }, Color::White());
    add(sprites::kOutline, std::move(o), 34);
  }
  add(sprites::kShadow, Shadow(128, 40, 14), 62);
  {
    Image g(56, 56);
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 56; ++x) {
        float d = RoundedBox(x + 0.5f, y + 0.5f, 28, 28, 27, 27, 22);
        float cov = Clamp01(0.5f - d);
        // The opacity runs from 1 in the top row to 0.25 in row 55.
        g.Blend(x, y, Color::White().WithAlpha(1.f - 0.75f * y / 55.f), cov);
      }
    add(sprites::kGloss, std::move(g), 24);
  }
  add(sprites::kGradient, VerticalGradient(8, 128, Color::White(), Color::White().WithAlpha(0)));
  {
    Image ci(I, I);
    Fill(ci, [&](float x, float y) { return Circle(x, y, c, c, c - 1); }, Color::White());
    add(sprites::kCircle, std::move(ci));
  }
  add(sprites::kRing, Ring(I, 10));
  add(sprites::kSoftDot, SoftDot(64));

  {  // Coin: gold disc, darker rim, embossed inner disc and a shine.
    Image im(I, I);
    // This darker disc sits 3 pixels lower than the main one, so it shows only as a crescent along
    // the bottom edge.
    Fill(im, [&](float x, float y) { return Circle(x, y, c, c + 3, 58); }, Rgb(214, 132, 20));
    Fill(im, [&](float x, float y) { return Circle(x, y, c, c, 58); }, Rgb(255, 196, 40));
    Fill(im, [&](float x, float y) { return Circle(x, y, c, c, 44); }, Rgb(246, 166, 28));
    // Drawn 2 pixels lower than the darker disc beneath, which leaves 6 pixels of that disc
    // showing at the top and 2 at the bottom, and so the embossed look.
    Fill(im, [&](float x, float y) { return Circle(x, y, c, c + 2, 40); }, Rgb(255, 210, 70));
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, c, c, 8, 24, 7); }, Rgb(226, 146, 22));
    Fill(im, [&](float x, float y) { return Segment(x, y, 34, 44, 44, 32, 5); }, Color::White().WithAlpha(0.7f));
    add(sprites::kCoin, std::move(im));
  }
  {  // Gem: a cut stone with a light crown and a darker pavilion.
    Image im(I, I);
    std::vector<Vec2> outline = {{34, 26}, {94, 26}, {118, 52}, {64, 114}, {10, 52}};
    std::vector<Vec2> crown = {{34, 26}, {94, 26}, {118, 52}, {10, 52}};
    std::vector<Vec2> mid = {{44, 52}, {84, 52}, {64, 114}};
    std::vector<Vec2> table = {{46, 26}, {82, 26}, {90, 52}, {38, 52}};
    // The whole outline goes first; the crown and the middle facet then cover most of it, so this
    // darker purple remains on the two lower side facets.
    Fill(im, [&](float x, float y) { return Polygon(x, y, outline); }, Rgb(180, 40, 200));
    Fill(im, [&](float x, float y) { return Polygon(x, y, crown); }, Rgb(250, 120, 255));
    Fill(im, [&](float x, float y) { return Polygon(x, y, table); }, Rgb(255, 180, 255));
    Fill(im, [&](float x, float y) { return Polygon(x, y, mid); }, Rgb(220, 70, 235));
    Fill(im, [&](float x, float y) { return Segment(x, y, 50, 34, 60, 34, 3); }, Color::White().WithAlpha(0.8f));
    add(sprites::kGem, std::move(im));
  }
  {  // XP star.
    Image im(I, I);
    // The centre is 4 pixels low because a five-pointed star reaches further up than down: tips at
    // y = 6 and about 118, against a picture of 128.
    auto outer = StarPoints(c, c + 4, 62, 28, 5);
    auto inner = StarPoints(c, c + 4, 50, 22, 5);
    Fill(im, [&](float x, float y) { return Polygon(x, y, outer); }, Rgb(230, 140, 10));
    Fill(im, [&](float x, float y) { return Polygon(x, y, inner); }, Rgb(255, 214, 50));
    Fill(im, [&](float x, float y) { return Circle(x, y, 52, 50, 7); }, Color::White().WithAlpha(0.6f));
    add(sprites::kStar, std::move(im));
  }
  {  // Trophy: cup, handles, stem, base.
    Image im(I, I);
    Color gold = Rgb(255, 190, 40), dark = Rgb(220, 140, 20);
    // The handles are full rings drawn before the cup, which then hides their inner parts.
    Fill(im, [&](float x, float y) { return std::fabs(Circle(x, y, 30, 42, 16)) - 5; }, dark);
    Fill(im, [&](float x, float y) { return std::fabs(Circle(x, y, 98, 42, 16)) - 5; }, dark);
    Fill(im, [&](float x, float y) {
      float bowl = std::max(Circle(x, y, c, 40, 36), 40 - y);  // lower half of a disc...
      float top = RoundedBox(x, y, c, 30, 36, 14, 4);             // ...under a straight rim
      return std::min(bowl, top);
    }, gold);
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, c, 86, 8, 14, 3); }, dark);
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, c, 106, 30, 9, 5); }, gold);
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, c, 114, 36, 6, 4); }, dark);
    Fill(im, [&](float x, float y) { return Segment(x, y, 46, 28, 46, 54, 4); }, Color::White().WithAlpha(0.6f));
    add(sprites::kTrophy, std::move(im));
  }
  {  // Gear (white, tinted by the UI).
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      float d = Circle(x, y, c, c, 40);
      for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4;
        float ca = std::cos(a), sa = std::sin(a);
        // The tooth box in its own rotated frame.
        float lx = (x - c) * ca + (y - c) * sa, ly = -(x - c) * sa + (y - c) * ca;
        // A tooth spans 32 to 60 pixels from the centre and the disc reaches 40, so they overlap
        // and join without a gap.
        d = std::min(d, RoundedBox(lx, ly, 46, 0, 14, 11, 4));
      }
      // The hole has to be cut in the distance itself, since a further Fill could only paint over
      // the gear.
      return std::max(d, -Circle(x, y, c, c, 18));
    }, Color::White());
    add(sprites::kGear, std::move(im));
  }
  // Two thick strokes meet at the middle point (bx, by), which is the arrow's tip; the shared
  // round end makes the joint smooth.
  auto chevron = [&](float ax, float ay, float bx, float by, float cx2, float cy2) {
    Image im(I, I);
    Fill(im, [&](float x, float y) {
      return std::min(S::Segment(x, y, ax, ay, bx, by, 11), S::Segment(x, y, bx, by, cx2, cy2, 11));
    }, Color::White());
    return im;
  };
  add(sprites::kArrowLeft, chevron(80, 24, 40, 64, 80, 104));
  add(sprites::kArrowRight, chevron(48, 24, 88, 64, 48, 104));
  add(sprites::kArrowUp, chevron(24, 80, 64, 40, 104, 80));
  add(sprites::kArrowDown, chevron(24, 48, 64, 88, 104, 48));
  {  // Lock: shackle, body, keyhole.
    Image im(I, I);
    // The ring is cut off below y = 60, while the body drawn next begins at 84 - 32 = 52, so the
    // shackle's ends run 8 pixels into it.
    Fill(im, [&](float x, float y) { return std::max(std::fabs(Circle(x, y, c, 50, 24)) - 7, y - 60); }, Color::White());
    Fill(im, [&](float x, float y) {
      float body = RoundedBox(x, y, c, 84, 40, 32, 10);
      float hole = std::min(Circle(x, y, c, 78, 9), RoundedBox(x, y, c, 92, 4, 12, 3));
      return std::max(body, -hole);
    }, Color::White());
    add(sprites::kLock, std::move(im));
  }
  {  // Play: a rounded triangle.
    Image im(I, I);
    std::vector<Vec2> tri = {{44, 30}, {98, 64}, {44, 98}};
    // Growing the triangle by 8 pixels also rounds its corners; the points are therefore set that
    // much inside the wanted outline.
    Fill(im, [&](float x, float y) { return Polygon(x, y, tri) - 8; }, Color::White());
    add(sprites::kPlay, std::move(im));
  }
  {
    Image im(I, I);
    Fill(im, [&](float x, float y) { return std::min(Segment(x, y, 26, 66, 52, 92, 11), Segment(x, y, 52, 92, 102, 38, 11)); },
         Color::White());
    add(sprites::kCheck, std::move(im));
  }
  {
    Image im(I, I);
    Fill(im, [&](float x, float y) { return std::min(Segment(x, y, 32, 32, 96, 96, 11), Segment(x, y, 96, 32, 32, 96, 11)); },
         Color::White());
    add(sprites::kClose, std::move(im));
  }
  {  // Heart.
    Image im(I, I);
    std::vector<Vec2> tip = {{16, 54}, {112, 54}, {64, 110}};
    Fill(im, [&](float x, float y) {
      return std::min({Circle(x, y, 42, 46, 27), Circle(x, y, 86, 46, 27), Polygon(x, y, tip) - 2});
    }, Rgb(255, 80, 110));
    Fill(im, [&](float x, float y) { return Circle(x, y, 36, 38, 7); }, Color::White().WithAlpha(0.6f));
    add(sprites::kHeart, std::move(im));
  }
  {  // Boost: a lightning bolt.
    Image im(I, I);
    std::vector<Vec2> bolt = {{74, 10}, {30, 72}, {60, 72}, {50, 118}, {98, 52}, {68, 52}, {82, 10}};
    Fill(im, [&](float x, float y) { return Polygon(x, y, bolt) - 3; }, Color::White());
    add(sprites::kBolt, std::move(im));
  }
  {  // Bomb: a round body with a shine, a fuse and its spark.
    Image im(I, I);
    // The neck goes first so that the round body covers its lower part; the spark further down is
    // drawn after the fuse for the same reason.
    Fill(im, [&](float x, float y) { return RoundedBox(x, y, 84, 40, 14, 10, 4); }, Rgb(90, 96, 118));
    Fill(im, [&](float x, float y) { return Circle(x, y, 58, 74, 44); }, Rgb(36, 40, 58));
    Fill(im, [&](float x, float y) { return Circle(x, y, 58, 74, 38); }, Rgb(58, 64, 88));
    Fill(im, [&](float x, float y) { return Circle(x, y, 42, 58, 10); }, Color::White().WithAlpha(0.55f));
    Fill(im, [&](float x, float y) { return Segment(x, y, 88, 34, 100, 20, 4); }, Rgb(200, 160, 110));
    auto spark = StarPoints(104, 16, 16, 7, 6);
    Fill(im, [&](float x, float y) { return Polygon(x, y, spark); }, Rgb(255, 196, 40));
    Fill(im, [&](float x, float y) { return Circle(x, y, 104, 16, 5); }, Rgb(255, 250, 210));
    add(sprites::kBomb, std::move(im));
  }
  {  // Pause: two rounded bars.
    Image im(I, I);
    Fill(im, [&](float x, float y) { return std::min(RoundedBox(x, y, 44, c, 14, 40, 7), RoundedBox(x, y, 84, c, 14, 40, 7)); },
         Color::White());
    add(sprites::kPause, std::move(im));
  }
  {  // Video: a camera body with its lens cone.
    Image im(I, I);
    // The cone's point at x = 86 lies inside the body, which ends at 52 + 42 = 94, so the two
    // parts join.
    std::vector<Vec2> cone = {{86, 64}, {118, 40}, {118, 88}};
    Fill(im, [&](float x, float y) { return std::min(RoundedBox(x, y, 52, c, 42, 30, 9), Polygon(x, y, cone) - 3); },
         Color::White());
    add(sprites::kVideo, std::move(im));
  }
  for (ArtSprite& f : GenerateFruit()) out.push_back(std::move(f));
  for (ArtSprite& m : GenerateMenuIcons()) out.push_back(std::move(m));
  add(kMonsterEyes, MonsterEyes(128));
  for (ArtSprite& s : GenerateSkins()) out.push_back(std::move(s));
  for (ArtSprite& s : GenerateFlags()) out.push_back(std::move(s));
  for (ArtSprite& s : GenerateWorld()) out.push_back(std::move(s));
  return out;
}

std::vector<ArtSprite> ProceduralArt::GenerateWorld() {
  std::vector<ArtSprite> out;
  {  // The bomb's blast ring: a bright rim fading inwards, white (tinted by the bomb).
    const int n = 128;
    Image im(n, n);
    float c = n * 0.5f;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / (c - 1);
        if (d > 1) continue;
        // The rim rises between 0.86 and 0.94 of the radius and falls from 0.96 to 1. Taking the
        // larger of rim and fill avoids a dip where they meet: at d = 0.9 the rim is 0.5 and the
        // fill about 0.53, so the fill is used.
        float rim = Clamp01((d - 0.86f) / 0.08f) * Clamp01((1 - d) / 0.04f);
        float fill = 0.25f + 0.35f * d * d;
        im.Blend(x, y, Color::White(), std::max(rim, fill));
      }
    out.push_back({kBombRing, std::move(im), 0});
  }
  {  // A four-pointed spark for skin and eat particles.
    Image im(64, 64);
    Fill(im, [](float x, float y) { return Polygon(x, y, StarPoints(32, 32, 30, 7, 4, 0)); }, Color::White());
    // The disc of radius 9 covers the star's inner corners, which lie at 7, and gives the spark a
    // round core.
    Fill(im, [](float x, float y) { return Circle(x, y, 32, 32, 9); }, Color::White());
    out.push_back({kSpark, std::move(im), 0});
  }
  return out;
}

Image ProceduralArt::MonsterEyes(int size) {
  Image im(size, size);
  // The eyes are laid out for a 128-pixel picture. Coordinates are divided by k before measuring
  // and the distance is multiplied by k again, so the soft edge stays about one pixel wide at
  // other sizes.
  float k = size / 128.f;
  for (float side : {-1.f, 1.f}) {
    float cx = 64 + side * 26, cy = 58;
    Fill(im, [&](float x, float y) {
      float dx = (x / k - cx) / 21, dy = (y / k - cy) / 27;
      return (std::sqrt(dx * dx + dy * dy) - 1) * 21 * k;
    }, Rgb(30, 30, 40));
    Fill(im, [&](float x, float y) {
      float dx = (x / k - cx) / 18, dy = (y / k - cy) / 24;
      return (std::sqrt(dx * dx + dy * dy) - 1) * 18 * k;
    }, Color::White());
    // The pupil moves outwards with side, but the shine below is shifted 4 to the left for both
    // eyes, so the light seems to come from one direction.
    Fill(im, [&](float x, float y) { return Circle(x / k, y / k, cx + side * 3, cy + 6, 11) * k; }, Rgb(25, 25, 35));
    Fill(im, [&](float x, float y) { return Circle(x / k, y / k, cx + side * 3 - 4, cy + 1, 4) * k; }, Color::White());
  }
  return im;
}

std::vector<ArtSprite> ProceduralArt::GenerateFruit() {
  const int N = 64;
  std::vector<ArtSprite> out;
  // A fruit: a body (signed distance), its colour, a darker rim, a shine and a green leaf.
  auto fruit = [&](const char* name, const std::function<float(float, float)>& body, Color c, bool leaf = true,
                   Vec2 shine = {24, 24}) {
    Image im(N, N);
    Color rim{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1};
    // The rim is the body grown by 2.5 pixels and painted first, so a body needs at least that
    // much free room around it.
    Fill(im, [&](float x, float y) { return body(x, y) - 2.5f; }, rim);
    Fill(im, body, c);
    Fill(im, [&](float x, float y) { return Circle(x, y, shine.x, shine.y, 5); }, Color::White().WithAlpha(0.75f));
    if (leaf) {
      Fill(im, [&](float x, float y) { return Segment(x, y, 32, 12, 33, 3, 2.2f); }, Rgb(110, 70, 30));
      Fill(im, [&](float x, float y) { return Segment(x, y, 36, 8, 45, 5, 3.5f); }, Rgb(70, 170, 50));
    }
    out.push_back({name, std::move(im), 0});
  };
  fruit("food/Apples", [](float x, float y) { return std::min(Circle(x, y, 24, 36, 19), Circle(x, y, 40, 36, 19)); },
        Rgb(235, 45, 45));
  fruit("food/Oranges", [](float x, float y) { return Circle(x, y, 32, 35, 24); }, Rgb(255, 150, 20));
  fruit("food/Lemons", [](float x, float y) {
    float dx = (x - 32) / 27, dy = (y - 35) / 19;
    // Scaling by the smaller radius makes this an approximate distance. The rim is 2.5 pixels
    // thick above and below but about 3.6 at the long ends, 2.5 / 19 * 27.
    return (std::sqrt(dx * dx + dy * dy) - 1) * 19;
  }, Rgb(255, 225, 40), true, {22, 28});
  fruit("food/Pears", [](float x, float y) { return std::min(Circle(x, y, 32, 42, 18), Circle(x, y, 32, 24, 11) - 1); },
        Rgb(170, 210, 60));
  fruit("food/Watermelons", [](float x, float y) {
    // A slice: the lower half of a disc.
    return std::max(Circle(x, y, 32, 22, 28), 22 - y);
  }, Rgb(240, 60, 80), false, {20, 30});
  {  // The watermelon's green rind and seeds on top of its slice.
    // The reference points at the fruit just added, so these details must be painted before the
    // next fruit() call, which may move the vector's contents.
    Image& im = out.back().image;
    // The rind covers radii 23 to 29, over the slice's edge at 28, and is cut at the same flat
    // top.
    Fill(im, [](float x, float y) { return std::max(std::fabs(Circle(x, y, 32, 22, 26)) - 3, 22 - y); }, Rgb(60, 170, 60));
    for (Vec2 p : {Vec2{22, 30}, Vec2{32, 36}, Vec2{42, 30}, Vec2{32, 27}})
      Fill(im, [&](float x, float y) { return Circle(x, y, p.x, p.y, 2.2f); }, Rgb(40, 20, 20));
  }
  fruit("food/Cherries", [](float x, float y) { return std::min(Circle(x, y, 20, 44, 13), Circle(x, y, 44, 44, 13)); },
        Rgb(210, 20, 50), false, {16, 40});
  {  // Cherry stems meeting at the top.
    Image& im = out.back().image;
    Fill(im, [](float x, float y) { return std::min(Segment(x, y, 20, 32, 34, 8, 2), Segment(x, y, 44, 32, 34, 8, 2)); },
         Rgb(80, 130, 40));
  }
  fruit("food/Grapes", [](float x, float y) {
    float d = 1e9f;
    const Vec2 berries[] = {{22, 22}, {34, 22}, {46, 22}, {28, 33}, {40, 33}, {34, 44}, {22, 33}, {46, 33}, {34, 54}};
    for (Vec2 b : berries) d = std::min(d, Circle(x, y, b.x, b.y, 8.5f));
    return d;
  }, Rgb(150, 70, 200), true, {20, 20});
  fruit("food/Bananas", [](float x, float y) {
    // A thick crescent: a big disc minus an offset one.
    return std::max(Circle(x, y, 30, 18, 34) + 0.f, -Circle(x, y, 30, 6, 32)) ;
  }, Rgb(255, 220, 60), false, {16, 36});
  fruit("food/Carrots", [](float x, float y) {
    std::vector<Vec2> tri = {{20, 16}, {44, 16}, {32, 60}};
    return Polygon(x, y, tri) - 3;
  }, Rgb(255, 130, 30), false, {28, 24});
  {  // The carrot's green top.
    Image& im = out.back().image;
    Fill(im, [](float x, float y) {
      return std::min({Segment(x, y, 32, 14, 24, 2, 3), Segment(x, y, 32, 14, 32, 1, 3), Segment(x, y, 32, 14, 40, 2, 3)});
    }, Rgb(70, 170, 50));
  }
  fruit("food/EggPlants", [](float x, float y) {
    float dx = (x - 34) / 17, dy = (y - 38) / 24;
    return (std::sqrt(dx * dx + dy * dy) - 1) * 17;
  }, Rgb(120, 50, 160), true, {28, 26});
  return out;
}

}  // namespace mu
