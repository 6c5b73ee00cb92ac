#pragma once
// The settings menu: the music, sound and vibration switches, the side of the in-match action
// buttons, the language with its flag and arrows, the tutorial and rate-us buttons, and the terms
// and privacy links. Paths: Menus/SafeArea/SettingsMenu/Card/MusicSwitch (child Handle),
// .../SoundSwitch, .../VibrationSwitch, .../LeftButton, .../RightButton, .../LanguagePrevious,
// .../LanguageNext, .../Flag, .../LanguageName, .../TutorialButton, .../RateUsButton,
// .../TermsButton, .../PrivacyButton, Menus/SafeArea/SettingsMenu/BackButton.
#include "meta/menu_ui_manager.h"
#include "meta/menu_view.h"

namespace mu {

class SettingsMenuView : public MenuView {
 public:
  SettingsMenuView(MenuUIManager& menus, UIRect* parent);
  // Darkens the lips of the switches and side buttons to the colours the manager gave them.
  void Refresh();

  UIText* title = nullptr;
  UIImage* card = nullptr;
  UIButton* musicSwitch = nullptr;
  UIButton* soundSwitch = nullptr;
  UIButton* vibrationSwitch = nullptr;
  UIButton* leftButton = nullptr;
  UIButton* rightButton = nullptr;
  UIButton* previousLanguageButton = nullptr;
  UIButton* nextLanguageButton = nullptr;
  UIImage* flag = nullptr;
  UIText* languageName = nullptr;
  UIButton* tutorialButton = nullptr;
  UIButton* rateUsButton = nullptr;
  UIButton* termsButton = nullptr;
  UIButton* privacyButton = nullptr;
  UIButton* backButton = nullptr;
};

}  // namespace mu
