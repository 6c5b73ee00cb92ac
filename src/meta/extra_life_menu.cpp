/*
 * Runs one timed offer. Showing it starts two delayed calls, one that reveals the decline button
 * and one that declines by itself; hiding it or showing it again cancels both. A tap on the video
 * button stops the automatic decline and asks for a rewarded video, whose success callback goes to
 * the menu manager. The decline button and the automatic decline call the same manager method, so
 * the outcome is decided there and this class keeps only the widgets and timers.
 */
#include "meta/extra_life_menu.h"

#include "meta/menu_ui_manager.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_tweens.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu {

ExtraLifeMenu::ExtraLifeMenu(UICanvas& canvas, MenuUIManager& menus, const Localization* localization)
    : SceneObject("ExtraLifeMenuController"), canvas_(canvas), menus_(menus), localization_(localization) {
  root = canvas.Add<UIRect>("ExtraLifeMenu");
  root->Stretch();
  auto* blocker = root->Add<UIBlocker>("Blocker");
  blackPanel = blocker;
  // The card sits above the bottom third, which the end of a match keeps for its own buttons.
  UIImage* card = UIFactory::Panel(root, "Window", {0, 20}, {860, 500}, UIFactory::style.panel);
  card->raycastTarget = true;
  window = card;
  UIImage* header =
      UIFactory::Image(card, "Header", sprites::kPanel, {0, -22}, {816, 120}, UIFactory::style.primary, 0.5f, 1);
  header->type = UIImage::Type::Sliced;
  UIText* title = UIFactory::Label(header, "Title", Text("EXTRA LIFE"), 68, Color::White(), {0, 2}, {760, 110});
  title->shadow = true;
  title->bestFit = true;
  UIText* ask = UIFactory::Label(card, "Message", Text("Watch a video and play on with"), 38,
                                 UIFactory::style.panelText, {0, -150}, {760, 56}, 0.5f, 1, "regular");
  ask->bestFit = true;
  // The mass that comes back, beside a heart.
  UIFactory::Image(card, "Heart", sprites::kHeart, {-150, -222}, {96, 96}, Color::White(), 0.5f, 1);
  massText = UIFactory::Label(card, "Mass", "0", 80, UIFactory::style.panelText, {70, -214}, {300, 110}, 0.5f, 1);
  massText->alignment = UIText::Align::MiddleLeft;
  extraLifeButton = UIFactory::Button(
      card, "ExtraLifeButton", Text("PLAY ON"), {-170, 40}, {420, 132}, UIFactory::style.success,
      [this] { ClickExtraLifeButtonExtraLifeMenu(); }, 0.5f, 0);
  // The label shifts 40 units right to make room for the video icon, which covers x -177 to -93 of
  // the 420-wide button.
  if (auto* label = static_cast<UIText*>(extraLifeButton->Find("Label"))) {
    label->anchoredPosition.x += 40;
    label->fontSize = 54;
  }
  UIImage* video = UIFactory::Image(extraLifeButton, "Icon", sprites::kVideo, {-135, 4}, {84, 84}, Color::White());
  video->raycastTarget = false;
  noThanksButtonExtraLifeMenu = UIFactory::Button(
      card, "NoThanksButton", Text("NO THANKS"), {230, 50}, {300, 112}, Color{0.62f, 0.66f, 0.76f, 1},
      [this] { menus_.ClickNoThanksButtonExtraLifeMenu(); }, 0.5f, 0);
  if (auto* label = static_cast<UIText*>(noThanksButtonExtraLifeMenu->Find("Label"))) {
    label->fontSize = 40;
    label->bestFit = true;
    label->sizeDelta = {260, 90};
  }
  root->SetActive(false);
}

ExtraLifeMenu::~ExtraLifeMenu() {
  // The canvas tree holds the widgets, so they are removed through their parent. The video
  // button's callback captures this object and must not outlive it.
  if (UIRect* parent = root ? root->parentRect() : nullptr) parent->DestroyChild(root);
}

// Without a localization the key itself is shown, which reads correctly because the keys are the
// English phrases.
std::string ExtraLifeMenu::Text(const std::string& key) const { return localization_ ? localization_->Get(key) : key; }

void ExtraLifeMenu::Show(int lastMass) {
  // Timers left from an earlier Show would otherwise go on running, and the old decline could end
  // the new offer early.
  CancelInvoke();
  // The texts follow the language chosen since the view was built.
  const std::pair<const char*, const char*> phrases[] = {{"Window/Header/Title", "EXTRA LIFE"},
                                                         {"Window/Message", "Watch a video and play on with"},
                                                         {"Window/ExtraLifeButton/Label", "PLAY ON"},
                                                         {"Window/NoThanksButton/Label", "NO THANKS"}};
  // The paths must match the widget names given in the constructor; a path that yields no text
  // widget is skipped without notice.
  for (const auto& [path, key] : phrases)
    if (auto* t = dynamic_cast<UIText*>(root->Find(path))) t->text = Text(key);
  massText->text = FormatN0(lastMass);
  // An earlier offer may have left this button visible, so each Show hides it again before its
  // delay starts.
  noThanksButtonExtraLifeMenu->SetActive(false);
  root->SetActive(true);
  window->scale = {0, 0};
  DOScale(window, 1.f, 0.35f).SetEase(Ease::OutBack);
  blackPanel->color.a = 0;
  DOFade(blackPanel, 0.55f, 0.25f);
  Invoke("ShowNoThanksButtonExtraLifeMenu", noThanksDelay, [this] { ShowNoThanksButtonExtraLifeMenu(); });
  Invoke("ClickNoThanksButtonExtraLifeMenu", autoDeclineDelay, [this] { menus_.ClickNoThanksButtonExtraLifeMenu(); });
}

void ExtraLifeMenu::Hide() {
  CancelInvoke();
  root->SetActive(false);
}

bool ExtraLifeMenu::IsShown() const { return root->activeSelf(); }

void ExtraLifeMenu::ShowNoThanksButtonExtraLifeMenu() {
  noThanksButtonExtraLifeMenu->SetActive(true);
  noThanksButtonExtraLifeMenu->scale = {0.5f, 0.5f};
  DOScale(noThanksButtonExtraLifeMenu, 1.f, 0.25f).SetEase(Ease::OutBack);
}

void ExtraLifeMenu::ClickExtraLifeButtonExtraLifeMenu() {
  // Only the decline is cancelled, by its name: after a tap in the first seconds the reveal of the
  // no-thanks button stays pending and still runs.
  CancelInvoke("ClickNoThanksButtonExtraLifeMenu");
  if (AudioManager* a = AudioManager::instance) a->PlaySound(AudioManager::SoundType::Click);
  if (AdsManager::instance && AdsManager::instance->CheckRewardedVideo()) RequestLifeVideo();
}

// The extra life is paid only by a video watched to its end.
void ExtraLifeMenu::RequestLifeVideo() {
  // AdsManager::instance must be set here; the click handler tests it just before calling.
  ++videoRequests;
  MenuUIManager* m = &menus_;
  // The callback holds the manager rather than this menu, so it does not rely on the menu still
  // existing when the video ends.
  AdsManager::instance->ShowRewardedVideoAds(AdsManager::VideoAdType::Life, 0, "",
                                             [m] { m->SuccessExtraLifeVideoAds(); });
}

}  // namespace mu
