/*
 * Keeps the state of the quest menu and handles its clicks; it draws nothing itself.
 * CheckQuestItems copies the open quests of QuestManager into questItems as ready-made texts and
 * numbers. A claim pays the reward, moves the slot on, refills the rows, starts the bounce and
 * then refreshes the badges, in that order. QuestManager is reached through its static instance,
 * and without one the rows are left alone and a claim does nothing.
 */
#include "meta/quest_menu.h"

#include "meta/quest_manager.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "services/audio_manager.h"

namespace mu {

namespace {
void Play(AudioManager::SoundType s) {
  if (AudioManager::instance) AudioManager::instance->PlaySound(s);
}
}  // namespace

QuestMenu::QuestMenu(MenuUIManager& m, std::string objectName, SceneObject* parent)
    : SceneObject(std::move(objectName), parent), menus(m) {}

QuestMenu::~QuestMenu() = default;

void QuestMenu::ClickQuestsButton(MenuType from) {
  Play(AudioManager::SoundType::Click);
  menus.lastMenuTypeQuestMenu = from;
  menus.ShowMenu(MenuType::QuestMenu);  // fills the rows
  menus.HideMenu(from);
}

// Refills each row from the open quests. Phrases are refreshed first because the row texts are
// built from them. Rows are added but not removed, and itemTransform points into rows_, which owns
// the scene objects.
void QuestMenu::CheckQuestItems() {
  QuestManager* qm = QuestManager::instance;
  if (!qm) return;
  qm->CheckLocalizationTextFormat();
  const size_t slots = qm->currentQuests.size();
  // The rows are made once per slot and reused.
  while (rows_.size() < slots) {
    rows_.push_back(std::make_unique<SceneObject>("QuestItem" + std::to_string(rows_.size()), this));
    questItems.emplace_back();
    questItems.back().itemTransform = rows_.back().get();
  }
  for (size_t i = 0; i < slots; ++i) {
    const QuestManager::Quest& q = qm->currentQuests[i];
    QuestItems& row = questItems[i];
    QuestManager::ProgressBar bar = QuestManager::QuestProgressBar(q);
    row.remainingSliderMax = bar.maximum;
    row.remainingSliderValue = bar.value;
    row.remainingValueText = std::to_string(bar.value) + " / " + std::to_string(bar.maximum);
    row.contentText = qm->GetQuestContentText(static_cast<int>(i));
    if (q.inOneGame) {
      // The blank line is also a separator: the view splits contentText there and puts the second
      // part on a tag.
      std::string phrase = localization ? localization->Get("In One Game") : "In One Game";
      row.contentText += "\n\n" + QuestManager::UpperCaseEnUS(phrase);
    }
    row.rewardImage = q.questRewardType == QuestManager::QuestRewardType::Coin ? "Coin" : "Gem";
    row.rewardValueText = std::to_string(q.rewardValue);
    row.claimButtonShown = q.isCompleted;
    row.videoAdsClaimButtonShown = false;
  }
}

void QuestMenu::ClickClaimButtonQuestMenu(int slot) {
  QuestManager* qm = QuestManager::instance;
  if (!qm || slot < 0 || slot >= static_cast<int>(qm->currentQuests.size())) return;
  // A copy, so the reward stays the same whatever the callbacks or QuestUP do to the slot.
  const QuestManager::Quest q = qm->currentQuests[static_cast<size_t>(slot)];
  if (!q.isCompleted) return;  // only a completed quest has a claim button
  Play(AudioManager::SoundType::Collect);
  bool coin = q.questRewardType == QuestManager::QuestRewardType::Coin;
  const char* key = coin ? "Coin" : "Gem";
  // Stored before refreshCurrency runs, so a callback that reads the store finds the new sum: 100
  // held plus a reward of 50 gives 150.
  if (PlayerPrefs* prefs = menus.prefs) prefs->SetInt(key, prefs->GetInt(key) + q.rewardValue);
  EarnType earn = coin ? EarnType::Coin : EarnType::Gem;
  if (refreshCurrency) refreshCurrency(earn);
  if (flyCurrency) flyCurrency(earn, slot);
  ++claims;
  // Must come before CheckQuestItems and the badge check, which would otherwise still see the
  // claimed quest.
  qm->QuestUP(slot);
  CheckQuestItems();
  QuestCompletedTween(slot);
  CheckQuestButtonNotificationMainMenu();
}

void QuestMenu::QuestCompletedTween(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  SceneObject* item = rows_[static_cast<size_t>(row)].get();
  // Starts from nothing and grows to full size in half a second; by then the row already holds the
  // next quest.
  item->transform.SetLocalScale({0, 0, 0});
  engine().tweens().Scale(item, 1.f, 0.5f).SetEase(Ease::OutBounce);
}

void QuestMenu::ClickBackButtonQuestMenu() {
  // The menus' back button returns to the opener and refreshes the end menu's badge.
  menus.ClickBackButton(static_cast<int>(MenuType::QuestMenu));
  CheckQuestButtonNotificationMainMenu();
}

void QuestMenu::CheckQuestButtonNotificationMainMenu() {
  mainMenuBadgeShown = QuestManager::instance && QuestManager::instance->IsAnyQuestCompleted();
  menus.CheckQuestButtonNotificationMainMenu();
}

}  // namespace mu
