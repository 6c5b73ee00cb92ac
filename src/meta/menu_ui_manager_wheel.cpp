// The spin wheel: one free spin every 8 hours ("LastTime_SpinWheel", an en-US date text), extra
// spins for a rewarded video, a random start and an out-exponential turn of 1000 to 1490 degrees
// over 6 to 8.5 s while the pointer shakes, the prize of the sector under the pointer (the sector
// table, meta_menu_tables.h), jackpot tiers, XP capped at the last level threshold, the reward
// panel and its level-up check, the reminders and the spin counter.
#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "meta/menu_ui_manager.h"
#include "meta/spin_wheel_menu_view.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
// These names tie each repeating check to its CancelInvoke in ClickSpinWheelButton, so both places
// must use the same constant.
constexpr const char* kRealTimeCheck = "CheckSpinWheelRealTime";
constexpr const char* kVideoCheck = "CheckSpinWheelVideoAds";
// Pads to two digits for the countdown: 7 gives \"07\", 12 stays \"12\", and a negative value
// counts as 0.
std::string TwoDigits(long long v) {
  std::string s = std::to_string(std::max(0LL, v));
  return s.size() < 2 ? "0" + s : s;
}
}  // namespace

// With no stored time, one 9 hours back is written. That is past the 8 hour wait, so a new profile
// starts with a free spin. The time is then read back from its text, and without prefs nothing is
// set up.
void MenuUIManager::InitSpinWheel() {
  if (!prefs) return;
  if (prefs->GetString(keys::kLastTimeSpinWheel).empty())
    prefs->SetString(keys::kLastTimeSpinWheel, FormatDateEnUS(AddSeconds(DateTime::Now(), -9 * 3600)));
  // A text that does not read (a damaged profile) gives the free spin at once.
  std::optional<DateTime> last = ParseDateEnUS(prefs->GetString(keys::kLastTimeSpinWheel));
  lastSpinWheelTime = last.value_or(AddSeconds(DateTime::Now(), -9 * 3600));
  if (spinWheelMenuView) spinWheelMenuView->BuildWheel(spinWheelSectors);
}

void MenuUIManager::ClickSpinWheelButton() {
  PlayClick();
  ShowMenu(Menu::SpinWheelMenu);
  HideMenu(Menu::MainMenu);
  // Both repeating checks are cancelled before they are started again, so that opening the menu
  // repeatedly does not stack them. The two direct calls fill the timer and the video button at
  // once instead of after the first 0.1 s.
  CancelInvoke(kRealTimeCheck);
  CancelInvoke(kVideoCheck);
  CheckSpinWheelRealTime();
  CheckSpinWheelVideoAds();
  InvokeRepeating(kRealTimeCheck, 0.1f, 1.f, [this] { CheckSpinWheelRealTime(); });
  InvokeRepeating(kVideoCheck, 0.1f, 0.5f, [this] { CheckSpinWheelVideoAds(); });
}

// Splits the time since the last free spin and counts down from 7:59:59. After 5 h 20 min 10 s
// (19210 s) the text reads 02:39:49. At 28799 s it reads 00:00:00, and one second later hours is 8
// and the spin is free.
void MenuUIManager::CheckSpinWheelRealTime() {
  long long span = SecondsBetween(lastSpinWheelTime, DateTime::Now());
  // A clock set back before the last free spin waits out the 8 hours from that spin's time.
  if (span < 0) span = 0;
  const long long days = span / 86400, hours = span % 86400 / 3600, minutes = span % 3600 / 60, seconds = span % 60;
  // The days need their own test, because hours starts again at 0 after each full day.
  isFreeSpinAvailableSpinWheel = days > 0 || hours > 7;
  if (isFreeSpinAvailableSpinWheel) {
    freeSpinTextSpinWheel = spinWheelFreeTimeTextFormat.empty() ? "FREE SPIN" : spinWheelFreeTimeTextFormat;
  } else {
    freeSpinTextSpinWheel = TwoDigits(7 - hours) + ":" + TwoDigits(59 - minutes) + ":" + TwoDigits(59 - seconds);
  }
  if (spinWheelMenuView) spinWheelMenuView->SetFreeSpin(freeSpinTextSpinWheel, isFreeSpinAvailableSpinWheel);
}

void MenuUIManager::CheckSpinWheelVideoAds() {
  const bool ready = AdsManager::instance && AdsManager::instance->CheckRewardedVideo();
  if (spinWheelMenuView) spinWheelMenuView->SetVideoAvailable(ready);
}

// A Time spin uses up the free spin, while any other type asks for a rewarded video. Nothing
// happens while the wheel is still turning.
void MenuUIManager::ClickBuySpinButton(int pType) {
  PlayClick();
  if (isSpinningSpinWheel) return;
  if (static_cast<SpinWheelBuyType>(pType) == SpinWheelBuyType::Time) {
    // The button is disabled while the timer runs; a tap that still gets here spins nothing.
    CheckSpinWheelRealTime();
    if (!isFreeSpinAvailableSpinWheel || !prefs) return;
    const DateTime now = DateTime::Now();
    // The time is stored before the wheel turns, so the 8 hours run from the start of the spin.
    // The member is set along with the text because CheckSpinWheelRealTime reads only the member.
    prefs->SetString(keys::kLastTimeSpinWheel, FormatDateEnUS(now));
    lastSpinWheelTime = now;
    RotateSpinWheel();
    SetLocalNotificationMenus(static_cast<int>(GameManager::LocalNotifType::SpinWheel));
    const int count = prefs->GetInt(keys::kGASpinWheelCounter) + 1;
    prefs->SetInt(keys::kGASpinWheelCounter, count);
    SendSpinWheelCounterEventMenus(count);
    // Checked again at once, so the button changes to the countdown without waiting for the next
    // repeat.
    CheckSpinWheelRealTime();
    return;
  }
  if (AdsManager::instance && AdsManager::instance->CheckRewardedVideo()) RequestVideoSpinWheel();
}

// Uses the ads manager without a null test; ClickBuySpinButton has made that test just before the
// call.
void MenuUIManager::RequestVideoSpinWheel() {
  AdsManager::instance->ShowRewardedVideoAds(AdsManager::VideoAdType::SpinWheel, 0, "",
                                             [this] { SuccessSpinWheelVideoAds(); });
}

void MenuUIManager::SuccessSpinWheelVideoAds() {
  // Tested again here because the callback arrives later than the click, and two turns must not
  // overlap.
  if (!isSpinningSpinWheel) RotateSpinWheel();
}

// The view's wheel angle counts when there is a view. Otherwise the stored angle is brought into 0
// to 360. fmod keeps the sign, so -30 stays -30 and needs the added 360 to become 330.
float MenuUIManager::SpinWheelAngle() const {
  if (spinWheelMenuView) return spinWheelMenuView->WheelAngle();
  float z = std::fmod(lastSpinAngleSpinWheel, 360.f);
  return z < 0 ? z + 360.f : z;
}

void MenuUIManager::SetRandomStartRotationSpinWheel() {
  const float start = static_cast<float>(engine().random.Range(0, 360));
  lastSpinAngleSpinWheel = start;
  if (spinWheelMenuView) spinWheelMenuView->SetWheelAngle(start);
}

// Starts one turn, which ends in RotatingSpinWheelComplete. The prize is not chosen here: it
// follows from the angle at which the wheel stops.
void MenuUIManager::RotateSpinWheel() {
  isSpinningSpinWheel = true;
  SetButtonsInteractableSpinWheel(false);
  SetRandomStartRotationSpinWheel();
  // Copied now, since lastSpinAngleSpinWheel is overwritten below with the end angle. From 200
  // with a = 123 the wheel turns 1230 degrees, and 1430 modulo 360 leaves 350.
  const float start = lastSpinAngleSpinWheel;
  const float seconds = engine().random.Range(6.f, 8.5f);
  const int a = engine().random.Range(100, 150);
  lastSpinDegreesSpinWheel = 10 * a;
  lastSpinSecondsSpinWheel = seconds;
  lastSpinAngleSpinWheel = std::fmod(start + static_cast<float>(10 * a), 360.f);
  PlaySound(static_cast<int>(AudioManager::SoundType::Click));
  if (spinWheelMenuView) {
    spinWheelMenuView->Spin(static_cast<float>(10 * a), seconds, [this] { RotatingSpinWheelComplete(); });
  } else {
    // Without a view there is nothing to animate, so a timer of the spin time plus half a second
    // leads to the same completion.
    engine().tweens().DelayedCall(this, 0.5f + seconds, [this] { RotatingSpinWheelComplete(); });
  }
}

void MenuUIManager::RotatingSpinWheelComplete() {
  isSpinningSpinWheel = false;
  SpinWheelPrize(SpinWheelAngle());
  SetButtonsInteractableSpinWheel(true);
}

void MenuUIManager::SetButtonsInteractableSpinWheel(bool interactable) {
  if (spinWheelMenuView) spinWheelMenuView->SetButtonsShown(interactable);
}

// Pays for the sector at angle z. A jackpot is first turned into XP, gems or coins by two random
// draws, so the switch below can pay it like a plain sector. If no sector matches or there are no
// prefs, nothing is paid.
void MenuUIManager::SpinWheelPrize(float z) {
  PlaySound(static_cast<int>(AudioManager::SoundType::SpinReward));
  const SpinWheelSector* sector = SectorAtAngle(spinWheelSectors, z);
  if (!sector || !prefs) return;
  SpinWheelPrizeType type = sector->type;
  int amount = sector->amount;
  if (type == SpinWheelPrizeType::Jackpot && !spinWheelJackpotTiers.empty()) {
    const float v = engine().random.Range(0.f, 1.f);
    // The first tier whose upTo lies above v wins, so the tiers must be listed in rising order.
    // With limits 0.5 and 1, a draw of 0.6 takes the second. The last tier is the fallback for a
    // draw that no limit covers.
    const SpinWheelJackpotTier* tier = &spinWheelJackpotTiers.back();
    for (const SpinWheelJackpotTier& t : spinWheelJackpotTiers)
      if (v < t.upTo) {
        tier = &t;
        break;
      }
    // A second draw picks the kind of prize within the tier. The two limits are compared in turn,
    // so gems get the stretch between the XP limit and the gems limit, and coins the rest.
    const float w = engine().random.Range(0.f, 1.f);
    if (w < spinWheelJackpotXpUpTo) {
      type = SpinWheelPrizeType::XP;
      amount = tier->xp;
    } else if (w < spinWheelJackpotGemsUpTo) {
      type = SpinWheelPrizeType::Gem;
      amount = tier->gems;
    } else {
      type = SpinWheelPrizeType::Coin;
      amount = tier->coins;
    }
  }
  switch (type) {
    case SpinWheelPrizeType::Coin:
      prefs->SetInt(keys::kCoin, prefs->GetInt(keys::kCoin) + amount);
      ShowRewardPanel(EarnType::Coin, amount);
      break;
    case SpinWheelPrizeType::Gem:
      prefs->SetInt(keys::kGem, prefs->GetInt(keys::kGem) + amount);
      ShowRewardPanel(EarnType::Gem, amount);
      break;
    case SpinWheelPrizeType::XP: {
      // Never above the last level's threshold.
      long long xp = static_cast<long long>(prefs->GetInt(keys::kXP)) + amount;
      // The cap is the larger of the last threshold and the XP already held, so a prize never
      // lowers the XP. With a threshold of 1000, 990 + 50 ends at 1000, while a player at 1200
      // stays at 1200. The sum is made in long long so that it cannot overflow an int.
      if (GameManager* gm = GameManager::instance; gm && !gm->levelXPValues.empty())
        xp = std::min<long long>(xp, std::max<long long>(gm->levelXPValues.back(), prefs->GetInt(keys::kXP)));
      prefs->SetInt(keys::kXP, static_cast<int>(xp));
      ShowRewardPanel(EarnType::XP, amount);
      break;
    }
    // Reached only when the tier table is empty, because otherwise the jackpot has been turned
    // into another type above.
    case SpinWheelPrizeType::Jackpot: break;
  }
}

}  // namespace mu
