#pragma once
// The full-screen advert of the desktop advertising provider, drawn by the game itself over
// everything else: a house advert for one of the game's own features (a bouncing monster, a title
// and a line), the advert's countdown, a close button once it may be closed, and for a rewarded
// video what closing now means (no reward before the end; "reward earned" after it). It shows
// whatever the SDK's screen state says, so it is the same in the window and in scripted headless
// runs. Paths for scripts:
//   Advert (the whole screen), Advert/CloseButton, Advert/Countdown/Text, Advert/RewardBadge/Text,
//   Advert/Card/Title, Advert/Progress/Fill
#include <cstdint>
#include <string>

#include "platform/math.h"

namespace mu {

class AdsSdk;
class Localization;
class UICanvas;
class UIRect;
class UIImage;
class UIText;
class UIButton;

class AdvertView {
 public:
  // Builds the screen as the last child of the canvas (so it covers everything); hidden until an
  // advert shows. `phrases` may be null (the English texts show).
  AdvertView(UICanvas& canvas, AdsSdk& sdk, const Localization* phrases);
  ~AdvertView();
  AdvertView(const AdvertView&) = delete;
  AdvertView& operator=(const AdvertView&) = delete;

  // Follows the SDK's screen: shown or hidden, the countdown, the close button, the animation.
  void Refresh();
  // The close button: the SDK closes the advert (a rewarded video before its end pays nothing).
  void ClickClose();

  UIRect* root = nullptr;
  UIButton* closeButton = nullptr;
  UIText* countdownText = nullptr;
  UIText* rewardText = nullptr;
  UIText* title = nullptr;
  int shown = 0;  // adverts shown so far (the house advert changes each time)

  // One house advert: a feature of the game with its colours.
  struct HouseAdvert;

 private:
  void Show(const HouseAdvert& ad);
  std::string Phrase(const char* key) const;

  AdsSdk& sdk_;
  const Localization* phrases_;
  UIRect* card_ = nullptr;
  UIImage* background_ = nullptr;
  UIRect* countdown_ = nullptr;
  UIImage* countdownRing_ = nullptr;
  UIImage* rewardBadge_ = nullptr;
  UIText* line_ = nullptr;
  UIRect* monster_ = nullptr;
  UIImage* body_ = nullptr;
  UIImage* pupils_[2] = {nullptr, nullptr};
  UIImage* food_[5] = {};
  UIImage* progressFill_ = nullptr;
  bool wasVisible_ = false;
  int lastSeconds_ = -1;
  int lastRewardState_ = -1;
  uint64_t hook_ = 0;
};

}  // namespace mu
