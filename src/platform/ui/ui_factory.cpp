/*
 * Builds styled widgets by adding a rect to the given parent, placing it and setting its sprites,
 * colours and child parts. The parent is used at once, so it must not be null. Colours taken from
 * the shared style are copied during the build, so changing style later affects only widgets built
 * afterwards. Composite builders connect their parts through pointers such as content, fillRect
 * and textComponent, and Modal() is assembled from a blocker and Panel().
 */
#include "platform/ui/ui_factory.h"

namespace mu {

UIStyle UIFactory::style;

UIImage* UIFactory::Panel(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                          float ax, float ay, bool shadow) {
  UIImage* p = parent->Add<UIImage>(name);
  p->Place(ax, ay, position, size);
  p->sprite = sprites::kPanel;
  p->type = UIImage::Type::Sliced;
  p->color = color;
  if (shadow) {
    // A soft shadow so the panel seems to float.
    p->shadow = true;
    p->shadowSprite = sprites::kShadow;
    p->shadowColor = {0.10f, 0.14f, 0.35f, 0.28f};
    p->shadowOffset = {0, -10};
    p->shadowSpread = 18;
  }
  return p;
}

UIImage* UIFactory::Image(UIRect* parent, const std::string& name, const std::string& sprite, Vec2 position,
                          Vec2 size, Color color, float ax, float ay) {
  UIImage* i = parent->Add<UIImage>(name);
  i->Place(ax, ay, position, size);
  i->sprite = sprite;
  i->color = color;
  // Pictures take no hits, so a press on one goes to whatever lies beneath.
  i->raycastTarget = false;
  return i;
}

UIText* UIFactory::Label(UIRect* parent, const std::string& name, const std::string& text, float fontSize,
                         Color color, Vec2 position, Vec2 size, float ax, float ay, const std::string& font) {
  UIText* t = parent->Add<UIText>(name);
  t->Place(ax, ay, position, size);
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->font = font;
  return t;
}

UIButton* UIFactory::Button(UIRect* parent, const std::string& name, const std::string& label, Vec2 position,
                            Vec2 size, Color color, std::function<void()> onClick, float ax, float ay) {
  UIButton* b = parent->Add<UIButton>(name);
  b->Place(ax, ay, position, size);
  b->sprite = sprites::kPanel;
  b->type = UIImage::Type::Sliced;
  b->color = color;
  b->onClick = std::move(onClick);
  // A darker copy of the shape just below: the chunky phone-game button.
  b->shadow = true;
  // Each channel drops to 72 percent, so 0.50 becomes 0.36; alpha stays 1 even under a translucent
  // button.
  b->shadowColor = {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, 1};
  b->shadowOffset = {0, -9};
  UIImage* gloss = b->Add<UIImage>("Gloss");
  gloss->SetAnchors({0, 0.5f}, {1, 1});
  gloss->sizeDelta = {-16, -8};
  gloss->anchoredPosition = {0, -2};
  gloss->sprite = sprites::kGloss;
  gloss->type = UIImage::Type::Sliced;
  gloss->color = {1, 1, 1, 0.22f};
  gloss->raycastTarget = false;
  UIText* t = b->Add<UIText>("Label");
  t->Stretch();
  t->anchoredPosition = {0, 4};
  t->text = label;
  t->font = "bold";
  // The size follows the height up to a cap: 90 high gives 37.8, while 120 would give 50.4 and is
  // held at 44.
  t->fontSize = std::min(44.f, size.y * 0.42f);
  t->color = style.buttonText;
  t->shadow = true;
  t->bestFit = true;  // long phrases in other languages shrink instead of spilling out
  t->minFontSize = 18;
  t->sizeDelta = {-24, 0};
  return b;
}

UISlider* UIFactory::Slider(UIRect* parent, const std::string& name, float minValue, float maxValue, float value,
                            Vec2 position, Vec2 size, float ax, float ay) {
  UISlider* s = parent->Add<UISlider>(name);
  s->Place(ax, ay, position, size);
  s->minValue = minValue;
  s->maxValue = maxValue;
  UIImage* bg = s->Add<UIImage>("Background");
  // Both anchors sit at half height, so the height comes from sizeDelta alone while the width
  // follows the slider. A slider 50 high gets a track of 20, a handle of 50 and 13 as the dot's
  // margin.
  bg->SetAnchors({0, 0.5f}, {1, 0.5f});
  bg->sizeDelta = {0, size.y * 0.4f};
  bg->sprite = sprites::kPill;
  bg->type = UIImage::Type::Sliced;
  bg->color = style.track;
  bg->raycastTarget = false;
  UIImage* fill = s->Add<UIImage>("Fill");
  // The pivot at the left end, with both anchors there too, makes the fill grow rightwards as it
  // widens.
  fill->pivot = {0, 0.5f};
  fill->sprite = sprites::kPill;
  fill->type = UIImage::Type::Sliced;
  fill->color = style.primary;
  fill->raycastTarget = false;
  // The fill lives inside the track's height.
  fill->SetAnchors({0, 0.5f}, {0, 0.5f});
  UIImage* handle = s->Add<UIImage>("Handle");
  handle->sizeDelta = {size.y, size.y};
  handle->sprite = sprites::kCircle;
  handle->color = style.primary;
  handle->raycastTarget = false;
  handle->shadow = true;
  handle->shadowColor = {0.1f, 0.2f, 0.5f, 0.35f};
  handle->shadowOffset = {0, -4};
  UIImage* dot = handle->Add<UIImage>("Dot");
  dot->Stretch(size.y * 0.26f);
  dot->sprite = sprites::kCircle;
  dot->color = Color::White();
  dot->raycastTarget = false;
  s->fillRect = fill;
  s->handleRect = handle;
  fill->sizeDelta = {0, size.y * 0.4f};
  handle->SetAnchors({0, 0.5f}, {0, 0.5f});
  // Set last, when the limits, fill and handle are in place for it to work with.
  s->SetValue(value, false);
  return s;
}

UIInputField* UIFactory::InputField(UIRect* parent, const std::string& name, const std::string& placeholder,
                                    Vec2 position, Vec2 size, float ax, float ay) {
  UIInputField* f = parent->Add<UIInputField>(name);
  f->Place(ax, ay, position, size);
  f->sprite = sprites::kPanelSmall;
  f->type = UIImage::Type::Sliced;
  f->color = {0.94f, 0.96f, 1.0f, 1};
  UIText* ph = f->Add<UIText>("Placeholder");
  ph->Stretch();
  ph->sizeDelta = {-48, 0};
  ph->text = placeholder;
  ph->font = "regular";
  ph->fontSize = size.y * 0.42f;
  ph->color = {0.55f, 0.60f, 0.72f, 1};
  ph->alignment = UIText::Align::MiddleLeft;
  UIText* t = f->Add<UIText>("Text");
  t->Stretch();
  t->sizeDelta = {-48, 0};
  t->font = "bold";
  t->fontSize = size.y * 0.42f;
  t->color = style.panelText;
  t->alignment = UIText::Align::MiddleLeft;
  f->textComponent = t;
  f->placeholder = ph;
  f->SetTextWithoutNotify("");
  return f;
}

UIScrollView* UIFactory::VerticalScroll(UIRect* parent, const std::string& name, Vec2 position, Vec2 size,
                                        float ax, float ay) {
  UIScrollView* v = parent->Add<UIScrollView>(name);
  v->Place(ax, ay, position, size);
  v->vertical = true;
  v->horizontal = false;
  UIVerticalLayout* c = v->Add<UIVerticalLayout>("Content");
  // Spans the view's width and hangs from its top edge; with the pivot at the top too, added rows
  // lengthen the content downwards.
  c->SetAnchors({0, 1}, {1, 1});
  c->pivot = {0.5f, 1};
  c->sizeDelta = {0, 0};
  c->fitContent = true;
  v->content = c;
  return v;
}

UIScrollView* UIFactory::HorizontalScroll(UIRect* parent, const std::string& name, Vec2 position, Vec2 size,
                                          Vec2 cellSize, float spacing, float ax, float ay) {
  UIScrollView* v = parent->Add<UIScrollView>(name);
  v->Place(ax, ay, position, size);
  v->vertical = false;
  v->horizontal = true;
  UIGridLayout* g = v->Add<UIGridLayout>("Content");
  // Spans the view's height from its left edge, so with the pivot there more cells extend it to
  // the right.
  g->SetAnchors({0, 0}, {0, 1});
  g->pivot = {0, 0.5f};
  g->sizeDelta = {0, 0};
  g->cellSize = cellSize;
  g->spacing = {spacing, spacing};
  g->constraint = UIGridLayout::Constraint::FixedRowCount;
  g->constraintCount = 1;
  // The third value is half the spare height and centres the row: a view 300 high with cells of
  // 220 gets 40. Cells taller than the view make it negative.
  g->padding = {spacing, spacing, (size.y - cellSize.y) * 0.5f, 0};
  g->fitContent = true;
  v->content = g;
  return v;
}

UIRect* UIFactory::Modal(UIRect* parent, const std::string& name, Vec2 windowSize) {
  UIRect* root = parent->Add<UIRect>(name);
  root->Stretch();
  root->Add<UIBlocker>("Blocker");
  // Added after the blocker, so it draws above it and the backwards hit test reaches it first.
  Panel(root, "Window", {0, 0}, windowSize, style.panel);
  // Hidden, it is skipped by the hit test, so its blocker stops nothing until the caller activates
  // the returned root.
  root->SetActive(false);
  return root;
}

}  // namespace mu
