#include "meta/monster_preview_view.h"

#include "meta/menu_skin_fx.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

MonsterPreviewView::MonsterPreviewView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  root = parent->Add<UIRect>("MonsterPreview");
  root->Place(0.5f, 0.5f, {0, -34}, {340, 340});
  root->scale = {0.9f, 0.9f};
  root->SetActive(false);
  monsterPreviewShadow = UIFactory::Image(root, "Shadow", sprites::kCircle, {0, -150}, {260, 60},
                                          {0.05f, 0.08f, 0.25f, 0.35f});
  // The special skins' aura glows behind the body.
  specialParticleMonsterPreview = root->Add<UIParticles>("SpecialParticle", 40);
  SetUpSkinParticles(*specialParticleMonsterPreview, SkinParticleKind::Special, 150);
  specialParticleMonsterPreview->SetActive(false);
  monsterBodyGO = root->Add<UIRect>("Body");
  monsterBodyGO->Stretch();
  body = UIFactory::Image(monsterBodyGO, "Skin", sprites::kCircle, {0, 0}, {300, 300}, MenuColors::blue);
  body->shadow = true;
  body->shadowSprite = sprites::kCircle;
  body->shadowOffset = {0, -10};
  body->shadowColor = {0.05f, 0.1f, 0.35f, 0.5f};
  // Soft shading: a light spot up left.
  UIImage* shine = UIFactory::Image(body, "Shine", sprites::kSoftDot, {-60, 70}, {170, 150}, {1, 1, 1, 0.45f});
  shine->raycastTarget = false;
  // Two big eyes looking a little to the side, the way the monster moves.
  eyes = UIFactory::Image(monsterBodyGO, "Eyes", "", {0, 45}, {220, 110}, {0, 0, 0, 0});
  for (int side = -1; side <= 1; side += 2) {
    const std::string n = side < 0 ? "Left" : "Right";
    UIImage* white = UIFactory::Image(eyes, n + "Eye", sprites::kCircle, {side * 52.f, 0}, {92, 104}, Color::White());
    white->shadow = true;
    white->shadowSprite = sprites::kCircle;
    white->shadowColor = {0.05f, 0.1f, 0.3f, 0.35f};
    white->shadowOffset = {0, -5};
    UIImage* pupil = UIFactory::Image(white, "Pupil", sprites::kCircle, {12, -6}, {48, 54}, {0.08f, 0.09f, 0.16f, 1});
    UIFactory::Image(pupil, "Glint", sprites::kCircle, {-10, 12}, {16, 16}, Color::White());
  }
  // A smile under the eyes.
  mouth = UIFactory::Image(monsterBodyGO, "Mouth", sprites::kCircle, {0, -60}, {90, 46}, {0.35f, 0.06f, 0.14f, 1});
  UIFactory::Image(mouth, "Tongue", sprites::kCircle, {0, -8}, {50, 22}, {1.0f, 0.45f, 0.55f, 1});
  // A blink now and then: the eyes squash shut and open again.
  eyes->InvokeRepeating("Blink", 2.0f, 3.7f, [this] {
    eyes->scale.y = 1;
    eyes->engine().tweens().ToFloat(eyes, &eyes->scale.y, 0.1f, 0.07f).SetLoops(2, LoopType::Yoyo);
  });
  // The worn or browsed skin's picture: face pictures cover the top of the body the way they lie on
  // it in the arena, masks a little more of it.
  monsterPreviewEyeRenderer = UIFactory::Image(monsterBodyGO, "SkinPicture", "", {0, 8}, {278, 278}, Color::White());
  monsterPreviewEyeRenderer->preserveAspect = true;
  monsterPreviewEyeRenderer->raycastTarget = false;
  monsterPreviewEyeRenderer->SetActive(false);
  monsterPreviewStartEyeYScale = monsterPreviewEyeRenderer->scale.y;
  monsterPreviewEyeMaskRenderer = UIFactory::Image(monsterBodyGO, "SkinMask", "", {0, 4}, {292, 292}, Color::White());
  monsterPreviewEyeMaskRenderer->preserveAspect = true;
  monsterPreviewEyeMaskRenderer->raycastTarget = false;
  monsterPreviewEyeMaskRenderer->SetActive(false);
  monsterPreviewEyeSequence = CreateBlinkSequence(monsterPreviewEyeRenderer, monsterPreviewStartEyeYScale);
  premiumParticleMonsterPreview = root->Add<UIParticles>("PremiumParticle", 24);
  SetUpSkinParticles(*premiumParticleMonsterPreview, SkinParticleKind::Premium, 150);
  premiumParticleMonsterPreview->SetActive(false);
  countryParticleMonsterPreview = root->Add<UIParticles>("CountryParticle", 30);
  SetUpSkinParticles(*countryParticleMonsterPreview, SkinParticleKind::Country, 150);
  countryParticleMonsterPreview->SetActive(false);
  monsterPreviewNicknameText = MenuWidgets::Title(root, "NicknameText", 52, {0, 220}, {600, 80});
  monsterPreviewNicknameText->SetActive(false);
  // A slow breath so the monster looks alive.
  DOScale(static_cast<UIRect*>(monsterBodyGO), 1.04f, 1.2f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

void MonsterPreviewView::SetColor(Color c) { body->color = c; }

}  // namespace mu
