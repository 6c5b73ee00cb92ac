#pragma once
// The game's UI art, drawn by code at start-up: rounded panels, shadows, gradients, outlines,
// circles and simple icons (coin, gem, star, trophy, gear, arrows, lock, play...). Shapes are
// signed distance functions filled with one pixel of anti-aliasing, so edges stay smooth.
#include <functional>
#include <string>
#include <vector>

#include "render/image.h"

namespace mu {

struct ArtSprite {
  std::string name;
  Image image;
  int border = 0;  // slice border in pixels on every side (0 = not sliced)
};

class ProceduralArt {
 public:
  // Fills the pixels where the signed distance (pixels; < 0 inside) says, with smooth edges.
  static void Fill(Image& img, const std::function<float(float, float)>& sdf, Color c, float feather = 1);
  // Signed distances of the basic shapes.
  static float Circle(float x, float y, float cx, float cy, float r);
  static float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r);
  static float Segment(float x, float y, float ax, float ay, float bx, float by, float r);
  static float Polygon(float x, float y, const std::vector<Vec2>& pts);

  static Image RoundedRect(int w, int h, float radius, Color c = Color::White());
  static Image Shadow(int size, float radius, float blur);
  static Image VerticalGradient(int w, int h, Color top, Color bottom);
  static Image Ring(int size, float thickness);
  static Image SoftDot(int size);
  // Every sprite the UI and world use (names in platform/ui/ui_sprites.h), the fruit included.
  static std::vector<ArtSprite> GenerateAll();
  // The food field's fruit pictures ("food/Apples" ... "food/Watermelons", as data/scene.json
  // names them): a bright shape with a dark rim, so each reads on the grass at a few pixels.
  static std::vector<ArtSprite> GenerateFruit();
  // Cartoon eyes drawn on a monster whose skin picture is not in the atlas (kMonsterEyes).
  static Image MonsterEyes(int size);
  // The menus' icons and backdrop (render/menu_icons.cpp).
  static std::vector<ArtSprite> GenerateMenuIcons();
  static constexpr const char* kMonsterEyes = "world/eyes";
  // Every skin picture of the catalogue (data/catalogue.json names them): the monsters' faces,
  // glasses, masks, elite crests and country bands (skin_art.cpp).
  static std::vector<ArtSprite> GenerateSkins();
  // The country flags beside bots' names ("FlagGermany"...), 96 x 64.
  static std::vector<ArtSprite> GenerateFlags();
  // World pictures of the arena: the bomb's warning ring, the floor's tuft and flower details.
  static std::vector<ArtSprite> GenerateWorld();
  static constexpr const char* kBombRing = "world/bomb_ring";
  static constexpr const char* kSpark = "fx/spark";
};

}  // namespace mu
