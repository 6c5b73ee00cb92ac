// Bot identities and the player's skill level.
#include <limits>
#include <map>

#include "core/core_world.h"
#include "ai/ai_controller.h"
#include "core/nick_name_list.h"
#include "services/analytics_manager.h"

namespace mu::testing {
namespace {

using Skill = GameManager::SkillLevel;
using Mode = GameManager::GameMode;

// Checks how match scores move the player's skill level, and how that level and random draws shape
// the bots' skill, skin, font, nickname and starting mass. The fixture tests run on the world that
// CoreWorld builds from the shipped data; most call Boot first, then drive the game manager
// directly and read results from its fields or the profile. AddMatch feeds one score through the
// skill step, whose running sum and countdown persist in the profile between calls, so the order
// of matches within a test matters. Random draws are checked as frequencies over thousands of
// calls. The nickname list tests at the end need no match world.
class BotIdentity : public CoreWorld {
 protected:
  int Pref(const char* key) { return prefs.GetInt(key); }
  // One match's score through the end menu's skill step.
  void AddMatch(int score, Mode mode = Mode::FFA) {
    // Mode and score must both be in place before the check, which scales the score by mode and
    // writes the scaled value back to lastPlayerMaxScore.
    gm().currentGameMode = mode;
    gm().lastPlayerMaxScore = score;
    gm().CheckLast5ScoreSum();
  }
};

TEST_F(BotIdentity, FirstCountedMatchDecidesTheLevel) {
  Boot();
  gm().CheckPlayerSkill();
  EXPECT_EQ(gm().currentPlayerSkill, Skill::Beginner);
  // On a fresh profile no countdown is running, so this single match decides: 9000 falls in the
  // Normal band, the sum is cleared and a countdown of 3 begins.
  AddMatch(9000);
  EXPECT_EQ(gm().currentPlayerSkill, Skill::Normal);
  EXPECT_EQ(Pref("PlayerSkill"), 1);
  EXPECT_EQ(Pref("SkillPlayCount"), 3);
  EXPECT_EQ(Pref("Last5ScoreSum"), 0);
}

TEST_F(BotIdentity, A30000MatchMakesAProfessional) {
  Boot();
  AddMatch(30000);
  EXPECT_EQ(gm().currentPlayerSkill, Skill::Professional);
  EXPECT_EQ(Pref("PlayerSkill"), 2);
  EXPECT_EQ(Pref("SkillPlayCount"), 3);
}

TEST_F(BotIdentity, SmallScoresAreIgnoredAndBattleRoyaleCountsMore) {
  Boot();
  // With a countdown running, a counted match only adds to the sum and takes one off the count,
  // which makes ignored matches visible as an unchanged 3.
  prefs.SetInt("SkillPlayCount", 3);
  AddMatch(150);
  EXPECT_EQ(Pref("Last5ScoreSum"), 0);
  EXPECT_EQ(Pref("SkillPlayCount"), 3);
  // 200 is still too small to count; the later sum of 1750 confirms that nothing of it was added.
  AddMatch(200);
  EXPECT_EQ(Pref("SkillPlayCount"), 3);
  // Battle royale multiplies the score by 1.75, so 1000 becomes 1750 both in the sum and in
  // lastPlayerMaxScore.
  AddMatch(1000, Mode::BattleRoyale);
  EXPECT_EQ(Pref("Last5ScoreSum"), 1750);
  EXPECT_EQ(gm().lastPlayerMaxScore, 1750);
  EXPECT_EQ(Pref("SkillPlayCount"), 2);
}

TEST_F(BotIdentity, CountdownPromotesABeginnerAtOnceAndDecidesOnTheWholeSum) {
  Boot();
  prefs.SetInt("SkillPlayCount", 3);
  AddMatch(5000);
  EXPECT_EQ(gm().currentPlayerSkill, Skill::Beginner);
  EXPECT_EQ(Pref("SkillPlayCount"), 2);
  AddMatch(4000);  // sum 9000: Normal at once, the countdown goes on
  EXPECT_EQ(gm().currentPlayerSkill, Skill::Normal);
  EXPECT_EQ(Pref("PlayerSkill"), 1);
  EXPECT_EQ(Pref("SkillPlayCount"), 1);
  EXPECT_EQ(Pref("Last5ScoreSum"), 9000);
  // The sum reaches 12000, still Normal, and the countdown hits 0 without a decision; that falls
  // to the next counted match.
  AddMatch(3000);
  EXPECT_EQ(Pref("SkillPlayCount"), 0);
  AddMatch(16000);  // sum 28000 > 24003: Professional at once
  EXPECT_EQ(gm().currentPlayerSkill, Skill::Professional);
  EXPECT_EQ(Pref("Last5ScoreSum"), 0);
  EXPECT_EQ(Pref("SkillPlayCount"), 3);
}

TEST_F(BotIdentity, DecisionAfterTheCountdownUsesTheBands) {
  struct Case { int sum; Skill start; Skill decided; };
  const Case cases[] = {{7000, Skill::Normal, Skill::Beginner},
                        {8001, Skill::Normal, Skill::Normal},
                        {15000, Skill::Professional, Skill::Normal},
                        {24001, Skill::Normal, Skill::Professional}};
  Boot();
  for (const Case& c : cases) {
    // Stored 500 short, so that the counted match of 500 lands exactly on the sum under test, for
    // example 6500 + 500 = 7000. A count of 0 makes that match the deciding one, which can also
    // lower the level.
    prefs.SetInt("Last5ScoreSum", c.sum - 500);
    prefs.SetInt("SkillPlayCount", 0);
    gm().currentPlayerSkill = c.start;
    AddMatch(500);
    EXPECT_EQ(gm().currentPlayerSkill, c.decided) << c.sum;
    EXPECT_EQ(Pref("PlayerSkill"), static_cast<int>(c.decided)) << c.sum;
  }
}

// The sum lives in the profile, where a hand edit can put anything: it saturates, never wraps.
TEST_F(BotIdentity, AHandEditedHugeSumSaturatesInsteadOfWrappingRound) {
  Boot();
  for (int stored : {std::numeric_limits<int>::max() - 100, std::numeric_limits<int>::max()}) {
    prefs.SetInt("Last5ScoreSum", stored);
    // The countdown is still at 2, so the cleared sum shows an immediate promotion. A wrapped sum
    // would be negative and could not reach Professional.
    prefs.SetInt("SkillPlayCount", 2);
    gm().currentPlayerSkill = Skill::Beginner;
    AddMatch(5000);
    EXPECT_EQ(gm().currentPlayerSkill, Skill::Professional) << stored;
    EXPECT_EQ(Pref("Last5ScoreSum"), 0) << stored;
  }
}

TEST_F(BotIdentity, SkillAnalyticsEventOncePerLevel) {
  Boot();
  gm().CheckPlayerSkill();
  gm().CheckPlayerSkill();
  EXPECT_EQ(DesignEvents("PlayerSkill:"), 1);
  // This profile flag marks the level as reported, which is why the second check adds no event.
  EXPECT_EQ(Pref("GA_PlayerSkill_Beginner"), 1);
  prefs.SetInt("PlayerSkill", 7);  // outside the levels: nothing is sent
  gm().CheckPlayerSkill();
  EXPECT_EQ(DesignEvents("PlayerSkill:"), 1);
}

TEST_F(BotIdentity, BotSkillDistributionFollowsThePlayersLevel) {
  Boot();
  PlayerController* bot = gm().playerList[3];
  struct Case { Skill player; bool battleRoyale; double beginner, normal, professional; };
  const Case cases[] = {
      {Skill::Beginner, false, 0.60, 0.30, 0.10},     {Skill::Normal, false, 0.45, 0.42, 0.13},
      {Skill::Professional, false, 0.12, 0.28, 0.60}, {Skill::Beginner, true, 0.30, 0.45, 0.25},
      {Skill::Normal, true, 0.20, 0.45, 0.35},        {Skill::Professional, true, 0.15, 0.40, 0.45},
  };
  // With 6000 draws the standard deviation of a share is at most about 0.0065, so the 0.03
  // tolerance leaves over four deviations.
  const int n = 6000;
  for (const Case& c : cases) {
    gm().currentPlayerSkill = c.player;
    std::map<Skill, int> counts;
    for (int i = 0; i < n; ++i) {
      if (c.battleRoyale) gm().SetBattleRoyaleAISkill(bot); else gm().SetAISkill(bot);
      ++counts[bot->aiController->skillLevel];
    }
    EXPECT_NEAR(counts[Skill::Beginner] / double(n), c.beginner, 0.03) << int(c.player) << c.battleRoyale;
    EXPECT_NEAR(counts[Skill::Normal] / double(n), c.normal, 0.03) << int(c.player) << c.battleRoyale;
    EXPECT_NEAR(counts[Skill::Professional] / double(n), c.professional, 0.03) << int(c.player) << c.battleRoyale;
  }
  // Any other player level: bots are beginners outside battle royale and keep theirs inside.
  gm().currentPlayerSkill = Skill::Last;
  bot->aiController->skillLevel = Skill::Professional;
  // The battle royale call has to come first, because SetAISkill overwrites the Professional level
  // that this step expects to survive.
  gm().SetBattleRoyaleAISkill(bot);
  EXPECT_EQ(bot->aiController->skillLevel, Skill::Professional);
  gm().SetAISkill(bot);
  EXPECT_EQ(bot->aiController->skillLevel, Skill::Beginner);
}

TEST_F(BotIdentity, SkinTypeOfTheSecondDraw) {
  struct Case { float v; SkinType type; };
  // Each band includes its lower bound: 0.2599 is still Classic and 0.26 already Glasses. Exactly
  // 0 and everything tested from 0.96 up give Elite.
  const Case cases[] = {{0.f, SkinType::Elite},       {0.01f, SkinType::Classic}, {0.2599f, SkinType::Classic},
                        {0.26f, SkinType::Glasses},   {0.45f, SkinType::Moving},  {0.63f, SkinType::Premium},
                        {0.75f, SkinType::Special},   {0.83f, SkinType::Mask},    {0.91f, SkinType::Country},
                        {0.9599f, SkinType::Country}, {0.96f, SkinType::Elite},   {1.f, SkinType::Elite}};
  for (const Case& c : cases) EXPECT_EQ(GameManager::SkinTypeForDraw(c.v), c.type) << c.v;
}

TEST_F(BotIdentity, NicknamesFontsAndSkinsComeFromTheCatalogue) {
  Boot();
  PlayerController* bot = gm().playerList[2];
  int hidden = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    gm().ChangeAiNickname(bot);
    // A hidden nickname is a single space, not an empty string.
    if (bot->playerName == " ") ++hidden;
  }
  EXPECT_NEAR(hidden / double(n), 0.15, 0.025);

  int classicFirst = 0;
  for (int i = 0; i < n; ++i) {
    const ItemData* skin = gm().CheckAIRandomSkin(bot);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(bot->currentSkinType, GameManager::GetSkinType(skin->itemName)) << skin->itemName;
    if (skin->itemName == "Skin0") ++classicFirst;
  }
  // u <= 0.15 gives Skin0, and a Classic draw can give it again.
  EXPECT_GT(classicFirst / double(n), 0.15);

  // v <= 0.35 gives font 0, the uniform pick any entry; faces may be shared between entries.
  const std::string face0 = world.catalogue.FontEntry(0)->itemFontValue.name;
  int sameFace = 0;
  // Entry 0 matches itself, so sameFace is at least 1.
  for (int i = 0; i < world.catalogue.FontCount(); ++i) sameFace += world.catalogue.FontEntry(i)->itemFontValue.name == face0;
  int fontZero = 0;
  for (int i = 0; i < n; ++i) {
    gm().ChangeAINicknameFont(bot);
    fontZero += bot->nickNameFontName == face0 ? 1 : 0;
  }
  // Either draw can yield the first face. With 10 entries of which 2 share it, the share would be
  // 0.35 + 0.65 * 2 / 10 = 0.48.
  double expected = 0.35 + 0.65 * sameFace / world.catalogue.FontCount();
  EXPECT_NEAR(fontZero / double(n), expected, 0.03);
}

TEST_F(BotIdentity, RandomStartingMassStaysBelowTheMaximum) {
  Boot();
  PlayerController* bot = gm().playerList[9];
  // Both start outside the possible range, so the first draw replaces them.
  int lo = 1 << 30, hi = -1;
  for (int i = 0; i < 3000; ++i) {
    gm().SetRandomAiInfo(bot, 200);
    lo = std::min(lo, bot->currentMass);
    hi = std::max(hi, bot->currentMass);
  }
  EXPECT_EQ(lo, 0);
  // The maximum is exclusive: 200 allows masses from 0 to 199.
  EXPECT_EQ(hi, 199);
}

TEST(NickNames, ShippedListHasItsShape) {
  std::string error;
  ASSERT_TRUE(NickNameList::Load(DataPath(DefaultDataDir(), "nicknames.json"), error)) << error;
  const auto& names = NickNameList::nameList();
  ASSERT_EQ(names.size(), 964u);
  std::map<std::string, int> seen;
  int cyrillic = 0;
  for (const std::string& s : names) {
    // Length is counted in characters, since a Cyrillic letter takes two bytes in UTF-8.
    size_t len = NickNameList::CharacterCount(s);
    EXPECT_GE(len, 1u);
    EXPECT_LE(len, 16u) << s;
    ++seen[s];
    // 0xD0 and 0xD1 are the UTF-8 lead bytes of the basic Cyrillic letters. Without the cast, a
    // signed char would be negative and never equal them.
    cyrillic += (static_cast<unsigned char>(s[0]) == 0xD0 || static_cast<unsigned char>(s[0]) == 0xD1) ? 1 : 0;
  }
  EXPECT_LT(seen.size(), names.size());  // some names occur twice
  EXPECT_GE(cyrillic, 5);
}

TEST(NickNames, AWrongCountIsAConfigurationError) {
  TempDir dir;
  std::string path = dir.str() + "/nicknames.json";
  FILE* f = std::fopen(path.c_str(), "w");
  // Valid JSON with the right key, so only the number of names can make the load fail.
  std::fputs("{\"nameList\": [\"Ann\", \"Bo\"]}", f);
  // Closing flushes the buffered text to disk before Load reads it.
  std::fclose(f);
  std::string error;
  EXPECT_FALSE(NickNameList::Load(path, error));
  // The message has to name both the file and the key, so that whoever edits the data can find the
  // mistake.
  EXPECT_NE(error.find("nicknames.json"), std::string::npos) << error;
  EXPECT_NE(error.find("nameList"), std::string::npos) << error;
}

}  // namespace
}  // namespace mu::testing
