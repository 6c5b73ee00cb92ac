// Quests: the open quest of each slot from the profile, progress by type with the clamp, the
// completion with its stored value and banner, the end-of-match save, claiming with the wrap to the
// middle of a list, the texts, and the generated lists against their authored creator values.
#include <fstream>
#include <iterator>
#include <set>

#include "core/core_world.h"
#include "meta/quest_manager.h"
#include "platform/config.h"
#include "platform/random.h"

namespace mu::testing {
namespace {

using Quest = QuestManager::Quest;
using GameMode = GameManager::GameMode;
using Banner = QuestManager::BannerPlace;

// The defaults describe a quest that may span several matches; the index is left to SetSlots.
Quest Make(QuestType type, int reach, bool inOneGame = false, GameMode mode = GameMode::FFA,
           std::string format = "Do it {0} times") {
  Quest q;
  q.questType = type;
  q.reachValue = reach;
  q.inOneGame = inOneGame;
  q.gameMode = mode;
  q.questNameFormat = std::move(format);
  q.rewardValue = 100;
  return q;
}

// The quest manager runs with its two outside hooks replaced: one answers which layer is in sight
// from menuLayer, the other records each banner in shown. Both capture the fixture, so flipping
// menuLayer during a test affects the next banner.
class Quests : public CoreWorld {
 protected:
  Quests() {
    gm().quests = &qm;
    qm.prefs = &prefs;
    qm.isMenuLayerActive = [this] { return menuLayer; };
    qm.showBanner = [this](Banner place, const std::string& text) { shown.emplace_back(place, text); };
  }
  // Undoes the swap before qm is destroyed, as the world's game manager outlives it.
  ~Quests() override { gm().quests = &quests; }

  // Slots of hand-made lists, each quest numbered by its place.
  void SetSlots(std::vector<std::vector<Quest>> lists) {
    // Replaces earlier slots rather than adding to them, so slot numbers in a test match the order
    // of its lists.
    qm.questSlots.clear();
    for (auto& list : lists) {
      for (size_t k = 0; k < list.size(); ++k) list[k].questIndex = static_cast<int>(k);
      qm.questSlots.push_back({std::move(list)});
    }
    // The open quests are read from the profile here. Values a test wants picked up must be set
    // before SetSlots, or followed by CheckCurrentQuests.
    qm.Initialize();
  }
  // at() makes a slot without an open quest throw instead of reading out of bounds.
  const Quest& Open(int slot) const { return qm.currentQuests.at(static_cast<size_t>(slot)); }

  QuestManager qm;
  bool menuLayer = true;
  std::vector<std::pair<Banner, std::string>> shown;
};

TEST_F(Quests, TheOpenQuestAndItsProgressComeFromTheProfile) {
  // Two keys work together: QuestSlot2 = 5 picks the quest, then Slot2QuestValue5 = 7 gives its
  // progress. Quest k has the target 10 + k, so this one shows 7 of 15, and the 99 stored under
  // quest 0 must not be used.
  prefs.SetInt("QuestSlot2", 5);
  prefs.SetInt("Slot2QuestValue5", 7);
  prefs.SetInt("Slot2QuestValue0", 99);  // another quest's progress of that slot
  prefs.SetInt("QuestSlot1", 1);
  // Quest 1 has the target 11, so a stored 12 counts as completed on loading, without any new
  // progress.
  prefs.SetInt("Slot1QuestValue1", 12);  // past the target: completed
  std::vector<Quest> list;
  for (int k = 0; k < 8; ++k) list.push_back(Make(QuestType::UseBomb, 10 + k));
  SetSlots({list, list, list});

  // Slot 0 has no keys in the profile and falls back to the first quest with no progress.
  EXPECT_EQ(Open(0).questIndex, 0);
  EXPECT_EQ(Open(0).currentReachValue, 0);
  EXPECT_EQ(Open(2).questIndex, 5);
  EXPECT_EQ(Open(2).reachValue, 15);
  EXPECT_EQ(Open(2).currentReachValue, 7);
  EXPECT_FALSE(Open(2).isCompleted);
  EXPECT_TRUE(Open(1).isCompleted);
  EXPECT_TRUE(qm.IsAnyQuestCompleted());
  EXPECT_EQ(QuestManager::ValueKey(2, 5), "Slot2QuestValue5");
  EXPECT_EQ(QuestManager::SlotKey(2), "QuestSlot2");
}

TEST_F(Quests, ClaimingMovesOnAndTheLastQuestWrapsToTheMiddleWithProgressCleared) {
  std::vector<Quest> list;
  for (int k = 0; k < 7; ++k) list.push_back(Make(QuestType::EatFruit, 100 + k));
  SetSlots({list, list});
  prefs.SetInt("Slot1QuestValue3", 40);  // the other slot keeps its progress

  // The quest stood at 0 of 100 and still moves on: QuestUP does not ask for completion, so that
  // check belongs to its caller, as in the quest menu's claim.
  qm.QuestUP(0);
  EXPECT_EQ(prefs.GetInt("QuestSlot0"), 1);
  EXPECT_EQ(Open(0).questIndex, 1);

  prefs.SetInt("QuestSlot0", 6);  // the last of seven
  // Each quest of the slot gets leftover progress, so the loop below can tell clearing the whole
  // slot from clearing just one key.
  for (int k = 0; k < 7; ++k) prefs.SetInt(QuestManager::ValueKey(0, k), 50 + k);
  // The profile was changed behind the manager's back, so the open quests must be read again
  // before claiming.
  qm.CheckCurrentQuests();
  qm.QuestUP(0);
  // Integer division gives 7 / 2 = 3, so after the first run through the list the slot repeats
  // quests 3 to 6. Without the clearing, quest 3 would open with its old 53 of 103 already done.
  EXPECT_EQ(prefs.GetInt("QuestSlot0"), 3) << "7 / 2";
  EXPECT_EQ(Open(0).questIndex, 3);
  EXPECT_EQ(Open(0).currentReachValue, 0);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(prefs.GetInt(QuestManager::ValueKey(0, k)), 0) << k;
  EXPECT_EQ(prefs.GetInt("Slot1QuestValue3"), 40);
  EXPECT_EQ(prefs.GetInt("QuestSlot1"), 0);
}

TEST_F(Quests, AStoredIndexOutsideTheListOpensTheFirstQuest) {
  // A list that has become shorter than the stored index must not be read past its end; the index
  // is also put back to 0 in the profile, not just in memory.
  prefs.SetInt("QuestSlot0", 40);
  SetSlots({{Make(QuestType::UseBomb, 3), Make(QuestType::UseBoost, 3)}});
  EXPECT_EQ(Open(0).questIndex, 0);
  EXPECT_EQ(prefs.GetInt("QuestSlot0"), 0);
}

TEST_F(Quests, AReachPlaceQuestCompletesAtItsPlace) {
  // The rank is read from the player, not from the last argument of ProgressQuest, which is 0 in
  // these calls.
  BootAndPlay(GameMode::FFA);
  SetSlots({{Make(QuestType::ReachPlace, 5, true), Make(QuestType::UseBomb, 3)}});
  // A lambda, so that each check computes the bar from the quest as it is at that moment.
  auto bar = [&] { return QuestManager::QuestProgressBar(Open(0)); };
  EXPECT_EQ(bar().value, 0);
  EXPECT_EQ(bar().maximum, 1);

  // Place 7 falls short of place 5, and no partial progress is recorded.
  player().currentRank = 7;
  qm.ProgressQuest(QuestType::ReachPlace, GameMode::FFA, 0);
  EXPECT_EQ(bar().value, 0);
  EXPECT_FALSE(Open(0).isCompleted);

  player().currentRank = 5;
  qm.ProgressQuest(QuestType::ReachPlace, GameMode::FFA, 0);
  EXPECT_EQ(bar().value, 1);
  EXPECT_EQ(bar().maximum, 1);
  // The stored value is the place, 5, while the bar shows 1 of 1; code that displays this quest
  // must go through QuestProgressBar.
  EXPECT_EQ(Open(0).currentReachValue, 5);
  EXPECT_TRUE(Open(0).isCompleted);
  // Completion writes to the profile at once, with no call to SaveProgress.
  EXPECT_EQ(prefs.GetInt("Slot0QuestValue0"), 5);
}

TEST_F(Quests, OneGameQuestsStartOverAtTheEndOfAMatch) {
  SetSlots({{Make(QuestType::EatFruit, 300, true), Make(QuestType::UseBomb, 3)},
            {Make(QuestType::EatFruit, 300, false), Make(QuestType::UseBomb, 3)},
            {Make(QuestType::UseBomb, 2, true), Make(QuestType::UseBoost, 3)}});
  // The 250 fruits leave slots 0 and 1 short of 300. The two bombs finish slot 2 only, because the
  // bomb quests of the other slots are second in their lists and not open.
  for (int i = 0; i < 250; ++i) qm.ProgressQuest(QuestType::EatFruit, GameMode::FFA, 0);
  for (int i = 0; i < 2; ++i) qm.ProgressQuest(QuestType::UseBomb, GameMode::FFA, 0);
  ASSERT_EQ(Open(0).currentReachValue, 250);
  ASSERT_TRUE(Open(2).isCompleted);

  // Three outcomes at the end of a match: unfinished one-game progress is dropped from memory and
  // profile, unfinished progress that may span matches is saved, and a completed quest is kept
  // until it is claimed.
  qm.SaveProgress();
  EXPECT_EQ(Open(0).currentReachValue, 0) << "unfinished in one game: over";
  EXPECT_EQ(prefs.GetInt("Slot0QuestValue0"), 0);
  EXPECT_EQ(Open(1).currentReachValue, 250);
  EXPECT_EQ(prefs.GetInt("Slot1QuestValue0"), 250);
  EXPECT_EQ(Open(2).currentReachValue, 2) << "a completed one-game quest stays completed";
  EXPECT_EQ(prefs.GetInt("Slot2QuestValue0"), 2);

  // Reading everything back proves that the 250 reached the profile and was not merely still in
  // memory.
  qm.CheckCurrentQuests();  // as at the next start
  EXPECT_EQ(Open(1).currentReachValue, 250);
}

TEST_F(Quests, EarnedCoinsClampAtTheTargetAndCompleteAtOnce) {
  SetSlots({{Make(QuestType::EarnCoin, 500, false, GameMode::FFA, "Earn {0} coins"), Make(QuestType::UseBomb, 3)}});
  // For this type the last argument is the amount earned. 480 + 70 = 550 is cut to the target of
  // 500, so the stored value and the text do not overshoot.
  qm.ProgressQuest(QuestType::EarnCoin, GameMode::FFA, 480);
  EXPECT_FALSE(Open(0).isCompleted);
  EXPECT_TRUE(shown.empty());
  qm.ProgressQuest(QuestType::EarnCoin, GameMode::FFA, 70);
  EXPECT_EQ(Open(0).currentReachValue, 500);
  EXPECT_TRUE(Open(0).isCompleted);
  EXPECT_EQ(prefs.GetInt("Slot0QuestValue0"), 500);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "EARN 500 COINS");
  // Completed quests are not announced again.
  qm.ProgressQuest(QuestType::EarnCoin, GameMode::FFA, 70);
  // Further events leave a completed quest alone: no second banner, and no change to its value.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(Open(0).currentReachValue, 500);
}

TEST_F(Quests, OneEventAdvancesEverySlotOfItsType) {
  SetSlots({{Make(QuestType::EatMonster, 3), Make(QuestType::UseBomb, 3)},
            {Make(QuestType::UseBoost, 3), Make(QuestType::UseBomb, 3)},
            {Make(QuestType::EatMonster, 5, true), Make(QuestType::UseBomb, 3)}});
  // Each call counts as one monster although the amount passed is 0. Both matching slots advance,
  // whether or not they are one-game quests, and the slot of another type stays at 0.
  qm.ProgressQuest(QuestType::EatMonster, GameMode::FFA, 0);
  qm.ProgressQuest(QuestType::EatMonster, GameMode::FFA, 0);
  EXPECT_EQ(Open(0).currentReachValue, 2);
  EXPECT_EQ(Open(1).currentReachValue, 0);
  EXPECT_EQ(Open(2).currentReachValue, 2);
}

TEST_F(Quests, ProgressRulesByType) {
  BootAndPlay(GameMode::FFA);
  SetSlots({{Make(QuestType::PlayGameMode, 2, false, GameMode::Tag), Make(QuestType::UseBomb, 3)},
            {Make(QuestType::ReachScore, 3000, true), Make(QuestType::UseBomb, 3)},
            {Make(QuestType::SurviveTime, 3, true), Make(QuestType::UseBomb, 3)}});
  // The quest asks for Tag, so a started FFA match does not count towards it.
  qm.ProgressQuest(QuestType::PlayGameMode, GameMode::FFA, 0);
  EXPECT_EQ(Open(0).currentReachValue, 0) << "another mode";
  qm.ProgressQuest(QuestType::PlayGameMode, GameMode::Tag, 0);
  EXPECT_EQ(Open(0).currentReachValue, 1);

  player().maxScore = 2400;
  qm.ProgressQuest(QuestType::ReachScore, GameMode::FFA, 0);
  EXPECT_EQ(Open(1).currentReachValue, 2400) << "the best score of this life";
  // The score replaces the progress instead of adding to it: 2400 followed by 3200 gives 3200, cut
  // to 3000, and not 5600.
  player().maxScore = 3200;
  qm.ProgressQuest(QuestType::ReachScore, GameMode::FFA, 0);
  EXPECT_EQ(Open(1).currentReachValue, 3000);
  EXPECT_TRUE(Open(1).isCompleted);
  player().maxScore = 0;  // a new life does not take a completed quest back
  qm.ProgressQuest(QuestType::ReachScore, GameMode::FFA, 0);
  EXPECT_EQ(Open(1).currentReachValue, 3000);

  // 179.9 s is just under three minutes and counts as 2; 180 s makes 3 and completes the quest.
  player().timeAlive = 179.9f;
  qm.ProgressQuest(QuestType::SurviveTime, GameMode::FFA, 0);
  EXPECT_EQ(Open(2).currentReachValue, 2) << "whole minutes";
  player().timeAlive = 180.f;
  qm.ProgressQuest(QuestType::SurviveTime, GameMode::FFA, 0);
  EXPECT_TRUE(Open(2).isCompleted);
}

TEST_F(Quests, TheBannerShowsOnTheLayerInSightForTwoSeconds) {
  SetSlots({{Make(QuestType::UseBomb, 1), Make(QuestType::UseBoost, 3)},
            {Make(QuestType::UseBoost, 1), Make(QuestType::UseBomb, 3)}});
  // The place of the banner is chosen when the quest completes, so this must be set before the
  // progress call.
  menuLayer = false;  // in a match
  qm.ProgressQuest(QuestType::UseBomb, GameMode::FFA, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, Banner::Hud);
  EXPECT_EQ(qm.bannerPlace, Banner::Hud);
  // 1.9 s and then 2.1 s in all bracket the two seconds, after which bannerPlace returns to None.
  StepSeconds(1.9);
  EXPECT_EQ(qm.bannerPlace, Banner::Hud);
  StepSeconds(0.2);
  EXPECT_EQ(qm.bannerPlace, Banner::None);

  menuLayer = true;  // in the menus
  qm.ProgressQuest(QuestType::UseBoost, GameMode::FFA, 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].first, Banner::Menu);
  EXPECT_EQ(shown[1].second, "DO IT 1 TIMES");
}

TEST_F(Quests, TextsNameTheirModeAndAreUpperCase) {
  SetSlots(
      {{Make(QuestType::PlayGameMode, 3, false, GameMode::Tag, "Play {1} games of {0}"), Make(QuestType::UseBomb, 3)},
       {Make(QuestType::WinBattleRoyale, 2, false, GameMode::BattleRoyale, "Win {0} games of {1}"),
        Make(QuestType::UseBomb, 3)},
       {Make(QuestType::EatFruit, 200, false, GameMode::Teams, "Eat {0} fruits (ça va, straße)"),
        Make(QuestType::UseBomb, 3)}});
  EXPECT_EQ(qm.GetQuestContentText(0), "PLAY 3 GAMES OF TAG");
  EXPECT_EQ(qm.GetQuestContentText(1), "WIN 2 GAMES OF BATTLE ROYALE");
  EXPECT_EQ(qm.GetQuestContentText(2), "EAT 200 FRUITS (ÇA VA, STRAßE)");
  struct Case {
    const char* text;
    const char* upper;
  };
  // Capitals are mapped character by character and not by a fixed offset: ÿ becomes Ÿ, which lies
  // outside the Latin-1 block, and accented Greek letters have irregular distances. ß stays as it
  // is because its usual capital form is two letters, and characters without case pass through.
  const Case cases[] = {{"привет ёж", "ПРИВЕТ ЁЖ"},
                        {"zażółć gęślą", "ZAŻÓŁĆ GĘŚLĄ"},
                        {"ışık ÿ", "IŞIK Ÿ"},
                        {"γειά όλοι", "ΓΕΙΆ ΌΛΟΙ"},
                        {"攻略 3 回", "攻略 3 回"}};
  for (const Case& c : cases) EXPECT_EQ(QuestManager::UpperCaseEnUS(c.text), c.upper) << c.text;
  EXPECT_EQ(qm.GetGameModeName(GameMode::FFA), "CLASSICS");
  // Last has no display name and yields an empty string.
  EXPECT_EQ(qm.GetGameModeName(GameMode::Last), "");
}

// The committed lists are what the generator makes of the authored creators, and they keep the
// generator's rules.
TEST(QuestData, TheCommittedListsAreTheGeneratedOnes) {
  Engine engine;
  QuestManager made;
  // Filled in by the load below. The seed belongs to the authored file, so the same creators give
  // the same lists on each run, which is what makes an exact comparison possible.
  uint64_t seed = 0;
  std::string error;
  ASSERT_TRUE(made.LoadQuestCreators(DataPath(DefaultDataDir(), "quest_creators.json"), seed, error)) << error;
  Random random(seed);
  made.CreateQuests(random);
  // Binary mode turns off newline translation, so the texts are compared byte for byte.
  std::ifstream in(DataPath(DefaultDataDir(), "quests.json"), std::ios::binary);
  std::string committed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(made.QuestSlotsJson(), committed) << "run `bash scripts/make-quests` and commit data/quests.json";

  QuestManager loaded;
  ASSERT_TRUE(loaded.LoadQuests(DataPath(DefaultDataDir(), "quests.json"), error)) << error;
  ASSERT_EQ(loaded.questSlots.size(), static_cast<size_t>(made.questSlotCount));
  for (size_t s = 0; s < loaded.questSlots.size(); ++s) {
    const auto& quests = loaded.questSlots[s].quests;
    const auto& creators = made.questCreatorSlots[s].questCreatorValues;
    size_t n = creators.size();
    // This rounds up to whole passes over the creators. With 20 quests wanted and 6 creators, (20
    // + 5) / 6 = 4 passes make 24 quests, so a list can be longer than questCount.
    size_t passes = (static_cast<size_t>(made.questCount) + n - 1) / n;
    EXPECT_EQ(quests.size(), n * passes) << "slot " << s;
    for (size_t k = 0; k < quests.size(); ++k) {
      const Quest& q = quests[k];
      SCOPED_TRACE("slot " + std::to_string(s) + " quest " + std::to_string(k));
      EXPECT_EQ(q.questIndex, static_cast<int>(k));
      EXPECT_GE(q.reachValue, 1);
      if (k > 0) {
        // Two neighbours may share a type only if one of them is a one-game quest and the other is
        // not. This also holds where one pass meets the next.
        EXPECT_FALSE(q.questType == quests[k - 1].questType && q.inOneGame == quests[k - 1].inOneGame);
      }
      if (q.questType == QuestType::ReachScore) {
        EXPECT_EQ(q.reachValue % 1500, 0);
      }
      if (q.questType == QuestType::ReachPlace) {
        EXPECT_LE(q.reachValue, 15);
      }
      if (q.questType == QuestType::EarnCoin) {
        // The rounding step depends on the kind: one-game targets are smaller and use the finer
        // step of 100.
        EXPECT_EQ(q.reachValue % (q.inOneGame ? 100 : 500), 0);
      }
      if (q.questType == QuestType::EatFruit) {
        EXPECT_EQ(q.reachValue % (q.inOneGame ? 100 : 200), 0);
      }
      if (q.questType == QuestType::WinBattleRoyale || q.questType == QuestType::EatMonsterBattleRoyale) {
        EXPECT_EQ(q.gameMode, GameMode::BattleRoyale);
      }
      EXPECT_EQ(q.rewardValue % 10, 0);
    }
    // Every creator entry appears once in every pass.
    for (size_t p = 0; p < passes; ++p) {
      // Counting type and one-game flag as a pair, exactly 1 catches a missing entry as well as a
      // doubled one. It also means no two creators of a slot may share the same pair.
      std::multiset<std::pair<int, bool>> kinds;
      for (size_t k = p * n; k < (p + 1) * n; ++k)
        kinds.emplace(static_cast<int>(quests[k].questType), quests[k].inOneGame);
      for (const auto& c : creators) EXPECT_EQ(kinds.count({static_cast<int>(c.questType), c.inOneGame}), 1u);
    }
  }
}

TEST(QuestData, ReachAndRewardFollowThePassBands) {
  Engine engine;
  QuestManager qm;
  qm.questSlotCount = 1;
  // Two creators give (16 + 1) / 2 = 8 passes.
  qm.questCount = 16;  // eight passes of two
  QuestManager::QuestCreatorValues boost;
  boost.questType = QuestType::UseBoost;
  boost.questNameFormat = "Boost {0} times";
  boost.minReachValue = 1;
  boost.maxReachValue = 1000;
  // A top reward of 2000 for a top reach of 1000 pays 2 per unit of reach.
  boost.maxRewardValue = 2000;
  QuestManager::QuestCreatorValues place = boost;
  place.questType = QuestType::ReachPlace;
  place.maxReachValue = 15;
  // 150 for a reach of 15 pays 10 per unit; the lower bound of 1 comes from the copied boost
  // values.
  place.maxRewardValue = 150;
  qm.questCreatorSlots = {{{boost, place}}};
  Random random(99);
  qm.CreateQuests(random);
  ASSERT_EQ(qm.questSlots.size(), 1u);
  const auto& quests = qm.questSlots[0].quests;
  ASSERT_EQ(quests.size(), 16u);
  // One band per pass, here out of a top reach of 1000: the first pass draws 50 to 100, which is 5
  // to 10 percent, and the last draws 500 to 1000. Several bands overlap, so a later quest is not
  // necessarily harder than the one before.
  const std::pair<int, int> boostBands[] = {{50, 100},  {100, 250}, {200, 350}, {300, 500},
                                            {300, 500}, {400, 750}, {400, 750}, {500, 1000}};
  for (size_t k = 0; k < quests.size(); ++k) {
    const Quest& q = quests[k];
    // Each pass holds both kinds in either order, so k / 2 is the pass: quests 6 and 7 both belong
    // to pass 3, with the band 300 to 500.
    auto band = boostBands[k / 2];
    if (q.questType == QuestType::UseBoost) {
      EXPECT_GE(q.reachValue, band.first) << k;
      EXPECT_LE(q.reachValue, band.second) << k;
      // The reward is rounded down to tens by integer division: a reach of 87 gives 174, then 17 *
      // 10 = 170.
      EXPECT_EQ(q.rewardValue, (q.reachValue * 2) / 10 * 10) << k;
    } else {
      // The place is 16 minus the drawn reach; the reward follows the drawn reach.
      int drawn = 16 - q.reachValue;
      EXPECT_GE(drawn, 1);
      EXPECT_LE(drawn, 15);
      EXPECT_EQ(q.rewardValue, (drawn * 10) / 10 * 10) << k;
    }
  }
}

}  // namespace
}  // namespace mu::testing
