#pragma once
// The spin-wheel menu: the wheel (one wedge per sector of the table, its prize drawn on it, lights
// on the rim, a hub) under a pointer at the top, and on the right the free-spin button (its text
// the countdown while the 8 hours run) and the video-spin button with its unavailable mark. The
// wheel image's rotation about the screen axis is the wheel's angle; the wedge under the pointer
// at angle z is the sector holding z (its wedge covers z clockwise from the top, so turning the
// wheel counter-clockwise by z brings it under the pointer).
// Paths: Menus/SafeArea/SpinWheelMenu/Wheel/SpinImage, .../Pointer, .../ButtonsPanel/FreeSpinButton
// (child Label), .../ButtonsPanel/VideoSpinButton, .../BackButton.
#include <functional>
#include <string>
#include <vector>

#include "meta/menu_view.h"
#include "meta/meta_menu_tables.h"

namespace mu {

class SpinWheelMenuView : public MenuView {
 public:
  SpinWheelMenuView(MenuUIManager& menus, UIRect* parent);
  // The wedges and prizes of the sector table (made once, at the first initialisation).
  void BuildWheel(const std::vector<SpinWheelSector>& sectors);
  void SetFreeSpin(const std::string& text, bool available);
  void SetVideoAvailable(bool available);
  // Idle (back button and spin buttons usable) or spinning (both blocked, the buttons hidden).
  void SetButtonsShown(bool shown);
  void SetWheelAngle(float degrees);
  // The wheel's angle, 0 <= z < 360 (read back from its rotation, to a hundredth of a degree).
  float WheelAngle() const;
  // Turns the wheel by `degrees` over `seconds` after a 0.5 s wait (out-exponential) while the
  // pointer shakes; then `done`.
  void Spin(float degrees, float seconds, std::function<void()> done);

  UIRect* wheelPanel = nullptr;
  UIImage* spinImageSpinWheelMenu = nullptr;
  UIImage* spinArrowSpinWheelMenu = nullptr;
  UIText* title = nullptr;
  UIRect* buttonsPanelSpinWheelMenu = nullptr;
  UIButton* freeSpinButtonSpinWheelMenu = nullptr;
  UIText* freeSpinButtonValueTextSpinWheelMenu = nullptr;
  UIButton* videoAdsButtonSpinWheelMenu = nullptr;
  UIRect* videoAdsSpinButtonUnAvailablePanelSpinWheelMenu = nullptr;
  UIButton* backButtonSpinWheelMenu = nullptr;
  std::vector<UIImage*> wedges;
};

}  // namespace mu
