// The monsters' faces: every skin picture of the catalogue and the country flags, drawn by code.
// A face picture lies on the top of the body with its top edge towards the heading, so pupils sit
// a little above the eye centres (the monster looks where it goes). Mask pictures cover most of
// the body's top and leave two eye holes.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "render/procedural_art.h"

namespace mu {

namespace {

constexpr float kPi = 3.14159265f;
// The coordinates in the face code are written for this size, with 64 as the centre line; changing
// N alone would not scale the faces.
constexpr int N = 128;  // side of a face picture
using A = ProceduralArt;

Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
// Scales the colour but keeps its opacity, so a translucent colour gives an equally translucent
// rim.
Color Dark(Color c, float k = 0.55f) { return {c.r * k, c.g * k, c.b * k, c.a}; }
const Color kInk = Rgb(28, 26, 40);
const Color kWhite = Color::White();

// An approximate signed distance: the sign and the outline are exact, but it is scaled by the
// smaller radius and so reads short along the longer axis. With radii 17 and 21, a point one pixel
// above the top gives about 0.81. Both radii must be above zero.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
}

// Alternates outer and inner points round the centre, 2n in all. The default rot puts the first
// tip at the top; rot = 0 puts it at the right.
std::vector<Vec2> Star(float cx, float cy, float outer, float inner, int n = 5, float rot = -kPi / 2) {
  std::vector<Vec2> p;
  for (int i = 0; i < n * 2; ++i) {
    float r = i % 2 ? inner : outer, a = rot + i * kPi / n;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

// Two discs joined with a downward triangle. The shape reaches 1.05 s to each side and below (cx,
// cy) and 0.85 s above it, so s = 24 gives a heart about 50 pixels wide.
float Heart(float x, float y, float cx, float cy, float s) {
  std::vector<Vec2> tip = {{cx - s, cy - 0.05f * s}, {cx + s, cy - 0.05f * s}, {cx, cy + 1.05f * s}};
  return std::min({A::Circle(x, y, cx - 0.5f * s, cy - 0.3f * s, 0.55f * s),
                   A::Circle(x, y, cx + 0.5f * s, cy - 0.3f * s, 0.55f * s), A::Polygon(x, y, tip)});
}

// How an eye is drawn.
struct EyeStyle {
  // The dark rim adds 3 pixels to both radii. Two eyes at the default spread of 25 therefore stay
  // apart as long as rx is below 22.
  float rx = 17, ry = 21;  // white of the eye
  Color iris = Rgb(60, 40, 30);
  float irisR = 10.5f;
  float look = 6;     // pupils towards the front (the picture's top)
  bool star = false;  // star-shaped iris
  bool lashes = false;
  // lidColor starts fully transparent, so a style that sets lid must set the colour as well to get
  // a visible lid.
  float lid = 0;  // 0 open .. 1 shut: an upper lid in `lidColor`
  Color lidColor = Rgb(0, 0, 0, 0);
};

// One eye at (cx, cy): dark rim, white, iris, pupil, two shines.
void Eye(Image& im, float cx, float cy, const EyeStyle& s) {
  A::Fill(
      im, [&](float x, float y) { return Ellipse(x, y, cx, cy, s.rx + 3, s.ry + 3); }, kInk);
  A::Fill(
      im, [&](float x, float y) { return Ellipse(x, y, cx, cy, s.rx, s.ry); }, kWhite);
  float py = cy - s.look;
  // Cuts the iris and pupil to the white of the eye, so a large iris or a large look value cannot
  // paint over the rim.
  auto inEye = [&](float x, float y, float d) { return std::max(d, Ellipse(x, y, cx, cy, s.rx, s.ry)); };
  if (s.star) {
    // The tips reach further than a round iris of the same irisR and the notches less far: 11
    // gives 14.85 and 6.6. A star iris gets no dark pupil.
    auto st = Star(cx, py, s.irisR * 1.35f, s.irisR * 0.6f);
    A::Fill(
        im, [&](float x, float y) { return inEye(x, y, A::Polygon(x, y, st)); }, s.iris);
  } else {
    A::Fill(
        im, [&](float x, float y) { return inEye(x, y, A::Circle(x, y, cx, py, s.irisR)); }, s.iris);
    A::Fill(
        im, [&](float x, float y) { return inEye(x, y, A::Circle(x, y, cx, py, s.irisR * 0.55f)); }, kInk);
  }
  // The shines are placed and sized from irisR, so they shrink with the iris. Both eyes get the
  // large one at the upper left, which keeps the light on one side.
  A::Fill(
      im, [&](float x, float y) { return A::Circle(x, y, cx - s.irisR * 0.35f, py - s.irisR * 0.4f, s.irisR * 0.3f); },
      kWhite.WithAlpha(0.95f));
  A::Fill(
      im,
      [&](float x, float y) { return A::Circle(x, y, cx + s.irisR * 0.35f, py + s.irisR * 0.35f, s.irisR * 0.14f); },
      kWhite.WithAlpha(0.8f));
  if (s.lid > 0) {
    // The height of the lid's lower edge, from the top of the white at lid 0 to its bottom at 1.
    // For cy = 54, ry = 21 and lid = 0.45 it is 54 - 21 + 18.9 = 51.9.
    float edge = cy - s.ry + 2 * s.ry * s.lid;
    // The lid uses the rim's radii, not those of the white, so it covers the dark rim above the
    // edge too.
    A::Fill(
        im, [&](float x, float y) { return std::max(Ellipse(x, y, cx, cy, s.rx + 3, s.ry + 3), y - edge); },
        s.lidColor);
    A::Fill(
        im,
        [&](float x, float y) {
          return std::max(std::fabs(y - edge) - 1.8f, Ellipse(x, y, cx, cy, s.rx + 3, s.ry + 3));
        },
        kInk);
  }
  if (s.lashes)
    for (int i = -1; i <= 1; ++i) {
      // Three lashes: one straight up and one about 26 degrees to either side. They start 2 pixels
      // beyond the white, inside the 3-pixel rim, so they look rooted in it.
      float a = -kPi / 2 + i * 0.45f;
      float bx = cx + std::cos(a) * (s.rx + 2), by = cy + std::sin(a) * (s.ry + 2);
      A::Fill(
          im,
          [&](float x, float y) { return A::Segment(x, y, bx, by, bx + std::cos(a) * 8, by + std::sin(a) * 8, 2.2f); },
          kInk);
    }
}

// spread is half the distance between the eye centres, measured from the centre line at 64.
void TwoEyes(Image& im, const EyeStyle& s, float spread = 25, float cy = 54) {
  Eye(im, 64 - spread, cy, s);
  Eye(im, 64 + spread, cy, s);
}

// A mouth under the eyes (the picture's bottom is the back of the body).
void Smile(Image& im, float cy = 90, float w = 18, bool open = false) {
  if (open) {
    // Keeps the half of the disc below cy - 6, which makes a flat upper lip. With cy = 92 and w =
    // 16 the opening runs from y = 86 to 102.
    A::Fill(
        im, [&](float x, float y) { return std::max(A::Circle(x, y, 64, cy - 6, w), cy - 6 - y); }, Rgb(120, 20, 40));
    A::Fill(
        im, [&](float x, float y) { return std::max(A::Circle(x, y, 64, cy + 10, w * 0.55f), cy - 6 - y); },
        Rgb(255, 110, 130));
    return;
  }
  A::Fill(
      im,
      [&](float x, float y) {
        // The closed mouth is the lowest part of a large ring, with its upper part cut away. For
        // cy = 90 and w = 18 the circle has its centre at y = 72 and radius 25.2, and the arc is
        // kept from y = 84.6 down to its lowest point at 97.2.
        return std::max(std::fabs(A::Circle(x, y, 64, cy - w, w * 1.4f)) - 2.6f, cy - w * 0.3f - y);
      },
      kInk);
}

void Brows(Image& im, float tilt, float cy = 26) {
  for (float side : {-1.f, 1.f}) {
    float cx = 64 + side * 25;
    // Multiplying by side mirrors the pair. A positive tilt raises the inner ends and lowers the
    // outer ones: tilt 6 at cy = 26 gives 20 and 32.
    A::Fill(
        im,
        [&](float x, float y) { return A::Segment(x, y, cx - 12 * side, cy - tilt, cx + 12 * side, cy + tilt, 3.5f); },
        kInk);
  }
}

void Cheeks(Image& im, Color c = Rgb(255, 120, 140, 0.55f)) {
  // The cheeks have fixed places, 34 pixels either side of the centre line, and do not follow the
  // eyes when a face moves them.
  A::Fill(
      im, [&](float x, float y) { return Ellipse(x, y, 30, 82, 9, 6); }, c);
  A::Fill(
      im, [&](float x, float y) { return Ellipse(x, y, 98, 82, 9, 6); }, c);
}

// ---- Flags (drawn at 96 x 64, also used inside skins) ----

// Paints a flag into the rectangle (x0, y0, w, h) of `im`; rounded corners.
void PaintFlag(Image& im, int index, float x0, float y0, float w, float h) {
  // Sizes in the flags are mostly fractions of w and h, because the same code paints the 92 x 60
  // flags and the 108 x 34 head bands of the country skins.
  auto box = [&](float x, float y) { return A::RoundedBox(x, y, x0 + w / 2, y0 + h / 2, w / 2, h / 2, h * 0.12f); };
  // Wraps a shape so that it is cut to the flag's rounded outline; without it, bands at the edge
  // would have square corners.
  auto inFlag = [&](auto&& f) { return [&, f](float x, float y) { return std::max(box(x, y), f(x, y)); }; };
  // Band i of n, counted from the top. With y0 = 2 and h = 60, band 1 of 3 covers y = 22 to 42.
  auto hBand = [&](int i, int n, Color c) {
    A::Fill(im, inFlag([=](float, float y) { return std::max(y0 + h * i / n - y, y - (y0 + h * (i + 1) / n)); }), c);
  };
  // The same from left to right.
  auto vBand = [&](int i, int n, Color c) {
    A::Fill(im, inFlag([=](float x, float) { return std::max(x0 + w * i / n - x, x - (x0 + w * (i + 1) / n)); }), c);
  };
  float cx = x0 + w / 2, cy = y0 + h / 2;
  // The index is tied to the order of kNames in GenerateFlags, and its first twelve values also to
  // kCountries in GenerateSkins. Inserting a case in the middle would shift the names against the
  // pictures.
  switch (index) {
    case 0:  // Germany
      hBand(0, 3, Rgb(20, 20, 20));
      hBand(1, 3, Rgb(221, 0, 0));
      hBand(2, 3, Rgb(255, 206, 0));
      break;
    case 1:  // France
      vBand(0, 3, Rgb(0, 85, 164));
      vBand(1, 3, kWhite);
      vBand(2, 3, Rgb(239, 65, 53));
      break;
    case 2: {  // Brazil
      A::Fill(im, box, Rgb(0, 156, 59));
      // The corners stop 10% of the height and 8% of the width short of the edge, which leaves a
      // green margin all round.
      std::vector<Vec2> d = {{cx, y0 + h * 0.1f}, {x0 + w * 0.92f, cy}, {cx, y0 + h * 0.9f}, {x0 + w * 0.08f, cy}};
      A::Fill(
          im, [&](float x, float y) { return A::Polygon(x, y, d); }, Rgb(255, 223, 0));
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, cx, cy, h * 0.24f); }, Rgb(0, 39, 118));
      break;
    }
    case 3:  // Japan
      A::Fill(im, box, kWhite);
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, cx, cy, h * 0.3f); }, Rgb(188, 0, 45));
      break;
    case 4: {  // Turkey
      A::Fill(im, box, Rgb(227, 10, 23));
      A::Fill(
          im,
          [&](float x, float y) {
            // A disc minus a smaller one shifted to the right. At 92 x 60 the small disc's right
            // edge passes that of the large one (10.8 against 8.8 from the centre), so the
            // crescent is open on that side.
            return std::max(A::Circle(x, y, cx - w * 0.08f, cy, h * 0.27f),
                            -A::Circle(x, y, cx - w * 0.02f, cy, h * 0.21f));
          },
          kWhite);
      // rot = 0 turns one tip of the star to the right.
      auto st = Star(cx + w * 0.16f, cy, h * 0.12f, h * 0.05f, 5, 0);
      A::Fill(
          im, [&](float x, float y) { return A::Polygon(x, y, st); }, kWhite);
      break;
    }
    case 5:  // USA
      for (int i = 0; i < 7; ++i) hBand(i, 7, i % 2 ? kWhite : Rgb(178, 34, 52));
      // The blue field is 4/7 of the height, so its lower edge meets the border between the fourth
      // and fifth stripes. It is painted after the stripes and before its dots.
      A::Fill(im, inFlag([=](float x, float y) { return std::max(x - (x0 + w * 0.45f), y - (y0 + h * 4 / 7)); }),
              Rgb(60, 59, 110));
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
          // The last column lies at 0.07 + 3 * 0.1 = 0.37 of the width, within the blue field that
          // ends at 0.45.
          float sx = x0 + w * (0.07f + c * 0.1f), sy = y0 + h * (0.1f + r * 0.17f);
          A::Fill(
              im, [&](float x, float y) { return A::Circle(x, y, sx, sy, h * 0.035f); }, kWhite);
        }
      break;
    case 6:  // Italy
      vBand(0, 3, Rgb(0, 146, 70));
      vBand(1, 3, kWhite);
      vBand(2, 3, Rgb(206, 43, 55));
      break;
    case 7:  // Spain
      // Quarter bands, with the middle two in the same yellow, so the centre is twice as high as
      // each red band.
      hBand(0, 4, Rgb(198, 11, 30));
      hBand(1, 4, Rgb(255, 196, 0));
      hBand(2, 4, Rgb(255, 196, 0));
      hBand(3, 4, Rgb(198, 11, 30));
      A::Fill(
          im, [&](float x, float y) { return A::RoundedBox(x, y, x0 + w * 0.3f, cy, w * 0.06f, h * 0.12f, 2); },
          Rgb(170, 21, 27));
      break;
    case 8:  // India
      hBand(0, 3, Rgb(255, 153, 51));
      hBand(1, 3, kWhite);
      hBand(2, 3, Rgb(19, 136, 8));
      // The wheel's radius follows the flag's height, but its line stays 2.8 pixels thick, so it
      // remains visible on the lower head band.
      A::Fill(
          im, [&](float x, float y) { return std::fabs(A::Circle(x, y, cx, cy, h * 0.12f)) - 1.4f; }, Rgb(0, 0, 128));
      break;
    case 9:  // Mexico
      vBand(0, 3, Rgb(0, 104, 71));
      vBand(1, 3, kWhite);
      vBand(2, 3, Rgb(206, 17, 38));
      A::Fill(
          im, [&](float x, float y) { return Ellipse(x, y, cx, cy, w * 0.08f, h * 0.14f); }, Rgb(140, 90, 40));
      break;
    case 10:  // Korea
      A::Fill(im, box, kWhite);
      // Two halves of one disc, split by a straight line at the flag's centre: red above, blue
      // below.
      A::Fill(
          im, [&](float x, float y) { return std::max(A::Circle(x, y, cx, cy, h * 0.25f), y - cy); }, Rgb(205, 46, 58));
      A::Fill(
          im, [&](float x, float y) { return std::max(A::Circle(x, y, cx, cy, h * 0.25f), cy - y); }, Rgb(0, 71, 160));
      for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f})
          A::Fill(
              im,
              [&](float x, float y) {
                return A::RoundedBox(x, y, cx + sx * w * 0.34f, cy + sy * h * 0.3f, w * 0.06f, h * 0.08f, 1);
              },
              kInk);
      break;
    case 11: {  // Canada
      // Quarter bands again; the two white ones together make the middle half of the flag.
      vBand(0, 4, Rgb(216, 6, 33));
      vBand(1, 4, kWhite);
      vBand(2, 4, kWhite);
      vBand(3, 4, Rgb(216, 6, 33));
      auto leaf = Star(cx, cy + h * 0.02f, h * 0.3f, h * 0.14f, 5);
      A::Fill(
          im, [&](float x, float y) { return A::Polygon(x, y, leaf); }, Rgb(216, 6, 33));
      // The stem starts at the centre, under the star's colour, so no gap shows between them.
      A::Fill(
          im, [&](float x, float y) { return A::Segment(x, y, cx, cy, cx, cy + h * 0.36f, 1.6f); }, Rgb(216, 6, 33));
      break;
    }
    case 12: {  // United Kingdom
      const Color blue = Rgb(1, 33, 105), red = Rgb(200, 16, 46);
      A::Fill(im, box, blue);
      // wid is half the stroke's thickness. The strokes run from corner to corner, and inFlag cuts
      // off their round ends.
      auto diag = [&](float wid, Color c) {
        A::Fill(im, inFlag([=](float x, float y) {
          return std::min(A::Segment(x, y, x0, y0, x0 + w, y0 + h, wid), A::Segment(x, y, x0, y0 + h, x0 + w, y0, wid));
        }), c);
      };
      // The order matters: white diagonals, narrower red ones, then the white cross over their
      // meeting point and the red cross last. At h = 60 the white cross is 20.4 wide and the red
      // one 12, which leaves 4.2 of white on either side.
      diag(h * 0.1f, kWhite);
      diag(h * 0.04f, red);
      A::Fill(im, inFlag([=](float x, float y) {
        return std::min(std::fabs(x - cx) - h * 0.17f, std::fabs(y - cy) - h * 0.17f);
      }), kWhite);
      A::Fill(im, inFlag([=](float x, float y) {
        return std::min(std::fabs(x - cx) - h * 0.1f, std::fabs(y - cy) - h * 0.1f);
      }), red);
      break;
    }
    case 13: {  // China
      A::Fill(im, box, Rgb(238, 28, 37));
      auto big = Star(x0 + w * 0.2f, y0 + h * 0.3f, h * 0.17f, h * 0.07f);
      A::Fill(
          im, [&](float x, float y) { return A::Polygon(x, y, big); }, Rgb(255, 255, 0));
      // Star centres as fractions of the flag's width and height.
      const Vec2 small[] = {{0.36f, 0.12f}, {0.43f, 0.24f}, {0.43f, 0.4f}, {0.36f, 0.52f}};
      for (Vec2 p : small) {
        auto st = Star(x0 + w * p.x, y0 + h * p.y, h * 0.06f, h * 0.025f);
        A::Fill(
            im, [&](float x, float y) { return A::Polygon(x, y, st); }, Rgb(255, 255, 0));
      }
      break;
    }
    case 14:  // Russia
      hBand(0, 3, kWhite);
      hBand(1, 3, Rgb(0, 57, 166));
      hBand(2, 3, Rgb(213, 43, 30));
      break;
    case 15:  // Portugal
      // Two half planes that share the line at 40% of the width, each cut to the flag. The ring
      // and shield below are centred on the same line.
      A::Fill(im, inFlag([=](float x, float) { return x - (x0 + w * 0.4f); }), Rgb(0, 102, 0));
      A::Fill(im, inFlag([=](float x, float) { return (x0 + w * 0.4f) - x; }), Rgb(255, 0, 0));
      A::Fill(
          im, [&](float x, float y) { return std::fabs(A::Circle(x, y, x0 + w * 0.4f, cy, h * 0.2f)) - h * 0.05f; },
          Rgb(255, 221, 0));
      A::Fill(
          im, [&](float x, float y) { return A::RoundedBox(x, y, x0 + w * 0.4f, cy, h * 0.1f, h * 0.12f, h * 0.05f); },
          kWhite);
      break;
    default:
      // An index without a case still gives a plain grey flag, and the border after the switch is
      // drawn on it too.
      A::Fill(im, box, Rgb(200, 200, 200));
      break;
  }
  // A thin dark border keeps white flags readable on a white name plate shadow.
  A::Fill(
      im, [&](float x, float y) { return std::fabs(box(x, y)) - 0.9f; }, Rgb(0, 0, 0, 0.35f));
}

// ---- Masks: a shape over the top of the body with two eye holes ----

// A mask body (sdf) in `c`, its dark rim, then eyes in the holes.
void Mask(Image& im, const std::function<float(float, float)>& shape, Color c, const EyeStyle& eyes, float spread = 25,
          float cy = 52) {
  // The shape grown by 3 pixels goes under the mask itself, so only a dark rim of it is left
  // showing.
  A::Fill(
      im, [&](float x, float y) { return shape(x, y) - 3; }, Dark(c, 0.45f));
  A::Fill(im, shape, c);
  // The eyes are already painted when Mask returns, so details a caller adds afterwards must keep
  // clear of them or they will cover them.
  TwoEyes(im, eyes, spread, cy);
}

}  // namespace

std::vector<ArtSprite> ProceduralArt::GenerateFlags() {
  // The bots' countries, then the flags of the settings menu's languages the countries lack.
  static const char* kNames[] = {"FlagGermany", "FlagFrance", "FlagBrazil", "FlagJapan",  "FlagTurkey", "FlagUSA",
                                 "FlagItaly",   "FlagSpain",  "FlagIndia",  "FlagMexico", "FlagKorea",  "FlagCanada",
                                 "FlagUK",      "FlagChina",  "FlagRussia", "FlagPortugal"};
  std::vector<ArtSprite> out;
  // The loop follows the length of kNames, so a new name also needs its own case in PaintFlag;
  // otherwise it gets the grey flag.
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    Image im(96, 64);
    // The 2-pixel margin leaves room for the flag's soft edge and the thin border, which reaches
    // 0.9 pixels beyond it.
    PaintFlag(im, i, 2, 2, 92, 60);
    out.push_back({kNames[i], std::move(im), 0});
  }
  return out;
}

// Builds the skins group by group, one 128 x 128 picture each, painted from back to front. The
// names given to add are the ones the catalogue data refers to, so renaming one here means
// changing it there as well.
std::vector<ArtSprite> ProceduralArt::GenerateSkins() {
  std::vector<ArtSprite> out;
  auto add = [&](std::string name, Image im) { out.push_back({std::move(name), std::move(im), 0}); };

  // Classic: eight faces.
  {
    const Color irises[] = {Rgb(70, 45, 30),   Rgb(40, 110, 200), Rgb(40, 150, 70), Rgb(120, 60, 170),
                            Rgb(200, 110, 20), Rgb(30, 30, 30),   Rgb(190, 40, 70), Rgb(20, 150, 160)};
    for (int i = 0; i < 8; ++i) {
      Image im(N, N);
      // A fresh style for each face, so the changes made in one case do not carry over to the
      // next.
      EyeStyle s;
      s.iris = irises[i];
      switch (i) {
        case 0:
          TwoEyes(im, s);
          break;
        case 1:
          TwoEyes(im, s);
          Smile(im);
          break;
        case 2:
          s.ry = 18;
          TwoEyes(im, s, 25, 56);
          Brows(im, 6);
          Smile(im, 96, 12);
          break;  // determined
        case 3:
          // The lid comes down to just above the middle of the eye; at opacity 0.9 its colour lets
          // a little of the iris through.
          s.lid = 0.45f;
          s.lidColor = Rgb(60, 50, 70, 0.9f);
          TwoEyes(im, s);
          Smile(im, 92, 10);
          break;   // sleepy
        case 4: {  // one big eye
          EyeStyle b = s;
          // With the rim, this eye spans x = 31 to 97 and y = 21 to 91. Its pupil is moved 9
          // pixels instead of 6 to suit the larger white.
          b.rx = 30, b.ry = 32, b.irisR = 16, b.look = 9;
          Eye(im, 64, 56, b);
          break;
        }
        case 5:
          s.lashes = true;
          TwoEyes(im, s);
          Cheeks(im);
          break;
        case 6:
          TwoEyes(im, s);
          Smile(im, 92, 16, true);
          break;  // open mouth
        case 7:
          // With the rim each eye is 16 pixels wide from its centre, so the closer spread of 20
          // still leaves 8 pixels between them.
          s.rx = 13, s.ry = 15, s.irisR = 8;
          TwoEyes(im, s, 20);
          Cheeks(im);
          Smile(im, 88, 10);
          break;
      }
      add("Skin" + std::to_string(i), std::move(im));
    }
  }
  // Moving: eyes that blink (the blink is the eye's own animation), each with its own iris and lids.
  {
    const Color irises[] = {Rgb(30, 140, 255), Rgb(255, 80, 60),  Rgb(60, 200, 90),
                            Rgb(200, 80, 255), Rgb(255, 190, 30), Rgb(0, 200, 200)};
    for (int i = 0; i < 6; ++i) {
      Image im(N, N);
      EyeStyle s;
      s.iris = irises[i];
      // The two remainders give six different pairs, from 18 x 22 to 22 x 25. The widest eye needs
      // 25 pixels with its rim, just under the spread of 26 used below.
      s.rx = 18 + (i % 3) * 2, s.ry = 22 + (i % 2) * 3;
      s.lashes = i % 2 == 1;
      TwoEyes(im, s, 26);
      // The last three faces smile, and the very last has an open mouth.
      if (i >= 3) Smile(im, 92, 14, i == 5);
      if (i == 2 || i == 4) Cheeks(im);
      // These names count from 1, unlike the classic ones, which start at Skin0.
      add("MovingBlink" + std::to_string(i + 1), std::move(im));
    }
  }
  // Premium: star irises and a sparkle.
  {
    const Color irises[] = {Rgb(255, 200, 0),  Rgb(255, 90, 160),  Rgb(80, 200, 255),
                            Rgb(150, 255, 90), Rgb(190, 120, 255), Rgb(255, 130, 40)};
    for (int i = 0; i < 6; ++i) {
      Image im(N, N);
      EyeStyle s;
      s.iris = irises[i];
      s.star = true;
      s.irisR = 11;
      TwoEyes(im, s);
      // A thin four-pointed star that ends at y = 27, just above the eyes, whose rims begin at 54
      // - 24 = 30.
      auto sp = Star(64, 18, 9, 3, 4, 0);
      A::Fill(
          im, [&](float x, float y) { return A::Polygon(x, y, sp); }, Rgb(255, 240, 150));
      if (i % 2) Smile(im, 92, 14);
      add("PremiumStar" + std::to_string(i + 1), std::move(im));
    }
  }
  // Glasses.
  {
    EyeStyle s;
    // Smaller eyes, made to fit the lenses: with its rim an eye is 19 pixels high from the centre,
    // which is the inner radius of the round frame (22 - 3).
    s.rx = 14, s.ry = 16, s.irisR = 8;
    // Draws the nose piece and the two short arms. cy differs between frames so that the pieces
    // meet each lens shape at a fitting height.
    auto bridge = [&](Image& im, Color c, float cy = 52) {
      A::Fill(
          im, [&](float x, float y) { return A::Segment(x, y, 54, cy - 2, 74, cy - 2, 3); }, c);
      A::Fill(
          im, [&](float x, float y) { return A::Segment(x, y, 14, cy - 4, 4, cy - 10, 3); }, c);
      A::Fill(
          im, [&](float x, float y) { return A::Segment(x, y, 114, cy - 4, 124, cy - 10, 3); }, c);
    };
    {
      Image im(N, N);
      TwoEyes(im, s);
      for (float cx : {39.f, 89.f})
        A::Fill(
            im, [&](float x, float y) { return std::fabs(A::Circle(x, y, cx, 54, 22)) - 3; }, Rgb(150, 90, 40));
      bridge(im, Rgb(150, 90, 40), 54);
      Smile(im, 94, 12);
      add("GlassesRound", std::move(im));
    }
    {
      Image im(N, N);
      // No eyes are painted here, because the dark lenses would cover them completely.
      for (float cx : {37.f, 91.f}) {
        A::Fill(
            im, [&](float x, float y) { return A::RoundedBox(x, y, cx, 54, 26, 17, 9); }, kInk);
        A::Fill(
            im, [&](float x, float y) { return A::Segment(x, y, cx - 14, 46, cx - 4, 44, 2.5f); },
            kWhite.WithAlpha(0.55f));
      }
      bridge(im, kInk, 52);
      Smile(im, 94, 16);
      add("GlassesShades", std::move(im));
    }
    {
      Image im(N, N);
      EyeStyle big = s;
      big.rx = 16, big.ry = 18, big.irisR = 9;
      TwoEyes(im, big);
      // Drawn after the eyes on purpose: the opening is 16 pixels high from its centre and the
      // eyes need 21, so the thick frame covers their tops and bottoms.
      for (float cx : {39.f, 89.f})
        A::Fill(
            im, [&](float x, float y) { return std::fabs(A::RoundedBox(x, y, cx, 54, 23, 20, 5)) - 4; },
            Rgb(30, 30, 30));
      bridge(im, Rgb(30, 30, 30), 52);
      A::Fill(
          im, [&](float x, float y) { return A::RoundedBox(x, y, 64, 96, 8, 6, 2); }, kWhite);  // buck teeth
      A::Fill(
          im, [&](float x, float y) { return A::Segment(x, y, 64, 91, 64, 101, 0.8f); }, Rgb(120, 120, 120));
      add("GlassesNerd", std::move(im));
    }
    {
      Image im(N, N);
      for (float cx : {38.f, 90.f}) {
        // This fills the whole heart, not just its rim, so the slightly translucent lens painted
        // next blends with the deep red below it.
        A::Fill(
            im, [&](float x, float y) { return Heart(x, y, cx, 54, 24) - 3; }, Rgb(200, 20, 70));
        A::Fill(
            im, [&](float x, float y) { return Heart(x, y, cx, 54, 24); }, Rgb(255, 80, 140, 0.92f));
      }
      bridge(im, Rgb(200, 20, 70), 48);
      Smile(im, 96, 14);
      add("GlassesHeart", std::move(im));
    }
    {
      Image im(N, N);
      for (float cx : {38.f, 90.f}) {
        // Two joined ellipses, the lower one shifted 3 pixels towards the nose, so the left and
        // right lenses mirror each other.
        auto lens = [cx](float x, float y) {
          return std::min(Ellipse(x, y, cx, 52, 24, 14), Ellipse(x, y, cx + (cx < 64 ? 3.f : -3.f), 60, 18, 14));
        };
        A::Fill(
            im, [&](float x, float y) { return lens(x, y) - 3; }, Rgb(210, 170, 60));
        A::Fill(im, lens, Rgb(60, 120, 90, 0.95f));
        A::Fill(
            im, [&](float x, float y) { return A::Segment(x, y, cx - 12, 46, cx - 2, 44, 2.5f); },
            kWhite.WithAlpha(0.5f));
      }
      bridge(im, Rgb(210, 170, 60), 46);
      Smile(im, 94, 12);
      add("GlassesPilot", std::move(im));
    }
    {
      Image im(N, N);
      for (float cx : {38.f, 90.f}) {
        auto st = Star(cx, 56, 28, 14);
        A::Fill(
            im, [&](float x, float y) { return A::Polygon(x, y, st) - 2; }, Rgb(255, 170, 0));
        // Plain discs stand in for the eyes here; the pupil sits 4 pixels above the disc's centre,
        // towards the front.
        A::Fill(
            im, [&](float x, float y) { return A::Circle(x, y, cx, 56, 10); }, Rgb(255, 245, 200));
        A::Fill(
            im, [&](float x, float y) { return A::Circle(x, y, cx, 52, 5); }, kInk);
      }
      bridge(im, Rgb(255, 170, 0), 50);
      Smile(im, 96, 14, true);
      add("GlassesStar", std::move(im));
    }
  }
  // Special: a glowing emblem above the eyes (the special particle adds the aura).
  {
    struct Sp {
      const char* name;
      Color iris, emblem;
    };
    const Sp specials[] = {
        {"SpecialFlame", Rgb(255, 120, 0), Rgb(255, 90, 20)},  {"SpecialFrost", Rgb(80, 200, 255), Rgb(170, 235, 255)},
        {"SpecialSpark", Rgb(255, 220, 0), Rgb(255, 230, 40)}, {"SpecialBubble", Rgb(90, 160, 255), Rgb(140, 210, 255)},
        {"SpecialLeaf", Rgb(60, 190, 70), Rgb(70, 200, 80)},   {"SpecialVoid", Rgb(150, 60, 255), Rgb(60, 20, 110)}};
    for (int i = 0; i < 6; ++i) {
      Image im(N, N);
      EyeStyle s;
      s.iris = specials[i].iris;
      // The eyes sit at 60 instead of 54, so their rims start at y = 36 and leave the top of the
      // picture to the emblem.
      TwoEyes(im, s, 25, 60);
      Color e = specials[i].emblem;
      // A std::function, because the cases assign lambdas of different types and the shape is
      // needed twice below: grown for the rim, then as it is.
      std::function<float(float, float)> emblem;
      switch (i) {
        case 0:
          emblem = [](float x, float y) {  // a flame
            return std::min(A::Circle(x, y, 64, 24, 9), A::Polygon(x, y, {{55, 24}, {73, 24}, {66, 2}, {62, 12}}));
          };
          break;
        case 1:
          emblem = [](float x, float y) {  // a snowflake
            float d = 1e9f;
            // Three bars through one centre, 60 degrees apart, give six arms.
            for (int k = 0; k < 3; ++k) {
              float a = k * kPi / 3;
              d = std::min(d, A::Segment(x, y, 64 - std::cos(a) * 13, 18 - std::sin(a) * 13, 64 + std::cos(a) * 13,
                                         18 + std::sin(a) * 13, 2.6f));
            }
            return d;
          };
          break;
        case 2:
          emblem = [](float x, float y) {  // a lightning bolt
            return A::Polygon(x, y, {{66, 2}, {54, 21}, {63, 21}, {58, 36}, {74, 15}, {65, 15}, {70, 2}});
          };
          break;
        case 3:
          emblem = [](float x, float y) {  // bubbles
            return std::min({std::fabs(A::Circle(x, y, 60, 20, 10)) - 2, std::fabs(A::Circle(x, y, 76, 12, 5)) - 1.6f,
                             std::fabs(A::Circle(x, y, 46, 10, 4)) - 1.4f});
          };
          break;
        case 4:
          emblem = [](float x, float y) {  // a leaf
            // The overlap of two discs makes a pointed leaf. Their centres are 20 apart and both
            // radii are 16, so it is 12 pixels wide and about 25 long.
            return std::max(A::Circle(x, y, 56, 24, 16), A::Circle(x, y, 72, 12, 16));
          };
          break;
        default:
          emblem = [](float x, float y) {  // a swirl
            float dx = x - 64, dy = y - 18, r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // Finds how far the angle is from the middle of a spiral arm that turns 0.35 radians
            // per pixel of radius. Adding 20 pi keeps the argument of fmod positive without
            // changing the angle. The point is inside when that distance is below 2.5 / 2.2, about
            // 1.14 radians.
            float arm = std::fabs(std::fmod(r * 0.35f - a + 20 * kPi, 2 * kPi) - kPi) * 2.2f - 2.5f;
            // Cuts the spiral off at radius 14; without this the arm would run on across the face.
            return std::max(arm, r - 14);
          };
          break;
      }
      A::Fill(
          im, [&](float x, float y) { return emblem(x, y) - 2.5f; }, Dark(e, 0.5f));
      A::Fill(im, emblem, e);
      Smile(im, 98, 12);
      add(specials[i].name, std::move(im));
    }
  }
  // Masks.
  {
    EyeStyle s;
    s.rx = 12, s.ry = 14, s.irisR = 7, s.look = 4;
    {  // panda: white face, black eye patches and ears
      Image im(N, N);
      // The ears go before the head, which covers the part of them that reaches inside its circle.
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, 22, 14, 14); }, kInk);
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, 106, 14, 14); }, kInk);
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, 64, 64, 58); }, Rgb(245, 245, 245));
      for (float side : {-1.f, 1.f})
        A::Fill(
            im, [&, side](float x, float y) { return Ellipse(x, y, 64 + side * 25, 56, 21, 25); }, kInk);
      TwoEyes(im, s, 25, 54);
      A::Fill(
          im, [&](float x, float y) { return Ellipse(x, y, 64, 88, 9, 6); }, kInk);
      add("MaskPanda", std::move(im));
    }
    {  // fox: an orange face with white cheeks and pointed ears
      Image im(N, N);
      Color fox = Rgb(245, 130, 40);
      // A rounded kite for the head, joined with two ear triangles that overlap its upper edge.
      auto face = [](float x, float y) {
        return std::min({A::Polygon(x, y, {{8, 40}, {64, 124}, {120, 40}, {64, 22}}) - 6,
                         A::Polygon(x, y, {{14, 44}, {18, 2}, {50, 30}}),
                         A::Polygon(x, y, {{114, 44}, {110, 2}, {78, 30}})});
      };
      Mask(im, face, fox, s, 25, 56);
      // The white cheeks are painted after Mask, so they lie on the orange; their upper edge runs
      // below the eyes.
      A::Fill(
          im,
          [&](float x, float y) {
            return A::Polygon(x, y, {{24, 74}, {64, 122}, {104, 74}, {64, 88}}) - 4;
          },
          Rgb(255, 245, 235));
      A::Fill(
          im, [&](float x, float y) { return Ellipse(x, y, 64, 106, 8, 6); }, kInk);
      add("MaskFox", std::move(im));
    }
    {  // hero: a band across the eyes with ties
      Image im(N, N);
      Color band = Rgb(30, 60, 200);
      auto shape = [](float x, float y) {
        // The tie is joined to the band in one shape, so both get a single rim with no seam
        // between them.
        return std::min(A::RoundedBox(x, y, 64, 55, 60, 20, 16), A::Segment(x, y, 118, 58, 126, 84, 5));
      };
      Mask(im, shape, band, s, 28, 55);
      add("MaskHero", std::move(im));
    }
    {  // tiger: orange with black stripes
      Image im(N, N);
      Color tiger = Rgb(250, 150, 30);
      auto face = [](float x, float y) { return std::min(Ellipse(x, y, 64, 64, 60, 52), A::Circle(x, y, 20, 18, 14)); };
      // Adds the second ear to the first shape. The lambda holds its own copy of face.
      auto face2 = [face](float x, float y) { return std::min(face(x, y), A::Circle(x, y, 108, 18, 14)); };
      // Paints rim and body by hand instead of calling Mask, because the stripes and the muzzle
      // have to go between the body and the eyes.
      A::Fill(
          im, [&](float x, float y) { return face2(x, y) - 3; }, Dark(tiger, 0.45f));
      A::Fill(im, face2, tiger);
      for (int k = 0; k < 3; ++k) {
        float yy = 36 + k * 18;
        A::Fill(
            im,
            [&](float x, float y) {
              // Both side stripes are one shape mirrored about x = 64, cut to the head so they do
              // not stick out over its edge. The three rows lie at y = 36, 54 and 72.
              return std::max(
                  std::min(A::Segment(x, y, 4, yy, 22, yy + 6, 3.5f), A::Segment(x, y, 124, yy, 106, yy + 6, 3.5f)),
                  face2(x, y));
            },
            kInk);
      }
      A::Fill(
          im,
          [&](float x, float y) {
            return A::Polygon(x, y, {{56, 12}, {72, 12}, {64, 32}});
          },
          kInk);
      A::Fill(
          im, [&](float x, float y) { return Ellipse(x, y, 64, 96, 20, 14); }, Rgb(255, 245, 230));
      TwoEyes(im, s, 26, 56);
      A::Fill(
          im, [&](float x, float y) { return Ellipse(x, y, 64, 88, 7, 5); }, Rgb(200, 60, 80));
      add("MaskTiger", std::move(im));
    }
    {  // robot: a metal plate with a visor and bolts
      Image im(N, N);
      Color steel = Rgb(170, 180, 195);
      Mask(
          im, [](float x, float y) { return A::RoundedBox(x, y, 64, 62, 58, 50, 14); }, steel, s, 25, 56);
      // The visor is a 6-pixel frame whose opening is 17 pixels high from its centre, exactly what
      // the eyes need with their rims (14 + 3), so it surrounds them without covering them.
      A::Fill(
          im, [&](float x, float y) { return std::fabs(A::RoundedBox(x, y, 64, 56, 50, 20, 10)) - 3; },
          Rgb(40, 220, 255));
      for (float bx : {14.f, 114.f})
        for (float by : {20.f, 104.f})
          A::Fill(
              im, [&](float x, float y) { return A::Circle(x, y, bx, by, 4); }, Rgb(100, 110, 125));
      A::Fill(
          im, [&](float x, float y) { return A::RoundedBox(x, y, 64, 96, 20, 5, 2); }, Rgb(60, 70, 85));
      // The antenna starts on the plate's top edge, 62 - 50 = 12, and its red tip is drawn over
      // the upper end.
      A::Fill(
          im, [&](float x, float y) { return A::Segment(x, y, 64, 12, 64, 0, 2.5f); }, Rgb(100, 110, 125));
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, 64, 3, 4); }, Rgb(255, 60, 60));
      add("MaskRobot", std::move(im));
    }
    {  // owl: big ringed eyes, ear tufts and a beak
      Image im(N, N);
      Color owl = Rgb(150, 100, 60);
      auto face = [](float x, float y) {
        return std::min({Ellipse(x, y, 64, 66, 58, 50), A::Polygon(x, y, {{10, 40}, {16, 2}, {44, 24}}),
                         A::Polygon(x, y, {{118, 40}, {112, 2}, {84, 24}})});
      };
      A::Fill(
          im, [&](float x, float y) { return face(x, y) - 3; }, Dark(owl, 0.45f));
      A::Fill(im, face, owl);
      // The pale discs share their centres with the eyes, 64 - 26 and 64 + 26, and must come
      // before them to show as rings.
      for (float cx : {38.f, 90.f})
        A::Fill(
            im, [&](float x, float y) { return A::Circle(x, y, cx, 56, 24); }, Rgb(250, 220, 150));
      // A copy, so the shared mask style keeps its own iris and sizes.
      EyeStyle o = s;
      o.iris = Rgb(255, 160, 0);
      o.rx = o.ry = 15, o.irisR = 9;
      TwoEyes(im, o, 26, 56);
      A::Fill(
          im,
          [&](float x, float y) {
            return A::Polygon(x, y, {{56, 76}, {72, 76}, {64, 94}});
          },
          Rgb(255, 170, 30));
      add("MaskOwl", std::move(im));
    }
  }
  // Elite: metallic visor and badge in the elite colour's spirit.
  {
    struct El {
      const char* name;
      Color metal;
    };
    const El elites[] = {{"EliteGold", Rgb(255, 200, 40)},      {"EliteSilver", Rgb(200, 205, 215)},
                         {"EliteBronze", Rgb(205, 127, 50)},    {"EliteShadow", Rgb(90, 70, 150)},
                         {"ElitePlatinum", Rgb(229, 228, 226)}, {"EliteDiamond", Rgb(150, 230, 255)}};
    for (int i = 0; i < 6; ++i) {
      Image im(N, N);
      Color m = elites[i].metal;
      EyeStyle s;
      // The iris is a darker shade of the elite colour, so one entry in the table sets the eyes,
      // the crest and the side marks.
      s.iris = Dark(m, 0.7f);
      s.ry = 18;
      // The eyes are lower than on a classic face, which leaves room for the brows and for the
      // crest, whose tip reaches y = 30.
      TwoEyes(im, s, 25, 58);
      Brows(im, 5, 32);
      // A crest: a shield badge above the eyes with a gem.
      auto crest = [](float x, float y) { return A::Polygon(x, y, {{50, 4}, {78, 4}, {78, 16}, {64, 30}, {50, 16}}); };
      A::Fill(
          im, [&](float x, float y) { return crest(x, y) - 2.5f; }, Dark(m, 0.4f));
      A::Fill(im, crest, m);
      A::Fill(
          im, [&](float x, float y) { return A::Circle(x, y, 64, 14, 5); }, kWhite.WithAlpha(0.8f));
      // Side marks.
      for (float side : {-1.f, 1.f})
        A::Fill(
            im, [&, side](float x, float y) { return A::Segment(x, y, 64 + side * 44, 88, 64 + side * 56, 80, 4); }, m);
      Smile(im, 98, 12);
      add(elites[i].name, std::move(im));
    }
  }
  // Country: eyes under the country's flag worn as a head band (the same picture serves as an eye
  // mask for the skins that wear it so).
  {
    // The order must match the first twelve cases of PaintFlag, because the loop uses the same
    // index for the flag and the name.
    static const char* kCountries[] = {"Germany", "France", "Brazil", "Japan",  "Turkey", "USA",
                                       "Italy",   "Spain",  "India",  "Mexico", "Korea",  "Canada"};
    for (int i = 0; i < 12; ++i) {
      Image im(N, N);
      EyeStyle s;
      s.rx = 14, s.ry = 17, s.irisR = 8.5f;
      // The band covers y = 4 to 38 and the eye rims start at 64 - 20 = 44, so the flag stays
      // fully visible above the eyes.
      PaintFlag(im, i, 10, 4, 108, 34);
      TwoEyes(im, s, 25, 64);
      Smile(im, 100, 14);
      add(std::string("Country") + kCountries[i], std::move(im));
    }
  }
  return out;
}

}  // namespace mu
