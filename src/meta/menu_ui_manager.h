#pragma once
// The menus: every screen outside a match. MenuUIManager owns the menu layer (one UI subtree under
// the canvas) and its views, one file per menu or panel (main_menu_view.h, game_mode_menu_view.h,
// reward_panel_view.h...); it switches menus with ShowMenu/HideMenu by the per-menu table, opens
// the modal panels with their scale tweens behind the input blocker and the dimmed backdrop, runs
// the loading sequence of the first start and the path from the play button through the game-mode
// menu and the connecting screen into a match, and keeps the currency bar and the reward panels
// (coins, gems, level bar, flying icons, not-enough offers). Texts are phrase keys (MenuTexts),
// applied again when the language changes.
//
// Widget paths for scripts: Canvas/Menus/<MenuName>/..., e.g. Menus/MainMenu/PlayButton,
// Menus/GameModeMenu/FFAButton, Menus/ConnectingMenu/StartBiggerButton, Menus/InfoPanel/CoinPill,
// Menus/Panels/RewardPanel/CloseButton, Menus/Panels/NotEnoughPanel/ShopButton.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/item_data.h"
#include "core/match_seams.h"
#include "meta/menu_texts.h"
#include "meta/meta_menu_tables.h"
#include "meta/ranking_menu.h"
#include "platform/format.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerPrefs;
class Localization;
class UIBlocker;
class UIImage;
class UIRect;
class UIText;
class MainMenuView;
class GameModeMenuView;
class LoadingMenuView;
class ConnectingMenuView;
class EndMenuView;
class ExtraLifeMenu;
class CurrencyBarView;
class MonsterPreviewView;
class TutorialPanelView;
class ErrorNetworkPanelView;
class RewardPanelView;
class NotEnoughPanelView;
class FlyingCurrencies;
class SafeAreaSetter;
class ItemInShop;
class SkinsMenuView;
class FontsMenuView;
class Links;
class DailyBonusMenuView;
class SpinWheelMenuView;
class ShopMenuView;
class EndMenu;
class LevelUpMenu;
class QuestMenu;
class LevelUpMenuView;
class QuestMenuView;
class SettingsMenuView;
class RateUsPanelView;
class ConsentPanelView;
class TutorialClip;
class UIButton;
class RankingMenuView;
struct RankingListView;

class MenuUIManager : public SceneObject, public MenuFlow {
 public:
  enum class MenuType : int32_t {
    MainMenu = 0, SkinsMenu = 1, FontsMenu = 2, SettingsMenu = 3, GameModeMenu = 4, EndMenu = 5,
    LevelUPMenu = 6, DailyBonusMenu = 7, LoadingMenu = 8, ConnectingMenu = 9, SpinWheelMenu = 10,
    ExtraLifeMenu = 11, QuestMenu = 12, ShopMenu = 13, RankingMenu = 14, Last = 15
  };
  enum class ExitType : int32_t { TutorialPanel = 0, ErrorNetworkPanel = 1, NotEnoughPanel = 2, RewardPanel = 3 };
  enum class EarnType : int32_t { Coin = 0, XP = 1, Gem = 2, Skin = 3 };

  explicit MenuUIManager(std::string name = "MenuUIManager", SceneObject* parent = nullptr);
  ~MenuUIManager() override;
  static MenuUIManager* instance;

  bool debugEnabled = false;
  PlayerPrefs* prefs = nullptr;
  const Localization* localization = nullptr;
  Localization* mutableLocalization = nullptr;  // for language changes (null: fixed language)
  // The catalogue the menus show (skins and fonts per type) and the country flags.
  const Items* skinItems = nullptr;
  const Items* fontItems = nullptr;
  const std::vector<Sprite>* flags = nullptr;

  // Builds the menu layer under `uiRoot` (the canvas). Without it the menus keep their state only.
  void BuildViews(UIRect* uiRoot);
  bool hasViews() const { return menusRoot != nullptr; }

  // --- The localized text formats (CheckLocalizationTextFormat) ---
  std::string levelTextFormat, notEnoughCoinTextFormat, freeCoinTextFormat, notEnoughGemTextFormat,
      freeGemTextFormat, shopTextFormat, dailyBonusDayTextFormat, spinWheelFreeTimeTextFormat;
  MenuTexts texts;

  // --- State ---
  bool isFirstInit = true;
  // isShowGDRP (the consent question must be asked) is the match's side of the menus.
  bool isPlayingTutorial = false;    // the tutorial was opened by the very first game-mode choice
  bool isClickStartBiggerButton = false;  // a start-bigger video is running: the match waits
  bool isStartBiggerButtonShown = false;
  bool isErrorNetworkPanelShown = false;
  bool isLoadingDone = false;        // the loading sequence reached the main menu
  int consentSettledCount = 0;
  int currentLanguage = 0;  // the language shown, its index in Localization::kLanguages
  MenuType currentMenuType = MenuType::LoadingMenu;
  MenuType lastRequestedMenu = MenuType::Last;  // the last ShowMenu asked for, shown or not (tests)
  MenuType currentItemsMenuType = MenuType::MainMenu;  // the menu that opened the not-enough panel
  EarnType currentEarnedTypeRewardPanel = EarnType::Coin;
  std::array<bool, static_cast<size_t>(MenuType::Last)> openMenus{};

  // The monster preview's pose per menu: body rotation (Euler degrees) and shadow colour.
  Vec3 monsterBodyRotationMainMenu{0, 200, 0}, monsterBodyRotationSkinsMenu{0, 180, 0},
      monsterBodyRotationFontsMenu{0, 180, 0}, monsterBodyRotationExtraLifeMenu{0, 180, 0};
  Color monsterPreviewShadowColorMainMenu{0.05f, 0.08f, 0.25f, 0.35f},
      monsterPreviewShadowColorSkinsMenu{0.05f, 0.08f, 0.25f, 0.35f},
      monsterPreviewShadowColorFontsMenu{0.05f, 0.08f, 0.25f, 0.35f},
      monsterPreviewShadowColorExtraLifeMenu{0.05f, 0.08f, 0.25f, 0.5f};

  // --- Tween timings ---
  float menuFadeSeconds = 0.4f;
  float panelShowSeconds = 0.4f;
  float panelHideSeconds = 0.2f;

  // --- The menu layer (null until BuildViews) ---
  UIRect* menusRoot = nullptr;         // "Menus": the whole layer, off during a match
  UIRect* safeAreaPanel = nullptr;     // "Menus/SafeArea": the menus inside the screen's safe area
  UIImage* backgroundCommon = nullptr;
  UIImage* dimedBackground = nullptr;
  UIBlocker* ignoreRaycastPanel = nullptr;
  UIRect* panelsRoot = nullptr;        // "Menus/Panels": the modal panels
  UIRect* infoPanel = nullptr;         // the currency bar's root
  // Over everything (the HUD included): the cross-fade between the menus and a match.
  UIImage* transitionCover = nullptr;
  float transitionSeconds = 0.5f;
  std::unique_ptr<MainMenuView> mainMenuView;
  std::unique_ptr<GameModeMenuView> gameModeMenuView;
  std::unique_ptr<LoadingMenuView> loadingMenuView;
  std::unique_ptr<ConnectingMenuView> connectingMenuView;
  std::unique_ptr<EndMenuView> endMenuView;
  // The extra-life offer's view (made by the game world before BuildViews; none without a canvas).
  ExtraLifeMenu* extraLifeMenu = nullptr;
  std::unique_ptr<CurrencyBarView> currencyBar;
  std::unique_ptr<MonsterPreviewView> monsterPreview;
  std::unique_ptr<TutorialPanelView> tutorialPanelView;
  std::unique_ptr<ErrorNetworkPanelView> errorNetworkPanelView;
  std::unique_ptr<RewardPanelView> rewardPanelView;
  std::unique_ptr<NotEnoughPanelView> notEnoughPanelView;
  std::unique_ptr<FlyingCurrencies> flyingCurrencies;
  std::unique_ptr<SafeAreaSetter> safeAreaSetter;
  // The modal panels (the window cards the scale tweens move).
  UIRect* tutorialPanel = nullptr;
  UIRect* errorNetworkPanel = nullptr;
  UIRect* notEnoughPanel = nullptr;
  UIRect* rewardPanel = nullptr;

  // What a menu shows with it: its root (null: its view comes with its own menu work), the currency
  // bar and the common background.
  struct MenuEntry {
    UIRect* root = nullptr;
    bool currencyBar = false;
    bool background = true;
  };
  std::array<MenuEntry, static_cast<size_t>(MenuType::Last)> menuTable{};
  bool HasView(MenuType type) const { return menuTable[static_cast<size_t>(type)].root != nullptr; }
  // Menus asked for before their view exists: each is logged once.
  std::array<bool, static_cast<size_t>(MenuType::Last)> missingViewLogged{};

  // --- MenuFlow (what the match calls) ---
  // First call: builds the views' contents and starts the loading sequence; later calls refresh
  // the main menu (daily bonus check, currency texts).
  void Initialize() override;
  void SetShown(bool shown) override;
  void ShowExtraLifeMenu() override;
  void CheckEndMenu(float timeAlive) override;
  // The statistics panel of the match just ended (the end menu, meta/end_menu.h).
  void ShowPlayerStatisticPanelEndMenu(int score, int totalKills, float timeAlive, int earnedCoin, int lastMass,
                                       int earnedXP, int battleRoyalePos, int earnedTrophies) override;

  // --- The end of a match, level-ups and quests (menu_ui_manager_results.cpp) ---
  // Their state and sequences (made with the manager) and their views (made by BuildViews).
  std::unique_ptr<LevelUpMenu> levelUpMenu;
  std::unique_ptr<EndMenu> endMenu;
  std::unique_ptr<QuestMenu> questMenu;
  std::unique_ptr<LevelUpMenuView> levelUpMenuView;
  std::unique_ptr<QuestMenuView> questMenuView;
  // Wires the three to the currency bar, the flying icons and the quest badges (the constructor).
  void InitResultsMenus();
  // The end menu's quest button: the quest menu, whose back button returns to the end menu.
  void ClickQuestButtonEndMenu();
  // The menus' quest-completed banner (Menus/QuestBanner, child Text), over every menu; the quest
  // manager hides it after two seconds.
  UIImage* questCompletedNotificationMenus = nullptr;
  UIText* questCompletedNotificationTextMenus = nullptr;
  void BuildQuestBanner();
  void ShowQuestCompletedNotificationMenus(const std::string& text);
  void HideQuestCompletedNotificationMenus();

  // --- Navigation ---
  void ShowMenu(MenuType type);
  void HideMenu(MenuType type);
  bool IsMenuShown(MenuType type) const { return openMenus[static_cast<size_t>(type)]; }
  void InitMainMenu();
  void MenuFadeTween();
  void MenuFadeTweenComplete();
  void ShowPanel(UIRect* panel);
  void HidePanel(UIRect* panel);
  void ShowPanelTweenComplete();
  void HidePanelTweenComplete(UIRect* panel);
  bool IsPanelShown(const UIRect* panel) const;
  void SetMonsterTransform(MenuType menu);
  void CheckLocalizationTextFormat();
  // Switches the language of every text by its name (the settings menu's arrows call the other).
  void ChangeCurrentLanguage(const std::string& language);
  // The name of the one open menu the player sees ("" when none), for script dumps.
  std::string CurrentMenuName() const;
  static const char* MenuName(MenuType type);

  // --- Buttons ---
  void ClickPlayButton();
  void ClickGameModeButton(int pIndex);
  void ClickBackButton(int pIndex);
  void ClickExitButton(int pIndex);
  void ClickStartBiggerButton();
  void SuccessStartBiggerVideoAds();
  void UnSuccessStartBiggerVideoAds();
  void OnEndNicknameInput();
  // The main menu's buttons of the meta-game menus: open that menu (when its view exists).
  void ClickMenuButtonMainMenu(MenuType type);
  void ClickTutorialButton();
  // The end menu's play-again button: the mode just played, without the mode menu.
  void ClickPlayAgainButtonEndMenu();
  // The end menu's home button: back to the menu state.
  void ClickHomeButtonEndMenu();
  // The extra-life video paid: the match goes on with the monster as it was.
  void SuccessExtraLifeVideoAds();
  // The offer declined (its button or 12 s without a tap): the end menu.
  void ClickNoThanksButtonExtraLifeMenu();
  void ShowNoThanksButtonExtraLifeMenu();
  void ClickExtraLifeButtonExtraLifeMenu();
  // The consent panel or, without one, the after-consent services (menu_ui_manager_settings.cpp).
  void CheckConsentPanel();

  // --- Main menu ---
  void UpdateNicknameTextMainMenu();
  void CheckMonsterPreviewNickNameText();
  void CheckQuestButtonNotificationMainMenu();
  void CheckRankingButtonNotificationMainMenu();
  void UpdateTrophyPanelMainMenu();
  // The nickname the preview shows: the field's text, or "Munchora 3D" when it is blank.
  std::string PreviewNickname() const;
  // Whether a quest is completed and waits to be claimed (the quest work answers; none until then).
  std::function<bool()> hasCompletedQuest;

  // --- Currency bar and reward panels ---
  void UpdateCoinTextInfoPanel();
  void UpdateGemTextInfoPanel();
  void UpdateLevelBarInfoPanel();
  void ShowRewardPanel(EarnType pEarnType, int pValue, const std::string& pItemName = "");
  void ShowNotEnoughPanel(EarnType pEarnType, MenuType pCurrentMenuType);
  void ClickFreeButtonNotEnoughPanel();
  void ClickShopButtonNotEnoughPanel();
  void SpawnAnimatedCurrencies();
  // Positions are canvas points.
  void AnimatedCurrienciesTween(Vec2 pStartPos, Vec2 pTargetPos, EarnType pEarnType);
  // The quest menu's opener, where its back button returns (the quest work sets it too).
  MenuType lastMenuTypeQuestMenu = MenuType::MainMenu;
  std::function<void()> refreshEndMenuQuestMark;
  // A flying icon landed: the Boost vibration (wired to the device's haptics).
  std::function<void()> vibrateBoost;
  int currencyLandings = 0;
  // The level-up check after an XP reward (the end-menu work answers; nothing until then).
  std::function<void(MenuType)> checkLevelUp;

  // --- Skins and fonts menus (menu_ui_manager_items.cpp) ---
  // The price display: tag and outline colours, icons and the video progress format.
  Color coinBackgroundColorSkinsMenu{1.f, 0.78f, 0.16f, 1}, gemBackgroundColorSkinsMenu{0.27f, 0.62f, 1.f, 1},
      videoAdsBackgroundColorSkinsMenu{0.55f, 0.33f, 0.95f, 1}, levelBackgroundColorSkinsMenu{0.45f, 0.45f, 0.52f, 1},
      shopBackgroundColorSkinsMenu{0.98f, 0.36f, 0.55f, 1}, facebookBackgroundColorSkinsMenu{0.23f, 0.35f, 0.6f, 1},
      instagramBackgroundColorSkinsMenu{0.85f, 0.2f, 0.5f, 1}, youtubeBackgroundColorSkinsMenu{0.9f, 0.1f, 0.1f, 1};
  std::string coinSpriteSkinsMenu = "ui/coin", videoAdsSpriteSkinsMenu = "ui/video", gemSpriteSkinsMenu = "ui/gem",
      shopSpriteSkinsMenu = "ui/shop", facebookSprite = "ui/facebook", instagramSprite = "ui/instagram",
      youtubeSprite = "ui/youtube";
  std::string skinVideoAdsTextFormat = "{0}/{1}";
  // Social items open these pages through the device's link service (none: nothing opens, the
  // item still unlocks).
  Links* links = nullptr;
  std::string facebookUrl = "https://www.facebook.com/munchora3d", instagramUrl = "https://www.instagram.com/munchora3d",
              youtubeURL = "https://www.youtube.com/@munchora3d";
  int32_t itemCountOnViewSkinsMenu = 8, itemCountOnViewFontsMenu = 9;
  // Every card, in catalogue order, and the cards of each type panel.
  std::unique_ptr<SkinsMenuView> skinsMenuView;
  std::unique_ptr<FontsMenuView> fontsMenuView;
  std::vector<std::unique_ptr<ItemInShop>> spawnedSkinItems, spawnedFontItems;
  std::vector<std::vector<ItemInShop*>> panelTypeContentsSkinsMenu, panelTypeContentsFontsMenu;
  int32_t showingCurrentIndexSkinsMenu = 0, showingCurrentIndexFontsMenu = 0;
  int32_t currentTypePanelSkinsMenu = 0, currentTypePanelFontsMenu = 0;
  ItemInShop* currentItemSkinsMenu = nullptr;
  ItemInShop* currentItemFontsMenu = nullptr;
  std::vector<ItemInShop*> currentShowingItems;
  // What a menu's page arrows, big buy button and (skins) colour panel show; the views mirror it.
  struct BuyButtonState {
    bool shown = false, interactable = true, unAvailable = false;
    bool buyPanelShown = false, customBuyPanelShown = false, sliderShown = false;
    float sliderValue = 0, sliderMax = 1;
    Color buyPanelColor = Color::White();
    std::string sprite, valueText;
  };
  struct ItemsMenuState {
    bool leftArrowShown = false, rightArrowShown = false;
    BuyButtonState buyButton;
    bool colorPanelShown = false, colorLeftArrowShown = false, colorRightArrowShown = false;
    Color colorPreview = Color::White();
  };
  ItemsMenuState skinsMenuState, fontsMenuState;
  // The monster preview's dressing.
  struct PreviewDressing {
    std::string skinSprite;   // the picture on the eye or on the eye-mask surface
    bool eyeShown = true, eyeMaskShown = false;
    Color bodyColor = Color::White();
    FontAsset font;
    bool blinking = false, premiumParticle = false, specialParticle = false, countryParticle = false;
    Color particleColor = Color::White();
  };
  PreviewDressing preview;
  // Rewarded videos asked for by cards (the video flow pays the card it was asked for).
  int itemVideoRequests = 0;
  // The first colours of skins are drawn from a stream of their own (seeded from the run's seed on
  // first use), so building the cards never shifts the match's random stream.
  Random itemColorRandom{0};
  bool itemColorRandomSeeded = false;
  // The currency of the last not-enough offer.
  EarnType lastNotEnoughEarnType = EarnType::Coin;

  void InitSkinItems();
  void InitFontItems();
  bool HasItemCards() const { return !spawnedSkinItems.empty() || !spawnedFontItems.empty(); }
  void ClickSkinsButton();
  void ClickFontsButton();
  void ClickSkinPanelType(int index);
  void ClickSkinsPanelArrow(int direction);
  void ClickFontsPanelArrow(int direction);
  void ClickItemButton(ItemInShop* pItem);
  void ClickSkinColorPanelArrow(int pValue);
  void ClickSkinBuyButton();
  void ClickFontBuyButton();
  int GetItemPanelShowingIndex(ItemType pItemType, const std::string& pUsedItemName) const;
  int GetMaxShowingIndex(ItemType pItemType) const;
  void CheckItemPanel(ItemType pItemType);
  void CheckItemPanelContent(ItemType pItemType);
  void InitItemPanelContent(ItemType pItemType);
  void CheckItemSelectedGlow(ItemType pItemType);
  void CheckCurrentItemPanelType(ItemType pItemType);
  void CheckSkinTypeButton();
  void CheckBuyButtonSkinsMenu(ItemInShop* pItem);
  void CheckBuyButtonFontsMenu(ItemInShop* pItem);
  void CheckColorPanelSkinsMenu();
  void CheckMonsterPreviewUsedFeature();
  void SetSkinMonsterPreviewSkinsMenu(const Sprite& pSkinSprite, bool pEyeMask);
  void SetColorMonsterPreviewSkinsMenu(const std::string& pSkinName);
  void SetNicknameMonsterPreview(const std::string& pFontName);
  void CheckMonsterPreviewParticle(const ItemInShop* pSkinItem);
  // The card of that name, or null.
  ItemInShop* FindSkinCard(const std::string& itemName) const;
  ItemInShop* FindFontCard(const std::string& itemName) const;
  // Buying: the price display of a purchase type, the paying and the unlock tail.
  void FillBuyButton(BuyButtonState& b, const ItemInShop& item, bool fontsMenu);
  void BuyItem(ItemInShop& item);
  void UnlockItem(ItemInShop& item);
  void CountItemPurchase(ItemType type);
  // Asks the advert flow for a rewarded video paying `item` (true when one started).
  bool RequestItemVideo(ItemInShop& item);
  // Whether the renderer has a picture of that name (the app wires it; none: the drawn eyes stay).
  std::function<bool(const std::string&)> hasSprite;
  // Puts `preview` onto the preview's view (body colour, eye or eye-mask picture, font, particles).
  void DressMonsterPreview();
  // --- Daily bonus (menu_ui_manager_daily.cpp, daily_bonus_menu_view.h) ---
  // One tile per price entry: what it pays and its two marks (collected, highlighted).
  struct DailyBonusItems {
    DailyBonusItemType itemType = DailyBonusItemType::Coin;
    int32_t price = 0;
    bool clearDay = false;  // the collected mark
    bool frame = false;     // the highlight of the day to claim
  };
  std::vector<DailyBonusPrice> dailyBonusPricesDailyBonusMenu = MetaMenuTables::Defaults().dailyBonusPrices;
  std::vector<DailyBonusItems> spawnedItemsDailyBonusMenu;
  int32_t currentDayValue = 1;       // the day shown, 1-based
  bool isDoubleDailyBonus = false;   // the next claim pays double
  bool isClaimableDailyBonusMenu = false;  // the menu offers today's claim (not just the streak)
  std::unique_ptr<DailyBonusMenuView> dailyBonusMenuView;
  void InitDailyBonusItems();
  int GetCurrentDayValue();
  // Seconds from the last claim to now, both to the whole second as the en-US text keeps them
  // (negative: the clock went back).
  long long GetDateDifference();
  void CheckDailyBonus();
  void SetUnCollectedDailyBonusItem(int day);
  void SetFrameDailyBonusItem(int day);
  void SetClearDailyBonusItem(int day);
  void CheckDoubleButtonVideoAdsDailyBonusMenu();
  void ClickDoubleButtonDailyBonusMenu();
  void SuccessDoubleDailyBonus();
  void ClickClaimButtonDailyBonusMenu();
  // The main menu's gift tile: the offer when one is due, else the streak with the time to the next.
  void ClickDailyBonusButtonMainMenu();
  void CheckNextTimeDailyBonusMenu();
  // The streak view's back button: home.
  void ClickBackButtonDailyBonusMenu();
  // The one rewarded-video request of this menu (rewired when the advertising flow changes).
  void RequestVideoDailyBonusMenu();

  // --- Spin wheel (menu_ui_manager_wheel.cpp, spin_wheel_menu_view.h) ---
  enum class SpinWheelBuyType : int32_t { Ads = 0, Time = 1 };
  std::vector<SpinWheelSector> spinWheelSectors = MetaMenuTables::Defaults().spinWheelSectors;
  std::vector<SpinWheelJackpotTier> spinWheelJackpotTiers = MetaMenuTables::Defaults().jackpotTiers;
  float spinWheelJackpotXpUpTo = 0.35f, spinWheelJackpotGemsUpTo = 0.65f;
  DateTime lastSpinWheelTime{};
  bool isSpinningSpinWheel = false;
  float lastSpinAngleSpinWheel = 0;  // the final angle of the last spin (degrees, 0..360)
  int lastSpinDegreesSpinWheel = 0;   // how far it turned (10 x a)
  float lastSpinSecondsSpinWheel = 0; // over how long
  std::unique_ptr<SpinWheelMenuView> spinWheelMenuView;
  void InitSpinWheel();
  void ClickSpinWheelButton();
  void CheckSpinWheelRealTime();
  void CheckSpinWheelVideoAds();
  void ClickBuySpinButton(int pType);
  void SuccessSpinWheelVideoAds();
  void RotateSpinWheel();
  void SetButtonsInteractableSpinWheel(bool interactable);
  void SetRandomStartRotationSpinWheel();
  void RotatingSpinWheelComplete();
  void SpinWheelPrize(float z);
  // The wheel's angle now (degrees, 0 <= z < 360): the wheel image's rotation about the screen axis.
  float SpinWheelAngle() const;
  // The free button's text now ("FREE SPIN" or the time left) and whether it can be tapped.
  std::string freeSpinTextSpinWheel;
  bool isFreeSpinAvailableSpinWheel = false;
  void RequestVideoSpinWheel();

  // --- Shop (menu_ui_manager_shop.cpp, shop_menu_view.h) ---
  std::vector<ShopItems> shopItemsShopMenu = MetaMenuTables::Defaults().shopItems;
  std::unique_ptr<ShopMenuView> shopMenuView;
  void InitShopMenu();
  void ClickShopButton();
  void ClickItemButtonShopMenu(int pIndex);
  void CoinPackPurchasedShopMenu(const ShopItems& pItem);

  // --- Settings, language, rate-us, consent and tutorial (menu_ui_manager_settings.cpp) ---
  enum class Languages : int32_t {
    English = 0, Chinese = 1, Spanish = 2, German = 3, Korean = 4, French = 5, Russian = 6, Japanese = 7,
    Italian = 8, Turkish = 9, Portuguese = 10, Max = 11
  };
  std::unique_ptr<SettingsMenuView> settingsMenuView;
  std::unique_ptr<RateUsPanelView> rateUsPanelView;
  std::unique_ptr<ConsentPanelView> consentPanelView;
  // The settings menu's widgets (null without views).
  UIImage *musicToggleImageSettingsMenu = nullptr, *soundToggleImageSettingsMenu = nullptr,
          *vibrationToggleImageSettingsMenu = nullptr;
  UIImage *musicHandleImageSettingsMenu = nullptr, *soundHandleImageSettingsMenu = nullptr,
          *vibrationHandleImageSettingsMenu = nullptr;
  std::string toggleOffSpriteSettingsMenu = "ui/pill", toggleOnSpriteSettingsMenu = "ui/pill";
  Color toggleOffColorSettingsMenu{0.72f, 0.75f, 0.83f, 1}, toggleOnColorSettingsMenu{0.32f, 0.80f, 0.22f, 1};
  float handleOffPosXSettingsMenu = -40, handleOnPosXSettingsMenu = 40;
  UIButton *buttonPositionLeftButtonSettingsMenu = nullptr, *buttonPositionRightButtonSettingsMenu = nullptr;
  Color optionButtonOnColorSettingsMenu{0.20f, 0.55f, 1.0f, 1}, optionButtonOffColorSettingsMenu{0.72f, 0.75f, 0.83f, 1};
  UIImage* flagImageOptionSettingsMenu = nullptr;
  UIText* languageNameTextSettingsMenu = nullptr;
  std::array<UIButton*, 2> languageArrowsSettingsMenu{};
  // One flag per language, in the order of Languages.
  std::vector<std::string> localizationIcons;
  // What the settings menu shows (kept without views too).
  struct SettingsMenuState {
    bool music = true, sound = true, vibration = true;
    int buttonPositions = 1;
    bool previousArrowShown = false, nextArrowShown = true;
    std::string flag;
  };
  SettingsMenuState settingsMenuState;
  // The rate-us panel.
  UIRect* rateUsPanel = nullptr;
  std::vector<UIButton*> starButtonsRateUsPanel;
  std::string fillStarSprite = "icon/star", emptyStarSprite = "icon/star";
  Color fillStarColor{1.0f, 0.78f, 0.12f, 1}, emptyStarColor{0.52f, 0.56f, 0.70f, 0.55f};
  UIButton* submitButtonRateUsPanel = nullptr;
  int starCountRateUsPanel = 5;
  int litStarsRateUsPanel = 0;           // the stars lit now
  bool isSubmitInteractableRateUsPanel = false;
  // isShowRateUsPanel (the prompt is due after the current match) is the match results' side.
  // The rate-us flow is on screen or left it less than 2 s ago (no app-open advert meanwhile).
  bool isShowingRateUS = false;
  float rateUsLeaveSeconds = 2;
  // The consent panel.
  UIRect* gdprPanel = nullptr;
  float gdprShownDelaySeconds = 2;
  // The tutorial's clips (in order) and its two arrows.
  std::vector<TutorialClip*> videoClipsTutorialPanel;
  std::array<UIButton*, 2> arrowButtonsTutorialPanel{};
  int32_t currentIndexTutorialPanel = 0;
  int tutorialClipCount = 4;  // the clips there are (the views' own count once built)
  // The tutorial's arrows as shown (kept without views too).
  bool previousArrowShownTutorialPanel = false, nextArrowShownTutorialPanel = true;

  // The language flags, and the end menu's hook into the rate-us flow (at construction).
  void InitSettingsMenus();
  void ClickSettingsButton();
  void CheckSettingsPanel();
  void ClickMusicToggleButton();
  void ClickSoundToggleButton();
  void ClickVibrationToggleButton();
  void ClickButtonPositionsButton(int value);
  void ClickLanguageArrowButton(int value);
  // Applies Languages(currentLanguage) to the phrases and every menu text.
  void ChangeCurrentLanguage();
  void ClickTermsConditionsButton();
  void ClickPrivacyPolicyButton();
  // The rate-us flow. ClickRateUsPanel is its entry point (the end menu's check after a match).
  void ClickRateUsPanel();
  void ShowRateUS();
  void ClickStarRateUsPanel(int pValue);
  void ClickSubmitRateUsPanel();
  void ClickNotNowRateUsPanel();
  void ClickRateUsButton();
  void OpenStoreRateUs();
  void SendMailRateUs();
  // Form-style escaping (space as "+", other reserved bytes %XX), then every "+" as "%20".
  static std::string MyEscapeURL(const std::string& url);
  void SetIsShowingRateUS(bool pValue);
  // Consent.
  void ShowGDPRPanel();
  void ClickGDPRAcceptButton();
  void GDPRShown();
  // Tutorial.
  void CheckTutorialClips();
  void StopTutorialClips();
  void ClickTutorialPanelArrow(int direction);
  // Whether the clip at `index` plays now (false without views).
  bool IsTutorialClipPlaying(int index) const;

  // --- Ranking menu: leagues, leaderboards and friends (menu_ui_manager_ranking.cpp,
  // ranking_menu.h, ranking_menu_view.h) ---
  using LeagueType = mu::LeagueType;
  using LeagueRewardType = mu::LeagueRewardType;
  using RankingMenuPanels = mu::RankingMenuPanels;
  using LeaderboardRankingType = mu::LeaderboardRankingType;
  // The nine leagues in LeagueType order (index = league), from data/leagues.json.
  std::vector<LeagueItem> leagueItems = DefaultLeagues();
  int32_t rankingListCountRankingMenu = 50;  // rows per list = scores asked for per fetch
  // The tab look, selected and not.
  Color usedButtonColorRankingMenu{1.0f, 0.55f, 0.15f, 1}, unUsedButtonColorRankingMenu{0.20f, 0.55f, 1.0f, 1};
  // The row backgrounds (others, the player) and the nickname colours.
  Color rankingListDarkColorRankingMenu{0.10f, 0.16f, 0.40f, 0.82f}, rankingListLightColorRankingMenu{0.24f, 0.58f, 1.0f, 1};
  RankingMenuPanels currentPanelRankingMenu = RankingMenuPanels::League;
  bool isClaimingLeagueRankingMenu = false;  // a claim's reward panels are being shown
  // The leaderboard list and the friends list: cache per leaderboard type for this visit.
  RankingListState leaderboardRankingMenu, friendsRankingMenu;
  std::unique_ptr<RankingMenuView> rankingMenuView;
  void InitLeaguePanelItemsRankingMenu();
  void ClickRankingButton();
  void ClickPanelButtonRankingMenu(int pValue) override;
  void CheckLeaguePanelRankingMenu();
  void UpdateTrophyPanelRankingMenu();
  void ClickClaimButtonLeagueRankingMenu(int pValue);
  Routine LeagueRewardClaimingRankingMenu(int pValue);
  void SpawnLeaderboardListItemsRankingMenu();
  void SpawnFriendsListItemsRankingMenu();
  void ClickLeaderboardHeaderButtonRankingMenu(int pValue);
  void ClickFriendsHeaderButtonRankingMenu(int pValue);
  Routine FetchSocialDataRankingMenu(int pRankingTypeIndex, bool isFriends);
  void SetLeaderboardListItemsRankingMenu(int pValue);
  void SetFriendsListItemsRankingMenu(int pValue);
  // False when there is no user to show (the bar keeps what it showed).
  bool SetLeaderboardPlayerBarRankingMenu(const UserProfile& pUser, int pRank, int64_t pScore, const std::string& pTypeSprite);
  bool SetFriendsPlayerBarRankingMenu(const UserProfile& pUser, int pRank, int64_t pScore, const std::string& pTypeSprite);
  void ResetLeaderboardListItemsRankingMenu();
  void ResetFriendsListItemsRankingMenu();
  void SnapTopLeaderboardListListRankingMenu();
  void SnapTopFriendsListListRankingMenu();
  void LeaderboardListScrollRankingMenuOnValueChanged();
  void FriendsListScrollRankingMenuOnValueChanged();
  void CheckLeaderboardFailPanelRankingMenu(bool pValue);
  void CheckFriendsFailPanelRankingMenu(bool pValue);
  Routine SetProfileImageRankingMenu(UIImage* pImage, UserProfile pUserProfile);
  void ClickManuallySignIn();
  // Leaving the ranking menu: every cached page and both player rows are forgotten.
  void ClearRankingCacheRankingMenu();
  // Takes the ladder read from data/leagues.json.
  void SetLeagues(std::vector<LeagueItem> leagues);

  // --- Reminders and the spin counter's analytics event ---
  // The game manager schedules the reminders (SetLocalNotification(LocalNotifType)) and sends the
  // spin counter (GA_SpinWheelCounterEvent); both come with the platform-services and services
  // work. Every call goes through these two, which record what was asked.
  void SetLocalNotificationMenus(int localNotifType);
  void SendSpinWheelCounterEventMenus(int count);
  std::vector<int> requestedReminders;     // LocalNotifType values, in order
  std::vector<std::string> sentSpinCounters;
  // Takes the tables read from data/meta_menus.json.
  void SetMetaMenuTables(const MetaMenuTables& tables);

 private:
  Routine LoadingAnimation();
  Routine ConnectionAnimation();
  // The leaderboard and friends lists share their work.
  RankingListState& RankingList(bool isFriends) { return isFriends ? friendsRankingMenu : leaderboardRankingMenu; }
  RankingListView* RankingListViewOf(bool isFriends);
  void OpenListTabRankingMenu(bool isFriends);
  void ClickHeaderButtonRankingMenu(int pValue, bool isFriends);
  void SetListItemsRankingMenu(int pValue, bool isFriends);
  bool SetPlayerBarRankingMenu(bool isFriends, const UserProfile& pUser, int pRank, int64_t pScore,
                               const std::string& pTypeSprite);
  void ResetListItemsRankingMenu(bool isFriends);
  void SnapTopListRankingMenu(bool isFriends);
  void ListScrollRankingMenuOnValueChanged(bool isFriends);
  void CheckFailPanelRankingMenu(bool pValue, bool isFriends);
  void SpawnListItemsRankingMenu(bool isFriends);
  // Who each profile picture slot waits for (a newer page takes the slot over).
  std::vector<std::pair<const UIImage*, std::string>> profileImageOwners_;
  // Answers of the game services that come after this manager is gone change nothing.
  std::shared_ptr<int> rankingLifetime_ = std::make_shared<int>(0);
  void PlayClick();
  void PlaySound(int soundType);
  void CollectRewardPanel();
  void BuildBackdrop();
  void CrossFade();
  UIRect* uiRoot_ = nullptr;
  uint64_t panelTweenCounter_ = 0;
  int64_t lastClickFrame_ = -1;
};

}  // namespace mu
