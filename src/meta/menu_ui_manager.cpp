// The menu layer: building it, switching menus by the per-menu table, the modal panels with their
// tweens, the backdrop fade, the monster preview's pose and the texts. The loading and connecting
// sequences and the buttons are in menu_ui_manager_flow.cpp; the currency bar and the reward
// panels in menu_ui_manager_rewards.cpp.
#include "meta/menu_ui_manager.h"

#include "core/game_manager.h"
#include "meta/connecting_menu_view.h"
#include "meta/currency_bar_view.h"
#include "meta/daily_bonus_menu_view.h"
#include "meta/ranking_menu_view.h"
#include "meta/shop_menu_view.h"
#include "meta/spin_wheel_menu_view.h"
#include "meta/end_menu.h"
#include "meta/end_menu_view.h"
#include "meta/level_up_menu.h"
#include "meta/level_up_menu_view.h"
#include "meta/quest_menu.h"
#include "meta/quest_menu_view.h"
#include "meta/error_network_panel_view.h"
#include "meta/extra_life_menu.h"
#include "meta/flying_currencies.h"
#include "meta/game_mode_menu_view.h"
#include "meta/loading_menu_view.h"
#include "meta/fonts_menu_view.h"
#include "meta/item_in_shop.h"
#include "meta/skins_menu_view.h"
#include "meta/main_menu_view.h"
#include "meta/menu_widgets.h"
#include "meta/monster_preview_view.h"
#include "meta/not_enough_panel_view.h"
#include "meta/reward_panel_view.h"
#include "meta/safe_area_setter.h"
#include "meta/tutorial_panel_view.h"
#include "meta/settings_menu_view.h"
#include "meta/rate_us_panel_view.h"
#include "meta/consent_panel_view.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/ui/ui_tweens.h"
#include "services/audio_manager.h"

namespace mu {

MenuUIManager* MenuUIManager::instance = nullptr;

namespace {
constexpr const char* kMenuFadeId = "MenuFade";
constexpr const char* kBackdropId = "MenuBackdrop";
// The dimmed backdrop's colour behind a modal panel (and the start of a menu change's fade).
constexpr Color kDimColor{0.03f, 0.05f, 0.16f, 0.62f};
}  // namespace

MenuUIManager::MenuUIManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
  InitResultsMenus();
  InitSettingsMenus();
}

MenuUIManager::~MenuUIManager() {
  if (instance == this) instance = nullptr;
}

void MenuUIManager::BuildViews(UIRect* uiRoot) {
  if (!uiRoot || menusRoot) return;
  texts.localization = localization;
  uiRoot_ = uiRoot;
  menusRoot = uiRoot->Add<UIRect>("Menus");
  menusRoot->Stretch();
  BuildBackdrop();

  // The menus live inside the safe area; the backdrop and the bars reach the screen's edges.
  safeAreaPanel = menusRoot->Add<UIRect>("SafeArea");
  safeAreaPanel->Stretch();
  loadingMenuView = std::make_unique<LoadingMenuView>(*this, safeAreaPanel);
  mainMenuView = std::make_unique<MainMenuView>(*this, safeAreaPanel);
  gameModeMenuView = std::make_unique<GameModeMenuView>(*this, safeAreaPanel);
  connectingMenuView = std::make_unique<ConnectingMenuView>(*this, safeAreaPanel);
  endMenuView = std::make_unique<EndMenuView>(*this, *endMenu, safeAreaPanel);
  levelUpMenuView = std::make_unique<LevelUpMenuView>(*this, *levelUpMenu, safeAreaPanel);
  questMenuView = std::make_unique<QuestMenuView>(*this, *questMenu, safeAreaPanel);
  skinsMenuView = std::make_unique<SkinsMenuView>(*this, safeAreaPanel);
  fontsMenuView = std::make_unique<FontsMenuView>(*this, safeAreaPanel);
  dailyBonusMenuView = std::make_unique<DailyBonusMenuView>(*this, safeAreaPanel);
  spinWheelMenuView = std::make_unique<SpinWheelMenuView>(*this, safeAreaPanel);
  shopMenuView = std::make_unique<ShopMenuView>(*this, safeAreaPanel);
  settingsMenuView = std::make_unique<SettingsMenuView>(*this, safeAreaPanel);
  rankingMenuView = std::make_unique<RankingMenuView>(*this, safeAreaPanel);
  monsterPreview = std::make_unique<MonsterPreviewView>(*this, safeAreaPanel);
  currencyBar = std::make_unique<CurrencyBarView>(*this, safeAreaPanel);
  infoPanel = currencyBar->root;
  infoPanel->SetActive(false);

  // Above the menus: the dimmed backdrop, the modal panels, the flying icons, the input blocker.
  dimedBackground = menusRoot->Add<UIBlocker>("DimedBackground");
  dimedBackground->color = kDimColor;
  dimedBackground->SetActive(false);
  panelsRoot = menusRoot->Add<UIRect>("Panels");
  panelsRoot->Stretch();
  tutorialPanelView = std::make_unique<TutorialPanelView>(*this, panelsRoot);
  errorNetworkPanelView = std::make_unique<ErrorNetworkPanelView>(*this, panelsRoot);
  rewardPanelView = std::make_unique<RewardPanelView>(*this, panelsRoot);
  notEnoughPanelView = std::make_unique<NotEnoughPanelView>(*this, panelsRoot);
  rateUsPanelView = std::make_unique<RateUsPanelView>(*this, panelsRoot);
  consentPanelView = std::make_unique<ConsentPanelView>(*this, panelsRoot);
  tutorialPanel = tutorialPanelView->root;
  errorNetworkPanel = errorNetworkPanelView->root;
  rewardPanel = rewardPanelView->root;
  notEnoughPanel = notEnoughPanelView->root;
  flyingCurrencies = std::make_unique<FlyingCurrencies>(menusRoot);
  BuildQuestBanner();
  ignoreRaycastPanel = menusRoot->Add<UIBlocker>("IgnoreRaycastPanel");
  ignoreRaycastPanel->color = {0, 0, 0, 0};
  ignoreRaycastPanel->SetActive(false);

  if (auto* canvas = dynamic_cast<UICanvas*>(uiRoot)) safeAreaSetter = std::make_unique<SafeAreaSetter>(safeAreaPanel, canvas, true);

  using M = MenuType;
  auto set = [this](M type, UIRect* root, bool bar, bool background) {
    menuTable[static_cast<size_t>(type)] = {root, bar, background};
  };
  // The per-menu table: root, currency bar, common background. Menus whose views come with their
  // own work have no root yet and keep their row's flags for then.
  set(M::MainMenu, mainMenuView->root, true, true);
  set(M::SkinsMenu, skinsMenuView->root, true, true);
  set(M::FontsMenu, fontsMenuView->root, true, true);
  set(M::SettingsMenu, settingsMenuView->root, true, true);
  set(M::GameModeMenu, gameModeMenuView->root, true, true);
  set(M::EndMenu, endMenuView->root, true, true);
  set(M::LevelUPMenu, levelUpMenuView->root, false, true);
  set(M::DailyBonusMenu, dailyBonusMenuView->root, false, true);
  set(M::LoadingMenu, loadingMenuView->root, false, true);
  set(M::ConnectingMenu, connectingMenuView->root, false, true);
  set(M::SpinWheelMenu, spinWheelMenuView->root, true, true);
  set(M::ExtraLifeMenu, extraLifeMenu ? extraLifeMenu->root : nullptr, false, false);
  set(M::QuestMenu, questMenuView->root, true, true);
  set(M::ShopMenu, shopMenuView->root, true, true);
  set(M::RankingMenu, rankingMenuView->root, true, true);
  SpawnAnimatedCurrencies();
}

void MenuUIManager::BuildBackdrop() {
  // The menus' background: a deep blue gradient with a soft dot pattern.
  backgroundCommon = UIFactory::Image(menusRoot, "BackgroundCommon", sprites::kGradient, {0, 0}, {0, 0},
                                      {0.25f, 0.62f, 1.0f, 1});
  backgroundCommon->Stretch();
  UIImage* base = UIFactory::Image(backgroundCommon, "Base", "", {0, 0}, {0, 0}, {0.12f, 0.30f, 0.78f, 1});
  base->Stretch();
  UIImage* top = UIFactory::Image(backgroundCommon, "Glow", sprites::kGradient, {0, 0}, {0, 0}, {0.35f, 0.78f, 1.0f, 0.9f});
  top->Stretch();
  UIImage* dots = UIFactory::Image(backgroundCommon, "Pattern", sprites::kMenuBackdrop, {0, 0}, {0, 0},
                                   {1, 1, 1, 0.10f});
  dots->Stretch();
  dots->type = UIImage::Type::Sliced;  // the pattern stretches softly; it only adds texture
  backgroundCommon->color = {0, 0, 0, 0};
}

void MenuUIManager::SetShown(bool shown) {
  SetActive(shown);
  if (!menusRoot) return;
  const bool changed = menusRoot->activeSelf() != shown;
  menusRoot->SetActive(shown);
  if (changed) CrossFade();
}

void MenuUIManager::CrossFade() {
  // Made on first use, so it is the canvas's last child: above the match's HUD too.
  if (!transitionCover) {
    transitionCover = UIFactory::Image(uiRoot_, "TransitionCover", "", {0, 0}, {0, 0}, kDimColor);
    transitionCover->Stretch();
    transitionCover->raycastTarget = false;
  }
  transitionCover->color = {kDimColor.r, kDimColor.g, kDimColor.b, 1};
  transitionCover->alpha = 1;
  transitionCover->SetActive(true);
  engine().tweens().Kill("MenuCrossFade");
  DOGroupAlpha(transitionCover, 0, transitionSeconds)
      .SetId("MenuCrossFade")
      .SetEase(Ease::InQuad)
      .OnComplete([this] { transitionCover->SetActive(false); });
}

// --- Navigation ---

void MenuUIManager::ShowMenu(MenuType type) {
  const size_t i = static_cast<size_t>(type);
  if (i >= menuTable.size()) return;
  lastRequestedMenu = type;
  if (hasViews() && !HasView(type)) {
    // Its view comes with that menu's own work: nothing shows, the current menu stays.
    if (!missingViewLogged[i]) {
      missingViewLogged[i] = true;
      LogInfo("Menus", "{} has no view yet; the button does nothing", MenuName(type));
    }
    return;
  }
  MenuFadeTween();
  if (hasViews()) {
    infoPanel->SetActive(false);
    monsterPreview->root->SetActive(false);
    backgroundCommon->SetActive(false);
    currencyBar->PlaceLevelBarRight();
  }
  currentMenuType = type;
  openMenus[i] = true;
  const MenuEntry& e = menuTable[i];
  if (hasViews()) {
    e.root->SetActive(true);
    infoPanel->SetActive(e.currencyBar);
    backgroundCommon->SetActive(e.background);
  }
  switch (type) {
    case MenuType::MainMenu:
      if (hasViews()) currencyBar->PlaceLevelBarLeft();
      SetMonsterTransform(MenuType::MainMenu);
      CheckQuestButtonNotificationMainMenu();
      CheckRankingButtonNotificationMainMenu();
      UpdateTrophyPanelMainMenu();
      break;
    case MenuType::SkinsMenu:
    case MenuType::FontsMenu: SetMonsterTransform(type); break;
    case MenuType::ExtraLifeMenu:
      // The offer's card (the HUD work's view) sits below the menu layer and draws its own
      // picture: the shared preview would cover it, so it is posed only without that card.
      if (!extraLifeMenu) SetMonsterTransform(type);
      break;
    case MenuType::DailyBonusMenu:
      CancelInvoke("CheckDoubleButtonVideoAdsDailyBonusMenu");
      CheckDoubleButtonVideoAdsDailyBonusMenu();
      InvokeRepeating("CheckDoubleButtonVideoAdsDailyBonusMenu", 0.5f, 0.5f,
                      [this] { CheckDoubleButtonVideoAdsDailyBonusMenu(); });
      break;
    case MenuType::QuestMenu:
      if (questMenu) questMenu->CheckQuestItems();
      break;
    case MenuType::GameModeMenu:
      // Opening the mode menu means the next match sets its arena up afresh.
      if (GameManager::instance) GameManager::instance->isChangingMode = true;
      break;
    default: break;
  }
}

void MenuUIManager::HideMenu(MenuType type) {
  const size_t i = static_cast<size_t>(type);
  if (i >= menuTable.size()) return;
  openMenus[i] = false;
  if (type == MenuType::SkinsMenu) CancelInvoke("CheckBuyButtonVideoAdsSkinsMenu");
  if (type == MenuType::FontsMenu) CancelInvoke("CheckBuyButtonVideoAdsFontsMenu");
  if (UIRect* root = menuTable[i].root) root->SetActive(false);
  switch (type) {
    case MenuType::DailyBonusMenu:
      CancelInvoke("CheckDoubleButtonVideoAdsDailyBonusMenu");
      CancelInvoke("CheckNextTimeDailyBonusMenu");
      break;
    case MenuType::SpinWheelMenu:
      CancelInvoke("CheckSpinWheelRealTime");
      CancelInvoke("CheckSpinWheelVideoAds");
      break;
    case MenuType::RankingMenu: ClearRankingCacheRankingMenu(); break;
    default: break;
  }
}

void MenuUIManager::MenuFadeTween() {
  if (!dimedBackground) return;
  // A menu change fades in from the backdrop's dark blue; taps go through meanwhile.
  engine().tweens().Kill(kMenuFadeId);
  dimedBackground->SetActive(true);
  dimedBackground->raycastTarget = false;
  dimedBackground->color = {kDimColor.r, kDimColor.g, kDimColor.b, 1};
  dimedBackground->alpha = 1;
  DOGroupAlpha(dimedBackground, 0, menuFadeSeconds).SetId(kMenuFadeId).OnComplete([this] { MenuFadeTweenComplete(); });
}

void MenuUIManager::MenuFadeTweenComplete() {
  dimedBackground->SetActive(false);
  dimedBackground->alpha = 1;
  dimedBackground->color = kDimColor;
  dimedBackground->raycastTarget = true;
}

bool MenuUIManager::IsPanelShown(const UIRect* panel) const { return panel && panel->activeSelf(); }

void MenuUIManager::ShowPanel(UIRect* panel) {
  if (!panel) return;
  Engine& e = engine();
  // A second opening in the same frame (or while it grows) goes on with the tween already running.
  const std::string id = "Panel" + panel->name;
  e.tweens().Kill(kMenuFadeId);
  e.tweens().Kill(kBackdropId);
  panel->SetActive(true);
  ignoreRaycastPanel->SetActive(true);
  dimedBackground->SetActive(true);
  dimedBackground->raycastTarget = true;
  dimedBackground->color = kDimColor;
  if (dimedBackground->alpha < 1) DOGroupAlpha(dimedBackground, 1, panelShowSeconds * 0.5f).SetId(kBackdropId);
  e.tweens().Kill(id);
  panel->alpha = 1;
  DOScale(panel, 1, panelShowSeconds).SetEase(Ease::OutBack).SetId(id).OnComplete([this] { ShowPanelTweenComplete(); });
}

void MenuUIManager::ShowPanelTweenComplete() { ignoreRaycastPanel->SetActive(false); }

void MenuUIManager::HidePanel(UIRect* panel) {
  if (!panel) return;
  Engine& e = engine();
  const std::string id = "Panel" + panel->name;
  ignoreRaycastPanel->SetActive(true);
  // The backdrop leaves with the panel, a little faster than it came.
  e.tweens().Kill(kBackdropId);
  dimedBackground->raycastTarget = false;
  DOGroupAlpha(dimedBackground, 0, panelHideSeconds).SetId(kBackdropId).OnComplete([this] {
    dimedBackground->SetActive(false);
    dimedBackground->alpha = 1;
    dimedBackground->raycastTarget = true;
  });
  e.tweens().Kill(id);
  DOScale(panel, 0, panelHideSeconds).SetEase(Ease::InBack).SetId(id).OnComplete([this, panel] { HidePanelTweenComplete(panel); });
}

void MenuUIManager::HidePanelTweenComplete(UIRect* panel) {
  panel->SetActive(false);
  ignoreRaycastPanel->SetActive(false);
}

void MenuUIManager::SetMonsterTransform(MenuType menu) {
  CheckMonsterPreviewUsedFeature();
  if (!monsterPreview) return;
  MonsterPreviewView& p = *monsterPreview;
  p.root->SetActive(true);
  p.monsterPreviewNicknameText->SetActive(false);
  Vec3 rotation{};
  Color shadow{0, 0, 0, 0};
  switch (menu) {
    case MenuType::MainMenu: rotation = monsterBodyRotationMainMenu; shadow = monsterPreviewShadowColorMainMenu; break;
    case MenuType::SkinsMenu: rotation = monsterBodyRotationSkinsMenu; shadow = monsterPreviewShadowColorSkinsMenu; break;
    case MenuType::FontsMenu: rotation = monsterBodyRotationFontsMenu; shadow = monsterPreviewShadowColorFontsMenu; break;
    case MenuType::ExtraLifeMenu:
      rotation = monsterBodyRotationExtraLifeMenu;
      shadow = monsterPreviewShadowColorExtraLifeMenu;
      break;
    default: break;
  }
  p.bodyRotation = rotation;
  p.monsterPreviewShadow->color = shadow;
  // The skins and fonts menus keep the preview in the column beside their cards.
  const bool items = menu == MenuType::SkinsMenu || menu == MenuType::FontsMenu;
  p.root->anchoredPosition = {items ? ItemMenuLayout::kPreviewX : 0.f, p.root->anchoredPosition.y};
  if (menu == MenuType::FontsMenu) {
    p.monsterPreviewNicknameText->SetActive(true);
    CheckMonsterPreviewNickNameText();
  }
}

// --- Texts ---

void MenuUIManager::CheckLocalizationTextFormat() {
  auto get = [this](const char* key) { return localization ? localization->Get(key) : std::string(key); };
  dailyBonusDayTextFormat = get("Day {0}");
  spinWheelFreeTimeTextFormat = get("FREE SPIN");
  levelTextFormat = get("LEVEL {0}");
  notEnoughCoinTextFormat = get("NOT ENOUGH COIN");
  notEnoughGemTextFormat = get("NOT ENOUGH GEM");
  freeCoinTextFormat = get("FREE COIN");
  freeGemTextFormat = get("FREE GEM");
  shopTextFormat = get("SHOP");
  texts.ApplyAll();
}

void MenuUIManager::ChangeCurrentLanguage(const std::string& language) {
  if (mutableLocalization) mutableLocalization->SetLanguage(language);
  if (localization) currentLanguage = localization->CurrentLanguageIndex();
  CheckLocalizationTextFormat();
}

std::string MenuUIManager::CurrentMenuName() const {
  if (!activeSelf()) return "";
  for (size_t i = openMenus.size(); i-- > 0;)
    if (openMenus[i]) return MenuName(static_cast<MenuType>(i));
  return "";
}

const char* MenuUIManager::MenuName(MenuType type) {
  static const char* const names[] = {"MainMenu",      "SkinsMenu",      "FontsMenu",     "SettingsMenu",
                                      "GameModeMenu",  "EndMenu",        "LevelUPMenu",   "DailyBonusMenu",
                                      "LoadingMenu",   "ConnectingMenu", "SpinWheelMenu", "ExtraLifeMenu",
                                      "QuestMenu",     "ShopMenu",       "RankingMenu"};
  auto i = static_cast<size_t>(type);
  return i < std::size(names) ? names[i] : "";
}

void MenuUIManager::PlayClick() {
  // One tap is one click, however many handlers it runs (a tab that selects its card, a menu that
  // opens on a tab, a purchase that selects and re-lays its page).
  const int64_t frame = engine().time.frameCount;
  if (frame == lastClickFrame_) return;
  lastClickFrame_ = frame;
  if (AudioManager::instance) AudioManager::instance->PlaySound(AudioManager::SoundType::Click);
}

}  // namespace mu
