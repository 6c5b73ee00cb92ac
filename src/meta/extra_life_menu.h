#pragma once
// The extra-life offer after the player's monster died: a card with the mass that would come back,
// a video button that plays on with the monster as it was, and a "no thanks" button that shows
// after 2 s. Without a tap the offer declines itself after 12 s. Declining opens the end menu
// (the menus' ClickNoThanksButtonExtraLifeMenu, then CheckEndMenu). Paths for scripts:
//   ExtraLifeMenu/Window/ExtraLifeButton, ExtraLifeMenu/Window/NoThanksButton,
//   ExtraLifeMenu/Window/Mass
#include <string>

#include "platform/scene_object.h"

namespace mu {

class Localization;
class MenuUIManager;
class UIButton;
class UICanvas;
class UIImage;
class UIRect;
class UIText;

class ExtraLifeMenu : public SceneObject {
 public:
  ExtraLifeMenu(UICanvas& canvas, MenuUIManager& menus, const Localization* localization = nullptr);
  ~ExtraLifeMenu() override;

  float noThanksDelay = 2.f;      // s before the no-thanks button shows
  float autoDeclineDelay = 12.f;  // s before the offer declines itself

  UIRect* root = nullptr;
  UIImage* blackPanel = nullptr;
  UIRect* window = nullptr;
  UIButton* extraLifeButton = nullptr;
  UIButton* noThanksButtonExtraLifeMenu = nullptr;
  UIText* massText = nullptr;
  int videoRequests = 0;  // taps that asked for the Life video

  // Opens the offer: the no-thanks button hidden, then shown after 2 s; declines after 12 s.
  void Show(int lastMass);
  // Closes the offer and cancels its pending calls.
  void Hide();
  bool IsShown() const;
  void ShowNoThanksButtonExtraLifeMenu();
  // The video button: cancels the automatic decline and asks for the Life video when one is ready.
  void ClickExtraLifeButtonExtraLifeMenu();

 private:
  // The one place the Life video is asked for.
  void RequestLifeVideo();
  std::string Text(const std::string& key) const;
  UICanvas& canvas_;
  MenuUIManager& menus_;
  const Localization* localization_;
};

}  // namespace mu
