// The small screens around the game: the settings menu (music, sound and vibration switches, the
// side of the action buttons, the language with its flag, terms and privacy), the rate-us panel
// with its stars (the store for happy players, a support mail for the others), the consent panel
// shown once where it is needed, and the tutorial panel with its clips.
#include <algorithm>
#include <cctype>

#include <fmt/core.h>

#include "core/game_manager.h"
#include "meta/consent_panel_view.h"
#include "meta/end_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/rate_us_panel_view.h"
#include "meta/settings_menu_view.h"
#include "meta/tutorial_panel_clips.h"
#include "meta/tutorial_panel_view.h"
#include "platform/device/links.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/audio_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
// Looked up afresh on each call, so the callers below test the result for null before they use it.
GameManager* Gm() { return GameManager::instance; }
// Max stands one past the last language, so the last valid index is Max - 1. The language arrows
// clamp to it.
constexpr int kLastLanguage = static_cast<int>(MenuUIManager::Languages::Max) - 1;
}  // namespace

// --- Settings ---

void MenuUIManager::InitSettingsMenus() {
  // The flags are kept in the order of kLanguageFlags, because CheckSettingsPanel picks one by the
  // language index. Each call appends, so a second call would add the list again.
  for (std::string_view flag : Localization::kLanguageFlags) localizationIcons.emplace_back(flag);
  // After a match that made it due, the end menu opens the rate-us panel once its level-ups are paid.
  if (endMenu) endMenu->openRateUs = [this] { ClickRateUsPanel(); };
}

// The step of 0 at the end moves no language. It goes through the arrow handler to set the arrows,
// the flag and the language name for the current index, and a step of 0 skips the write to the
// prefs.
void MenuUIManager::ClickSettingsButton() {
  PlayClick();
  ShowMenu(Menu::SettingsMenu);
  HideMenu(Menu::MainMenu);
  CheckSettingsPanel();
  ClickLanguageArrowButton(0);
}

// Rebuilds the whole panel from the prefs rather than changing single widgets. The toggle handlers
// therefore write their pref first and then call this, and the audio manager rereads the same
// prefs at the end. Without prefs all three switches show off and the side falls back to 1, the
// right one.
void MenuUIManager::CheckSettingsPanel() {
  SettingsMenuState& s = settingsMenuState;
  s.music = prefs && prefs->GetInt(keys::kMusic) == 1;
  s.sound = prefs && prefs->GetInt(keys::kSound) == 1;
  s.vibration = prefs && prefs->GetInt(keys::kVibration) == 1;
  s.buttonPositions = prefs ? prefs->GetInt(keys::kButtonPositions) : 1;
  // A negative index turns into a huge size_t, so the one comparison below catches both ends and
  // leaves the flag name empty.
  const size_t lang = static_cast<size_t>(currentLanguage);
  s.flag = lang < localizationIcons.size() ? localizationIcons[lang] : std::string();

  // Both side choices unchosen and every switch off, then what is stored.
  for (UIButton* b : {buttonPositionLeftButtonSettingsMenu, buttonPositionRightButtonSettingsMenu})
    if (b) b->color = optionButtonOffColorSettingsMenu;
  struct Switch {
    UIImage* toggle;
    UIImage* handle;
    bool on;
  };
  for (const Switch& w : {Switch{musicToggleImageSettingsMenu, musicHandleImageSettingsMenu, s.music},
                          Switch{soundToggleImageSettingsMenu, soundHandleImageSettingsMenu, s.sound},
                          Switch{vibrationToggleImageSettingsMenu, vibrationHandleImageSettingsMenu, s.vibration}}) {
    // A switch is drawn only when both its images exist; if one is missing, that switch is skipped
    // and the others still update.
    if (!w.toggle || !w.handle) continue;
    w.toggle->sprite = w.on ? toggleOnSpriteSettingsMenu : toggleOffSpriteSettingsMenu;
    w.toggle->color = w.on ? toggleOnColorSettingsMenu : toggleOffColorSettingsMenu;
    w.handle->anchoredPosition = {w.on ? handleOnPosXSettingsMenu : handleOffPosXSettingsMenu, 0};
  }
  // The stored side is 1 for right and -1 for left. With any other value both buttons keep the off
  // colour set above.
  if (s.buttonPositions == 1 && buttonPositionRightButtonSettingsMenu)
    buttonPositionRightButtonSettingsMenu->color = optionButtonOnColorSettingsMenu;
  if (s.buttonPositions == -1 && buttonPositionLeftButtonSettingsMenu)
    buttonPositionLeftButtonSettingsMenu->color = optionButtonOnColorSettingsMenu;
  if (flagImageOptionSettingsMenu) flagImageOptionSettingsMenu->sprite = s.flag;
  if (settingsMenuView) settingsMenuView->Refresh();
  if (AudioManager::instance) AudioManager::instance->CheckPrefs();
}

void MenuUIManager::ClickMusicToggleButton() {
  PlayClick();
  if (!prefs) return;
  // The old state is read before the write, since it decides below whether the menu music stops or
  // starts.
  const bool wasOn = prefs->GetInt(keys::kMusic) == 1;
  prefs->SetInt(keys::kMusic, wasOn ? 0 : 1);
  CheckSettingsPanel();  // the audio manager reads the switch again (off stops every track)
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  if (wasOn)
    audio->StopMenuMusic();
  else
    audio->PlayMenuMusic();
}

void MenuUIManager::ClickSoundToggleButton() {
  PlayClick();
  if (!prefs) return;
  prefs->SetInt(keys::kSound, prefs->GetInt(keys::kSound) == 1 ? 0 : 1);
  CheckSettingsPanel();
}

void MenuUIManager::ClickVibrationToggleButton() {
  PlayClick();
  if (!prefs) return;
  prefs->SetInt(keys::kVibration, prefs->GetInt(keys::kVibration) == 1 ? 0 : 1);
  CheckSettingsPanel();
}

// The value is stored as it comes. CheckSettingsPanel knows 1 (right) and -1 (left), so the
// buttons should pass one of these.
void MenuUIManager::ClickButtonPositionsButton(int value) {
  PlayClick();
  if (prefs) prefs->SetInt(keys::kButtonPositions, value);
  CheckSettingsPanel();
}

// Moves the language by value and applies it at once. The clamp stops at both ends instead of
// wrapping: from index 0 a step of -1 stays at 0. It also bounds the index that is used on
// kLanguages here and in ChangeCurrentLanguage.
void MenuUIManager::ClickLanguageArrowButton(int value) {
  PlayClick();
  currentLanguage = std::clamp(currentLanguage + value, 0, kLastLanguage);
  SettingsMenuState& s = settingsMenuState;
  // Both arrows start as shown, and then the one that would lead past an end is hidden.
  s.previousArrowShown = s.nextArrowShown = true;
  if (currentLanguage <= 0)
    s.previousArrowShown = false;
  else if (currentLanguage >= kLastLanguage)
    s.nextArrowShown = false;
  if (languageArrowsSettingsMenu[0]) languageArrowsSettingsMenu[0]->SetActive(s.previousArrowShown);
  if (languageArrowsSettingsMenu[1]) languageArrowsSettingsMenu[1]->SetActive(s.nextArrowShown);
  // Must follow the change of currentLanguage, because the flag is chosen from it.
  CheckSettingsPanel();
  ChangeCurrentLanguage();
  // A choice of the player's is kept for the next start (opening the menu is no choice).
  if (value != 0 && prefs)
    prefs->SetString(Localization::kChosenLanguageKey,
                     std::string(Localization::kLanguages[static_cast<size_t>(currentLanguage)]));
}

// Turns the index into its language entry and hands that to the overload taking a string. The name
// label is filled afterwards, so that it asks the localization for the current language after the
// switch.
void MenuUIManager::ChangeCurrentLanguage() {
  ChangeCurrentLanguage(std::string(Localization::kLanguages[static_cast<size_t>(currentLanguage)]));
  if (languageNameTextSettingsMenu && localization)
    languageNameTextSettingsMenu->text = localization->Get(localization->CurrentLanguage());
}

void MenuUIManager::ClickTermsConditionsButton() {
  PlayClick();
  if (links && Gm()) links->OpenUrl(Gm()->termsOfUseLink);
}

void MenuUIManager::ClickPrivacyPolicyButton() {
  PlayClick();
  if (links && Gm()) links->OpenUrl(Gm()->privacyPolicyLink);
}

// --- Rate us ---

void MenuUIManager::ClickRateUsPanel() { ShowRateUS(); }

// Opens the panel with no star lit and submit locked. The flag set by SetIsShowingRateUS(true)
// stays up until the panel is left by submit or not-now.
void MenuUIManager::ShowRateUS() {
  isShowRateUsPanel = false;
  SetIsShowingRateUS(true);
  if (Gm()) Gm()->GA_RateUsEvent();
  // It grows in like every panel (over the dimmed backdrop), rather than popping up.
  if (rateUsPanel) ShowPanel(rateUsPanel);
  // Setting zero stars also unlocks submit, as any star click does. The two steps after it lock
  // submit again, so they have to stay behind this call; otherwise the player could submit without
  // choosing a star.
  ClickStarRateUsPanel(0);
  isSubmitInteractableRateUsPanel = false;
  if (submitButtonRateUsPanel) submitButtonRateUsPanel->interactable = false;
}

// Lights the first pValue stars: with 3, the indices 0, 1 and 2 get the filled sprite and the rest
// the empty one. The count is clamped to the number of stars, and any call unlocks submit.
void MenuUIManager::ClickStarRateUsPanel(int pValue) {
  PlayClick();
  litStarsRateUsPanel = std::clamp(pValue, 0, starCountRateUsPanel);
  for (size_t k = 0; k < starButtonsRateUsPanel.size(); ++k) {
    UIButton* star = starButtonsRateUsPanel[k];
    const bool lit = static_cast<int>(k) < litStarsRateUsPanel;
    star->sprite = lit ? fillStarSprite : emptyStarSprite;
    star->color = lit ? fillStarColor : emptyStarColor;
  }
  isSubmitInteractableRateUsPanel = true;
  if (submitButtonRateUsPanel) submitButtonRateUsPanel->interactable = true;
  if (rateUsPanelView) rateUsPanelView->ShowStars(litStarsRateUsPanel);
}

void MenuUIManager::ClickSubmitRateUsPanel() {
  if (!isSubmitInteractableRateUsPanel) return;  // a tap on the greyed button does nothing
  // One to three stars lead to the support mail, four or more to the store. Both ways end in the
  // same steps below, and both mark the popup as rated.
  if (litStarsRateUsPanel < 4)
    SendMailRateUs();
  else
    OpenStoreRateUs();
  if (rateUsPanel) HidePanel(rateUsPanel);
  SetIsShowingRateUS(false);
  if (prefs) prefs->SetInt(keys::kPopupRated, 1);
}

// Counts the refusals. With 3 already stored, this tap makes 4, which is above 3, so the popup is
// marked as rated just as after a submit.
void MenuUIManager::ClickNotNowRateUsPanel() {
  PlayClick();
  if (rateUsPanel) HidePanel(rateUsPanel);
  if (prefs) {
    const int count = prefs->GetInt(keys::kPopupCount) + 1;
    prefs->SetInt(keys::kPopupCount, count);
    if (count > 3) prefs->SetInt(keys::kPopupRated, 1);
  }
  SetIsShowingRateUS(false);
}

// Goes straight to the store without the panel. The flag is raised first and its lowering is only
// scheduled at the end, so it still holds for rateUsLeaveSeconds after the store was asked to
// open.
void MenuUIManager::ClickRateUsButton() {
  SetIsShowingRateUS(true);
  PlayClick();
  OpenStoreRateUs();
  isShowRateUsPanel = false;
  if (Gm()) Gm()->GA_RateUsEvent();
  SetIsShowingRateUS(false);
}

void MenuUIManager::OpenStoreRateUs() {
  GameManager* gm = Gm();
  if (!links || !gm) return;
  // The store application's own link first; where it cannot be opened, the store's web page.
  if (!links->OpenUrl(gm->googlePlayStoreUrl)) links->OpenUrl(gm->androidStoreLink);
}

// Subject and body are escaped one by one, so that the ? and & that separate the mailto fields
// stay as they are while spaces and punctuation in the texts are encoded.
void MenuUIManager::SendMailRateUs() {
  GameManager* gm = Gm();
  if (!links || !gm) return;
  links->OpenUrl("mailto:" + gm->supportMailAddress + "?subject=" + MyEscapeURL("Munchora 3D Issue") +
                 "&body=" + MyEscapeURL("I didn't like Munchora 3D. Because : "));
}

// Works in two passes: form encoding first, with + for a space, then each + becomes %20. \"3D
// Issue\" turns into \"3D+Issue\" and then \"3D%20Issue\". A plus sign in the input is already %2B
// after the first pass, so the second cannot mistake it for a space.
std::string MenuUIManager::MyEscapeURL(const std::string& url) {
  std::string form;
  form.reserve(url.size() * 3);
  // The byte has to be unsigned: isalnum is undefined for negative values other than EOF, and the
  // hex format needs 0 to 255 to give two digits.
  for (unsigned char c : url) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
      form += static_cast<char>(c);
    else if (c == ' ')
      form += '+';
    else
      form += fmt::format("%{:02X}", c);
  }
  std::string out;
  out.reserve(form.size() * 3);
  for (char c : form) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

// Raising the flag is immediate, lowering it is delayed. A pending lowering is cancelled first in
// both cases, so reopening the panel soon after leaving it does not have its flag cleared by the
// earlier timer.
void MenuUIManager::SetIsShowingRateUS(bool pValue) {
  CancelInvoke("SetIsShowingRateUS");
  if (pValue) {
    isShowingRateUS = true;
    return;
  }
  // Leaving takes a moment to count: coming back from the store or the mail shows no advert.
  Invoke("SetIsShowingRateUS", rateUsLeaveSeconds, [this] { isShowingRateUS = false; });
}

// --- Consent ---

void MenuUIManager::CheckConsentPanel() {
  ++consentSettledCount;
  if (isShowGDRP) {
    ShowGDPRPanel();
    return;
  }
  if (Gm()) Gm()->InitPluginsAfterConsent();
}

void MenuUIManager::ShowGDPRPanel() {
  if (gdprPanel) ShowPanel(gdprPanel);
}

void MenuUIManager::ClickGDPRAcceptButton() {
  if (gdprPanel && IsPanelShown(gdprPanel)) HidePanel(gdprPanel);
  isShowGDRP = false;
  if (Gm()) Gm()->InitPluginsAfterConsent();
  // The acceptance is not stored here but in GDPRShown, once gdprShownDelaySeconds have passed.
  Invoke("GDPRShown", gdprShownDelaySeconds, [this] { GDPRShown(); });
}

void MenuUIManager::GDPRShown() {
  if (prefs) prefs->SetInt(keys::kGDPR, 1);
}

// --- Tutorial ---

void MenuUIManager::ClickTutorialButton() {
  PlayClick();
  currentIndexTutorialPanel = 0;
  ShowPanel(tutorialPanel);
  CheckTutorialClips();
}

// Shows the page at currentIndexTutorialPanel. All clips are stopped and hidden first, so at most
// one holder is active. With an empty clip list the pages are still counted by tutorialClipCount,
// and only the playing is left out.
void MenuUIManager::CheckTutorialClips() {
  StopTutorialClips();
  const int count =
      videoClipsTutorialPanel.empty() ? tutorialClipCount : static_cast<int>(videoClipsTutorialPanel.size());
  // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs a low
  // bound that is not above the high one.
  currentIndexTutorialPanel = std::clamp(currentIndexTutorialPanel, 0, std::max(0, count - 1));
  if (static_cast<size_t>(currentIndexTutorialPanel) < videoClipsTutorialPanel.size()) {
    TutorialClip* clip = videoClipsTutorialPanel[static_cast<size_t>(currentIndexTutorialPanel)];
    // The holder is made active before its clip is started.
    clip->holder->SetActive(true);
    clip->Play();
  }
  previousArrowShownTutorialPanel = currentIndexTutorialPanel != 0;
  nextArrowShownTutorialPanel = currentIndexTutorialPanel == 0 || currentIndexTutorialPanel != count - 1;
  if (arrowButtonsTutorialPanel[0]) arrowButtonsTutorialPanel[0]->SetActive(previousArrowShownTutorialPanel);
  if (arrowButtonsTutorialPanel[1]) arrowButtonsTutorialPanel[1]->SetActive(nextArrowShownTutorialPanel);
  if (tutorialPanelView) tutorialPanelView->ShowPage(currentIndexTutorialPanel, count);
}

void MenuUIManager::StopTutorialClips() {
  for (TutorialClip* clip : videoClipsTutorialPanel) {
    if (clip->isPlaying()) clip->Stop();
    if (clip->holder->activeSelf()) clip->holder->SetActive(false);
  }
}

// Steps one page for 1 or -1. A step past either end changes nothing, so the clip on show is not
// stopped and restarted.
void MenuUIManager::ClickTutorialPanelArrow(int direction) {
  PlayClick();
  const int count =
      videoClipsTutorialPanel.empty() ? tutorialClipCount : static_cast<int>(videoClipsTutorialPanel.size());
  if (direction == 1 && currentIndexTutorialPanel + 1 < count) {
    ++currentIndexTutorialPanel;
    CheckTutorialClips();
  } else if (direction == -1 && currentIndexTutorialPanel > 0) {
    --currentIndexTutorialPanel;
    CheckTutorialClips();
  }
}

// The range is tested before the list is indexed, so an index outside it just gives false.
bool MenuUIManager::IsTutorialClipPlaying(int index) const {
  return index >= 0 && static_cast<size_t>(index) < videoClipsTutorialPanel.size() &&
         videoClipsTutorialPanel[static_cast<size_t>(index)]->isPlaying();
}

}  // namespace mu
