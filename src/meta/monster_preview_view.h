#pragma once
// The monster shown in the menus: a round body in the skin's colour with shading, a shadow under it
// and (in the fonts menu) the nickname above it. It wears the skin's picture (on the eyes, or over
// the face for masks), its particles and the moving skins' blink; without the picture it keeps
// drawn eyes that blink now and then. SetMonsterTransform poses it per menu; DressMonsterPreview
// dresses it in the worn or the browsed skin. Path: Menus/SafeArea/MonsterPreview.
#include "meta/menu_view.h"
#include "platform/tween.h"

namespace mu {

class UIParticles;

class MonsterPreviewView : public MenuView {
 public:
  MonsterPreviewView(MenuUIManager& menus, UIRect* parent);
  // The body's colour (the player's used colour).
  void SetColor(Color c);

  UIRect* monsterBodyGO = nullptr;
  UIImage* monsterPreviewShadow = nullptr;
  UIImage* body = nullptr;
  UIImage* eyes = nullptr;  // the drawn eyes, while no skin picture is worn
  UIImage* mouth = nullptr;
  // The skin: its picture on the eyes, or (mask skins, country skins drawn as masks) over the face.
  UIImage* monsterPreviewEyeRenderer = nullptr;
  UIImage* monsterPreviewEyeMaskRenderer = nullptr;
  // The skin particles: the special aura behind the body, premium stars and country confetti in front.
  UIParticles* premiumParticleMonsterPreview = nullptr;
  UIParticles* specialParticleMonsterPreview = nullptr;
  UIParticles* countryParticleMonsterPreview = nullptr;
  float monsterPreviewStartEyeYScale = 1;
  Sequence monsterPreviewEyeSequence;  // the moving skins' blink of the eye picture
  UIText* monsterPreviewNicknameText = nullptr;
  Vec3 bodyRotation{};  // the pose of the menu shown (Euler degrees)
};

}  // namespace mu
