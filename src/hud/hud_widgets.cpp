/*
 * Builds the HUD's labels, banners, score rows, round buttons and dialogs from UIFactory parts and
 * gives them a common look. Number supplies the shadowed white text that Banner and the Dialog
 * title reuse. The builders return one element, so child names such as "Text" or "Highlight" are
 * the handle by which its parts can be found later; renaming one can break such a lookup.
 */
#include "hud/hud_widgets.h"

#include "platform/ui/ui_factory.h"

namespace mu::HudWidgets {

namespace {
constexpr Color kInk{0.06f, 0.08f, 0.18f, 0.85f};
}

UIText* Number(UIRect* parent, const std::string& name, const std::string& text, float fontSize, Vec2 position,
               Vec2 size, float ax, float ay) {
  UIText* t = UIFactory::Label(parent, name, text, fontSize, Color::White(), position, size, ax, ay);
  t->shadow = true;
  t->shadowColor = kInk;
  t->shadowOffset = {0, -5};
  // The text must not catch touches meant for what lies under it.
  t->raycastTarget = false;
  return t;
}

UIImage* Banner(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, Color color) {
  UIImage* b = UIFactory::Image(parent, name, sprites::kPill, position, size, color, 0.5f, 1);
  b->type = UIImage::Type::Sliced;
  b->pivot = {0.5f, 0.5f};
  // The element hangs from the parent's top edge, and the caller's position means the banner's own
  // top. With the pivot moved to the centre, half the height has to come off: position.y -20 and
  // height 100 give -70.
  b->anchoredPosition = {position.x, position.y - size.y * 0.5f};
  b->shadow = true;
  b->shadowColor = {0, 0, 0, 0.3f};
  b->shadowOffset = {0, -6};
  UIText* t = Number(b, "Text", "", 46, {0, 2}, {size.x - 60, size.y - 12});
  // The text shrinks from 46 down to 24 to fit the banner, which starts out empty.
  t->bestFit = true;
  t->minFontSize = 24;
  return b;
}

UIImage* ScoreRow(UIRect* parent, const std::string& name, Color color) {
  UIImage* row = UIFactory::Image(parent, name, sprites::kPill, {0, 0}, {500, 50}, color, 1, 1);
  row->type = UIImage::Type::Sliced;
  // Added before the text so that it lies behind it. It starts hidden, for the caller to switch on
  // for the row that should stand out.
  UIImage* h = UIFactory::Image(row, "Highlight", sprites::kPill, {0, 0}, {500, 50}, Color{1, 1, 1, 0.22f});
  h->type = UIImage::Type::Sliced;
  h->Stretch();
  h->SetActive(false);
  UIText* t = UIFactory::Label(row, "Text", "", 32, Color::White(), {0, 1}, {460, 46});
  t->alignment = UIText::Align::MiddleLeft;
  t->shadow = true;
  t->shadowColor = kInk;
  t->shadowOffset = {0, -3};
  t->bestFit = true;
  t->minFontSize = 18;
  return row;
}

// A round button made from the factory's ordinary one, with fill, ring and icon added in that
// order so that each lies over the one before. Those three ignore touches, which leaves the press
// to the button itself.
UIButton* ActionButton(UIRect* parent, const std::string& name, Icon icon, Color color, std::function<void()> onClick) {
  UIButton* b =
      UIFactory::Button(parent, name, "", {0, 0}, {190, 190}, Color{0.06f, 0.08f, 0.20f, 0.6f}, std::move(onClick));
  b->sprite = sprites::kCircle;
  b->type = UIImage::Type::Simple;
  b->shadow = true;
  b->shadowColor = {0, 0, 0, 0.3f};
  // The shadow has a sprite of its own, so it must be made round along with the button.
  b->shadowSprite = sprites::kCircle;
  b->shadowOffset = {0, -8};
  b->disabledColor = Color{0.10f, 0.12f, 0.22f, 0.5f};
  // The factory's gloss and label do not belong on a round icon button. Find may come back null,
  // hence the tests.
  if (UIRect* gloss = static_cast<UIRect*>(b->Find("Gloss"))) gloss->SetActive(false);
  if (UIRect* label = static_cast<UIRect*>(b->Find("Label"))) label->SetActive(false);
  // The disc is 166 wide in a button of 190, which leaves a rim of 12 units all round.
  UIImage* fill = UIFactory::Image(b, "Fill", sprites::kCircle, {0, 0}, {166, 166}, color);
  // The radial fill lets the disc be drawn as a part of a circle through its fill amount, which is
  // left at its default here.
  fill->type = UIImage::Type::Filled;
  fill->fillMethod = UIImage::FillMethod::Radial360;
  fill->raycastTarget = false;
  UIImage* ring = UIFactory::Image(b, "Ring", sprites::kRing, {0, 0}, {190, 190}, Color{1, 1, 1, 0.55f});
  ring->raycastTarget = false;
  // Every icon other than Boost gets the bomb.
  const char* sprite = icon == Icon::Boost ? sprites::kBolt : sprites::kBomb;
  UIImage* ic = UIFactory::Image(b, "Icon", sprite, {0, 0}, {110, 110}, Color::White());
  ic->raycastTarget = false;
  ic->preserveAspect = true;
  return b;
}

UIText* CountBadge(UIButton* button, const std::string& name) {
  UIImage* badge =
      UIFactory::Image(button, name, sprites::kCircle, {-14, -14}, {66, 66}, Color{1.0f, 0.78f, 0.18f, 1}, 1, 1);
  // With the pivot at its centre, the badge's middle sits 14 units in from the button's top right
  // corner on both axes, so the 66-unit disc reaches past the corner.
  badge->pivot = {0.5f, 0.5f};
  badge->shadow = true;
  badge->shadowColor = {0, 0, 0, 0.35f};
  badge->shadowSprite = sprites::kCircle;
  badge->shadowOffset = {0, -4};
  badge->raycastTarget = false;
  UIText* t = UIFactory::Label(badge, "CountText", "0", 38, Color{0.25f, 0.14f, 0.02f, 1}, {0, 1}, {60, 52});
  t->bestFit = true;
  t->raycastTarget = false;
  return t;
}

// The trailing 0 and 1 anchor the button to the parent's top left corner, so `position` is
// measured from there.
UIButton* PauseButton(UIRect* parent, const std::string& name, Vec2 position, std::function<void()> onClick) {
  UIButton* b =
      UIFactory::Button(parent, name, "", position, {120, 120}, UIFactory::style.primary, std::move(onClick), 0, 1);
  if (UIRect* label = static_cast<UIRect*>(b->Find("Label"))) label->SetActive(false);
  UIImage* ic = UIFactory::Image(b, "Icon", sprites::kPause, {0, 4}, {76, 76}, Color::White());
  ic->raycastTarget = false;
  return b;
}

// The root covers the whole parent and holds the centred window. The caller gets the root, so
// switching it on or off shows or hides the whole dialog.
UIRect* Dialog(UIRect* parent, const std::string& name, Vec2 windowSize, const std::string& title,
               const std::string& message) {
  UIRect* root = parent->Add<UIRect>(name);
  root->Stretch();
  UIImage* window = UIFactory::Panel(root, "Window", {0, 0}, windowSize, UIFactory::style.panel);
  // The window itself takes touches, so that a tap on it does not fall through to what lies
  // behind.
  window->raycastTarget = true;
  // The title on a coloured header strip.
  UIImage* header = UIFactory::Image(window, "Header", sprites::kPanel, {0, -24}, {windowSize.x - 48, 120},
                                     UIFactory::style.primary, 0.5f, 1);
  header->type = UIImage::Type::Sliced;
  UIText* t = Number(header, "Title", title, 64, {0, 2}, {windowSize.x - 100, 110});
  t->bestFit = true;
  t->minFontSize = 30;
  // The header takes up the space from 24 to 144 units below the window's top, so starting at 164
  // leaves a gap of 20. Changing the header's height means moving this too.
  UIText* m = UIFactory::Label(window, "Message", message, 40, UIFactory::style.panelText, {0, -164},
                               {windowSize.x - 120, 100}, 0.5f, 1, "regular");
  m->wrap = true;
  m->bestFit = true;
  m->minFontSize = 22;
  // Dialogs start hidden and appear only when the caller activates the root.
  root->SetActive(false);
  return root;
}

}  // namespace mu::HudWidgets
