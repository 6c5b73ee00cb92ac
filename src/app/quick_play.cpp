/*
 * Builds the quick-play widgets once under a single root, then shows, hides and relabels them from
 * the game's own state. Refresh runs as a LateUpdate hook and polls the menus, the game manager,
 * the ads and the profile, so the bar keeps no copy of that state to fall out of step. The click
 * handlers go the other way: they check that their action still applies, then drive the menu
 * manager or ask for a video, whose callback changes what a later Refresh reads.
 */
#include "app/quick_play.h"

#include "core/game_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/ui_factory.h"
#include "world/game_world.h"
#include "services/ads_manager.h"

namespace mu {

namespace {

using Mode = GameManager::GameMode;
using Menu = MenuUIManager::MenuType;

// One row of the mode table. The name becomes part of the object's path, which scripts rely on;
// the label is only what the player reads.
struct ModeButton {
  const char* name;
  const char* label;
  Mode mode;
  Color color;
};

}  // namespace

QuickPlayBar::QuickPlayBar(UICanvas& canvas, GameWorld& world) : world_(world) {
  root = canvas.Add<UIRect>("QuickPlay");
  root->Stretch();
  status = UIFactory::Label(root, "Status", "", 44, Color::White(), {0, 330}, {1400, 90});
  // A slim strip along the top edge, clear of the status line and the match's score.
  UIImage* banner =
      UIFactory::Panel(root, "Notice", {0, -2}, {1400, 38}, Color{0.55f, 0.12f, 0.16f, 0.85f}, 0.5f, 1, false);
  banner->raycastTarget = false;
  notice = banner;
  noticeText = UIFactory::Label(banner, "Text", "", 24, Color::White(), {0, 0}, {1380, 34});
  noticeText->raycastTarget = false;
  bar = root->Add<UIRect>("Bar");
  bar->Place(0.5f, 0, {0, 70}, {1640, 170});
  UIFactory::Panel(bar, "Background", {0, 0}, {1640, 170}, Color{0.10f, 0.16f, 0.32f, 0.72f});
  const ModeButton modes[] = {{"FFAButton", "FFA", Mode::FFA, UIFactory::style.primary},
                              {"TeamsButton", "TEAMS", Mode::Teams, UIFactory::style.danger},
                              {"TagButton", "TAG", Mode::Tag, UIFactory::style.accent},
                              {"BattleRoyaleButton", "BATTLE ROYALE", Mode::BattleRoyale, UIFactory::style.success}};
  // Centres of four buttons, 410 apart and symmetric about the middle: -615, -205, 205, 615. At
  // 380 wide they leave gaps of 30 and reach from -805 to 805, inside the 1640 background. A fifth
  // mode needs a new start and step.
  float x = -615;
  for (const ModeButton& m : modes) {
    // Copied out because the click handler outlives the local table that m refers to.
    int mode = static_cast<int>(m.mode);
    UIFactory::Button(bar, m.name, m.label, {x, 0}, {380, 120}, m.color, [this, mode] { ClickMode(mode); });
    x += 410;
  }
  end = root->Add<UIRect>("End");
  end->Place(0.5f, 0, {0, 70}, {900, 170});
  UIFactory::Panel(end, "Background", {0, 0}, {900, 170}, Color{0.10f, 0.16f, 0.32f, 0.72f});
  UIFactory::Button(end, "PlayAgainButton", "PLAY AGAIN", {-215, 0}, {400, 120}, UIFactory::style.success,
                    [this] { ClickPlayAgain(); });
  UIFactory::Button(end, "HomeButton", "HOME", {215, 0}, {400, 120}, UIFactory::style.primary,
                    [this] { ClickHome(); });
  // A video button: the play icon on the left, the label beside it.
  auto videoButton = [](UIRect* parent, const char* name, const char* label, Vec2 at, Vec2 size, Color color,
                        std::function<void()> onClick, float ay) {
    UIButton* b = UIFactory::Button(parent, name, label, at, size, color, std::move(onClick), 0.5f, ay);
    if (auto* t = dynamic_cast<UIText*>(b->Find("Label"))) {
      t->anchoredPosition = {36, 4};
      t->sizeDelta = {-130, 0};
    }
    // The icon's centre sits 58 in from the left edge: x is -202 on the 520 wide button and -242
    // on the 600 wide one.
    UIImage* icon = UIFactory::Image(b, "Icon", sprites::kPlay, {-size.x * 0.5f + 58, 4}, {56, 56});
    icon->raycastTarget = false;
    return b;
  };
  // A child of the end panel, so it can only show while that panel does. The bigger-start button
  // hangs from the root instead, as it is offered while the end panel is hidden.
  extraLifeButton = videoButton(end, "ExtraLifeButton", "EXTRA LIFE", {0, 200}, {520, 120}, UIFactory::style.success,
                                [this] { ClickExtraLife(); }, 0.5f);
  biggerStartButton = videoButton(root, "BiggerStartButton", "START BIGGER", {0, 270}, {600, 110},
                                  UIFactory::style.accent, [this] { ClickBiggerStart(); }, 0);
  // Before the canvas lays out and draws, so a click shows its result in the same frame.
  hook_ = root->engine().AddHook(Phase::LateUpdate, &canvas, [this] { Refresh(); }, 1000);
  Refresh();
}

// The hook captures this, so it must go before the bar does. It is reached through root, so the
// canvas objects must still exist here.
QuickPlayBar::~QuickPlayBar() {
  root->engine().RemoveHook(hook_);
}

void QuickPlayBar::Refresh() {
  MenuUIManager& menus = *world_.menus;
  GameManager& gm = *world_.gameManager;
  bool inMatch = gm.currentGameState == GameManager::GameState::Game;
  bool ended = menus.IsMenuShown(Menu::EndMenu) || menus.IsMenuShown(Menu::ExtraLifeMenu);
  bool connecting = menus.IsMenuShown(Menu::ConnectingMenu);
  bool mainMenu = menus.IsMenuShown(Menu::MainMenu);
  bar->SetActive(mainMenu && !inMatch);
  end->SetActive(ended);
  const AdsManager* ads = world_.ads.get();
  const bool videoReady = ads && ads->CheckRewardedVideo();
  extraLifeButton->SetActive(menus.IsMenuShown(Menu::ExtraLifeMenu) && videoReady);
  // Once the bigger start is earned the button stays up without a ready video, disabled and with a
  // check mark, to confirm the reward.
  biggerStartButton->SetActive(mainMenu && !inMatch && (gm.isStartBigger || videoReady));
  biggerStartButton->interactable = !gm.isStartBigger;
  if (auto* t = dynamic_cast<UIText*>(biggerStartButton->Find("Label"))) {
    const char* label = gm.isStartBigger ? "BIGGER START READY" : "START BIGGER";
    if (t->text != label) t->text = label;
  }
  if (auto* icon = dynamic_cast<UIImage*>(biggerStartButton->Find("Icon")))
    icon->sprite = gm.isStartBigger ? sprites::kCheck : sprites::kPlay;
  // The first match wins, so loading hides every other message. During a match with none of these
  // menus open the text stays empty.
  const char* text = "";
  if (menus.IsMenuShown(Menu::LoadingMenu)) text = "LOADING...";
  else if (connecting) text = "CONNECTING...";
  else if (ended) text = "YOU WERE EATEN!";
  else if (mainMenu && !inMatch) text = "MUNCHORA 3D: PICK A MODE";
  status->text = text;
  // The reason is in the log; the player needs to know what it means for them.
  const bool unsaved = !world_.prefs.SaveProblem().empty();
  notice->SetActive(unsaved);
  if (unsaved) noticeText->text = "PROGRESS CAN'T BE SAVED RIGHT NOW - CHANGES ARE LOST WHEN THE GAME CLOSES";
}

// Does nothing outside the main menu, even when called directly. Play has to come before the mode,
// the order the menus themselves follow.
void QuickPlayBar::ClickMode(int mode) {
  MenuUIManager& menus = *world_.menus;
  if (!menus.IsMenuShown(Menu::MainMenu)) return;
  menus.ClickPlayButton();
  menus.ClickGameModeButton(mode);
  Refresh();
}

void QuickPlayBar::LeaveExtraLife() {
  MenuUIManager& menus = *world_.menus;
  if (menus.IsMenuShown(Menu::ExtraLifeMenu)) menus.ClickNoThanksButtonExtraLifeMenu();
}

// Declining the offer comes first, then the end menu is checked afresh: if it is not up after
// that, the click ends here.
void QuickPlayBar::ClickPlayAgain() {
  LeaveExtraLife();
  if (!world_.menus->IsMenuShown(Menu::EndMenu)) return;
  world_.menus->ClickPlayAgainButtonEndMenu();
  Refresh();
}

// The reward callback holds the menu manager and not the bar, so it does not depend on the bar
// still existing when the video finishes.
void QuickPlayBar::ClickExtraLife() {
  MenuUIManager* menus = world_.menus.get();
  if (!menus->IsMenuShown(Menu::ExtraLifeMenu)) return;
  world_.ads->ShowRewardedVideoAds(AdsManager::VideoAdType::Life, 0, "", [menus] { menus->SuccessExtraLifeVideoAds(); });
}

// The flag is set only in the callback, so asking for a video grants nothing by itself. A reward
// already held returns early, so no second video is spent on it.
void QuickPlayBar::ClickBiggerStart() {
  GameManager* gm = world_.gameManager.get();
  if (gm->isStartBigger) return;
  world_.ads->ShowRewardedVideoAds(AdsManager::VideoAdType::StartBigger, 0, "", [gm] { gm->isStartBigger = true; });
}

void QuickPlayBar::ClickHome() {
  LeaveExtraLife();
  if (!world_.menus->IsMenuShown(Menu::EndMenu)) return;
  world_.menus->ClickHomeButtonEndMenu();
  Refresh();
}

}  // namespace mu
