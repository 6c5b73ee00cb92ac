#pragma once
// What every menu and panel view has: its root in the menu layer and the manager it calls. A view
// builds its widgets once, in its constructor (the menus' resources are made up front and reused).
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/ui_factory.h"

namespace mu {

class MenuUIManager;

// A menu root that calls its function every frame while it shows (the canvas ticks it with the
// frame's real seconds).
class TickingRoot : public UIRect {
 public:
  TickingRoot(std::string n, UIRect* parent, std::function<void(float)> tick)
      : UIRect(std::move(n), parent), tick_(std::move(tick)) {}
  void Tick(float dt) override {
    if (tick_) tick_(dt);
  }

 private:
  std::function<void(float)> tick_;
};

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
  // The same, ticking `tick` every frame while it shows.
  UIRect* MakeTickingRoot(UIRect* parent, const char* name, std::function<void(float)> tick) {
    root = parent->Add<TickingRoot>(name, std::move(tick));
    root->Stretch();
    root->SetActive(false);
    return root;
  }
  MenuUIManager& menus_;
};

}  // namespace mu
