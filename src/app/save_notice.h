#pragma once
// A slim banner across the top of the screen, over the menus and the match alike, while the
// profile cannot be saved (the reason is in the log; the player needs to know what it means for
// them). It takes no touches. Paths for scripts: Notice, Notice/Text.
#include <cstdint>

namespace mu {

class Localization;
class PlayerPrefs;
class UICanvas;
class UIRect;
class UIText;

class SaveNotice {
 public:
  SaveNotice(UICanvas& canvas, const PlayerPrefs& prefs, const Localization* localization);
  ~SaveNotice();
  SaveNotice(const SaveNotice&) = delete;
  SaveNotice& operator=(const SaveNotice&) = delete;

  // Shows the banner while the profile has a save problem.
  void Refresh();

  UIRect* root = nullptr;
  UIText* text = nullptr;
  static constexpr const char* kPhrase = "PROGRESS CAN'T BE SAVED RIGHT NOW - CHANGES ARE LOST WHEN THE GAME CLOSES";

 private:
  const PlayerPrefs& prefs_;
  const Localization* localization_;
  uint64_t hook_ = 0;
};

}  // namespace mu
