#include "app/quick_play_hud.h"

#include "actor/player_controller.h"
#include "actor/virtual_joystick.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "hud/in_game_ui_manager.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/ui_factory.h"

namespace mu {

namespace {

// A round action button with a dark disc under a radial fill that grows back as it recharges.
UIImage* ActionButton(UIRect* parent, const char* name, const char* label, Vec2 pos, Color color,
                      std::function<void()> onClick) {
  UIButton* b = UIFactory::Button(parent, name, "", pos, {190, 190}, Color{0.08f, 0.1f, 0.2f, 0.55f},
                                  std::move(onClick), 1, 0);
  b->sprite = sprites::kCircle;
  b->type = UIImage::Type::Simple;
  if (SceneObject* gloss = b->Find("Gloss")) gloss->SetActive(false);  // the gloss is for rounded boxes
  UIImage* fill = UIFactory::Image(b, "Fill", sprites::kCircle, {0, 0}, {170, 170}, color);
  fill->type = UIImage::Type::Filled;
  fill->fillMethod = UIImage::FillMethod::Radial360;
  fill->raycastTarget = false;
  // The label on top of the fill.
  UIText* text = UIFactory::Label(b, "Caption", label, 40, Color::White(), {0, 0}, {190, 80});
  text->raycastTarget = false;
  return fill;
}

}  // namespace

QuickPlayHud::QuickPlayHud(UICanvas& canvas, GameWorld& world) : world_(world) {
  root = canvas.Add<UIRect>("HUD");
  root->Stretch();
  touchArea = root->Add<UIInputRegion>("TouchArea");
  touchArea->SetAnchors({0, 0}, {0.5f, 1});
  touchArea->sizeDelta = {0, 0};
  joystick = root->Add<VirtualJoystick>("MoveJoystick");
  homePosition_ = {330, 300};
  joystick->Place(0, 0, homePosition_, {300, 300});
  joystick->pivot = {0.5f, 0.5f};  // ShowAt puts the pivot under the finger: the centre
  joystick->TakeDragsOf(*touchArea);
  touchArea->onPress = [this](Vec2 p) {
    // ShowAt moves the joystick by the finger's offset from where it was laid out last: lay it out
    // at home first, so a second touch in the same frame lands under the finger too.
    joystick->anchoredPosition = homePosition_;
    if (UICanvas* c = joystick->canvas()) c->Layout();
    joystick->ShowAt(p);
    if (InGameUIManager* hud = world_.hud.get()) hud->isClickedMoveJoystick = true;
  };
  if (world.hud) world.hud->moveJoystick = joystick;
  boostFill = ActionButton(root, "BoostButton", "BOOST", {-300, 90}, Color{1.0f, 0.72f, 0.16f, 0.95f},
                           [this] { ClickBoost(); });
  bombFill = ActionButton(root, "BombButton", "BOMB", {-80, 260}, Color{1.0f, 0.36f, 0.42f, 0.95f},
                          [this] { ClickBomb(); });
  score = UIFactory::Label(root, "ScoreText", "0", 64, Color::White(), {0, -40}, {700, 100}, 0.5f, 1);
  // Owned by the canvas: the HUD root itself is inactive between matches.
  hook_ = root->engine().AddHook(Phase::LateUpdate, &canvas, [this] { Refresh(); }, 1000);
  Refresh();
}

QuickPlayHud::~QuickPlayHud() {
  root->engine().RemoveHook(hook_);
  if (world_.hud && world_.hud->moveJoystick == joystick) world_.hud->moveJoystick = nullptr;
}

PlayerController* QuickPlayHud::Playing() const {
  GameManager& gm = *world_.gameManager;
  PlayerController* p = gm.playerInGame;
  if (gm.currentGameState != GameManager::GameState::Game || !p || !p->activeSelf()) return nullptr;
  return p;
}

void QuickPlayHud::SetKeys(Vec2 steer, bool boostPressed, bool bombPressed) {
  PlayerController* p = Playing();
  if (!p) return;
  joystick->playerScript = p;
  bool held = steer.x != 0 || steer.y != 0;
  // A finger on the joystick wins over the keys.
  if (held && !(joystick->isClicked && !keySteering_)) {
    Vec2 d = steer.Normalized();
    joystick->InputDirection = {d.x, 0, d.y};
    joystick->isClicked = true;
    keySteering_ = true;
  } else if (!held && keySteering_) {
    joystick->InputDirection = {};
    joystick->isClicked = false;
    keySteering_ = false;
  }
  if (boostPressed) ClickBoost();
  if (bombPressed) ClickBomb();
}

void QuickPlayHud::Refresh() {
  PlayerController* p = Playing();
  bool show = p != nullptr;
  if (root->activeSelf() != show) {
    root->SetActive(show);
    if (!show) {
      if (joystick->isClicked) joystick->OnDeath();
      keySteering_ = false;
    }
  }
  if (!p) return;
  joystick->playerScript = p;
  InGameUIManager* hud = world_.hud.get();
  boostFill->fillAmount = hud ? hud->boostFillAmount : 1.f;
  bombFill->fillAmount = hud ? hud->bombFillAmount : 1.f;
  score->text = FormatN0(p->currentMass);
}

void QuickPlayHud::ClickBoost() {
  if (PlayerController* p = Playing()) p->Boost();
}

void QuickPlayHud::ClickBomb() {
  if (PlayerController* p = Playing()) p->ThrowBomb();
}

}  // namespace mu
