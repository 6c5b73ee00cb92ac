#pragma once
// The game manager: owns the match. Which state the game is in, which mode is played, every
// monster of the arena (position 0 is the player's), the start and end of a match, the extra life,
// the in-match checks, break time and the closing of a crowded arena. Also the look-ups and colour
// tables, the bot identities and skill levels, the mode set-up and the start-up sequence.
//
// The arena is a persistent world: every monster is created once by SpawnPlayer and reused.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/monster_types.h"
#include "core/item_data.h"
#include "core/match_seams.h"
#include "core/material.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "services/ads_types.h"

namespace mu {

class PlayerController;
class AiController;
class FollowCamera;
class Camera;
class Catalogue;
class PlayerPrefs;
class Notifications;
struct MonsterConfig;
class BattleRoyaleArena;
class BattleRoyaleCenterCollider;
class GameServices;
class WebRequest;
class SocialKit;
class PushService;
class ReviewPrompt;
enum class SignInStatus;

class GameManager : public SceneObject, public AdsAnalytics {
 public:
  using GameMode = ::mu::GameMode;
  enum class GameState : int32_t { Menu = 0, Game = 1 };
  // The monster kinds live beside the monster (actor/monster_types.h); named here as well.
  using PlayerType = ::mu::PlayerType;
  using CharacterType = ::mu::CharacterType;
  using TeamModeColor = ::mu::TeamModeColor;
  using TagModeColor = ::mu::TagModeColor;
  using PlayerVertexMaterialType = ::mu::PlayerVertexMaterialType;
  enum class SkillLevel : int32_t { Beginner = 0, Normal = 1, Professional = 2, Last = 3 };
  enum class LocalNotifType : int32_t { DailyBonus = 0, SpinWheel = 1 };

  // One solid colour for both monster meshes, one entry per vertex.
  struct PlayerVertexColorData {
    std::vector<Color32> monsterMeshColors;
    std::vector<Color32> ghostMeshColors;
  };

  // One battle-royale stage: how long it lasts and the scale of its safe area.
  struct SafeArea {
    int32_t time = 0;
    Vec3 size{1, 1, 1};
  };

  GameManager(std::string name = "GameManager", SceneObject* parent = nullptr);
  ~GameManager() override;

  static GameManager* instance;

  // --- Fields, in declaration order (configured ones are filled from data/scene.json). ---
  std::vector<SafeArea> safeAreaStages;    // configured
  SceneObject* safeAreaObject = nullptr;   // the safe area (its box collider)
  SceneObject* nextSafeAreaObject = nullptr;  // outline of the next safe area
  float safeAreaMoveSpeed = 1.f;           // configured
  SceneObject* battleRoyaleObjects = nullptr;  // shown only in BattleRoyale
  float safeAreaStartSize = 0.18f;
  Transform* safeAreaPivotTransform = nullptr;
  Transform* nextSafeAreaPivotTransform = nullptr;
  int32_t currentSafeAreaStage = 0;
  float currentSafeAreaTimer = 0;
  bool isMovingSafeArea = false;
  bool isStartedBattleRoyale = false;
  bool isLastSafeAreaStage = false;
  int32_t alivePlayersCount = 0;
  int32_t lastPlayerMaxScore = 0;
  int32_t lastPlayerMass = 0;
  int32_t lastPlayerTotalKill = 0;
  int32_t lastPlayerBombCount = 0;
  int32_t lastBattleRoyalePos = 0;
  float lastPlayerTimeAlive = 0;
  bool isCheckingInternetConnection = false;
  bool isMaxBreakTimeSetted = false;
  std::vector<PlayerVertexColorData> playerVertexColors;
  std::vector<PlayerVertexColorData> playerVertexEliteColors;
  PlayerVertexColorData playerVertexShieldColor;
  std::vector<PlayerController*> sortedPlayerList;
  std::string trophyLeaderboardId, bestScoreLeaderboardId, totalKillsLeaderboardId;  // configured
  std::string trophyLeaderboardIdIOS, bestScoreLeaderboardIdIOS, totalKillsLeaderboardIdIOS;
  SceneObject* playersParent = nullptr;
  int32_t joinSameServerCount = 0;
  int32_t joinSameServerMaxCount = 2;  // configured
  int32_t startBiggerMass = 1000;      // configured
  std::vector<int32_t> dailyBonusNotificationIDs;  // configured
  std::vector<int32_t> spinWheelNotificationIDs;   // configured
  uint32_t playerLayerMask = 0, megaFoodLayerMask = 0, ghostBonusLayerMask = 0, unSafeAreaLayerMask = 0;
  FollowCamera* followCamera = nullptr;
  Camera* mainCamera = nullptr;
  GameMode lastGameMode = GameMode::Last;
  GameMode currentGameMode = GameMode::FFA;
  GameMode newGameMode = GameMode::FFA;
  GameState currentGameState = GameState::Menu;
  int32_t playerCount = 20;  // configured; the player's monster included
  std::vector<Color32> playerColors;       // configured: the colours a monster can wear
  std::vector<Color32> playerEliteColors;  // configured: the colours of Elite skins
  Color32 teamModeRedColor, teamModeBlueColor;
  Color32 tagModeRedColor, tagModeBlueColor, tagModeGreenColor, tagModePurpleColor;
  Color32 shieldColor;
  Material* playerVertexMaterial = nullptr;
  Material* playerVertexTransparentMaterial = nullptr;
  Material* playerVertexOutlineYellowMaterial = nullptr;
  Material* playerVertexOutlineRedMaterial = nullptr;
  Material* playerVertexOutlineBlueMaterial = nullptr;
  std::array<int32_t, 2> areaRangeX{-100, 100};  // configured: minimum, maximum
  std::array<int32_t, 2> areaRangeY{-100, 100};
  std::array<int32_t, 2> battleRoyaleAreaRangeX{-100, 100};
  std::array<int32_t, 2> battleRoyaleAreaRangeY{-100, 100};
  const MonsterConfig* monsterTemplate = nullptr;  // configured: what every monster is made from
  PlayerController* playerInGame = nullptr;
  std::vector<PlayerController*> playerList;
  bool isClosingArena = false;
  std::string androidStoreLink, iosStoreLink, androidDeveloperLink, iosDeveloperLink;  // configured
  // The store application's page (rate us); the store's web page androidStoreLink where it cannot open.
  std::string googlePlayStoreUrl;
  std::string facebookLink, instagramLink, youtubeLink, twitterLink;
  std::string termsOfUseLink, privacyPolicyLink, supportMailAddress, moreGamesLink;
  int32_t tagModeColorCount = 4;  // configured
  SceneObject* bombsParent = nullptr;
  SceneObject* deathParticlesParent = nullptr;
  float eatingTolerance = 0.8f;  // configured
  SkillLevel currentPlayerSkill = SkillLevel::Beginner;
  std::vector<int32_t> levelXPValues;  // configured: XP needed per level
  int32_t lastPlayerLevel = 0;
  bool isStartBigger = false;
  bool isChangingMode = false;
  float maxBreakTime = 200.f;  // configured, replaced by remote configuration
  bool isBreakTime = false;
  bool isFreezeAI = false;

  // Switches this manager's debug lines.
  bool debugEnabled = false;
  // Vertex counts of the monster and ghost meshes (all monsters share the shapes); taken from the
  // player's own meshes by InitPlayerVertexColors.
  int monsterMeshVertexCount = 0;
  int ghostMeshVertexCount = 0;
  // The start-up steps in the order they ran (for the flow tests and the headless summary).
  std::vector<std::string> startUpLog;
  int afterConsentCalls = 0;

  // --- Wiring set up by the game world before Initialize. ---
  // The screens, through the match's seams; the game manager's own do-nothing ones until wired.
  MatchHud* hud = &noHud_;
  MenuFlow* menus = &noMenus_;
  QuestProgress* quests = &noQuests_;
  // Points the seams back at the do-nothing implementations (the screens are going away).
  void UnwireScreens() {
    hud = &noHud_;
    menus = &noMenus_;
    quests = &noQuests_;
  }
  PlayerPrefs* prefs = nullptr;
  const Catalogue* catalogue = nullptr;
  // Whether the device reports any network reachability.
  std::function<bool()> isNetworkReachable;
  // The device's local notifications (none in bare tests).
  Notifications* notifications = nullptr;
  // The game-services leaderboards the match results are reported to (none in bare tests).
  GameServices* gameServices = nullptr;
  // The other platform services (game_manager_platform.cpp; none in bare tests).
  WebRequest* webRequest = nullptr;
  SocialKit* socialKit = nullptr;
  PushService* pushService = nullptr;
  ReviewPrompt* reviewPrompt = nullptr;
  // Where the consent requirement is asked, and the application's push identifier (configured).
  std::string consentConfigUrl;
  std::string pushAppId;

  // --- Start-up ---
  // The creation callback, before any other: the screen stays on, 60 frames a second.
  void Awake();
  bool screenNeverSleeps = false;
  int targetFrameRate = 0;
  // The start callback: the start-up sequence that brings every manager up in order.
  void StartUp();
  // Profile defaults, the monsters, the level and the notification channel.
  void Initialize();
  void SetDefaultPrefs();
  void CheckGDPR();
  void InitPlugins();
  void InitPluginsAfterConsent();
  void InitNotifications();

  // --- Platform services (game_manager_platform.cpp) ---
  // Replaces the reminders of the type: three daily-bonus ones 1, 2 and 5 days ahead, or two
  // spin-wheel ones 8 and 75 hours ahead, under their configured identifiers.
  void SetLocalNotification(LocalNotifType type);
  void CancelLocalNotification(LocalNotifType type);
  // Leaderboard sign-in: silent from start-up (no callback), or asked for by a ranking-menu tab,
  // which is told about a failure through pFailMethod(true).
  void InitGameServices(int pRankingButtonIndex, std::function<void(bool)> pFailMethod);
  // One interactive sign-in per run.
  void InitGameServicesManually();
  void ProcessAuthentication(SignInStatus status);
  // The store's in-app review; a launched review stops the rating prompts 2 s later.
  void RequestAndroidReview();
  void LaunchedAndroidInAppReview();
  // Sign-in state: the ranking tab that asked, its failure callback, the one manual attempt.
  int32_t rankingButtonIndex = 0;
  std::function<void(bool)> signInFailCallback;
  bool isCanAttemptManualSignIn = true;
  // A review flow is running (its request or its launch).
  bool isReviewFlowRunning = false;
  // Time scale the social kit's own screen put aside while it covers the game.
  bool isSocialKitCoveringGame = false;

  // --- Match lifecycle ---
  void SpawnPlayer();
  // Sizes the children lists of the bombs' and death bursts' shared parents for every monster.
  void ReserveSharedParents();
  void StartGame();
  void RestartGame();
  // What the player's last life leaves for the end of the match.
  struct EndGameInfo {
    int lastScore = 0;        // the best mass of the life
    int totalKills = 0;
    int lastMass = 0;
    int bombCount = 0;
    int battleRoyalePos = 0;  // the monsters alive when the player died (its battle-royale place)
    PlayerController* killerAI = nullptr;
    int lastLeaderBoardRank = 0;
    float timeAlive = 0;
    int highestLeaderBoardRank = 0;
  };
  // The player's monster died: the statistics are kept and the dead-camera sequence starts.
  void EndGame(const EndGameInfo& info);
  void ChangeGameState(GameState state);
  void SetMainCameraOrthographic(GameState state);
  void SetMainCameraPosition(GameState state);
  void InitPlayerInGame();
  void CloseArena();
  void ClosingArena();
  void SetBreakTimeOn();
  void SetBreakTimeOff();
  void BreakTimeAI();
  void CheckMaxBreakTime();
  bool CheckInternetConnection() const;
  void CheckInternetConnectionInGame();
  void FailedConnectionEndGame();
  void ConnectionLost();
  bool IsShowExtraLifePanel() const;
  // The end menu's match accounting (game_manager_results.cpp): coins, XP and trophies of the
  // match just ended, the rate-us rule, the statistics panel, the match's checks stopped, best
  // score and total kills, the leaderboards.
  void CalculatePlayerStatisticPanel();
  // Counts the dead-camera sequences started (for the headless summary and tests).
  int deadCameraAnimations = 0;
  bool isDeadCameraAnimationRunning = false;

  // --- Ranking ---
  void CheckPlayersSort();
  std::vector<PlayerController*> GetSortedPlayerList(bool pDescending) const;
  void CheckFirstPlayer();
  int GetFirstPlayerScore() const;

  // --- Mode set-up ---
  void ChangeGameMode();
  // The battle-royale start at the end of its set-up.
  void StartBattleRoyale();
  // A monster died in battle royale.
  void CheckDeadPlayerBattleRoyale();

  // --- Battle royale safe area (battle_royale.cpp) ---
  // The per-frame step: the countdown or the shrink of the safe area, then the closing check.
  void Update();
  // Counts the current stage's countdown down; at its end the shrink starts.
  void CheckSafeArea();
  // Shrinks the safe area towards the current stage's size; at that size the next stage starts.
  void MoveSafeArea();
  // Starts the next stage's countdown with its outline shown, or fixes the area after the last.
  void NextSafeArea();
  // The playable range: the safe area's collider bounds, 10 units inside, rounded halves to even.
  void SetBattleRoyaleAreaRange();
  // At most one monster left: the arena closes 1.5 s later ("CloseBattleRoyaleArena").
  void CheckBattleRoyaleClosingArena();
  // The end of a battle royale: every monster still in the arena dies without a killer.
  void CloseBattleRoyaleArena();
  // Gives a monster its centre trigger's handler (at spawn).
  void AttachBattleRoyaleCenterCollider(PlayerController* monster);
  // Fits the area's colliders and pictures after the pivots changed (no-op without the arena).
  void FitBattleRoyaleArea(bool next);
  // The safe area's objects (built by the game world; null in bare set-ups) and every monster's
  // centre trigger handler, in playerList order.
  std::unique_ptr<BattleRoyaleArena> battleRoyaleArena;
  std::vector<std::unique_ptr<BattleRoyaleCenterCollider>> battleRoyaleCenterColliders;
  float battleRoyalePivotX = 0, battleRoyalePivotY = 0;  // the pivot drawn at this start, in arena units
  int arenaSetups = 0;     // ChangeGameMode runs that set an arena up
  int matchesStarted = 0;  // StartGame runs

  // --- Bot identities and skill levels ---
  void ChangeAiNickname(PlayerController* aiPlayer);
  const ItemData* CheckAIRandomSkin(PlayerController* pAI);
  void ChangeAINicknameFont(PlayerController* pAI);
  void InitNickNameFonts();
  void SetAISkill(PlayerController* ai);
  void SetBattleRoyaleAISkill(PlayerController* ai);
  void SetRandomAiInfo(PlayerController* aiPlayer, int maxValue);
  // The skin type of the second draw of CheckAIRandomSkin.
  static SkinType SkinTypeForDraw(float v);
  void CheckPlayerSkill();
  void CheckLast5ScoreSum();
  void CheckSkillPlayCount();

  // --- Look-ups and colour tables ---
  PlayerController* GetPlayerController(const SceneObject* obj) const;
  const ItemData* GetSkinData(const std::string& pSkinName) const;
  const ItemData* GetFontData(const std::string& pFontName) const;
  static SkinType GetSkinType(const std::string& skinName);
  static FontType GetFontType(const std::string& fontName);
  void CreatePlayerMeshes();
  // The loading sequence's match work: the monster meshes, the colour tables, the nickname fonts
  // and the food field.
  void BuildArena();
  void InitPlayerVertexColors();
  static Color GetPremiumParticleColor(Color c);
  static Color GetSpecialParticleColor(Color c);

  // --- Results (game_manager_results.cpp) ---
  // The player's level index from the stored XP and the level table.
  int GetPlayerLevel() const;
  // The most XP a match (or any reward that levels up) may bring the stored XP to: the top
  // level's threshold (0 without a level table).
  int MaxPlayerXP() const { return levelXPValues.empty() ? 0 : levelXPValues.back(); }
  // Adds XP to the profile, never past MaxPlayerXP (XP already past it stays where it is).
  void AddPlayerXP(int xp);
  // Coins of a match, credited to "Coin" at once; returns them.
  int CalculateEarnCoin(int lastScore, int totalKills, int battleRoyalePos, float timeAlive);
  // XP of a match at the current level; stores nothing (the end menu adds it).
  int CalculateEarnXP(int lastScore, int totalKills, float timeAlive, int battleRoyalePos) const;
  // Trophies of a match, credited to "Trophy" at once; returns them.
  int CalculateEarnTrophies(int lastScore, int totalKills, int battleRoyalePos, float timeAlive);
  // A better best score replaces "BestScore"; the kills add to "TotalKills".
  void CheckScores(int pLastScore, int pLastKills);
  // Reports "Trophy", "BestScore" and "TotalKills" to their boards when signed in.
  void ReportScoresLeaderboard();
  // What the last CalculatePlayerStatisticPanel paid (for the summary and tests).
  struct MatchRewards {
    int score = 0, kills = 0;  // what they were paid for
    int coins = 0, xp = 0, trophies = 0;
  };
  MatchRewards lastRewards;
  int statisticPanelsCalculated = 0;
  // How the player's last life ended (for the end menu's text), recorded by EndGame.
  enum class EndReason : int32_t { Eaten = 0, DangerZone = 1, ArenaClosed = 2, Won = 3, Exit = 4, ConnectionLost = 5 };
  EndReason lastEndReason = EndReason::Eaten;
  std::string lastKillerName;  // the monster that ate the player (Eaten only)
  void RecordEndReason(const EndGameInfo& info);

  // --- Analytics events (game_manager_analytics.cpp): the one place each event is sent from ---
  // Progression: a match started; a match completed with its score.
  void GA_StartLevel();
  void GA_EndLevel(int pLastScore);
  // The completion and, once per band and installation, the best-score band of a finished life.
  void GA_LastScoreEvent(int pLastScore);
  // Design events "Category:" + the value.
  void GA_GameModeEvent(const std::string& value);
  void GA_PlayerSkillEvent(const std::string& value);
  void GA_MaxScoreEvent(const std::string& value);
  void GA_PlayerLevelEvent(const std::string& value);
  void GA_SkinCounterEvent(const std::string& value);
  void GA_FontCounterEvent(const std::string& value);
  void GA_SpinWheelCounterEvent(const std::string& value);
  void GA_RateUsEvent();
  // The counted events: the stored counter + 1 is sent and stored ("GA_SkinCounter" ...).
  void CountUnlockedSkin();
  void CountUnlockedFont();
  void CountFreeSpin();
  // The advertising steps (named events "ad_request_rewardedvideo" ...), reported by AdsManager.
  void GA_AdRequest(AdType type) override;
  void GA_AdFailed(AdType type) override;
  void GA_AdShow(AdType type) override;
  void GA_AdClosed(AdType type) override;
  void GA_AdError(AdType type) override;
  void GA_AdsInitFailed() override;
  // The band of a score for the max-score event ("2500" ... "25000") and its once-only key;
  // nullptr for no band (2500 or less, or exactly 5000, 12500 or 25000).
  static const char* MaxScoreBand(int score, const char** prefsKey = nullptr);

  // The mode's analytics name and its once-only profile key.
  static const char* GameModeAnalyticsName(GameMode mode);
  static const char* GameModePrefsKey(GameMode mode);
  static const char* GameModeCommandName(GameMode mode);  // ffa, teams, tag, br

  // --- Encounters ---
  // Two touching monsters (player1 the one of the higher index): who eats whom, or a ghost's drain.
  void CollisionBetweenPlayers(PlayerController* player1, PlayerController* player2);
  int64_t encountersDecided = 0;  // calls of the rule (for tests and the headless summary)

  // Timed sequence from the player's death to the menus.
  Routine DeadCameraAnimation(float timeAlive, PlayerController* killerAI);
 private:
  void SetUpBot(PlayerController* bot);
  // Asks the consent service whether consent must be asked (an answer containing "true").
  void RequestConsentRequirement();
  void InitSocialKit();
  void InitPushService();
  // Answers of the platform services that come back after the game manager is gone are dropped.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  void DecideSkill(SkillLevel level);
  int GetPrefInt(const std::string& key, int fallback = 0) const;
  void SetPrefInt(const std::string& key, int value);

  NoMatchHud noHud_;
  NoMenuFlow noMenus_;
  NoQuestProgress noQuests_;
  std::vector<std::unique_ptr<PlayerController>> ownedMonsters_;
  std::vector<std::unique_ptr<AiController>> ownedBrains_;
  uint64_t updateHook_ = 0;
};

}  // namespace mu
