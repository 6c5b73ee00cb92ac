/*
 * Builds the shared pieces of the menus, such as captions, buttons, cards, badges and value pills,
 * so that they have one look. Each function adds its widget under the given parent, styles it and
 * returns a plain pointer for the caller to fill or move. Most sizes, shadows and font limits are
 * fractions of the widget's own size, so one function serves small and large widgets. The larger
 * pieces are made from the smaller: a card header uses the title, and the close and back buttons
 * use the round icon button.
 */
#include "meta/menu_widgets.h"

#include "platform/ui/ui_fonts.h"

namespace mu {

namespace {
// Scales the three colour channels and leaves alpha alone, so a shadow keeps the opacity of its
// button. With k = 0.5, a red of 0.8 becomes 0.4.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

// The text starts empty and is set by the caller. Best fit may shrink it to 40 percent of
// fontSize, so a long translation can still fit the box.
UIText* MenuWidgets::Title(UIRect* parent, const std::string& name, float fontSize, Vec2 position, Vec2 size,
                           float ax, float ay) {
  UIText* t = UIFactory::Label(parent, name, "", fontSize, Color::White(), position, size, ax, ay, UIFonts::kDisplay);
  t->shadow = true;
  t->shadowColor = MenuColors::outline;
  // The drop is 7 percent of the font size but at least 3: size 100 gives 7, and size 30 gives 3
  // instead of 2.1.
  t->shadowOffset = {0, -std::max(3.f, fontSize * 0.07f)};
  t->bestFit = true;
  t->minFontSize = fontSize * 0.4f;
  return t;
}

// Unlike a title, this text wraps, and best fit stops at half the font size.
UIText* MenuWidgets::Body(UIRect* parent, const std::string& name, float fontSize, Color color, Vec2 position,
                          Vec2 size, float ax, float ay) {
  UIText* t = UIFactory::Label(parent, name, "", fontSize, color, position, size, ax, ay, "regular");
  t->wrap = true;
  t->bestFit = true;
  t->minFontSize = fontSize * 0.5f;
  return t;
}

UIButton* MenuWidgets::Button(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                              std::function<void()> onClick, const std::string& icon, float ax, float ay) {
  UIButton* b = UIFactory::Button(parent, name, "", position, size, color, std::move(onClick), ax, ay);
  b->shadowColor = Darker(color, 0.66f);
  b->shadowOffset = {0, -std::max(8.f, size.y * 0.08f)};
  UIText* label = nullptr;
  // The factory keeps its caption as a child named \"Label\" and returns only the button, so it is
  // looked up by name. If that name changed, label would stay null and the caption styling would
  // be skipped.
  for (UIRect* c : b->childRects())
    if (c->name == "Label") label = static_cast<UIText*>(c);
  if (label) {
    label->font = UIFonts::kDisplay;
    // 44 percent of the height, capped at 68: a height of 100 gives 44, while 160 would give 70.4
    // and gets 68.
    label->fontSize = std::min(68.f, size.y * 0.44f);
    label->minFontSize = label->fontSize * 0.45f;
    label->shadowColor = {Darker(color, 0.45f).r, Darker(color, 0.45f).g, Darker(color, 0.45f).b, 0.9f};
    label->shadowOffset = {0, -4};
  }
  if (!icon.empty()) {
    float s = size.y * 0.62f;
    // Pivot at the icon's left edge, a little in from the button's.
    UIImage* i = UIFactory::Image(b, "Icon", icon, {size.y * 0.2f, 4}, {s, s}, Color::White(), 0, 0.5f);
    i->preserveAspect = true;
    if (label) {
      // The caption fills the rest, right of the icon.
      const float left = size.y * 0.2f + s + 6;
      // The shift and the narrowing work together on a caption stretched over the button. At a
      // height of 100, left is 20 + 62 + 6 = 88, so the caption moves by 36 and loses 104 in
      // width. Its left edge then lies 88 in from the button's and its right edge 16 in. Changing
      // one of the two lines alone would move both margins.
      label->anchoredPosition = {left * 0.5f - 8, 4};
      label->sizeDelta = {-(left + 16), 0};
    }
  }
  return b;
}

// Built from a bare UIButton rather than by the factory, so there is no caption to look up and the
// shadow has to be switched on here. Width and height are the same value, which keeps the circle
// sprite round.
UIButton* MenuWidgets::IconButton(UIRect* parent, const std::string& name, const std::string& icon, Vec2 position,
                                  float size, Color color, std::function<void()> onClick, float ax, float ay) {
  UIButton* b = parent->Add<UIButton>(name);
  b->Place(ax, ay, position, {size, size});
  b->sprite = sprites::kCircle;
  b->color = color;
  b->onClick = std::move(onClick);
  b->shadow = true;
  b->shadowColor = Darker(color, 0.62f);
  b->shadowOffset = {0, -std::max(6.f, size * 0.07f)};
  UIImage* gloss = UIFactory::Image(b, "Gloss", sprites::kCircle, {0, size * 0.2f}, {size * 0.7f, size * 0.42f},
                                    {1, 1, 1, 0.18f});
  // The gloss is only decoration and must not catch the taps meant for the button under it.
  gloss->raycastTarget = false;
  UIImage* i = UIFactory::Image(b, "Icon", icon, {0, 0}, {size * 0.58f, size * 0.58f});
  i->preserveAspect = true;
  return b;
}

// Puts the icon above the caption. At a height of 200 the icon is 108 high and raised by 26, and
// the caption takes the strip from 10 to 62 above the bottom edge.
UIButton* MenuWidgets::Tile(UIRect* parent, const std::string& name, const std::string& icon, Vec2 position,
                            Vec2 size, Color color, std::function<void()> onClick, float ax, float ay) {
  UIButton* b = UIFactory::Button(parent, name, "", position, size, color, std::move(onClick), ax, ay);
  b->shadowColor = Darker(color, 0.64f);
  b->shadowOffset = {0, -10};
  UIText* label = nullptr;
  for (UIRect* c : b->childRects())
    if (c->name == "Label") label = static_cast<UIText*>(c);
  float s = size.y * 0.54f;
  UIImage* i = UIFactory::Image(b, "Icon", icon, {0, size.y * 0.13f}, {s, s});
  i->preserveAspect = true;
  if (label) {
    label->font = UIFonts::kDisplay;
    // Anchored to the whole bottom edge with the pivot at the bottom, so the caption follows the
    // tile's width, less 16, and its height is measured upward.
    label->SetAnchors({0, 0}, {1, 0});
    label->pivot = {0.5f, 0};
    label->anchoredPosition = {0, 10};
    label->sizeDelta = {-16, size.y * 0.26f};
    label->fontSize = size.y * 0.17f;
    label->minFontSize = size.y * 0.09f;
    label->shadowColor = {Darker(color, 0.45f).r, Darker(color, 0.45f).g, Darker(color, 0.45f).b, 0.9f};
  }
  return b;
}

UIImage* MenuWidgets::Card(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, float ax, float ay) {
  UIImage* card = UIFactory::Panel(parent, name, position, size, MenuColors::card, ax, ay, true);
  card->raycastTarget = true;  // taps on the card do not reach what is behind it
  card->shadowColor = {0.02f, 0.04f, 0.14f, 0.45f};
  card->shadowOffset = {0, -16};
  card->shadowSpread = 22;
  UIImage* border = card->Add<UIImage>("Border");
  // The outline follows the card's size. It is sliced so that its corners are not stretched, and
  // it takes no taps, which leaves them to the card.
  border->Stretch();
  border->sprite = sprites::kOutline;
  border->type = UIImage::Type::Sliced;
  border->color = MenuColors::cardBorder;
  border->raycastTarget = false;
  return card;
}

// Adds a coloured band along the top of a card and returns its title, still empty. The band is 24
// narrower than the card and lowered by 12, which leaves the same margin of 12 at the left, the
// right and the top.
UIText* MenuWidgets::CardHeader(UIImage* card, Color color, float height) {
  UIImage* band = card->Add<UIImage>("Header");
  band->SetAnchors({0, 1}, {1, 1});
  band->pivot = {0.5f, 1};
  band->sizeDelta = {-24, height};
  band->anchoredPosition = {0, -12};
  band->sprite = sprites::kPanel;
  band->type = UIImage::Type::Sliced;
  band->color = color;
  band->raycastTarget = false;
  UIImage* gloss = band->Add<UIImage>("Gloss");
  // Covers only the upper half of the band, so the light seems to fall from above.
  gloss->SetAnchors({0, 0.5f}, {1, 1});
  gloss->sizeDelta = {-16, -8};
  gloss->sprite = sprites::kGloss;
  gloss->type = UIImage::Type::Sliced;
  gloss->color = {1, 1, 1, 0.2f};
  UIText* t = Title(band, "Title", height * 0.46f, {0, 0}, {0, 0});
  t->Stretch();
  // Takes 85 off each side. The title then ends 97 in from the card's edge, clear of the close
  // button, which reaches 70 inward.
  t->sizeDelta = {-170, -10};
  return t;
}

UIButton* MenuWidgets::CloseButton(UIRect* card, std::function<void()> onClick) {
  UIButton* b = IconButton(card, "CloseButton", sprites::kClose, {-6, -6}, 104, MenuColors::red, std::move(onClick), 1, 1);
  // The pivot is moved to the centre and the position is set again to suit it. The centre lies 18
  // in from the corner, so with half a size of 52 the button reaches 70 into the card and sticks
  // out by 34.
  b->pivot = {0.5f, 0.5f};
  b->anchoredPosition = {-18, -18};
  return b;
}

UIButton* MenuWidgets::BackButton(UIRect* menu, std::function<void()> onClick) {
  return IconButton(menu, "BackButton", sprites::kBack, {100, -100}, 120, MenuColors::blue, std::move(onClick), 0, 1);
}

// A red badge with an exclamation mark at the button's top right corner. The text is a child of
// the returned image, so hiding the image hides both.
UIImage* MenuWidgets::Mark(UIRect* button, const std::string& name) {
  UIImage* m = UIFactory::Image(button, name, sprites::kCircle, {-8, -8}, {50, 50}, MenuColors::red, 1, 1);
  m->shadow = true;
  m->shadowColor = {0.5f, 0.05f, 0.1f, 0.6f};
  m->shadowOffset = {0, -4};
  UIText* t = UIFactory::Label(m, "Text", "!", 36, Color::White(), {0, 2}, {50, 50}, 0.5f, 0.5f, "bold");
  t->shadow = true;
  return m;
}

UIImage* MenuWidgets::Pill(UIRect* parent, const std::string& name, const std::string& icon, Vec2 position,
                           Vec2 size, float ax, float ay) {
  UIImage* p = parent->Add<UIImage>(name);
  p->Place(ax, ay, position, size);
  p->sprite = sprites::kPill;
  p->type = UIImage::Type::Sliced;
  p->color = MenuColors::pillDark;
  // The icon sits on the pill's left end, half outside it.
  float s = size.y * 1.2f;
  UIImage* i = UIFactory::Image(p, "Icon", icon, {0, 0}, {s, s}, Color::White(), 0, 0.5f);
  // The icon was placed with its left edge on the pill's end; moving the pivot to its centre makes
  // it straddle that end.
  i->pivot = {0.5f, 0.5f};
  i->preserveAspect = true;
  // The number is centred in the space right of the icon. For a pill of 300 by 60 the icon is 72
  // wide and covers the first 36. The text is 248 wide and shifted by 18, so it runs from 44 to
  // 292 and leaves 8 free on both sides.
  UIText* v = UIFactory::Label(p, "Value", "0", size.y * 0.62f, Color::White(), {s * 0.25f, 2},
                               {size.x - s * 0.5f - 16, size.y}, 0.5f, 0.5f, UIFonts::kDisplay);
  v->shadow = true;
  v->shadowColor = MenuColors::outline;
  v->bestFit = true;
  v->minFontSize = size.y * 0.3f;
  return p;
}

}  // namespace mu
