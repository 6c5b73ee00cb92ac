/*
 * Builds the in-match HUD as a widget tree and keeps it in step with the match. The constructor
 * builds the tree hidden, SetShown turns it on, and Initialize resets it for a new life and starts
 * the named repeating checks, which EndGame cancels by name. Those checks read the GameManager and
 * the player and write into the widgets; taps and keys travel the other way, through the Click
 * handlers, to the player or the manager. The dialogs share one dimmer and one tap blocker, and
 * the kill, tag-win and safe-area messages share one banner, so their flags and routine handles
 * decide who may use it.
 */
#include "hud/in_game_ui_manager.h"

#include <algorithm>
#include <cmath>

#include "actor/player_controller.h"
#include "actor/virtual_joystick.h"
#include "core/battle_royale_arena.h"
#include "core/game_manager.h"
#include "core/match_events.h"
#include "hud/hud_widgets.h"
#include "platform/format.h"
#include "meta/safe_area_setter.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/physics_collider.h"
#include "platform/prefs.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_tweens.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu {

namespace {

constexpr float kScoreBoardPeriod = 1.25f;
constexpr float kPlayerUIPeriod = 0.2f;
constexpr float kMiniMapPeriod = 0.15f;
constexpr float kSafeAreaTimePeriod = 1.f;
constexpr float kPanelTweenSeconds = 0.4f;
constexpr float kBannerSeconds = 2.f;
// Also the delay between a tag win and the deaths that end the match, because the banner routine
// does both: a longer banner means a later end.
constexpr float kTagEndBannerSeconds = 4.f;
constexpr float kQuestBannerSeconds = 2.f;

// Arguments go in by position, so the first one replaces {0} and the second {1}. A translated
// phrase may reorder its placeholders but has to keep their numbers.
std::string Fill(const std::string& format, std::initializer_list<std::string> args) {
  return Localization::FillPlaceholders(format, std::vector<std::string>(args));
}

void PlayClick() {
  if (AudioManager* a = AudioManager::instance) a->PlaySound(AudioManager::SoundType::Click);
}

}  // namespace

// The first HUD constructed holds this until its destructor clears it. A second HUD built
// meanwhile does not take it over, and destroying that second one leaves it alone.
InGameUIManager* InGameUIManager::instance = nullptr;

// A null canvas makes the HUD create and own one of 1920 by 1080; otherwise it builds into the
// caller's canvas and must remove its widgets itself later. Null localization and null prefs are
// both accepted: texts fall back to their keys and the button layout to 1.
InGameUIManager::InGameUIManager(UICanvas* canvas, const Localization* loc, PlayerPrefs* p, std::string objectName)
    : SceneObject(std::move(objectName)), localization(loc), prefs(p) {
  if (!instance) instance = this;
  if (!canvas) {
    ownCanvas_ = std::make_unique<UICanvas>("HudCanvas");
    ownCanvas_->SetScreenSize(1920, 1080);
    canvas = ownCanvas_.get();
  }
  canvas_ = canvas;
  BuildViews(canvas);
  safeArea_ = std::make_unique<SafeAreaSetter>(root, canvas, false);
  // Has to follow BuildViews, which fills staticTexts_ with the dialog labels this call writes.
  // Run earlier, it would load the formats but leave the dialogs blank.
  CheckLocalizationTextFormat();
  root->SetActive(false);
}

// With a borrowed canvas the root is destroyed through its parent, which takes the whole HUD
// subtree along. With an owned canvas that step is skipped, as the widgets go when ownCanvas_ is
// destroyed after this body.
InGameUIManager::~InGameUIManager() {
  if (instance == this) instance = nullptr;
  safeArea_.reset();  // before the panel it moves
  // The canvas may outlive the HUD: its widgets go with it.
  if (root && !ownCanvas_)
    if (UIRect* parent = root->parentRect()) parent->DestroyChild(root);
  root = nullptr;
}

GameManager* InGameUIManager::GM() const { return GameManager::instance; }

// Looked up on each call instead of being cached, so a changed player is picked up at once. The
// result is null without a manager or before a player is set, and callers have to test for it.
PlayerController* InGameUIManager::Player() const {
  GameManager* gm = GM();
  return gm ? gm->playerInGame : nullptr;
}

// Keys are the English phrases themselves, so without localization the HUD still shows readable
// English.
std::string InGameUIManager::Text(const std::string& key) const { return localization ? localization->Get(key) : key; }

// ---------------------------------------------------------------------------------------------
// Views

void InGameUIManager::BuildViews(UIRect* parent) {
  root = parent->Add<UIRect>("HUD");
  root->Stretch();
  BuildControls();
  BuildScoreBoard();
  BuildMiniMap();

  // The score at the top centre.
  UIImage* scorePanel = UIFactory::Image(root, "ScorePanel", sprites::kPill, {0, -26}, {360, 96},
                                         Color{0.08f, 0.11f, 0.24f, 0.55f}, 0.5f, 1);
  scorePanel->type = UIImage::Type::Sliced;
  scoreText = HudWidgets::Number(scorePanel, "ScoreText", "0", 68, {0, 2}, {340, 92});

  // The banner under the score: kills, the tag-mode winner, the battle-royale area time.
  customNotification = HudWidgets::Banner(root, "Banner", {0, -140}, {820, 92}, scoreBoardDefaultColor);
  // The cast is unchecked and relies on Banner naming its UIText child "Text". Renaming that child
  // would leave a null pointer here, which the first notification would follow.
  customNotificationText = static_cast<UIText*>(customNotification->Find("Text"));
  customNotification->SetActive(false);
  questCompletedNotification =
      HudWidgets::Banner(root, "QuestBanner", {0, -246}, {580, 80}, Color{0.98f, 0.70f, 0.12f, 0.95f});
  questCompletedNotificationText = static_cast<UIText*>(questCompletedNotification->Find("Text"));
  questCompletedNotificationText->fontSize = 40;
  questCompletedNotification->SetActive(false);

  // The break-time countdown: a ring that empties with the number in it.
  breakTimeNotification = root->Add<UIRect>("BreakTimeNotification");
  breakTimeNotification->Place(0.5f, 1, {0, -250}, {190, 190});
  UIImage* disc = UIFactory::Image(breakTimeNotification, "Disc", sprites::kCircle, {0, 0}, {190, 190},
                                   Color{0.08f, 0.11f, 0.24f, 0.75f});
  disc->shadow = true;
  breakTimeNotificationFillImage =
      UIFactory::Image(breakTimeNotification, "Fill", sprites::kRing, {0, 0}, {176, 176}, Color{1.0f, 0.76f, 0.18f, 1});
  // A radial fill lets ShowBreakTimeNotification empty the ring by changing fillAmount alone, from
  // 1 at five seconds left to 0.
  breakTimeNotificationFillImage->type = UIImage::Type::Filled;
  breakTimeNotificationFillImage->fillMethod = UIImage::FillMethod::Radial360;
  breakTimeNotificationValueText = HudWidgets::Number(breakTimeNotification, "Value", "5", 92, {0, 4}, {180, 120});
  breakTimeNotification->SetActive(false);

  // The pause button at the top left.
  pauseButton = HudWidgets::PauseButton(root, "PauseButton", {40, -30}, [this] { ClickPauseButton(); });

  // Built last so that the dimmer, the dialogs and the tap blocker are added after the controls
  // and lie over them.
  BuildPanels();
}

void InGameUIManager::BuildControls() {
  // The joystick appears under the first finger on the left part of the screen.
  touchArea = root->Add<UIInputRegion>("TouchArea");
  // Half the width and the full height; with a zero sizeDelta the region matches its anchors
  // exactly. CheckButtonPositions moves it to the other half when the layout is mirrored.
  touchArea->SetAnchors({0, 0}, {0.5f, 1});
  touchArea->sizeDelta = {0, 0};
  moveJoystick = root->Add<VirtualJoystick>("MoveJoystick");
  moveJoystick->Place(0, 0, joystickHome_, {300, 300});
  moveJoystick->pivot = {0.5f, 0.5f};  // ShowAt puts the pivot under the finger: the centre
  // Comes before the release handler is wrapped below: that lambda captures whatever onRelease
  // holds at that moment and calls it first. In the opposite order a handler installed here could
  // replace the wrapper, and isClickedMoveJoystick would stay true after the finger lifts.
  moveJoystick->TakeDragsOf(*touchArea);
  touchArea->onPress = [this](Vec2 p) { ClickMoveJoystick(p); };
  touchArea->onRelease = [this, release = touchArea->onRelease](Vec2 p) {
    if (release) release(p);
    isClickedMoveJoystick = false;
  };

  buttonsPanel = root->Add<UIRect>("ButtonsPanel");
  // The pivot is the centre, so the offset is half the size: 335 of 670 and 250 of 500 put the
  // panel's right and bottom edges flush with the corner of the root.
  buttonsPanel->Place(1, 0, {-335, 250}, {670, 500});
  buttonsPanel->pivot = {0.5f, 0.5f};
  boostButton = HudWidgets::ActionButton(buttonsPanel, "BoostButton", HudWidgets::Icon::Boost,
                                         Color{0.22f, 0.70f, 1.0f, 1}, [this] { ClickBoostButton(); });
  bombButton = HudWidgets::ActionButton(buttonsPanel, "BombButton", HudWidgets::Icon::Bomb,
                                        Color{1.0f, 0.42f, 0.30f, 1}, [this] { ClickBombButton(); });
  for (UIButton* b : {boostButton, bombButton}) {
    // Both buttons are measured from the panel's top left with y going down. A y of -300 in the
    // 500-high panel therefore puts a button's centre 200 units above its bottom edge.
    b->anchorMin = b->anchorMax = {0, 1};
    b->pivot = {0.5f, 0.5f};
  }
  // These pointers come from ActionButton's child names, "Fill" and "Icon", through unchecked
  // casts. The cool-down and enabled-state methods write to them without a null test.
  boostBackgroundImage = static_cast<UIImage*>(boostButton->Find("Fill"));
  bombBackgroundImage = static_cast<UIImage*>(bombButton->Find("Fill"));
  boostImage = static_cast<UIImage*>(boostButton->Find("Icon"));
  bombImage = static_cast<UIImage*>(bombButton->Find("Icon"));
  bombCountText = HudWidgets::CountBadge(bombButton, "CountBadge");
  // Places the touch area, joystick, panel and both buttons, so it can run only once all of them
  // exist.
  CheckButtonPositions();
}

void InGameUIManager::BuildScoreBoard() {
  scoreBoard = root->Add<UIRect>("ScoreBoard");
  // Eight rows at a pitch of 56, which is the 50 height and 6 gap used by LayoutScoreBoardRows.
  scoreBoard->Place(1, 1, {-28, -28}, {500, 8 * 56.f});
  scoreBarBackgrounds.clear();
  scoreBarTexts.clear();
  // At least four rows are built even for a smaller scoreBarCount, because tag mode writes rows 0
  // to 3 by colour without a bounds check. The two vectors are filled together, so one index names
  // both a row's background and its text.
  for (int i = 0; i < std::max(scoreBarCount, 4); ++i) {
    UIImage* row = HudWidgets::ScoreRow(scoreBoard, "Row" + std::to_string(i), scoreBoardDefaultColor);
    scoreBarBackgrounds.push_back(row);
    scoreBarTexts.push_back(static_cast<UIText*>(row->Find("Text")));
  }
  LayoutScoreBoardRows();
}

void InGameUIManager::LayoutScoreBoardRows() {
  const float rowH = 50, gap = 6;
  for (size_t i = 0; i < scoreBarBackgrounds.size(); ++i) {
    UIImage* row = scoreBarBackgrounds[i];
    // Rows hang from the board's top right, 56 units apart: row 0 sits at 0, row 2 at -112.
    row->Place(1, 1, {0, -static_cast<float>(i) * (rowH + gap)}, {500, rowH});
  }
}

void InGameUIManager::BuildMiniMap() {
  miniMap = root->Add<UIRect>("MiniMap");
  // Takes the same corner as the scoreboard. Initialize shows one or the other according to the
  // game mode, so they do not overlap.
  miniMap->Place(1, 1, {-28, -28}, {330, 400});
  UIImage* frame = UIFactory::Panel(miniMap, "Frame", {0, 0}, {330, 330}, Color{0.08f, 0.11f, 0.24f, 0.72f}, 0.5f, 1);
  frame->raycastTarget = false;
  UIImage* map = UIFactory::Image(miniMap, "Map", sprites::kPanelSmall, {0, -15}, {300, 300},
                                  Color{0.86f, 0.20f, 0.25f, 0.55f}, 0.5f, 1);
  map->type = UIImage::Type::Sliced;
  // The player marker is clamped by its centre, so at the border half of its 26 units would stick
  // out of the map; clipping cuts that off, as it does an area reaching past the edge.
  map->clipChildren = true;
  miniMapContent = map;
  // Anchored at the map's bottom left, like the next-area outline and the player marker.
  // PlaceOnMiniMap and the marker update count their positions from that corner, where the arena's
  // lowest x and y fall.
  safeAreaImage = UIFactory::Image(map, "SafeArea", "", {0, 0}, {300, 300}, Color{0.36f, 0.82f, 0.48f, 0.95f}, 0, 0);
  nextSafeAreaImage =
      UIFactory::Image(map, "NextSafeArea", sprites::kOutline, {0, 0}, {200, 200}, Color{1, 1, 1, 0.95f}, 0, 0);
  nextSafeAreaImage->type = UIImage::Type::Sliced;
  nextSafeAreaImage->pixelsPerUnitMultiplier = 3;
  playerLocationImage =
      UIFactory::Image(map, "PlayerMarker", sprites::kCircle, {150, 150}, {26, 26}, Color{1.0f, 0.86f, 0.16f, 1}, 0, 0);
  // Centres the disc on its position, so the middle of the marker, not its corner, shows where the
  // monster is.
  playerLocationImage->pivot = {0.5f, 0.5f};
  playerLocationImage->shadow = true;
  playerLocationImage->shadowColor = {0, 0, 0, 0.6f};
  playerLocationImage->shadowOffset = {0, 0};
  playerLocationImage->shadowSpread = 4;
  battleRoyaleAlivePlayersText =
      UIFactory::Label(miniMap, "AliveText", "", 36, Color::White(), {0, -342}, {330, 52}, 0.5f, 1);
  battleRoyaleAlivePlayersText->shadow = true;
  battleRoyaleAlivePlayersText->bestFit = true;
  miniMap->SetActive(false);
}

void InGameUIManager::BuildPanels() {
  // One dimmer serves all three dialogs: ShowPanel fades it in and HidePanel switches it off. It
  // is added ahead of them so that it darkens the match and not the card.
  blackPanel = UIFactory::Image(root, "BlackPanel", "", {0, 0}, {100, 100}, Color{0.03f, 0.05f, 0.12f, 0.6f});
  blackPanel->Stretch();
  blackPanel->SetActive(false);

  // Titles, messages and button labels are created empty in these dialogs and receive their words
  // through the phrase table below, which lets a language change rewrite them in place.
  exitPanel = HudWidgets::Dialog(root, "ExitPanel", {880, 480}, "", "");
  UIRect* exitWindow = static_cast<UIRect*>(exitPanel->Find("Window"));
  UIFactory::Button(
      exitWindow, "YesButton", "", {-190, 80}, {320, 124}, UIFactory::style.danger,
      [this] { ClickExitPanelAnswer(true); }, 0.5f, 0);
  UIFactory::Button(
      exitWindow, "NoButton", "", {190, 80}, {320, 124}, UIFactory::style.success,
      [this] { ClickExitPanelAnswer(false); }, 0.5f, 0);

  breakTimePanel = HudWidgets::Dialog(root, "BreakTimePanel", {900, 540}, "", "");
  UIRect* breakWindow = static_cast<UIRect*>(breakTimePanel->Find("Window"));
  breakTimeButton = UIFactory::Button(
      breakWindow, "ContinueButton", "", {0, 80}, {460, 136}, UIFactory::style.success,
      [this] { ClickBreakTimeContinueButton(); }, 0.5f, 0);

  closingArenaPanel = HudWidgets::Dialog(root, "ClosingArenaPanel", {760, 540}, "", "");
  UIRect* closingWindow = static_cast<UIRect*>(closingArenaPanel->Find("Window"));
  closingArenaRemainingTimeText = HudWidgets::Number(closingWindow, "Value", "3", 160, {0, 40}, {300, 200}, 0.5f, 0);
  closingArenaRemainingTimeText->color = Color{1.0f, 0.80f, 0.20f, 1};

  // The panels' fixed texts by their phrase keys, refreshed with the language.
  const std::pair<const char*, const char*> phrases[] = {
      {"ExitPanel/Window/Header/Title", "LEAVE THE MATCH?"},
      {"ExitPanel/Window/Message", "Your monster will be lost."},
      {"ExitPanel/Window/YesButton/Label", "YES"},
      {"ExitPanel/Window/NoButton/Label", "NO"},
      {"BreakTimePanel/Window/Header/Title", "BREAK TIME"},
      {"BreakTimePanel/Window/Message", "Take a breath! Press continue when you are ready."},
      {"BreakTimePanel/Window/ContinueButton/Label", "CONTINUE"},
      {"ClosingArenaPanel/Window/Header/Title", "ARENA IS CLOSING"},
      {"ClosingArenaPanel/Window/Message", "The arena is full. The match ends in"},
  };
  // Each path runs down from the root through child names. A path that finds no UIText is skipped
  // without a message, so renaming a dialog part silently leaves its label empty.
  for (const auto& [path, key] : phrases)
    if (auto* t = dynamic_cast<UIText*>(root->Find(path))) staticTexts_.emplace_back(t, key);

  // Over everything: swallows taps while a panel grows in.
  auto* blocker = root->Add<UIBlocker>("IgnoreRaycastPanel");
  // Fully transparent: it takes the taps without changing the picture.
  blocker->color = Color{0, 0, 0, 0};
  ignoreRaycastPanel = blocker;
  ignoreRaycastPanel->SetActive(false);
  for (UIRect* panel : {exitPanel, breakTimePanel, closingArenaPanel}) {
    panel->scale = {0, 0};
    panel->SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void InGameUIManager::SetShown(bool shown) {
  // Switches both this object and the widget root. On hiding, a held joystick is released and the
  // key steering dropped, or the monster could go on moving in the last direction with no control
  // on screen to stop it.
  SetActive(shown);
  root->SetActive(shown);
  if (!shown) {
    if (moveJoystick && moveJoystick->isClicked) moveJoystick->OnDeath();
    isClickedMoveJoystick = false;
    keySteering_ = false;
  }
}

// Returns the HUD to its starting state for a new life and may be called repeatedly. Old timers
// and the old banner go first, then the checks for the current mode start, then controls and
// panels are reset. A missing GameManager counts as not battle royale, so the scoreboard is shown.
void InGameUIManager::Initialize() {
  ++initializeCount;
  GameManager* gm = GM();
  // Without a name this drops the pending invokes together, so a second Initialize does not stack
  // a second set of repeating checks on the first.
  CancelInvoke();
  // A banner of the last life does not run on into this one.
  if (notificationRoutine_.valid()) StopRoutine(notificationRoutine_);
  notificationRoutine_ = {};
  isTagModeWon = false;
  // Zero means no rank has been shown yet, which keeps the first scoreboard pass from counting as
  // a climb.
  lastShownRank_ = 0;
  bool br = gm && gm->currentGameMode == GameMode::BattleRoyale;
  scoreBoard->SetActive(!br);
  miniMap->SetActive(br);
  if (br) {
    // The safe-area message turns the shared banner red while the zone moves, so the colour of an
    // earlier match has to be undone.
    customNotification->color = scoreBoardDefaultColor;
    InvokeRepeating("CheckPlayerLocationMiniMap", kMiniMapPeriod, kMiniMapPeriod,
                    [this] { CheckPlayerLocationMiniMap(); });
    InvokeRepeating("CheckBattleRoyaleSafeAreaTime", kSafeAreaTimePeriod, kSafeAreaTimePeriod,
                    [this] { CheckBattleRoyaleSafeAreaTime(); });
  } else {
    InvokeRepeating("CheckScoreBoard", 0.1f, kScoreBoardPeriod, [this] { CheckScoreBoard(); });
  }
  InvokeRepeating("CheckPlayerUI", kPlayerUIPeriod, kPlayerUIPeriod, [this] { CheckPlayerUI(); });
  CheckLocalizationTextFormat();
  CheckButtonPositions();

  customNotification->SetActive(false);
  isKillNotification = false;
  moveJoystick->SetActive(true);
  boostButton->SetActive(true);
  bombButton->SetActive(true);
  // A full ring means the cool-down is over, so both actions start out looking ready.
  boostFillAmount = bombFillAmount = 1;
  boostBackgroundImage->fillAmount = bombBackgroundImage->fillAmount = 1;
  isLife = true;
  isPauseButtonInteractable = true;
  pauseButton->interactable = true;
  // The break panel is left out of this loop because closing it takes more than hiding: its block
  // below also tells the manager that the break is over.
  for (UIRect* panel : {exitPanel, closingArenaPanel})
    if (IsPanelShown(panel)) HidePanel(panel);
  isClosingArenaPanelShown = false;

  if (isBreakTimeNotificationShown) HideBreakTimeNotification();
  if (isBreakTimePanelShown) {
    HideBreakTimePanel();
    if (gm) gm->SetBreakTimeOff();
  }
  // Both run once now, so the new life does not show the old score or button states until
  // something else refreshes them.
  CheckScoreText();
  CheckPlayerUI();
}

// Has to run again after a language change, since the formats are cached here as translated
// strings. A banner already on screen keeps its words until it is next filled.
void InGameUIManager::CheckLocalizationTextFormat() {
  killNotificationTextFormat = Text("Killed : {0}");
  scoreBoardTagModeTextFormat = Text("{0} - {1} Player");
  TagModeEndNotificationTextFormat = Text("{0} Has Won The Game !");
  battleRoyaleAreaShrinkTextFormat = Text("Safe Area shrinks in : {0}");
  battleRoyaleAreaShrinkingTextFormat = Text("Safe Area is shrinking");
  battleRoyaleAlivePlayersTextFormat = Text("Alive Players : {0}");
  youText_ = Text("YOU");
  for (auto& [text, key] : staticTexts_) text->text = Text(key);
  // The quest texts follow the language with the quests' own refresh (QuestManager).
}

// Layout 1 puts the buttons right and the joystick left; -1 swaps them; any other value is stored
// but moves nothing. The button offsets are mirrored inside the 670-wide panel: 670 - 210 gives
// 460 for boost and 670 - 510 gives 160 for the bomb.
void InGameUIManager::CheckButtonPositions() {
  int layout = prefs ? prefs->GetInt("ButtonPositions") : 1;
  if (layout == 1) {
    buttonsPanel->anchorMin = buttonsPanel->anchorMax = {1, 0};
    buttonsPanel->anchoredPosition = {-335, 250};
    boostButton->anchoredPosition = {210, -300};
    bombButton->anchoredPosition = {510, -300};
    touchArea->SetAnchors({0, 0}, {0.5f, 1});
    joystickHome_ = {330, 300};
    moveJoystick->anchorMin = moveJoystick->anchorMax = {0, 0};
  } else if (layout == -1) {
    buttonsPanel->anchorMin = buttonsPanel->anchorMax = {0, 0};
    buttonsPanel->anchoredPosition = {335, 250};
    boostButton->anchoredPosition = {460, -300};
    bombButton->anchoredPosition = {160, -300};
    // The joystick takes the other side.
    touchArea->SetAnchors({0.5f, 0}, {1, 1});
    // Negative because the joystick is now anchored to the right corner. The home position and the
    // anchors have to change together, or the stick would land off screen.
    joystickHome_ = {-330, 300};
    moveJoystick->anchorMin = moveJoystick->anchorMax = {1, 0};
  }
  buttonLayout_ = layout;
  // A joystick in use stays under the finger; ClickMoveJoystick returns it to the new home at the
  // next press.
  if (!moveJoystick->isClicked) moveJoystick->anchoredPosition = joystickHome_;
}

// Cancels the four repeating checks by the names Initialize gave them, so a renamed check has to
// be renamed here too. A pending quest banner hide is not among them and still runs.
void InGameUIManager::EndGame() {
  CancelInvoke("CheckScoreBoard");
  CancelInvoke("CheckPlayerLocationMiniMap");
  CancelInvoke("CheckPlayerUI");
  CancelInvoke("CheckBattleRoyaleSafeAreaTime");
  if (moveJoystick) moveJoystick->OnDeath();
  isClickedMoveJoystick = false;
  keySteering_ = false;
  if (IsPanelShown(exitPanel)) HidePanel(exitPanel);
  GameManager* gm = GM();
  // The flag is cleared and the routine stopped before the manager is called, so the arena is
  // closed once: the stopped routine can no longer reach its own ClosingArena call.
  if (gm && gm->isClosingArena && isClosingArenaPanelShown) {
    // The countdown is cut short because the HUD is switched off next: close the arena now.
    if (closingRoutine_.valid()) StopRoutine(closingRoutine_);
    closingRoutine_ = {};
    isClosingArenaPanelShown = false;
    HidePanel(closingArenaPanel);
    gm->ClosingArena();
  }
}

// ---------------------------------------------------------------------------------------------
// Score and scoreboard

void InGameUIManager::CheckScoreText() {
  if (PlayerController* p = Player()) scoreText->text = FormatN0(p->currentMass);
}

// Decides how many rows the mode uses and blanks them. Tag mode depends on this, as
// CheckScoreBoard never changes row visibility there: with a tagModeColorCount of 2, rows 0 and 1
// show and the rest stay hidden. Modes without a scoreboard return before touching the rows.
void InGameUIManager::InitScoreBoard() {
  ++scoreBoardInits;
  GameManager* gm = GM();
  if (!gm) return;
  int rows = 0;
  switch (gm->currentGameMode) {
    case GameMode::FFA:
    case GameMode::Teams:
      rows = scoreBarCount;
      break;
    case GameMode::Tag:
      rows = gm->tagModeColorCount;
      break;
    default:
      return;
  }
  for (size_t i = 0; i < scoreBarBackgrounds.size(); ++i) {
    bool shown = static_cast<int>(i) < rows;
    scoreBarBackgrounds[i]->SetActive(shown);
    scoreBarBackgrounds[i]->color = scoreBoardDefaultColor;
    scoreBarTexts[i]->text.clear();
    if (SceneObject* h = scoreBarBackgrounds[i]->Find("Highlight")) h->SetActive(false);
  }
}

std::string InGameUIManager::TagColorName(TagModeColor color) const {
  switch (color) {
    case TagModeColor::Blue:
      return Text("BLUE");
    case TagModeColor::Red:
      return Text("RED");
    case TagModeColor::Green:
      return Text("GREEN");
    case TagModeColor::Purple:
      return Text("PURPLE");
  }
  return {};
}

Color InGameUIManager::TagColor(TagModeColor color) const {
  switch (color) {
    case TagModeColor::Blue:
      return scoreBoardBlueColor;
    case TagModeColor::Red:
      return scoreBoardRedColor;
    case TagModeColor::Green:
      return scoreBoardGreenColor;
    case TagModeColor::Purple:
      return scoreBoardPurpleColor;
  }
  return scoreBoardDefaultColor;
}

// The row is the slot on screen and the position is the rank printed in it. They differ when the
// player is far down the list: slot 7 may read rank 14. The row must be a valid index and the
// player non-null. Outside team mode the background keeps the colour InitScoreBoard gave it.
void InGameUIManager::SetScoreRow(int row, int position, const PlayerController* p, bool own) {
  UIText* text = scoreBarTexts[static_cast<size_t>(row)];
  // A player who has not picked a nickname yet still finds their row.
  bool blank = p->playerName.find_first_not_of(' ') == std::string::npos;
  // Covers an empty name and one made of spaces. Just the player's own row gets the replacement;
  // other blank names are shown as they are.
  const std::string& shown = own && blank ? youText_ : p->playerName;
  text->text = Fill(scoreBoardTextFormat, {std::to_string(position), shown, FormatN0(p->currentMass)});
  text->color = own ? playerRowTextColor : Color::White();
  GameManager* gm = GM();
  UIImage* bg = scoreBarBackgrounds[static_cast<size_t>(row)];
  if (gm && gm->currentGameMode == GameMode::Teams)
    bg->color = p->currentTeamModeColor == TeamModeColor::Blue ? scoreBoardBlueColor : scoreBoardRedColor;
  // Besides drawing the outline, this marks the player's row for the climb bounce in
  // CheckScoreBoard, which searches for an active highlight.
  if (SceneObject* h = bg->Find("Highlight")) h->SetActive(own);
}

// Tag mode counts monsters per colour; free-for-all and teams rank them by the sorted list. Either
// branch can cancel the repeating call that runs it, once a colour has won or the arena starts
// closing.
void InGameUIManager::CheckScoreBoard() {
  GameManager* gm = GM();
  if (!gm) return;
  if (gm->currentGameMode == GameMode::Tag) {
    // Colour values double as indexes here and as row numbers below, so TagModeColor has to stay
    // within 0 to 3 and in row order.
    std::array<int, 4> counts{};
    for (const PlayerController* p : gm->playerList) ++counts[static_cast<size_t>(p->currentTagModeColor)];
    const PlayerController* me = Player();
    for (int i = 0; i < 4; ++i) {
      auto color = static_cast<TagModeColor>(i);
      UIImage* bg = scoreBarBackgrounds[static_cast<size_t>(i)];
      bg->color = TagColor(color);
      scoreBarTexts[static_cast<size_t>(i)]->text =
          Fill(scoreBoardTagModeTextFormat, {TagColorName(color), std::to_string(counts[static_cast<size_t>(i)])});
      scoreBarTexts[static_cast<size_t>(i)]->color = Color::White();
      if (SceneObject* h = bg->Find("Highlight")) h->SetActive(me && me->currentTagModeColor == color);
      // A colour wins when its count reaches playerCount: with 20 players, 19 is not enough. A win
      // reached during a break is left for a later pass, after the break.
      if (counts[static_cast<size_t>(i)] >= gm->playerCount && !gm->isBreakTime) {
        // Every monster carries this colour: it has won.
        notificationRoutine_ =
            StartRoutine(ShowCustomNotificationAnim(NotificationType::TagModeEndNotification, {}, color));
        // The win banner stays for four seconds and this check repeats after 1.25, so without the
        // cancel the same win would be announced again and again.
        CancelInvoke("CheckScoreBoard");
        break;
      }
    }
    return;
  }
  if (gm->currentGameMode != GameMode::FFA && gm->currentGameMode != GameMode::Teams) return;

  gm->CheckFirstPlayer();
  sorted_ = gm->GetSortedPlayerList(true);
  const int n = static_cast<int>(sorted_.size());
  // Balancing runs before the rows are written, so a cut mass is printed in this same pass. The
  // order was taken before the cut, so the monster's rank catches up on the next pass.
  if (n >= 3) CheckFirstThreePlayer(sorted_[0], sorted_[1], sorted_[2]);
  if (n >= 8) CheckTenthPlayer(sorted_[7]);
  PlayerController* me = Player();
  bool listed = false;
  const int rows = std::min(scoreBarCount, static_cast<int>(scoreBarTexts.size()));
  // The last row is held back for the player. With eight rows, slots 0 to 6 take ranks 1 to 7, and
  // slot 7 is decided below once it is known whether the player was among them.
  for (int r = 0; r < rows - 1; ++r) {
    UIImage* bg = scoreBarBackgrounds[static_cast<size_t>(r)];
    if (r >= n) {
      bg->SetActive(false);
      continue;
    }
    bg->SetActive(true);
    bool own = sorted_[static_cast<size_t>(r)] == me;
    listed = listed || own;
    SetScoreRow(r, r + 1, sorted_[static_cast<size_t>(r)], own);
  }
  // A player missing from the list is given the last place, equal to the list's length.
  int position = n;
  for (int i = 0; i < n; ++i)
    if (sorted_[static_cast<size_t>(i)] == me) position = i + 1;
  if (me) me->ChangeRank(position);
  // Climbing a place gets a little bounce of the player's row.
  bool climbed = lastShownRank_ > 0 && position < lastShownRank_;
  // Stored after the comparison above, which needs the previous pass's rank. Smaller is better:
  // going from 5 to 3 is a climb, 3 to 5 is not.
  lastShownRank_ = position;
  const int last = rows - 1;
  if (last >= 0) {
    UIImage* bg = scoreBarBackgrounds[static_cast<size_t>(last)];
    // If the player is already listed, the last row shows the next rank, or hides when there are
    // too few monsters. If not, it shows the player with their true rank, such as 14. With no
    // player and nobody listed it is hidden.
    if (listed && last < n) {
      bg->SetActive(true);
      SetScoreRow(last, last + 1, sorted_[static_cast<size_t>(last)], false);
    } else if (!listed && me) {
      bg->SetActive(true);
      SetScoreRow(last, position, me, true);
    } else {
      bg->SetActive(false);
    }
  }
  if (climbed) {
    // The player may stand in any slot, so the row is found by its active highlight. It jumps to
    // 1.08 and settles back to normal size.
    for (size_t r = 0; r < scoreBarBackgrounds.size(); ++r) {
      UIImage* row = scoreBarBackgrounds[r];
      SceneObject* h = row->Find("Highlight");
      if (!row->activeSelf() || !h || !h->activeSelf()) continue;
      row->scale = {1.08f, 1.08f};
      DOScale(row, 1.f, 0.3f).SetEase(Ease::OutBack);
    }
  }
}

// Holds back the leaders when all three exceed 65% of their own maximum mass. The first AI among
// them is cut to 35%: with a maxMass of 10000, each needs more than 6500 and the chosen one drops
// to 3500.
void InGameUIManager::CheckFirstThreePlayer(PlayerController* first, PlayerController* second,
                                            PlayerController* third) {
  auto over = [](const PlayerController* p) {
    return p->currentMass > static_cast<int32_t>(std::floor(p->config().maxMass * 0.65));
  };
  if (!over(first) || !over(second) || !over(third)) return;
  PlayerController* chosen = nullptr;
  if (first->playerType == PlayerType::AI)
    chosen = first;
  else if (second->playerType == PlayerType::AI)
    chosen = second;
  else
    chosen = third;
  // The third place is chosen when neither of the first two is AI, so it may be a human and is
  // rejected here. A chosen AI that is not a Circle also ends the attempt; the others are not
  // tried instead.
  if (chosen->playerType != PlayerType::AI || chosen->currentCharacterType != CharacterType::Circle) return;
  chosen->currentMass = static_cast<int32_t>(std::floor(chosen->config().maxMass * 0.35));
  chosen->CheckInfo();
  if (debugEnabled) LogDebug("InGameUIManager", "balancing: {} cut to {}", chosen->playerName, chosen->currentMass);
}

void InGameUIManager::CheckTenthPlayer(PlayerController* eighth) {
  GameManager* gm = GM();
  PlayerController* me = Player();
  // The arena closes when the eighth-ranked monster passes 10000; exactly 10000 is not enough. It
  // also waits for a living local player and for any break to end.
  if (!gm || !eighth || eighth->currentMass <= 10000 || !me || !me->activeSelf() || gm->isBreakTime) return;
  // Stops later passes from asking for the closing again while the countdown runs. The pass now in
  // progress still finishes drawing the rows.
  CancelInvoke("CheckScoreBoard");
  gm->CloseArena();
}

// ---------------------------------------------------------------------------------------------
// Banners

void InGameUIManager::ShowCustomNotification(NotificationType type, const std::string& nickName, TagModeColor color) {
  // A kill message gives way to the break countdown, which occupies the same part of the screen.
  // Other types are let through.
  if (type == NotificationType::KillNotification && isBreakTimeNotificationShown) return;
  // The earlier routine would otherwise wake from its own wait and hide the new banner too soon.
  if (notificationRoutine_.valid()) StopRoutine(notificationRoutine_);
  notificationRoutine_ = StartRoutine(ShowCustomNotificationAnim(type, nickName, color));
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the wait. The banner is filled before the wait, and hiding it and ending a
// won tag match come after.
Routine InGameUIManager::ShowCustomNotificationAnim(NotificationType type, std::string nickName, TagModeColor color) {
  ++customNotificationCount;
  lastNotificationType = type;
  lastNotificationName = nickName;
  lastNotificationColor = color;
  customNotification->SetActive(true);
  customNotification->scale = {0.6f, 0.6f};
  DOScale(customNotification, 1.f, 0.25f).SetEase(Ease::OutBack);
  bool endsMatch = false;
  if (type == NotificationType::TagModeEndNotification) {
    customNotification->color = TagColor(color);
    customNotificationText->text = Fill(TagModeEndNotificationTextFormat, {TagColorName(color)});
    endsMatch = true;
    isTagModeWon = true;
    // Break time counts up towards maxBreakTime, so zero pushes the player's next break away from
    // the seconds in which the match is ending.
    if (PlayerController* p = Player()) p->currentBreakTime = 0;
  } else if (type == NotificationType::KillNotification) {
    customNotification->color = scoreBoardDefaultColor;
    customNotificationText->text = Fill(killNotificationTextFormat, {nickName});
    // While this is set, CheckBattleRoyaleSafeAreaTime leaves the banner alone, so the
    // once-a-second area text does not overwrite the kill.
    isKillNotification = true;
  } else {
    customNotificationText->text.clear();
  }
  co_await WaitSeconds{endsMatch ? kTagEndBannerSeconds : kBannerSeconds};
  customNotification->SetActive(false);
  isKillNotification = false;
  notificationRoutine_ = {};
  if (endsMatch) {
    // Fetched after the wait instead of being kept across it, since the manager may have gone
    // during those four seconds.
    GameManager* gm = GM();
    if (!gm) co_return;
    for (PlayerController* p : gm->playerList) {
      if (!p->activeSelf()) continue;
      // Set again for each monster, just before its damage, so that each death is recorded as the
      // tag ending and not as a kill. The null argument means there is no one to credit.
      MatchEvents::NextDeathCause(DeathCause::TagEnd);
      p->TakingDamage(nullptr);
    }
    gm->lastGameMode = GameMode::Last;
  }
}

void InGameUIManager::ShowQuestCompletedNotification(const std::string& text) {
  questCompletedNotificationText->text = text;
  questCompletedNotification->SetActive(true);
  questCompletedNotification->scale = {0.6f, 0.6f};
  DOScale(questCompletedNotification, 1.f, 0.25f).SetEase(Ease::OutBack);
  // A new quest restarts the two seconds. A second one 1.5 seconds after the first stays until
  // 3.5; without the cancel the first timer would hide it at 2.
  CancelInvoke("HideQuestCompletedNotification");
  Invoke("HideQuestCompletedNotification", kQuestBannerSeconds, [this] { HideQuestCompletedNotification(); });
}

void InGameUIManager::HideQuestCompletedNotification() { questCompletedNotification->SetActive(false); }

// ---------------------------------------------------------------------------------------------
// Battle royale

void InGameUIManager::InitBattleRoyaleMap(float pivotX, float pivotY) {
  ++battleRoyaleMapInits;
  battleRoyaleMapPivotX = pivotX;
  battleRoyaleMapPivotY = pivotY;
  CheckBattleRoyaleMapSize();
  CheckBattleRoyaleAlivePlayers();
}

// Turns a world rectangle into map units by its share of the arena's range. With x from -100 to
// 100 and a map 300 wide, x = 50 becomes 150 / 200 * 300 = 225. The image must be anchored at the
// map's bottom left for this to fit.
void InGameUIManager::PlaceOnMiniMap(UIImage* image, Vec2 min, Vec2 max) {
  GameManager* gm = GM();
  if (!gm) return;
  float x0 = static_cast<float>(gm->areaRangeX[0]), x1 = static_cast<float>(gm->areaRangeX[1]);
  float y0 = static_cast<float>(gm->areaRangeY[0]), y1 = static_cast<float>(gm->areaRangeY[1]);
  Vec2 size = miniMapContent->sizeDelta;
  // The divisor is at least 1, so an arena range that is still zero gives a finite number instead
  // of a division by zero.
  auto mx = [&](float x) { return (x - x0) / std::max(1.f, x1 - x0) * size.x; };
  auto my = [&](float y) { return (y - y0) / std::max(1.f, y1 - y0) * size.y; };
  image->anchoredPosition = {mx(min.x), my(min.y)};
  // Four units is the smallest side drawn, which keeps an area that has shrunk to almost nothing
  // visible.
  image->sizeDelta = {std::max(4.f, mx(max.x) - mx(min.x)), std::max(4.f, my(max.y) - my(min.y))};
}

void InGameUIManager::CheckBattleRoyaleMapSize() {
  ++battleRoyaleMapSizeChecks;
  GameManager* gm = GM();
  if (!gm || !gm->battleRoyaleArena) return;
  BattleRoyaleArena& a = *gm->battleRoyaleArena;
  // The two areas are handled separately: a missing collider leaves its image where it was last
  // drawn and does not hold up the other.
  if (a.safeAreaCollider) {
    Bounds2 b = a.safeAreaCollider->bounds();
    PlaceOnMiniMap(safeAreaImage, b.min, b.max);
  }
  if (a.nextSafeAreaCollider) {
    Bounds2 b = a.nextSafeAreaCollider->bounds();
    PlaceOnMiniMap(nextSafeAreaImage, b.min, b.max);
  }
}

void InGameUIManager::CheckBattleRoyaleAlivePlayers() {
  GameManager* gm = GM();
  if (!gm) return;
  battleRoyaleAlivePlayersShown = gm->alivePlayersCount;
  battleRoyaleAlivePlayersText->text =
      Fill(battleRoyaleAlivePlayersTextFormat, {std::to_string(gm->alivePlayersCount)});
}

void InGameUIManager::CheckPlayerLocationMiniMap() {
  PlayerController* p = Player();
  GameManager* gm = GM();
  if (!p || !gm) return;
  // The marker sits where the monster is on the drawn map (the map shows the whole arena).
  Vec3 at = p->transform.position();
  float x0 = static_cast<float>(gm->areaRangeX[0]), x1 = static_cast<float>(gm->areaRangeX[1]);
  float y0 = static_cast<float>(gm->areaRangeY[0]), y1 = static_cast<float>(gm->areaRangeY[1]);
  Vec2 size = miniMapContent->sizeDelta;
  // Unlike the areas, the marker is clamped to the map, so a monster outside the arena range rests
  // on the nearest edge.
  playerLocationImage->anchoredPosition = {std::clamp((at.x - x0) / std::max(1.f, x1 - x0), 0.f, 1.f) * size.x,
                                           std::clamp((at.y - y0) / std::max(1.f, y1 - y0), 0.f, 1.f) * size.y};
  // The safe area shrinks between the stage refreshes: follow it.
  if (gm->isMovingSafeArea) CheckBattleRoyaleMapSize();
}

std::string InGameUIManager::SafeAreaTimeText(float seconds) const {
  // Ties go to the even number: 3.5 shows 4, 2.5 shows 2 and 0.5 gives 0. Zero is printed as
  // nothing, so the phrase ends without a number.
  int whole = RoundHalfToEven(seconds);
  return Fill(battleRoyaleAreaShrinkTextFormat, {whole == 0 ? std::string() : std::to_string(whole)});
}

void InGameUIManager::CheckBattleRoyaleSafeAreaTime() {
  GameManager* gm = GM();
  // A kill message has the banner for its two seconds and its routine then hides it. This check
  // switches the banner on again at its next pass, at most about a second later.
  if (!gm || isKillNotification) return;
  customNotification->SetActive(true);
  if (gm->isMovingSafeArea || gm->isLastSafeAreaStage) {
    customNotificationText->text = battleRoyaleAreaShrinkingTextFormat;
    customNotification->color = scoreBoardRedColor;
  } else {
    customNotificationText->text = SafeAreaTimeText(gm->currentSafeAreaTimer);
    customNotification->color = scoreBoardDefaultColor;
  }
}

// ---------------------------------------------------------------------------------------------
// Controls

void InGameUIManager::CheckPlayerUI() {
  // Ahead of the player test so that the pause button follows its flag even when there is no
  // player.
  pauseButton->interactable = isPauseButtonInteractable;
  PlayerController* p = Player();
  if (!p) return;
  if (!p->activeSelf() || p->isDeath) {
    // A dead monster steers nothing: let go of the joystick (finger or keys).
    if (moveJoystick->isClicked) moveJoystick->OnDeath();
    isClickedMoveJoystick = false;
    keySteering_ = false;
  }
  // A ghost loses boost and bomb but keeps the joystick, which the block above releases just for a
  // dead or inactive monster. Passing false still refreshes the bomb count.
  if (p->currentCharacterType == CharacterType::Ghost || !p->activeSelf() || p->isDeath) {
    CheckPlayerBombCount(false);
    ChangeBoostButtonStatus(false);
  } else {
    CheckPlayerBombCount(p->isCanThrowBomb);
    ChangeBoostButtonStatus(p->isCanBoost);
  }
}

void InGameUIManager::CheckPlayerBombCount(bool active) {
  PlayerController* p = Player();
  int count = p ? p->bombCount : 0;
  bombCountText->text = FormatN0(count);
  // Permission alone is not enough: with no bombs left the button is off even when the player may
  // throw.
  ChangeBombButtonStatus(active && count > 0);
}

void InGameUIManager::ChangeBoostButtonStatus(bool active) {
  boostButton->interactable = active;
  // About 0.98 opaque when usable and 0.35 when not. Just the icon dims; the cool-down fill keeps
  // its own state.
  boostImage->color.a = (active ? 250.f : 90.f) / 255.f;
}

void InGameUIManager::ChangeBombButtonStatus(bool active) {
  bombButton->interactable = active;
  bombImage->color.a = (active ? 250.f : 90.f) / 255.f;
}

void InGameUIManager::CheckBoostButtonImageFill(float remaining) {
  // The full cool-down is 2.5, so 1 remaining gives 1 - 0.4 = 0.6 of the ring. The clamp holds it
  // empty above 2.5 and full at or below zero.
  boostFillAmount = std::clamp(1.f - remaining / 2.5f, 0.f, 1.f);
  boostBackgroundImage->fillAmount = boostFillAmount;
}

void InGameUIManager::CheckBombButtonImageFill(float remaining) {
  // The same rule with a cool-down of 5: 2 remaining gives 0.6.
  bombFillAmount = std::clamp(1.f - remaining / 5.f, 0.f, 1.f);
  bombBackgroundImage->fillAmount = bombFillAmount;
}

void InGameUIManager::ClickBoostButton() {
  PlayerController* p = Player();
  if (p && p->activeSelf() && !p->isDeath) p->Boost();
}

void InGameUIManager::ClickBombButton() {
  PlayerController* p = Player();
  // Tested again here because the button was last updated by a poll, and the bombs may have run
  // out or the monster died since.
  if (p && p->activeSelf() && !p->isDeath && p->bombCount > 0) p->ThrowBomb();
}

void InGameUIManager::ClickMoveJoystick(Vec2 canvasPoint) {
  // ShowAt moves the joystick by the finger's offset from where it was laid out last: lay it out at
  // home first, so a second touch in the same frame lands under the finger too.
  moveJoystick->anchoredPosition = joystickHome_;
  if (UICanvas* c = moveJoystick->canvas()) c->Layout();
  if (!moveJoystick->playerScript) moveJoystick->playerScript = Player();
  moveJoystick->ShowAt(canvasPoint);
  isClickedMoveJoystick = true;
  // The finger takes over from the keys. With this cleared, letting go of a key no longer resets
  // the joystick the finger is holding.
  keySteering_ = false;
}

// Keyboard steering works by writing the joystick's own direction and pressed flag, so the player
// is moved by the same path as with a finger. keySteering_ records that the keys own those fields,
// and they are cleared on key release just in that case.
void InGameUIManager::SetKeys(Vec2 steer, bool boostPressed, bool bombPressed) {
  PlayerController* p = Player();
  GameManager* gm = GM();
  if (!p || !p->activeSelf() || !gm || gm->currentGameState != GameManager::GameState::Game || !root->activeSelf())
    return;
  moveJoystick->playerScript = p;
  bool held = steer.x != 0 || steer.y != 0;
  // A finger on the joystick wins over the keys.
  if (held && !(moveJoystick->isClicked && !keySteering_)) {
    // Normalised so a diagonal is no stronger than a straight push: (1, 1) becomes about (0.71,
    // 0.71). The key's y goes into the direction's z.
    Vec2 d = steer.Normalized();
    moveJoystick->InputDirection = {d.x, 0, d.y};
    moveJoystick->isClicked = true;
    keySteering_ = true;
  } else if (!held && keySteering_) {
    moveJoystick->InputDirection = {};
    moveJoystick->isClicked = false;
    keySteering_ = false;
  }
  // Keys obey the same interactable flag as taps, so a cool-down or a ghost form blocks them as
  // well.
  if (boostPressed && boostButton->interactable) ClickBoostButton();
  if (bombPressed && bombButton->interactable) ClickBombButton();
}

// Returns whether the key was used. Escape counts as used even when ClickPauseButton refuses to
// open the dialog. The function keys need developerKeys and an active player.
bool InGameUIManager::Key(const std::string& keyName) {
  if (!root->activeSelf()) return false;
  if (keyName == "Escape") {
    if (IsPanelShown(exitPanel))
      ClickExitPanelAnswer(false);
    else
      ClickPauseButton();
    return true;
  }
  GameManager* gm = GM();
  PlayerController* p = Player();
  if (!developerKeys || !gm || !p || !p->activeSelf()) return false;
  if (keyName == "F7") {
    p->TakingDamage(nullptr);
    return true;
  }
  if (keyName == "F8") {
    if (!gm->isClosingArena) {
      CancelInvoke("CheckScoreBoard");
      gm->CloseArena();
    }
    return true;
  }
  if (keyName == "F9") {
    // Jumps to 5.5 short of the next break, so with a maxBreakTime of 60 it goes to 54.5. The max
    // keeps a player already at 57 from being sent back.
    p->currentBreakTime = std::max(p->currentBreakTime, gm->maxBreakTime - 5.5f);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Panels

void InGameUIManager::ShowPanel(UIRect* panel) {
  panel->SetActive(true);
  // Taps are swallowed until the growing animation completes, so a button cannot be hit while it
  // is still moving under the finger.
  ignoreRaycastPanel->SetActive(true);
  blackPanel->SetActive(true);
  blackPanel->color.a = 0;
  DOFade(blackPanel, 0.6f, 0.25f);
  panel->scale = {0, 0};
  DOScale(panel, 1.f, kPanelTweenSeconds).SetEase(Ease::OutBack).OnComplete([this] {
    ignoreRaycastPanel->SetActive(false);
  });
}

// The dimmer is shared, so hiding one dialog also clears it for another. Whoever swaps dialogs
// must hide the old one before showing the new. The blocker is switched off here too, because a
// dialog closed early may not have reached its completion callback.
void InGameUIManager::HidePanel(UIRect* panel) {
  blackPanel->SetActive(false);
  panel->SetActive(false);
  panel->scale = {0, 0};
  ignoreRaycastPanel->SetActive(false);
}

bool InGameUIManager::IsPanelShown(const UIRect* panel) const { return panel && panel->activeSelf(); }

void InGameUIManager::ClickPauseButton() {
  PlayClick();
  GameManager* gm = GM();
  // The click sounds even when refused. Closing and break dialogs keep this one out, as they would
  // share a single dimmer.
  if (!isPauseButtonInteractable || (gm && gm->isClosingArena) || isBreakTimePanelShown) return;
  ShowPanel(exitPanel);
}

void InGameUIManager::ClickExitPanelAnswer(bool answer) {
  PlayClick();
  HidePanel(exitPanel);
  if (!answer) return;
  PlayerController* p = Player();
  if (!p || !p->activeSelf() || p->isDeath) return;
  isExit = true;
  // The cause is set just before the damage so that this death counts as leaving. Answering yes
  // ends the life through the usual damage path instead of a separate exit.
  MatchEvents::NextDeathCause(DeathCause::Exit);
  p->TakingDamage(nullptr);
}

void InGameUIManager::ShowBreakTimeNotification(float time) {
  // Called repeatedly as the time runs down, so the pop-in plays on the first call alone; later
  // calls just update the ring and number.
  if (!isBreakTimeNotificationShown) {
    breakTimeNotification->SetActive(true);
    breakTimeNotification->scale = {0.5f, 0.5f};
    DOScale(breakTimeNotification, 1.f, 0.3f).SetEase(Ease::OutBack);
  }
  isBreakTimeNotificationShown = true;
  breakTimeNotificationValue = time;
  // The ring is full at five seconds or more. At 3.4 left it is 0.68 full and the number, cut down
  // and not rounded, reads 3.
  breakTimeNotificationFillImage->fillAmount = std::clamp(time / 5.f, 0.f, 1.f);
  breakTimeNotificationValueText->text = std::to_string(static_cast<int>(time));
}

void InGameUIManager::HideBreakTimeNotification() {
  isBreakTimeNotificationShown = false;
  breakTimeNotification->SetActive(false);
}

void InGameUIManager::ShowBreakTimePanel() {
  HideBreakTimeNotification();
  // Closed before ShowPanel, since hiding the exit dialog afterwards would remove the dimmer from
  // behind the break panel.
  if (IsPanelShown(exitPanel)) ClickExitPanelAnswer(false);
  isBreakTimePanelShown = true;
  breakTimeButton->interactable = true;
  ShowPanel(breakTimePanel);
  // A finger may still be on the stick when the panel opens; releasing it here stops the steering
  // from carrying on behind the panel.
  if (moveJoystick) moveJoystick->OnDeath();
  isClickedMoveJoystick = false;
  keySteering_ = false;
}

void InGameUIManager::HideBreakTimePanel() {
  isBreakTimePanelShown = false;
  breakTimeButton->interactable = true;
  HidePanel(breakTimePanel);
}

void InGameUIManager::ClickBreakTimeContinueButton() {
  PlayClick();
  PlayerController* p = Player();
  if (!p || !p->activeSelf() || !isBreakTimePanelShown) return;
  // Blocks a second tap from requesting another advert while the first is pending.
  // HideBreakTimePanel enables it again.
  breakTimeButton->interactable = false;
  ShowBreakTimeAds();
}

// The one place the break interstitial is asked for: the break ends when the advert closes, or at
// once when none is loaded.
void InGameUIManager::ShowBreakTimeAds() {
  ++breakTimeAdsRequests;
  if (AdsManager* ads = AdsManager::instance) {
    // The callback holds a plain pointer to this HUD, so the HUD has to be alive when the advert
    // finishes.
    ads->ShowBreakTimeAds([this] { SuccessBreakTimeInterstitialAds(); });
    return;
  }
  SuccessBreakTimeInterstitialAds();
}

void InGameUIManager::SuccessBreakTimeInterstitialAds() {
  if (GameManager* gm = GM()) gm->SetBreakTimeOff();
  HideBreakTimePanel();
}

void InGameUIManager::CloseArena() {
  if (PlayerController* p = Player()) p->currentBreakTime = 0;
  // A second call restarts the countdown at 3 instead of running two side by side, each of which
  // would close the arena.
  if (closingRoutine_.valid()) StopRoutine(closingRoutine_);
  closingRoutine_ = StartRoutine(ClosingArena());
}

Routine InGameUIManager::ClosingArena() {
  isClosingArenaPanelShown = true;
  // Done before the closing panel is shown because both use the same dimmer.
  if (IsPanelShown(exitPanel)) HidePanel(exitPanel);
  ShowPanel(closingArenaPanel);
  // Shows 3, 2 and 1 for a second each, so the arena closes three seconds after the start.
  for (int n = 3; n >= 1; --n) {
    closingArenaRemaining = n;
    closingArenaRemainingTimeText->text = std::to_string(n);
    closingArenaRemainingTimeText->scale = {1.4f, 1.4f};
    DOScale(closingArenaRemainingTimeText, 1.f, 0.3f).SetEase(Ease::OutBack);
    co_await WaitSeconds{1.f};
  }
  HidePanel(closingArenaPanel);
  // Cleared before the manager is called. If that call leads to EndGame, it finds the flag false
  // and does not close the arena a second time.
  isClosingArenaPanelShown = false;
  closingRoutine_ = {};
  if (GameManager* gm = GM()) gm->ClosingArena();
}

}  // namespace mu
