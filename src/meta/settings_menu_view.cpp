/*
 * Lays out the settings card and wires its controls to the menu manager. Clicks go straight to the
 * manager, which owns the settings; the view keeps no on or off state of its own. The end of the
 * constructor hands the manager pointers to the widgets it has to recolour, slide or fill, so
 * these must exist by then. Refresh afterwards derives the shadow colours from whatever the
 * manager chose.
 */
#include "meta/settings_menu_view.h"

#include "meta/menu_widgets.h"

namespace mu {

namespace {
// Scales the three colour channels and leaves alpha alone: at k = 0.66 a channel of 0.5 becomes
// 0.33, and a translucent colour stays as translucent as it was.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
constexpr Color kSectionInk{0.30f, 0.36f, 0.55f, 1};

// A row caption on the card, left-aligned.
UIText* RowLabel(MenuUIManager& m, UIRect* card, const std::string& name, const char* key, Vec2 at, float width) {
  // Created without text, because the phrase comes from the binding below. Best fit lets a long
  // translation shrink, down to size 26, instead of outgrowing the row.
  UIText* t = UIFactory::Label(card, name, "", 50, MenuColors::ink, at, {width, 90}, 0.5f, 0.5f, "bold");
  t->alignment = UIText::Align::MiddleLeft;
  t->bestFit = true;
  t->minFontSize = 26;
  m.texts.Bind(t, key);
  return t;
}

// A switch: a pill that is the button, with a round knob the manager slides left (off) or right.
UIButton* Switch(UIRect* card, const std::string& name, Vec2 at, std::function<void()> onClick) {
  UIButton* b = card->Add<UIButton>(name);
  b->Place(0.5f, 0.5f, at, {200, 100});
  b->sprite = sprites::kPill;
  b->type = UIImage::Type::Sliced;
  b->onClick = std::move(onClick);
  b->shadow = true;
  b->shadowOffset = {0, -7};
  b->pressedScale = 0.94f;
  // The knob starts in the off position. It is 82 wide, so at -50 it reaches to -91 inside a pill
  // that ends at -100, the same margin of 9 that it has above and below.
  UIImage* handle = UIFactory::Image(b, "Handle", sprites::kCircle, {-50, 0}, {82, 82}, Color::White());
  handle->shadow = true;
  handle->shadowSprite = sprites::kCircle;
  handle->shadowColor = {0.05f, 0.1f, 0.3f, 0.35f};
  handle->shadowOffset = {0, -4};
  // Lets a tap on the knob reach the pill, which holds the click handler.
  handle->raycastTarget = false;
  return b;
}
}  // namespace

SettingsMenuView::SettingsMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  using Menu = MenuUIManager::MenuType;
  MakeRoot(parent, "SettingsMenu");
  title = MenuWidgets::Title(root, "Title", 92, {0, -150}, {800, 110}, 0.5f, 1);
  m.texts.Bind(title, "SETTINGS");
  backButton = MenuWidgets::BackButton(root, [&m] { m.ClickBackButton(static_cast<int>(Menu::SettingsMenu)); });

  // From the bottom, so the card stays clear of the title on the shortest canvas (20:9).
  card = MenuWidgets::Card(root, "Card", {0, 36}, {1320, 650}, 0.5f, 0);
  // The two halves: sound and controls on the left, language and links on the right.
  UIImage* divider = UIFactory::Image(card, "Divider", sprites::kPill, {0, 0}, {8, 590}, {0.86f, 0.89f, 0.95f, 1});
  divider->type = UIImage::Type::Sliced;
  divider->raycastTarget = false;

  // Measured from the card's centre: a label covers -620 to -240 and its switch -240 to -40, so
  // the pair fills the left half without crossing the divider at 0.
  const float labelX = -430, switchX = -140, labelW = 380;
  RowLabel(m, card, "MusicLabel", "Music", {labelX, 240}, labelW);
  musicSwitch = Switch(card, "MusicSwitch", {switchX, 240}, [&m] { m.ClickMusicToggleButton(); });
  RowLabel(m, card, "SoundLabel", "Sound", {labelX, 110}, labelW);
  soundSwitch = Switch(card, "SoundSwitch", {switchX, 110}, [&m] { m.ClickSoundToggleButton(); });
  RowLabel(m, card, "VibrationLabel", "Vibration", {labelX, -20}, labelW);
  vibrationSwitch = Switch(card, "VibrationSwitch", {switchX, -20}, [&m] { m.ClickVibrationToggleButton(); });

  // Reuses the row caption, then restyles it into a centred section heading; the language heading
  // below gets the same treatment.
  UIText* side = RowLabel(m, card, "ButtonSideLabel", "ACTION BUTTONS", {-330, -140}, 560);
  side->color = kSectionInk;
  side->fontSize = 40;
  side->alignment = UIText::Align::MiddleCenter;
  // The argument is the side: -1 for left and 1 for right, matching the button that sends it.
  leftButton = MenuWidgets::Button(
      card, "LeftButton", {-460, -250}, {250, 110}, MenuColors::blue, [&m] { m.ClickButtonPositionsButton(-1); },
      sprites::kArrowLeft);
  m.texts.Bind(static_cast<UIText*>(leftButton->Find("Label")), "LEFT");
  rightButton = MenuWidgets::Button(
      card, "RightButton", {-190, -250}, {250, 110}, MenuColors::blue, [&m] { m.ClickButtonPositionsButton(1); },
      sprites::kArrowRight);
  m.texts.Bind(static_cast<UIText*>(rightButton->Find("Label")), "RIGHT");

  UIText* language = RowLabel(m, card, "LanguageLabel", "LANGUAGE", {330, 255}, 560);
  language->color = kSectionInk;
  language->fontSize = 40;
  language->alignment = UIText::Align::MiddleCenter;
  // The arrows stand 210 to either side of x = 330, where the flag and the language name are
  // centred. They send a step of -1 or 1, and the manager works out the language.
  previousLanguageButton = MenuWidgets::IconButton(card, "LanguagePrevious", sprites::kArrowLeft, {120, 150}, 110,
                                                   MenuColors::blue, [&m] { m.ClickLanguageArrowButton(-1); });
  nextLanguageButton = MenuWidgets::IconButton(card, "LanguageNext", sprites::kArrowRight, {540, 150}, 110,
                                               MenuColors::blue, [&m] { m.ClickLanguageArrowButton(1); });
  // Has no sprite yet; the manager receives this image below and supplies the flag, as it does the
  // text of the name.
  flag = UIFactory::Image(card, "Flag", "", {330, 160}, {180, 120});
  flag->preserveAspect = true;
  languageName =
      UIFactory::Label(card, "LanguageName", "", 46, MenuColors::ink, {330, 60}, {300, 70}, 0.5f, 0.5f, "bold");
  languageName->bestFit = true;
  languageName->minFontSize = 24;

  tutorialButton = MenuWidgets::Button(
      card, "TutorialButton", {178, -85}, {296, 110}, MenuColors::teal, [&m] { m.ClickTutorialButton(); },
      sprites::kPlay);
  m.texts.Bind(static_cast<UIText*>(tutorialButton->Find("Label")), "HOW TO PLAY");
  rateUsButton = MenuWidgets::Button(
      card, "RateUsButton", {484, -85}, {296, 110}, MenuColors::gold, [&m] { m.ClickRateUsButton(); }, sprites::kStar);
  m.texts.Bind(static_cast<UIText*>(rateUsButton->Find("Label")), "RATE US");
  termsButton = MenuWidgets::Button(card, "TermsButton", {178, -240}, {296, 100}, Color{0.45f, 0.52f, 0.68f, 1},
                                    [&m] { m.ClickTermsConditionsButton(); });
  m.texts.Bind(static_cast<UIText*>(termsButton->Find("Label")), "TERMS OF USE");
  privacyButton = MenuWidgets::Button(card, "PrivacyButton", {484, -240}, {296, 100}, Color{0.45f, 0.52f, 0.68f, 1},
                                      [&m] { m.ClickPrivacyPolicyButton(); });
  m.texts.Bind(static_cast<UIText*>(privacyButton->Find("Label")), "PRIVACY POLICY");
  // These two captions get a smaller size and a lower floor than the other buttons so that long
  // legal phrases fit. The cast is unchecked and relies on the button having a text child called
  // Label.
  for (UIButton* b : {termsButton, privacyButton}) {
    auto* label = static_cast<UIText*>(b->Find("Label"));
    label->fontSize = 34;
    label->minFontSize = 20;
  }

  m.musicToggleImageSettingsMenu = musicSwitch;
  m.soundToggleImageSettingsMenu = soundSwitch;
  m.vibrationToggleImageSettingsMenu = vibrationSwitch;
  // Found by the child name that Switch gives the knob. Renaming it there without changing these
  // three lines would break the lookup, and the cast does not check.
  m.musicHandleImageSettingsMenu = static_cast<UIImage*>(musicSwitch->Find("Handle"));
  m.soundHandleImageSettingsMenu = static_cast<UIImage*>(soundSwitch->Find("Handle"));
  m.vibrationHandleImageSettingsMenu = static_cast<UIImage*>(vibrationSwitch->Find("Handle"));
  // Has to agree with the x of -50 at which Switch places the knob, and with its mirror image for
  // on; a change in the pill's width means changing all of these together.
  m.handleOffPosXSettingsMenu = -50;
  m.handleOnPosXSettingsMenu = 50;
  m.buttonPositionLeftButtonSettingsMenu = leftButton;
  m.buttonPositionRightButtonSettingsMenu = rightButton;
  // Previous comes first, then next, the same order as the steps -1 and 1 they send.
  m.languageArrowsSettingsMenu = {previousLanguageButton, nextLanguageButton};
  m.flagImageOptionSettingsMenu = flag;
  m.languageNameTextSettingsMenu = languageName;
}

// The shadow colour is a computed copy, so this has to run again after the manager recolours a
// switch or a side button; otherwise the lip keeps the shade of the old state.
void SettingsMenuView::Refresh() {
  // The lips follow the colours the manager chose.
  for (UIButton* b : {musicSwitch, soundSwitch, vibrationSwitch, leftButton, rightButton})
    b->shadowColor = Darker(b->color, 0.66f);
}

}  // namespace mu
