#pragma once
// The monster shown in the menus: a round body in the player's colour with shading, eyes that
// blink, a shadow under it and (in the fonts menu) the nickname above it. SetMonsterTransform
// poses it per menu; the skins work dresses it in the selected skin. Path: Menus/SafeArea/MonsterPreview.
#include "meta/menu_view.h"

namespace mu {

class MonsterPreviewView : public MenuView {
 public:
  MonsterPreviewView(MenuUIManager& menus, UIRect* parent);
  // The body's colour (the player's used colour).
  void SetColor(Color c);

  UIRect* monsterBodyGO = nullptr;
  UIImage* monsterPreviewShadow = nullptr;
  UIImage* body = nullptr;
  UIImage* eyes = nullptr;
  UIText* monsterPreviewNicknameText = nullptr;
  Vec3 bodyRotation{};  // the pose of the menu shown (Euler degrees)
};

}  // namespace mu
