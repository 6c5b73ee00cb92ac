// The quest menu: its rows (the place quest's 0-of-1 bar, the one-game note, the reward), claiming
// with the payment, the next quest and the bounce of the row, and the two badges.
#include "meta/quest_menu.h"
#include "core/core_world.h"
#include "meta/end_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/quest_manager.h"

namespace mu::testing {
namespace {

using Quest = QuestManager::Quest;
using GameMode = GameManager::GameMode;
using MenuType = MenuUIManager::MenuType;
using Reward = QuestManager::QuestRewardType;

// questIndex is not set here; SetUp numbers the quests by their place in the list.
Quest Make(QuestType type, int reach, Reward reward, int value, bool inOneGame, std::string format) {
  Quest q;
  q.questType = type;
  q.reachValue = reach;
  q.questRewardType = reward;
  q.rewardValue = value;
  q.inOneGame = inOneGame;
  q.questNameFormat = std::move(format);
  return q;
}

// Two slots of two quests each are played against a quest manager owned by the fixture, which
// replaces the world's own for the length of the test.
class QuestMenuTest : public CoreWorld {
 protected:
  QuestMenuTest() {
    menuUi.prefs = &prefs;
    menuUi.isFirstInit = false;
    qm.prefs = &prefs;
    gm().quests = &qm;
  }
  // qm is destroyed before the CoreWorld base, so the game manager must be pointed back at the
  // world's quests first or it would keep a dangling pointer.
  ~QuestMenuTest() override { gm().quests = &quests; }
  void SetUp() override {
    CoreWorld::SetUp();
    Boot();
    world.StartMatch(GameMode::FFA);
    std::vector<std::vector<Quest>> lists = {
        {Make(QuestType::ReachPlace, 5, Reward::Gem, 20, true, "Reach place {0}"),
         Make(QuestType::UseBomb, 10, Reward::Coin, 300, false, "Drop {0} bombs")},
        {Make(QuestType::UseBomb, 10, Reward::Coin, 250, false, "Drop {0} bombs"),
         Make(QuestType::UseBoost, 20, Reward::Gem, 15, false, "Boost {0} times")}};
    for (auto& list : lists) {
      // The index has to match the position, because the profile stores the open quest of a slot
      // as that number.
      for (size_t k = 0; k < list.size(); ++k) list[k].questIndex = static_cast<int>(k);
      qm.questSlots.push_back({list});
    }
    // Initialize opens a quest in each slot, so it has to come after the slots are filled.
    qm.Initialize();
  }
  QuestMenu& menu() { return *menuUi.questMenu; }

  MenuUIManager menuUi;
  QuestManager qm;
};

TEST_F(QuestMenuTest, RowsShowProgressTextRewardAndClaim) {
  // Three drops move only the bomb quest in slot 1, which gives its "3 / 10" below.
  for (int i = 0; i < 3; ++i) qm.ProgressQuest(QuestType::UseBomb, GameMode::FFA, 0);
  menuUi.ShowMenu(MenuType::MainMenu);
  menu().ClickQuestsButton(MenuType::MainMenu);
  EXPECT_TRUE(menuUi.IsMenuShown(MenuType::QuestMenu));
  EXPECT_FALSE(menuUi.IsMenuShown(MenuType::MainMenu));
  ASSERT_EQ(menu().questItems.size(), 2u);
  const QuestMenu::QuestItems& place = menu().questItems[0];
  // The target is place 5, yet the bar runs from 0 to 1: a place is either reached or not, so it
  // has no partial progress to show.
  EXPECT_EQ(place.remainingSliderMax, 1);
  EXPECT_EQ(place.remainingSliderValue, 0);
  EXPECT_EQ(place.remainingValueText, "0 / 1");
  EXPECT_EQ(place.contentText, "REACH PLACE 5\n\nIN ONE GAME");
  EXPECT_EQ(place.rewardImage, "Gem");
  EXPECT_EQ(place.rewardValueText, "20");
  EXPECT_FALSE(place.claimButtonShown);
  const QuestMenu::QuestItems& bombs = menu().questItems[1];
  EXPECT_EQ(bombs.remainingSliderMax, 10);
  EXPECT_EQ(bombs.remainingValueText, "3 / 10");
  EXPECT_EQ(bombs.contentText, "DROP 10 BOMBS");
  EXPECT_EQ(bombs.rewardImage, "Coin");
  EXPECT_FALSE(bombs.videoAdsClaimButtonShown);

  // A lower rank is better, so rank 4 satisfies a target of place 5.
  player().currentRank = 4;
  qm.ProgressQuest(QuestType::ReachPlace, GameMode::FFA, 0);
  menu().CheckQuestItems();
  // The row is looked up again by index after the refresh instead of through the reference taken
  // before it.
  EXPECT_EQ(menu().questItems[0].remainingValueText, "1 / 1");
  EXPECT_TRUE(menu().questItems[0].claimButtonShown);
}

TEST_F(QuestMenuTest, ClaimingPaysMovesOnAndBouncesTheRow) {
  prefs.SetInt("Coin", 1000);
  prefs.SetInt("Gem", 5);
  // The menu it was opened from is remembered: the back button further down returns to the end
  // menu because of this argument.
  menu().ClickQuestsButton(MenuType::EndMenu);
  menu().ClickClaimButtonQuestMenu(1);  // not completed: nothing
  EXPECT_EQ(prefs.GetInt("Coin"), 1000);
  EXPECT_EQ(qm.currentQuests[1].questIndex, 0);

  for (int i = 0; i < 10; ++i) qm.ProgressQuest(QuestType::UseBomb, GameMode::FFA, 0);
  // Progress lives in the quest manager; the rows are brought up to date by this call before the
  // claim button is read.
  menu().CheckQuestItems();
  ASSERT_TRUE(menu().questItems[1].claimButtonShown);
  menu().CheckQuestButtonNotificationMainMenu();
  EXPECT_TRUE(menu().mainMenuBadgeShown);

  // One claim pays 1000 + 250 = 1250 coins, stores index 1 for the slot, opens the boost quest,
  // refreshes the row and clears the badge, as no completed quest is left.
  menu().ClickClaimButtonQuestMenu(1);
  EXPECT_EQ(prefs.GetInt("Coin"), 1250);
  EXPECT_EQ(prefs.GetInt("Gem"), 5);
  EXPECT_EQ(prefs.GetInt("QuestSlot1"), 1);
  EXPECT_EQ(qm.currentQuests[1].questType, QuestType::UseBoost);
  EXPECT_EQ(menu().questItems[1].rewardImage, "Gem");
  EXPECT_FALSE(menu().questItems[1].claimButtonShown);
  EXPECT_FALSE(menu().mainMenuBadgeShown);
  SceneObject* row = menu().questItems[1].itemTransform;
  ASSERT_NE(row, nullptr);
  // The bounce starts from zero scale, is under way at 0.25 s and has settled at exactly 1 by 0.55
  // s.
  EXPECT_EQ(row->transform.localScale().x, 0.f);
  StepSeconds(0.25);
  EXPECT_GT(row->transform.localScale().x, 0.f);
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(row->transform.localScale().x, 1.f);
  // If this claim went through, the boost quest's 15 gems would make 20.
  menu().ClickClaimButtonQuestMenu(1);  // the new quest is not completed
  EXPECT_EQ(prefs.GetInt("Gem"), 5);

  // Back to the end menu, whose badge follows the quests.
  for (int i = 0; i < 10; ++i) qm.ProgressQuest(QuestType::UseBomb, GameMode::FFA, 0);
  // Slot 1 has moved on to boosts and slot 0 waits for a place, so the ten extra bombs advance no
  // open quest and the end menu badge stays off.
  EXPECT_TRUE(qm.currentQuests[0].questType == QuestType::ReachPlace);
  menu().ClickBackButtonQuestMenu();
  EXPECT_TRUE(menuUi.IsMenuShown(MenuType::EndMenu));
  EXPECT_FALSE(menuUi.IsMenuShown(MenuType::QuestMenu));
  EXPECT_FALSE(menuUi.endMenu->questButtonNotificationShown);
  player().currentRank = 1;
  qm.ProgressQuest(QuestType::ReachPlace, GameMode::FFA, 0);
  // The badge is checked after another trip through the quest menu, since going back is what shows
  // the end menu again.
  menu().ClickQuestsButton(MenuType::EndMenu);
  menu().ClickBackButtonQuestMenu();
  EXPECT_TRUE(menuUi.endMenu->questButtonNotificationShown);
}

}  // namespace
}  // namespace mu::testing
