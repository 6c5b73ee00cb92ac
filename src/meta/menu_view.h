#pragma once
// What every menu and panel view has: its root in the menu layer and the manager it calls. A view
// builds its widgets once, in its constructor (the menus' resources are made up front and reused).
#include "platform/ui/ui_factory.h"

namespace mu {

class MenuUIManager;

class MenuView {
 public:
  explicit MenuView(MenuUIManager& menus) : menus_(menus) {}
  virtual ~MenuView() = default;
  MenuView(const MenuView&) = delete;
  MenuView& operator=(const MenuView&) = delete;

  UIRect* root = nullptr;

 protected:
  // A full-screen root named after its menu, hidden until ShowMenu.
  UIRect* MakeRoot(UIRect* parent, const char* name) {
    root = parent->Add<UIRect>(name);
    root->Stretch();
    root->SetActive(false);
    return root;
  }
  MenuUIManager& menus_;
};

}  // namespace mu
