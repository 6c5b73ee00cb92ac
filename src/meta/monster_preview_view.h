#pragma once
// The monster shown in the menus: a round body in the player's colour with shading, eyes that
// blink, a shadow under it and (in the fonts menu) the nickname above it. SetMonsterTransform
// poses it per menu; the skins work dresses it in the selected skin. Path: Menus/SafeArea/MonsterPreview.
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
