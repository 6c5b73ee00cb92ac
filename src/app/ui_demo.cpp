/*
 * Builds a fixed screen of sample widgets over a small 3D scene and keeps a few parts of it
 * moving. The constructor creates everything once, then registers a per-frame hook that advances
 * one clock, from which both fill bars and the circling body are computed. Button callbacks meet
 * in shared members: the status line shows what was tapped, and the dialog is switched on from one
 * panel and off from its own window. Scene objects, meshes, materials and renderers are owned here
 * and refer to each other by raw pointer, so the order of teardown matters.
 */
#include "app/ui_demo.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/render_components.h"
#include "platform/render_particles.h"
#include "platform/ui/ui_factory.h"

namespace mu {

namespace {
// Splits a 0xRRGGBB value into channels from 0 to 1: 0x2A3357 gives 42/255, 51/255 and 87/255,
// about 0.165, 0.2 and 0.341. Alpha is passed apart and is not part of the number.
Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
const Color kInk = Hex(0x2A3357);
const Color kMuted = Hex(0x7A84A6);
}  // namespace

// The dialog is built last, making it the last child of root, after the panels it has to cover.
// The hook is added after all the builders, so Update first runs with its pointers set.
UIDemo::UIDemo(UICanvas& canvas) : canvas_(canvas) {
  // The screen is laid out for 1920x1080: keep all of it in view at any aspect.
  canvas.expand = true;
  // Hands the canvas the size it already has, after the flag, so that what SetScreenSize works out
  // can take expand into account.
  canvas.SetScreenSize(static_cast<int>(canvas.screenSize().x), static_cast<int>(canvas.screenSize().y));
  root = canvas.Add<UIRect>("Demo");
  root->Stretch();
  BuildWorld();
  BuildTopBar();
  BuildControls();
  BuildShop();
  BuildJoystick();
  BuildDialog();
  // Unscaled time keeps the animation running even when the game's time scale is slowed or zero.
  // The callback holds this, so the destructor has to remove it.
  hook_ = canvas.engine().AddHook(Phase::Update, root, [this] { Update(canvas_.engine().time.unscaledDeltaTime); });
}

// The hook goes first so that no frame can call Update on a half-destroyed screen; the check
// covers an engine that was shut down earlier.
UIDemo::~UIDemo() {
  if (Engine::Exists()) canvas_.engine().RemoveHook(hook_);
  // Components before the objects they belong to.
  trail_.reset();
  particles_.reset();
  plates_.clear();
  sprite_.reset();
  camera_.reset();
  // Renderers are dropped here, while meshes_ and materials_ are freed only after this body ends,
  // so no renderer outlives the mesh or material it points at.
  meshRenderers_.clear();
  objects_.clear();
}

void UIDemo::BuildTopBar() {
  UIImage* bar = UIFactory::Panel(root, "TopBar", {0, -24}, {-48, 112}, Color::White(), 0.5f, 1);
  // Anchored to both upper corners, the bar takes its width from the root: a size of -48 means 48
  // less than the root, 1872 on a 1920 layout, with 24 free at each side.
  bar->SetAnchors({0, 1}, {1, 1});
  bar->pivot = {0.5f, 1};
  UIText* title = UIFactory::Label(bar, "Title", "Munchora UI Kit", 52, kInk, {40, 0}, {700, 100}, 0, 0.5f);
  title->alignment = UIText::Align::MiddleLeft;
  // Currency pills: coin and gem counters, the way menus show them.
  auto pill = [&](const char* name, const char* icon, const std::string& amount, float x, Color tint) {
    UIImage* p = UIFactory::Image(bar, name, sprites::kPill, {x, 0}, {250, 72}, tint, 1, 0.5f);
    // Sliced drawing stretches only the middle of the sprite, so the round ends keep their shape
    // at this width.
    p->type = UIImage::Type::Sliced;
    UIFactory::Image(p, "Icon", icon, {8, 0}, {84, 84}, Color::White(), 0, 0.5f);
    UIText* t = UIFactory::Label(p, "Amount", amount, 38, kInk, {-28, 0}, {150, 72}, 1, 0.5f);
    t->alignment = UIText::Align::MiddleRight;
  };
  // The two pills are 270 apart and 250 wide, which leaves a gap of 20; a wider pill needs new
  // offsets.
  pill("Coins", sprites::kCoin, FormatN0(12480), -420, Hex(0xFFF3CF));  // amounts in the "de" culture
  pill("Gems", sprites::kGem, FormatN0(365), -150, Hex(0xF9E1FF));
  UIButton* gear = UIFactory::Button(bar, "SettingsButton", "", {-24, 0}, {88, 88}, UIFactory::style.primary, {}, 1, 0.5f);
  UIFactory::Image(gear, "Icon", sprites::kGear, {0, 4}, {60, 60});
  // Shares the clicks counter with the PLAY button, so the number shown is the total of both.
  // status_ is read when the tap comes, by which time BuildControls has set it.
  gear->onClick = [this] {
    ++clicks;
    status_->text = "Settings opened (" + std::to_string(clicks) + " taps)";
  };
}

// Lays out the left panel by hand: each row has a fixed offset from the panel's top edge, a more
// negative y being lower. Adding a row means shifting those beneath it.
void UIDemo::BuildControls() {
  UIImage* panel = UIFactory::Panel(root, "Controls", {40, -180}, {680, 860}, Color::White(), 0, 1);
  UIText* head = UIFactory::Label(panel, "Header", "Buttons & inputs", 40, kInk, {36, -28}, {600, 60}, 0, 1);
  head->alignment = UIText::Align::MiddleLeft;

  UIButton* play = UIFactory::Button(panel, "PlayButton", "PLAY", {36, -110}, {292, 110}, UIFactory::style.success, {}, 0, 1);
  UIFactory::Image(play, "Icon", sprites::kPlay, {26, 4}, {56, 56}, Color::White(), 0, 0.5f);
  // Moves the caption right to make room for the icon. The cast and the lookup are unchecked: they
  // rely on the factory naming the button's text "Label".
  static_cast<UIRect*>(play->Find("Label"))->anchoredPosition = {28, 4};
  play->onClick = [this] {
    ++clicks;
    status_->text = "Play pressed " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
  };
  UIButton* locked = UIFactory::Button(panel, "LockedButton", "LOCKED", {-36, -110}, {292, 110}, UIFactory::style.accent, {}, 1, 1);
  UIFactory::Image(locked, "Icon", sprites::kLock, {26, 4}, {50, 50}, Color::White(), 0, 0.5f);
  static_cast<UIRect*>(locked->Find("Label"))->anchoredPosition = {28, 4};
  locked->interactable = false;
  // Kept although the button is not interactable: should a click get through, the status line
  // shows it at once.
  locked->onClick = [this] { status_->text = "a locked button must never click"; };

  UIButton* dialog = UIFactory::Button(panel, "DialogButton", "OPEN DIALOG", {0, -248}, {608, 96}, UIFactory::style.primary, {}, 0.5f, 1);
  // dialog_ is still null while this runs, as BuildDialog comes later; the lambda captures this
  // and reads the member at tap time.
  dialog->onClick = [this] { dialog_->SetActive(true); };

  status_ = UIFactory::Label(panel, "Status", "Tap a button", 32, kMuted, {36, -364}, {600, 50}, 0, 1, "regular");
  status_->alignment = UIText::Align::MiddleLeft;

  UIText* vol = UIFactory::Label(panel, "VolumeLabel", "Volume: 50", 34, kInk, {36, -430}, {400, 50}, 0, 1);
  vol->alignment = UIText::Align::MiddleLeft;
  UISlider* slider = UIFactory::Slider(panel, "VolumeSlider", 0, 100, 50, {0, -500}, {560, 56}, 0.5f, 1);
  // With whole numbers the cast to int in the callback loses nothing. The label's starting text
  // repeats the slider's starting value of 50, so change the two together.
  slider->wholeNumbers = true;
  slider->onValueChanged = [vol](float v) { vol->text = "Volume: " + std::to_string(static_cast<int>(v)); };

  UIText* nameHead = UIFactory::Label(panel, "NameLabel", "Your name", 34, kInk, {36, -584}, {400, 50}, 0, 1);
  nameHead->alignment = UIText::Align::MiddleLeft;
  UIInputField* field = UIFactory::InputField(panel, "NameField", "Type a nickname...", {0, -650}, {608, 92}, 0.5f, 1);
  field->characterLimit = 16;
  UIText* greeting = UIFactory::Label(panel, "Greeting", "Hello, player!", 32, kMuted, {36, -752}, {600, 50}, 0, 1, "regular");
  greeting->alignment = UIText::Align::MiddleLeft;
  // Typing "Ann" shows "Hello, Ann!" and finishing the edit turns it into "Welcome, Ann!"; an
  // empty field falls back to "player" in both.
  field->onValueChanged = [greeting](const std::string& t) { greeting->text = "Hello, " + (t.empty() ? std::string("player") : t) + "!"; };
  field->onEndEdit = [greeting](const std::string& t) { greeting->text = "Welcome, " + (t.empty() ? std::string("player") : t) + "!"; };

  // Timers: a radial cooldown and an XP bar.
  UIImage* ring = UIFactory::Image(panel, "CooldownBack", sprites::kCircle, {-36, -22}, {72, 72}, UIFactory::style.track, 1, 1);
  cooldown_ = UIFactory::Image(ring, "Cooldown", sprites::kCircle, {0, 0}, {72, 72}, UIFactory::style.accent);
  // Only a Filled image shows part of itself according to fillAmount, which Update changes each
  // frame.
  cooldown_->type = UIImage::Type::Filled;
  UIFactory::Image(ring, "Icon", sprites::kStar, {0, 0}, {46, 46});
  (void)cooldown_;
}

void UIDemo::BuildShop() {
  UIImage* panel = UIFactory::Panel(root, "Shop", {-40, -180}, {600, 860}, Color::White(), 1, 1);
  UIText* head = UIFactory::Label(panel, "Header", "Shop", 40, kInk, {36, -28}, {400, 60}, 0, 1);
  head->alignment = UIText::Align::MiddleLeft;

  // A scrolling list of offers.
  UIScrollView* list = UIFactory::VerticalScroll(panel, "Offers", {0, -100}, {540, 330}, 0.5f, 1);
  // The cast relies on VerticalScroll giving its view a vertical layout as content; that layout
  // stacks the rows, so they get no positions here.
  auto* content = static_cast<UIVerticalLayout*>(list->content);
  // Six rows of 96 with five gaps of 14 need 646, nearly twice the 330 the view shows, so the list
  // really scrolls.
  content->spacing = 14;
  struct Offer { const char* name; const char* icon; const char* label; const char* price; uint32_t tint; };
  const Offer offers[] = {
      {"Row0", sprites::kCoin, "Pile of coins", "0.99", 0xFFF3CF},   {"Row1", sprites::kGem, "Bag of gems", "1.99", 0xF9E1FF},
      {"Row2", sprites::kStar, "XP booster", "2.99", 0xFFF6D6},      {"Row3", sprites::kTrophy, "Season pass", "4.99", 0xE3F3FF},
      {"Row4", sprites::kHeart, "Extra life", "0.49", 0xFFE3E8},     {"Row5", sprites::kGem, "Chest of gems", "9.99", 0xF9E1FF},
  };
  for (const Offer& o : offers) {
    UIImage* row = content->Add<UIImage>(o.name);
    row->sizeDelta = {0, 96};
    row->sprite = sprites::kPanelSmall;
    row->type = UIImage::Type::Sliced;
    row->color = Hex(o.tint);
    UIFactory::Image(row, "Icon", o.icon, {14, 0}, {76, 76}, Color::White(), 0, 0.5f);
    UIText* t = UIFactory::Label(row, "Label", o.label, 32, kInk, {104, 0}, {260, 80}, 0, 0.5f);
    t->alignment = UIText::Align::MiddleLeft;
    UIButton* buy = UIFactory::Button(row, "Buy", o.price, {-12, 2}, {130, 70}, UIFactory::style.success, {}, 1, 0.5f);
    // The label is copied into the callback, which outlives both the loop variable and the offers
    // array.
    buy->onClick = [this, label = std::string(o.label)] { status_->text = "Bought: " + label; };
  }

  UIText* iconsHead = UIFactory::Label(panel, "IconsHeader", "Icons", 34, kInk, {36, -454}, {400, 50}, 0, 1);
  iconsHead->alignment = UIText::Align::MiddleLeft;
  UIGridLayout* grid = panel->Add<UIGridLayout>("Icons");
  grid->Place(0.5f, 1, {0, -520}, {540, 300});
  grid->cellSize = {96, 96};
  grid->spacing = {15, 14};
  grid->constraint = UIGridLayout::Constraint::FixedColumnCount;
  // Five cells of 96 and four gaps of 15 come to 540, the grid's width before padding; the 15
  // icons fill three rows.
  grid->constraintCount = 5;
  grid->padding = {2, 2, 0, 0};
  const char* icons[] = {sprites::kCoin, sprites::kGem, sprites::kStar, sprites::kTrophy, sprites::kGear,
                         sprites::kArrowLeft, sprites::kArrowRight, sprites::kLock, sprites::kPlay, sprites::kHeart,
                         sprites::kArrowUp, sprites::kArrowDown, sprites::kCheck, sprites::kClose, sprites::kRing};
  // Matched to icons by index; both arrays must keep 15 entries, the count the loop below uses.
  // White leaves a sprite in its own colours.
  const uint32_t tints[] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x5C6B99, 0x3FA0FF, 0x3FA0FF, 0x8A93B5,
                            0x49C25A, 0xFFFFFF, 0xFF9F2E, 0xFF9F2E, 0x49C25A, 0xFF5C6B, 0x3FA0FF};
  for (int i = 0; i < 15; ++i) {
    UIImage* cell = grid->Add<UIImage>("Cell" + std::to_string(i));
    cell->sprite = sprites::kPanelSmall;
    cell->type = UIImage::Type::Sliced;
    cell->color = Hex(0xEEF2FB);
    // Background cells take no part in hit testing, so they do not catch taps.
    cell->raycastTarget = false;
    UIImage* ic = UIFactory::Image(cell, "Icon", icons[i], {0, 0}, {72, 72}, Hex(tints[i]));
    (void)ic;
  }
}

void UIDemo::BuildJoystick() {
  // A steering region at the bottom of the middle: the knob follows the finger.
  UIInputRegion* region = root->Add<UIInputRegion>("SteerRegion");
  region->Place(0.5f, 0, {0, 40}, {460, 300});
  UIImage* base = UIFactory::Image(region, "Base", sprites::kRing, {0, 0}, {220, 220}, Color::White().WithAlpha(0.85f));
  knob_ = UIFactory::Image(base, "Knob", sprites::kCircle, {0, 0}, {96, 96}, Color::White());
  UIText* hint = UIFactory::Label(region, "Hint", "drag to steer", 28, Color::White(), {0, 8}, {400, 40}, 0.5f, 0, "regular");
  hint->shadow = true;
  // The drag point arrives in canvas coordinates and is converted to the ring's own, so the offset
  // is measured from the ring and not from the region.
  region->onDrag = [this, base](Vec2 p) {
    Vec2 local = base->CanvasToLocal(p);
    // Limits the reach to 70 but keeps the direction: (120, 160) has length 200 and becomes (42,
    // 56). A zero vector never gets as far as Normalized.
    if (local.Length() > 70) local = local.Normalized() * 70;
    knob_->anchoredPosition = local;
  };
  region->onRelease = [this](Vec2) { knob_->anchoredPosition = {0, 0}; };
  // The XP bar along the bottom of the middle.
  UIImage* back = UIFactory::Image(root, "XPBar", sprites::kPill, {0, 360}, {460, 36}, Color::White().WithAlpha(0.9f), 0.5f, 0);
  back->type = UIImage::Type::Sliced;
  // Smaller than its back by 20 in width and 16 in height, which leaves a rim of 10 at the ends
  // and 8 above and below.
  xpFill_ = UIFactory::Image(back, "Fill", "", {0, 0}, {440, 20}, UIFactory::style.accent);
  xpFill_->type = UIImage::Type::Filled;
  xpFill_->fillMethod = UIImage::FillMethod::Horizontal;
  UIFactory::Image(back, "Star", sprites::kStar, {-20, 0}, {64, 64}, Color::White(), 0, 0.5f);
}

void UIDemo::BuildDialog() {
  dialog_ = UIFactory::Modal(root, "Dialog", {760, 560});
  // Unchecked like the button captions: Modal must create a child named "Window". The contents are
  // attached to it rather than to the dialog's outer rectangle.
  auto* window = static_cast<UIRect*>(dialog_->Find("Window"));
  UIFactory::Image(window, "Trophy", sprites::kTrophy, {0, -30}, {130, 130}, Color::White(), 0.5f, 1);
  UIFactory::Label(window, "Title", "Well played!", 56, kInk, {0, -170}, {700, 80}, 0.5f, 1);
  UIText* body = UIFactory::Label(window, "Body", "Nothing under this dialog can be tapped until you close it.", 32,
                                  kMuted, {0, -260}, {620, 100}, 0.5f, 1, "regular");
  body->wrap = true;
  UIButton* close = UIFactory::Button(window, "CloseButton", "CLOSE", {0, 40}, {300, 100}, UIFactory::style.danger, {}, 0.5f, 0);
  close->onClick = [this] { dialog_->SetActive(false); };
}

void UIDemo::BuildWorld() {
  // This helper and the two after it store what they make behind unique_ptr and return the raw
  // pointer. That pointer stays valid as the vector grows, because only the owning pointers move.
  auto obj = [&](const char* name, SceneObject* parent = nullptr) {
    objects_.push_back(std::make_unique<SceneObject>(name, parent));
    return objects_.back().get();
  };
  auto mesh = [&](Mesh m) {
    meshes_.push_back(std::make_unique<Mesh>(std::move(m)));
    return meshes_.back().get();
  };
  auto mat = [&](RenderMaterial m) {
    materials_.push_back(std::make_unique<RenderMaterial>(std::move(m)));
    return materials_.back().get();
  };
  SceneObject* cam = obj("DemoCamera");
  cam->transform.SetPosition({0, 7.5f, -9});
  // Tilted 38 degrees down from a height of 7.5, the view's centre meets the floor about 9.6
  // ahead, at z 0.6, close to the middle of the ground.
  cam->transform.SetRotation(Quat::Euler(38, 0, 0));
  camera_ = std::make_unique<RenderCamera>(cam);
  camera_->fieldOfView = 46;
  camera_->backgroundColor = Hex(0x7CC8FF);

  Mesh* ground = mesh(Mesh::Cylinder(6.5f, 0.4f, 48));
  ground->SetColor(Color32{128, 214, 120, 255});
  SceneObject* g = obj("Ground");
  // Half the disc's 0.4 height below zero, so its upper face lies at y 0, the level the bodies and
  // food rest on.
  g->transform.SetPosition({0, -0.2f, 0});
  RenderMaterial* plain = mat(RenderMaterial::Plain("Plain"));
  meshRenderers_.push_back(std::make_unique<MeshRenderer>(g, ground, plain));

  // Bodies with per-vertex colours: a gradient from the belly up.
  auto body = [&](uint32_t top, uint32_t bottom) {
    Mesh m = Mesh::Sphere(1, 18, 28);
    std::vector<Color32> cols(m.vertices.size());
    for (size_t i = 0; i < cols.size(); ++i) {
      // Maps the unit sphere's height from -1..1 to 0..1: the lowest point gets the bottom colour,
      // the equator an even mix, the highest point the top colour. The colours live in the
      // vertices, so each call makes a mesh of its own.
      float t = Clamp01(m.vertices[i].y * 0.5f + 0.5f);
      cols[i] = Color32::FromColor(Color::Lerp(Hex(bottom), Hex(top), t));
    }
    m.SetColors(cols);
    return mesh(std::move(m));
  };
  struct B { const char* name; Vec3 pos; float scale; uint32_t top, bottom; int kind; };
  // Each height equals the scale, so a sphere of radius 1 just touches the floor. The last value
  // picks the material: 1 outlined, 2 see-through, otherwise plain.
  const B bodies[] = {{"Blue", {-1.9f, 0.9f, 0.2f}, 0.9f, 0x6FD0FF, 0x2F6BFF, 0},
                      {"Pink", {1.9f, 1.0f, 0.6f}, 1.0f, 0xFF9AD5, 0xE0408A, 1},
                      {"Ghost", {0, 1.1f, 2.3f}, 1.1f, 0xFFFFFF, 0xB7C4FF, 2}};
  RenderMaterial* outlined = mat(RenderMaterial::Outlined("OutlineYellow", Hex(0xFFD21F)));
  RenderMaterial* ghost = mat(RenderMaterial::Transparent("SeeThrough", Color::White().WithAlpha(0.55f)));
  for (const B& b : bodies) {
    SceneObject* o = obj(b.name);
    o->transform.SetPosition(b.pos);
    o->transform.SetLocalScale({b.scale, b.scale, b.scale});
    meshRenderers_.push_back(std::make_unique<MeshRenderer>(o, body(b.top, b.bottom), b.kind == 1 ? outlined : b.kind == 2 ? ghost : plain));
    auto plate = std::make_unique<TextRenderer>(o);
    plate->text = b.name;
    // The body reaches b.scale above its centre and 0.7 is the gap over it: 1.6 for the blue one.
    plate->offset = {0, b.scale + 0.7f, 0};
    plate->fontSize = 0.55f;
    plates_.push_back(std::move(plate));
  }
  // Food: many small shared-mesh pellets, drawn instanced.
  Mesh* pellet = mesh(Mesh::Sphere(0.18f, 8, 12));
  const uint32_t foodColours[] = {0xFF6B6B, 0xFFD93D, 0x6BCB77, 0x4D96FF, 0xC77DFF};
  for (int i = 0; i < 60; ++i) {
    // Each pellet turns about 137.5 degrees from the last. The square root spreads them evenly by
    // area instead of crowding the centre; the radius runs from about 1.64 to 5.98, inside the
    // ground's 6.5.
    float a = i * 2.399963f, r = 1.2f + 4.8f * std::sqrt((i + 0.5f) / 60.f);
    SceneObject* f = obj("Food");
    f->transform.SetPosition({std::cos(a) * r, 0.18f, std::sin(a) * r});
    auto mr = std::make_unique<MeshRenderer>(f, pellet, plain);
    // The tint colours each pellet, so all 60 can share one mesh and one material.
    mr->tint = Hex(foodColours[i % 5]);
    meshRenderers_.push_back(std::move(mr));
  }
  // A circling body with a trail and a sparkle fountain in the middle.
  orbiter_ = obj("Orbiter");
  Mesh* small = body(0xFFE27A, 0xFF9F1C);
  meshRenderers_.push_back(std::make_unique<MeshRenderer>(orbiter_, small, plain));
  orbiter_->transform.SetLocalScale({0.45f, 0.45f, 0.45f});
  trail_ = std::make_unique<TrailRenderer>(orbiter_);
  // At the orbit's 1.4 radians a second, 0.8 s of trail covers about 64 degrees of the lap.
  trail_->time = 0.8f;
  trail_->startWidth = 0.6f;
  trail_->startColor = Hex(0xFFE27A, 0.9f);
  trail_->endColor = Hex(0xFF6FB5, 0);
  SceneObject* fountain = obj("Fountain");
  fountain->transform.SetPosition({0, 0.3f, 0.3f});
  particles_ = std::make_unique<ParticleSystem>(fountain, 96);
  particles_->looping = true;
  particles_->duration = 0.5f;
  particles_->burstCount = 8;
  particles_->rateOverTime = 30;
  particles_->spread = 0.25f;
  particles_->startSpeed = 4;
  particles_->gravity = 6;
  particles_->startSize = 0.35f;
  particles_->startColor = Hex(0xFFF4A3);
  // Started once the settings above are in place, so the first particles already use them.
  particles_->Play();
  SceneObject* coin = obj("CoinSprite");
  coin->transform.SetPosition({-1.5f, 2.3f, 2.6f});
  // Same tilt as the camera, so the flat coin faces it squarely; change both together.
  coin->transform.SetRotation(Quat::Euler(38, 0, 0));
  sprite_ = std::make_unique<SpriteRenderer>(coin, sprites::kCoin);
  sprite_->size = {1.1f, 1.1f};
}

// Everything is computed from the total time t_ and not stepped, so uneven frames cannot make the
// parts drift from each other.
void UIDemo::Update(float dt) {
  t_ += dt;
  // One turn takes 4 s, then starts again from empty: at 5 s the fill is 0.25.
  if (cooldown_) cooldown_->fillAmount = std::fmod(t_ * 0.25f, 1.f);
  // Swings between 0.35 and 0.65, starting at 0.5, and so never looks empty or full.
  if (xpFill_) xpFill_->fillAmount = 0.35f + 0.3f * (0.5f + 0.5f * std::sin(t_ * 0.8f));
  // An ellipse of 4.2 by 3.2 centred on z 0.4, one lap in about 4.5 s. At y 0.5 the body of radius
  // 0.45 clears the floor by 0.05.
  if (orbiter_) orbiter_->transform.SetPosition({std::cos(t_ * 1.4f) * 4.2f, 0.5f, std::sin(t_ * 1.4f) * 3.2f + 0.4f});
}

}  // namespace mu
