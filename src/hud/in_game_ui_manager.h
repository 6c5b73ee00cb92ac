#pragma once
// The in-match HUD: the player's score, the scoreboard of the mode (FFA and Teams rows fed by the
// ranking, Tag colour tallies), the kill, tag-end and quest banners, the battle-royale minimap with
// its alive and safe-area texts, the move joystick, the boost and bomb buttons, and the in-match
// panels (exit, break time, arena closing). It also holds two match rules that run with the
// scoreboard refresh: the bot balancing cut and the arena-closing trigger, and the tag-mode win.
//
// The widgets live under "HUD" on the canvas it is given (its own canvas when none, so rule tests
// and headless runs have the same tree). Paths for scripts, below HUD:
//   TouchArea, MoveJoystick, ScorePanel/ScoreText, PauseButton,
//   ScoreBoard/Row0..RowN (child Text), MiniMap (children Map/SafeArea, Map/NextSafeArea,
//   Map/PlayerMarker, AliveText), Banner (child Text), QuestBanner (child Text),
//   ButtonsPanel/BoostButton (children Fill, Icon), ButtonsPanel/BombButton (children Fill, Icon,
//   CountBadge/CountText), BreakTimeNotification (children Fill, Value),
//   ExitPanel/Window (YesButton, NoButton), BreakTimePanel/Window/ContinueButton,
//   ClosingArenaPanel/Window/Value, BlackPanel, IgnoreRaycastPanel
//
// Desktop controls beside touch (Key): arrows or WASD steer, Space boosts, B bombs, Escape opens
// the exit panel; a right click bombs (the client sends it as the key "B").
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actor/monster_types.h"
#include "core/match_seams.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class SafeAreaSetter;

class GameManager;
class Localization;
class PlayerController;
class PlayerPrefs;
class UIButton;
class UICanvas;
class UIImage;
class UIInputRegion;
class UIRect;
class UIText;
class VirtualJoystick;

class InGameUIManager : public SceneObject, public MatchHud {
 public:
  using NotificationType = MatchHud::NotificationType;

  // Builds the HUD under `canvas` (an own canvas when null). `localization` gives the texts (the
  // keys themselves without one); `prefs` the button layout.
  explicit InGameUIManager(UICanvas* canvas = nullptr, const Localization* localization = nullptr,
                           PlayerPrefs* prefs = nullptr, std::string objectName = "InGameUIManager");
  ~InGameUIManager() override;
  static InGameUIManager* instance;

  bool debugEnabled = false;
  const Localization* localization = nullptr;
  PlayerPrefs* prefs = nullptr;

  // ---- Texts (CheckLocalizationTextFormat) ----
  std::string killNotificationTextFormat = "Killed : {0}";
  std::string TagModeEndNotificationTextFormat = "{0} Has Won The Game !";
  std::string scoreBoardTextFormat = "{0}. {1}  {2}";  // position, name, mass (not localized)
  std::string scoreBoardTagModeTextFormat = "{0} - {1} Player";
  std::string battleRoyaleAreaShrinkTextFormat = "Safe Area shrinks in : {0}";
  std::string battleRoyaleAreaShrinkingTextFormat = "Safe Area is shrinking";
  std::string battleRoyaleAlivePlayersTextFormat = "Alive Players : {0}";

  // ---- Widgets ----
  UIRect* root = nullptr;
  UIText* scoreText = nullptr;
  UIRect* scoreBoard = nullptr;
  UIRect* miniMap = nullptr;
  int32_t scoreBarCount = 8;
  std::vector<UIImage*> scoreBarBackgrounds;
  std::vector<UIText*> scoreBarTexts;
  UIRect* ignoreRaycastPanel = nullptr;
  UIImage* blackPanel = nullptr;
  UIRect* exitPanel = nullptr;
  UIImage* customNotification = nullptr;
  UIImage* questCompletedNotification = nullptr;
  UIText* customNotificationText = nullptr;
  UIText* breakTimeNotificationValueText = nullptr;
  UIText* questCompletedNotificationText = nullptr;
  UIRect* buttonsPanel = nullptr;
  UIImage* playerLocationImage = nullptr;
  UIImage* safeAreaImage = nullptr;      // the safe area on the minimap
  UIImage* nextSafeAreaImage = nullptr;  // the next stage's outline on the minimap
  UIRect* miniMapContent = nullptr;      // the arena's square on the minimap
  UIText* battleRoyaleAlivePlayersText = nullptr;
  UIButton* breakTimeButton = nullptr;
  bool isKillNotification = false;
  Color scoreBoardDefaultColor{0.10f, 0.14f, 0.30f, 0.62f};
  Color scoreBoardRedColor{0.93f, 0.27f, 0.33f, 0.92f};
  Color scoreBoardBlueColor{0.19f, 0.50f, 0.96f, 0.92f};
  Color scoreBoardGreenColor{0.22f, 0.74f, 0.33f, 0.92f};
  Color scoreBoardPurpleColor{0.60f, 0.32f, 0.90f, 0.92f};
  Color playerRowTextColor{0.55f, 1.0f, 0.45f, 1};  // the player's own row
  UIButton* pauseButton = nullptr;
  UIButton* boostButton = nullptr;
  UIButton* bombButton = nullptr;
  UIImage* boostBackgroundImage = nullptr;
  UIImage* bombBackgroundImage = nullptr;
  UIImage* boostImage = nullptr;
  UIImage* bombImage = nullptr;
  UIText* bombCountText = nullptr;
  UIText* closingArenaRemainingTimeText = nullptr;
  UIRect* closingArenaPanel = nullptr;
  UIRect* breakTimeNotification = nullptr;
  UIImage* breakTimeNotificationFillImage = nullptr;
  UIRect* breakTimePanel = nullptr;
  UIInputRegion* touchArea = nullptr;

  // Values the widgets show, also read by tests.
  float breakTimeNotificationValue = 0;
  bool isClosingArenaPanelShown = false;
  int closingArenaRemaining = 0;  // the number the closing countdown shows
  int initializeCount = 0;
  int scoreBoardInits = 0;
  float boostFillAmount = 1;  // 1 = ready, 0 = just used
  float bombFillAmount = 1;
  int customNotificationCount = 0;
  NotificationType lastNotificationType = NotificationType::CustomNotification;
  std::string lastNotificationName;
  TagModeColor lastNotificationColor = TagModeColor::Blue;
  bool isTagModeWon = false;  // the tag-end banner is running: the match ends after it
  float battleRoyaleMapPivotX = 0, battleRoyaleMapPivotY = 0;
  int battleRoyaleMapInits = 0;
  int battleRoyaleMapSizeChecks = 0;
  int battleRoyaleAlivePlayersShown = 0;
  int breakTimeAdsRequests = 0;  // continue presses that asked for the break interstitial

  // ---- MatchHud ----
  void SetShown(bool shown) override;
  void Initialize() override;
  void InitScoreBoard() override;
  void CheckScoreText() override;
  void EndGame() override;
  void ShowBreakTimeNotification(float time) override;
  void HideBreakTimeNotification() override;
  void ShowBreakTimePanel() override;
  void HideBreakTimePanel() override;
  void CloseArena() override;
  void ShowCustomNotification(NotificationType type, const std::string& nickName, TagModeColor color) override;
  void InitBattleRoyaleMap(float pivotX, float pivotY) override;
  void CheckBattleRoyaleMapSize() override;
  void CheckBattleRoyaleAlivePlayers() override;
  // Fill = 1 - remaining / 2.5 (boost) and 1 - remaining / 5 (bomb), kept within 0..1.
  void CheckBoostButtonImageFill(float remaining) override;
  void CheckBombButtonImageFill(float remaining) override;
  std::string OwnNameLabel() const override { return youText_; }

  // ---- Scoreboard and the rules that run with it ----
  void CheckScoreBoard();
  // The bot balancing cut over the top three.
  void CheckFirstThreePlayer(PlayerController* first, PlayerController* second, PlayerController* third);
  // The arena-closing trigger on the monster at position 8.
  void CheckTenthPlayer(PlayerController* eighth);
  // The colour name phrase of a tag colour ("BLUE", "RED", "GREEN", "PURPLE").
  std::string TagColorName(TagModeColor color) const;
  Color TagColor(TagModeColor color) const;

  // ---- Controls ----
  void CheckPlayerUI();
  void CheckPlayerBombCount(bool active);
  void ChangeBoostButtonStatus(bool active);
  void ChangeBombButtonStatus(bool active);
  void ClickBoostButton();
  void ClickBombButton();
  // A press on the joystick area at a canvas point: the joystick shows under the finger.
  void ClickMoveJoystick(Vec2 canvasPoint);
  void CheckButtonPositions();
  void CheckLocalizationTextFormat();
  // The keys held this frame (x right, y up; zero = none) and the two actions' key presses.
  void SetKeys(Vec2 steer, bool boostPressed, bool bombPressed);
  // A key press that no input field took ("Escape" opens the exit panel). True when used.
  bool Key(const std::string& keyName);
  // The developer's keys, on in scripted runs only: F7 ends the life with an extra-life video
  // ready, F8 starts the arena-closing countdown, F9 brings break time 5 s near.
  bool developerKeys = false;

  // ---- Banners ----
  void ShowQuestCompletedNotification(const std::string& text);
  void HideQuestCompletedNotification();

  // ---- Battle royale ----
  void CheckPlayerLocationMiniMap();
  void CheckBattleRoyaleSafeAreaTime();
  // The shrink text for a remaining stage time: "##" of the rounded seconds (empty at 0).
  std::string SafeAreaTimeText(float seconds) const;

  // ---- Panels ----
  void ShowPanel(UIRect* panel);
  void HidePanel(UIRect* panel);
  bool IsPanelShown(const UIRect* panel) const;
  void ClickPauseButton();
  void ClickExitPanelAnswer(bool answer);
  void ClickBreakTimeContinueButton();
  // The break interstitial closed, failed or was not there: the match goes on.
  void SuccessBreakTimeInterstitialAds();

  // The localized phrase of a key (the key itself without a translation).
  std::string Text(const std::string& key) const;

 private:
  void BuildViews(UIRect* parent);
  void BuildControls();
  void BuildScoreBoard();
  void BuildMiniMap();
  void BuildPanels();
  void LayoutScoreBoardRows();
  PlayerController* Player() const;
  GameManager* GM() const;
  // Asks the advertising flow for the break interstitial; its answer ends the break.
  void ShowBreakTimeAds();
  Routine ShowCustomNotificationAnim(NotificationType type, std::string nickName, TagModeColor color);
  Routine ClosingArena();
  void SetScoreRow(int row, int position, const PlayerController* p, bool own);
  // A box in arena units to a rect of the minimap.
  void PlaceOnMiniMap(UIImage* image, Vec2 min, Vec2 max);

  std::unique_ptr<UICanvas> ownCanvas_;
  // Keeps the HUD (the pause button, the scoreboard, the controls) clear of a notch.
  std::unique_ptr<SafeAreaSetter> safeArea_;
  UICanvas* canvas_ = nullptr;
  RoutineHandle closingRoutine_;
  RoutineHandle notificationRoutine_;
  Vec2 joystickHome_{330, 300};
  bool keySteering_ = false;
  int buttonLayout_ = 1;
  std::string youText_ = "YOU";
  int lastShownRank_ = 0;  // the player's place at the last scoreboard pass (0 = none yet)
  std::vector<std::pair<UIText*, std::string>> staticTexts_;
  std::vector<PlayerController*> sorted_;  // the scoreboard's descending list, storage reused
};

}  // namespace mu
