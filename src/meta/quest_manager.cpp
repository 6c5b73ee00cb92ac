/*
 * Keeps one open quest per slot, counts game events towards it and shows a banner when its goal is
 * reached. LoadQuests fills the slots' lists, after which Initialize copies each slot's open quest
 * and its stored count into currentQuests. ProgressQuest changes the counts in memory,
 * SaveProgress writes them to the prefs, and QuestUP moves a slot on to its next quest. A separate
 * authoring path reads generator settings with LoadQuestCreators, builds lists with CreateQuests
 * and writes them with QuestSlotsJson in the form LoadQuests reads.
 */
#include "meta/quest_manager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "actor/player_controller.h"
#include "platform/config.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "services/audio_manager.h"

namespace mu {

// The first manager constructed takes this pointer. A second one does not replace it, and its
// destructor leaves the pointer alone.
QuestManager* QuestManager::instance = nullptr;

namespace {

constexpr float kBannerSeconds = 2.f;

// Indexed by the value of QuestType, so the order must follow the enum. The same strings are the
// spelling used in the config files.
const char* const kQuestTypeNames[] = {"PlayGame",
                                       "PlayGameMode",
                                       "ReachScore",
                                       "ReachPlace",
                                       "EatFruit",
                                       "EatJunkFood",
                                       "EatMonster",
                                       "EatMonsterWithGhost",
                                       "EatMonsterBattleRoyale",
                                       "SurviveTime",
                                       "UseBomb",
                                       "UseBoost",
                                       "GhostSlow",
                                       "CollectGhostBonus",
                                       "WinBattleRoyale",
                                       "EarnCoin"};
// Catches a type added without a name; it compares counts, so two swapped names would still pass.
static_assert(std::size(kQuestTypeNames) == static_cast<size_t>(QuestType::Last));

// Both tables are indexed by enum value as well: the loaders cast a found index to GameMode or
// QuestRewardType, and QuestSlotsJson goes the other way.
const char* const kModeNames[] = {"FFA", "Teams", "Tag", "BattleRoyale"};
const char* const kRewardNames[] = {"Gem", "Coin"};

// Index of `name` in a name table, or -1.
template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// The capital of a two-byte code point: Latin-1, Latin Extended-A (the pairs), Greek and
// Cyrillic small letters; any other code point is its own.
uint32_t UpperCodePoint(uint32_t cp) {
  // 0xE9 (e acute) becomes 0xC9. 0xF7 is the division sign, and the same offset would turn it into
  // the multiplication sign.
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  // The capital of y with diaeresis lies outside Latin-1, so the fixed offset does not reach it.
  if (cp == 0xFF) return 0x178;
  if (cp == 0x131) return 'I';  // dotless i
  // The excluded code points are not part of a pair. Without the exclusion 0x149 and 0x17F would
  // pass for small letters and turn into their neighbours 0x148 and 0x17E.
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
    // Most pairs are (even capital, odd small); 0x139..0x148 and 0x179..0x17E are (odd, even).
    bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    // 0x101 is odd in an ordinary pair, so it is small and gives 0x100; 0x142 is even in the
    // shifted range and gives 0x141.
    bool small = oddUpper ? cp % 2 == 0 : cp % 2 == 1;
    return small ? cp - 1 : cp;
  }
  // 0x3C2 is the final sigma; the offset would land on 0x3A2, which is not a letter.
  if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 0x20;
  if (cp == 0x3AC) return 0x386;  // Greek with tonos
  if (cp >= 0x3AD && cp <= 0x3AF) return cp - 0x25;
  if (cp == 0x3CC) return 0x38C;
  if (cp == 0x3CD || cp == 0x3CE) return cp - 0x3F;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

}  // namespace

// ASCII, Latin-1, Latin Extended-A (the pairs), Greek and Cyrillic small letters; anything else is
// left as written.
std::string QuestManager::UpperCaseEnUS(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Writes a code point back as UTF-8. The result can be shorter than the input, since the
  // two-byte dotless i comes back as the one-byte 'I'.
  auto put = [&out](uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : static_cast<char>(c);
      ++i;
      continue;
    }
    // Two-byte sequences only; longer ones (CJK, emoji) have no case and are copied.
    if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      // Joins the low five bits of the lead byte with the low six of the next: C3 A9 gives 0xE9,
      // whose capital 0xC9 is written as C3 89.
      uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      put(UpperCodePoint(cp));
      i += 2;
      continue;
    }
    // Longer sequences pass through byte by byte. Their continuation bytes have the form 10xxxxxx,
    // so none of them is mistaken for a two-byte lead.
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

namespace {

// Cuts a value down to a multiple of `step`.
int DownTo(int value, int step) { return value - value % step; }

}  // namespace

QuestManager::QuestManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

QuestManager::~QuestManager() {
  if (instance == this) instance = nullptr;
}

const char* QuestManager::QuestTypeName(QuestType type) {
  // A negative value turns into a huge index here, so it gets the empty name just like
  // QuestType::Last.
  auto i = static_cast<size_t>(type);
  return i < std::size(kQuestTypeNames) ? kQuestTypeNames[i] : "";
}

// The pref under this key holds the index of the slot's open quest.
std::string QuestManager::SlotKey(int slot) { return "QuestSlot" + std::to_string(slot); }

// Each quest of a slot has its own stored count, for example "Slot1QuestValue3". Changing the
// format of either key would orphan the progress players have saved.
std::string QuestManager::ValueKey(int slot, int questIndex) {
  return "Slot" + std::to_string(slot) + "QuestValue" + std::to_string(questIndex);
}

// Without a localization the key itself is shown.
std::string QuestManager::Phrase(const std::string& key) const { return localization ? localization->Get(key) : key; }

// ---------------------------------------------------------------------------------------------
// Data

bool QuestManager::LoadQuests(const std::string& path, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);
  // Collected apart from questSlots, so a bad file leaves the lists in use untouched.
  std::vector<QuestSlot> slots;
  for (ConfigReader s : r.Array("questSlots", {.minSize = 1})) {
    QuestSlot slot;
    for (ConfigReader q : s.Array("quests", {.minSize = 1})) {
      Quest quest;
      // The index is the quest's place in its list, because the prefs keys and QuestUP count by
      // place. A questIndex written in the file merely has to agree with it.
      quest.questIndex = static_cast<int32_t>(slot.quests.size());
      std::string type = q.String("questType");
      int t = IndexOf(kQuestTypeNames, type);
      if (t < 0) q.Fail("questType", "expected a quest type such as EatFruit, got '" + type + "'");
      // A failed lookup is noted on the reader and parsing carries on, so -1 is raised to 0 to
      // keep the cast within the enum. The check at the end then rejects the whole file.
      quest.questType = static_cast<QuestType>(std::max(t, 0));
      std::string mode = q.String("gameMode");
      int m = IndexOf(kModeNames, mode);
      if (m < 0) q.Fail("gameMode", "expected FFA, Teams, Tag or BattleRoyale, got '" + mode + "'");
      quest.gameMode = static_cast<GameMode>(std::max(m, 0));
      std::string reward = q.String("questRewardType");
      int w = IndexOf(kRewardNames, reward);
      if (w < 0) q.Fail("questRewardType", "expected Gem or Coin, got '" + reward + "'");
      quest.questRewardType = static_cast<QuestRewardType>(std::max(w, 0));
      quest.questNameFormat = q.String("questNameFormat", {.nonEmpty = true});
      quest.reachValue = q.Int("reachValue", {.min = 1});
      quest.rewardValue = q.Int("rewardValue", {.min = 0});
      quest.inOneGame = q.Bool("inOneGame");
      if (q.Has("questIndex") && q.Int("questIndex") != quest.questIndex)
        q.Fail("questIndex", "expected " + std::to_string(quest.questIndex) + " (its place in the list)");
      slot.quests.push_back(std::move(quest));
    }
    slots.push_back(std::move(slot));
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  questSlots = std::move(slots);
  return true;
}

bool QuestManager::LoadQuestCreators(const std::string& path, uint64_t& seed, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);
  // seed is written before the rest of the file is checked, so use it only after a true return.
  // The other results are stored at the end, on success.
  seed = static_cast<uint64_t>(r.Int64("seed", {.min = 1}));
  int slotCount = r.Int("questSlotCount", {.min = 1});
  int count = r.Int("questCount", {.min = 1});
  std::vector<QuestCreatorSlot> slots;
  std::vector<ConfigReader> slotReaders = r.Array("questCreatorSlots", {.minSize = 1});
  if (r.ok() && static_cast<int>(slotReaders.size()) != slotCount)
    r.Fail("questCreatorSlots", "expected " + std::to_string(slotCount) + " slots (questSlotCount)");
  for (size_t si = 0; si < slotReaders.size() && r.ok(); ++si) {
    QuestCreatorSlot slot;
    // At least two entries are required, since a slot with a single one could do nothing but
    // repeat the same kind of quest.
    for (ConfigReader c : slotReaders[si].Array("questCreatorValues", {.minSize = 2})) {
      QuestCreatorValues v;
      std::string type = c.String("questType");
      int t = IndexOf(kQuestTypeNames, type);
      if (t < 0) c.Fail("questType", "expected a quest type such as EatFruit, got '" + type + "'");
      v.questType = static_cast<QuestType>(std::max(t, 0));
      // The mode may be left out here, as CreateQuests picks the mode of each quest itself.
      std::string mode = c.String("gameMode", {}, "FFA");
      int m = IndexOf(kModeNames, mode);
      if (m < 0) c.Fail("gameMode", "expected FFA, Teams, Tag or BattleRoyale, got '" + mode + "'");
      v.gameMode = static_cast<GameMode>(std::max(m, 0));
      std::string reward = c.String("questRewardType");
      int w = IndexOf(kRewardNames, reward);
      if (w < 0) c.Fail("questRewardType", "expected Gem or Coin, got '" + reward + "'");
      v.questRewardType = static_cast<QuestRewardType>(std::max(w, 0));
      v.questNameFormat = c.String("questNameFormat", {.nonEmpty = true});
      v.minReachValue = c.Int("minReachValue", {.min = 1});
      v.maxReachValue = c.Int("maxReachValue", {.min = 1});
      v.maxRewardValue = c.Int("maxRewardValue", {.min = 0});
      v.inOneGame = c.Bool("inOneGame");
      if (c.ok() && v.maxReachValue < v.minReachValue) c.Fail("maxReachValue", "expected at least minReachValue");
      // The generator never repeats a kind twice in a row: two entries of one kind could not end.
      for (const QuestCreatorValues& o : slot.questCreatorValues)
        if (c.ok() && o.questType == v.questType && o.inOneGame == v.inOneGame)
          c.Fail("questType", "expected no other entry of the slot with this type and inOneGame");
      slot.questCreatorValues.push_back(std::move(v));
    }
    slots.push_back(std::move(slot));
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  questSlotCount = slotCount;
  questCount = count;
  questCreatorSlots = std::move(slots);
  return true;
}

std::string QuestManager::QuestSlotsJson() const {
  nlohmann::ordered_json slots = nlohmann::ordered_json::array();
  for (const QuestSlot& s : questSlots) {
    nlohmann::ordered_json quests = nlohmann::ordered_json::array();
    for (const Quest& q : s.quests) {
      // The keys match those LoadQuests reads, with enums written by name. The current count and
      // the completed flag are left out because they belong to the player's prefs, not to the
      // authored list.
      quests.push_back({{"questIndex", q.questIndex},
                        {"questType", QuestTypeName(q.questType)},
                        {"gameMode", kModeNames[static_cast<size_t>(q.gameMode)]},
                        {"questRewardType", kRewardNames[static_cast<size_t>(q.questRewardType)]},
                        {"questNameFormat", q.questNameFormat},
                        {"reachValue", q.reachValue},
                        {"rewardValue", q.rewardValue},
                        {"inOneGame", q.inOneGame}});
    }
    slots.push_back({{"quests", quests}});
  }
  nlohmann::ordered_json doc = {{"questSlots", slots}};
  return doc.dump(2) + "\n";
}

// ---------------------------------------------------------------------------------------------
// Open quests

void QuestManager::Initialize() {
  // Needs the lists from LoadQuests to be in place. The blank quests are filled in at once by
  // CheckCurrentQuests.
  currentQuests.assign(questSlots.size(), Quest{});
  CheckCurrentQuests();
  isInitialized = true;
}

// Rebuilds each slot's open quest from its list and the prefs. Counts held just in currentQuests
// are overwritten by the stored ones, so run SaveProgress first when they matter.
void QuestManager::CheckCurrentQuests() {
  if (currentQuests.size() != questSlots.size()) currentQuests.assign(questSlots.size(), Quest{});
  for (size_t i = 0; i < questSlots.size(); ++i) {
    const std::vector<Quest>& list = questSlots[i].quests;
    int slot = static_cast<int>(i);
    int b = prefs ? prefs->GetInt(SlotKey(slot)) : 0;
    if (b < 0 || b >= static_cast<int>(list.size())) {
      // A stored index outside the list (an older, longer list): start the slot over.
      LogWarn("QuestManager", "stored quest {} of slot {} is not in its list of {}; opening quest 0", b, slot,
              list.size());
      b = 0;
      if (prefs) prefs->SetInt(SlotKey(slot), 0);
    }
    Quest q = list[static_cast<size_t>(b)];
    q.currentReachValue = prefs ? prefs->GetInt(ValueKey(slot, b)) : 0;
    // Completion is not stored as a flag but follows from the count, so a finished quest comes
    // back as completed and does not raise its banner again.
    q.isCompleted = q.currentReachValue >= q.reachValue;
    currentQuests[i] = std::move(q);
  }
  // The copies made above carry the raw phrase keys, so the translation has to come after them.
  CheckLocalizationTextFormat();
}

void QuestManager::ProgressQuest(QuestType type, GameMode mode, int value) {
  auto t = static_cast<size_t>(type);
  if (t < progressCalls.size()) ++progressCalls[t];
  // The score, rank and survival quests read the player directly; while there is no player in the
  // game they stay as they are.
  const GameManager* gm = GameManager::instance;
  const PlayerController* player = gm ? gm->playerInGame : nullptr;
  for (Quest& q : currentQuests) {
    if (q.questType != type) continue;
    switch (type) {
      case QuestType::PlayGameMode:
        // The type alone is not enough here: a game in another mode does not count.
        if (q.gameMode == mode) q.currentReachValue += 1;
        break;
      case QuestType::ReachScore:
        // Takes the player's best score instead of adding to the count, so repeated calls do no
        // harm. A completed quest is skipped, or a weaker later match would lower its count.
        if (!q.isCompleted && player) q.currentReachValue = player->maxScore;
        break;
      case QuestType::ReachPlace:
        // A lower rank is better: with a goal of 5, rank 3 fills the quest in one step, while rank
        // 6 leaves the count alone. A rank below 1 is not a place and is ignored.
        if (player && player->currentRank >= 1 && player->currentRank <= q.reachValue)
          q.currentReachValue = q.reachValue;
        break;
      case QuestType::SurviveTime:
        // Counts whole minutes, so 150 seconds alive gives 2.
        if (!q.isCompleted && player) q.currentReachValue = static_cast<int32_t>(player->timeAlive / 60.f);
        break;
      case QuestType::EarnCoin:
        // Coins come in amounts, so this case adds value; the default case below counts one per
        // call whatever value holds.
        q.currentReachValue += value;
        break;
      default:
        q.currentReachValue += 1;
        break;
    }
  }
  // Keeps a count from passing its goal: 480 of 500 coins plus 50 more ends at 500. This comes
  // before the check so the bar and the prefs see the capped number.
  for (Quest& q : currentQuests) q.currentReachValue = std::min(q.currentReachValue, q.reachValue);
  CheckCurrentQuestProgression();
}

void QuestManager::CheckCurrentQuestProgression() {
  for (size_t i = 0; i < currentQuests.size(); ++i) {
    const Quest& q = currentQuests[i];
    // The completed flag lets each quest be announced once, though this check runs after every
    // progress call.
    if (q.currentReachValue >= q.reachValue && !q.isCompleted) QuestCompleted(static_cast<int>(i));
  }
}

void QuestManager::QuestCompleted(int slot) {
  Quest& q = currentQuests[static_cast<size_t>(slot)];
  // Set before anything else, so a later check does not announce the quest again.
  q.isCompleted = true;
  // Stored at once, so the completion survives a match that is then abandoned.
  if (prefs) prefs->SetInt(ValueKey(slot, q.questIndex), q.reachValue);
  if (AudioManager::instance) AudioManager::instance->PlaySound(AudioManager::SoundType::QuestCompleted);
  // The banner goes to the menu layer if the callback is set and reports it active, otherwise to
  // the HUD.
  BannerPlace place = isMenuLayerActive && isMenuLayerActive() ? BannerPlace::Menu : BannerPlace::Hud;
  // A banner still up on the other layer goes away first.
  if (bannerPlace != BannerPlace::None && bannerPlace != place && hideBanner) hideBanner(bannerPlace);
  bannerPlace = place;
  bannerText = GetQuestContentText(slot);
  ++bannersShown;
  if (showBanner) showBanner(place, bannerText);
  // Drops the timer of an earlier banner. Otherwise a quest completed one second after another
  // would lose its banner after one second instead of two.
  CancelInvoke("HideQuestCompletedNotification");
  Invoke("HideQuestCompletedNotification", kBannerSeconds, [this] { HideQuestCompletedNotification(); });
  if (debugEnabled) LogDebug("QuestManager", "slot {} completed: {}", slot, bannerText);
}

void QuestManager::HideQuestCompletedNotification() {
  if (bannerPlace != BannerPlace::None && hideBanner) hideBanner(bannerPlace);
  bannerPlace = BannerPlace::None;
}

void QuestManager::SaveProgress() {
  for (size_t i = 0; i < currentQuests.size(); ++i) {
    Quest& q = currentQuests[i];
    // A quest to be done in one game starts over unless it was finished: 30 of 50 is stored as 0,
    // while a completed 50 is kept. Calling this in the middle of a match would therefore wipe
    // such counts.
    if (q.inOneGame && !q.isCompleted) q.currentReachValue = 0;
    if (prefs) prefs->SetInt(ValueKey(static_cast<int>(i), q.questIndex), q.currentReachValue);
  }
}

void QuestManager::QuestUP(int slot) {
  if (slot < 0 || slot >= static_cast<int>(questSlots.size())) return;
  int length = static_cast<int>(questSlots[static_cast<size_t>(slot)].quests.size());
  int a = (prefs ? prefs->GetInt(SlotKey(slot)) : currentQuests[static_cast<size_t>(slot)].questIndex) + 1;
  if (a >= length) {
    // Past the end the slot starts again from the middle of its list: after quest 19 of 20 comes
    // quest 10, skipping the easier first half. The stored counts are cleared as well, or the
    // reopened quests would be complete at once.
    a = length / 2;
    if (prefs)
      for (int k = 0; k < length; ++k) prefs->SetInt(ValueKey(slot, k), 0);
  }
  // Stored before the call below, which reads the open index back from the prefs.
  if (prefs) prefs->SetInt(SlotKey(slot), a);
  CheckCurrentQuests();
}

QuestManager::ProgressBar QuestManager::QuestProgressBar(const Quest& quest) {
  // The goal of this type is a place, not an amount, so the bar shows 0 of 1 or 1 of 1.
  if (quest.questType == QuestType::ReachPlace) return {quest.currentReachValue > 0 ? 1 : 0, 1};
  return {quest.currentReachValue, quest.reachValue};
}

bool QuestManager::IsAnyQuestCompleted() const {
  return std::any_of(currentQuests.begin(), currentQuests.end(), [](const Quest& q) { return q.isCompleted; });
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string QuestManager::GetGameModeName(GameMode mode) const {
  switch (mode) {
    case GameMode::FFA:
      return Phrase("CLASSICS");
    case GameMode::Teams:
      return Phrase("TEAM");
    case GameMode::Tag:
      return Phrase("TAG");
    case GameMode::BattleRoyale:
      return Phrase("BATTLE ROYALE");
    default:
      return "";
  }
}

std::string QuestManager::GetQuestContentText(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(currentQuests.size())) return "";
  const Quest& q = currentQuests[static_cast<size_t>(slot)];
  std::string reach = std::to_string(q.reachValue);
  std::string text;
  switch (q.questType) {
    case QuestType::PlayGameMode:
      // The mode fills the first placeholder and the count the second, while the battle royale
      // types below take them the other way round. Translated formats have to keep to the order of
      // their type.
      text = Localization::FillPlaceholders(q.questNameFormat, {GetGameModeName(q.gameMode), reach});
      break;
    case QuestType::EatMonsterBattleRoyale:
    case QuestType::WinBattleRoyale:
      text = Localization::FillPlaceholders(q.questNameFormat, {reach, GetGameModeName(q.gameMode)});
      break;
    default:
      text = Localization::FillPlaceholders(q.questNameFormat, {reach});
      break;
  }
  // Raised to capitals after filling, so an inserted mode name is covered too.
  return UpperCaseEnUS(text);
}

void QuestManager::CheckLocalizationTextFormat() {
  for (size_t i = 0; i < currentQuests.size() && i < questSlots.size(); ++i) {
    const std::vector<Quest>& list = questSlots[i].quests;
    auto k = static_cast<size_t>(currentQuests[i].questIndex);
    // Looks the phrase up from the key in questSlots, as the copy in currentQuests may already
    // hold translated text. That lets this run again after a change of language.
    if (k < list.size()) currentQuests[i].questNameFormat = Phrase(list[k].questNameFormat);
  }
}

// ---------------------------------------------------------------------------------------------
// Authoring

void QuestManager::CreateQuests(Random& random) {
  struct Band {
    double lower, upper;
  };
  // The share of maxReachValue a pass may ask for. Pass 1 asks for 5 to 10 percent and pass 8
  // onwards for 50 to 100, so goals grow along the list.
  auto band = [](int pass) -> Band {
    switch (pass) {
      case 1:
        return {0.05, 0.1};
      case 2:
        return {0.1, 0.25};
      case 3:
        return {0.2, 0.35};
      case 4:
      case 5:
        return {0.3, 0.5};
      case 6:
      case 7:
        return {0.4, 0.75};
      default:
        return {0.5, 1.0};
    }
  };
  questSlots.clear();
  for (int s = 0; s < questSlotCount && s < static_cast<int>(questCreatorSlots.size()); ++s) {
    const std::vector<QuestCreatorValues>& creators = questCreatorSlots[static_cast<size_t>(s)].questCreatorValues;
    const int n = static_cast<int>(creators.size());
    QuestSlot slot;
    int k = 0;
    // A pass makes one quest from each entry, and the count is checked between passes. With 4
    // entries and a questCount of 10 the slot therefore ends up with 12 quests. The test on n
    // keeps an empty slot from looping forever.
    for (int pass = 1; k < questCount && n > 0; ++pass) {
      std::vector<int> pool(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) pool[static_cast<size_t>(i)] = i;
      Band b = band(pass);
      for (int made = 0; made < n; ++made) {
        size_t at = 0;
        for (;;) {
          at = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
          const QuestCreatorValues& c = creators[static_cast<size_t>(pool[at])];
          if (k == 0 || pool.size() == 1) break;  // a lone last entry is taken as it is
          // Draws again while the entry is of the same kind as the quest before it, even across
          // two passes. The loop can end because LoadQuestCreators allows one entry per kind, so
          // at most one entry in the pool can clash.
          const Quest& prev = slot.quests.back();
          if (!(c.questType == prev.questType && c.inOneGame == prev.inOneGame)) break;
        }
        const QuestCreatorValues& c = creators[static_cast<size_t>(pool[at])];
        // An entry leaves the pool once used, so each serves once per pass. c refers to the
        // creators and not to the pool, so it stays valid.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));

        // With a maximum of 5000, a minimum of 300 and pass 1, the share gives 250 to 500, and the
        // lower end is raised to 300.
        int lo = std::max(RoundHalfToEven(b.lower * c.maxReachValue), c.minReachValue);
        // Held at lo or above, so the draw below has at least one value to choose from.
        int hi = std::max(RoundHalfToEven(b.upper * c.maxReachValue), lo);
        int reach = random.Range(lo, hi + 1);
        // Pays in proportion to the goal: 400 of 5000 with a top reward of 900 gives 72, cut to
        // 70. It must come before the switch, which rounds the goal and, for places, turns it
        // round.
        int reward = RoundHalfToEven(static_cast<double>(reach) / c.maxReachValue * c.maxRewardValue);
        reward = DownTo(reward, 10);
        // Drawn for each quest, even where the mode is replaced below. Adding, dropping or moving
        // a draw changes the quests that follow it for the same random sequence.
        auto mode = static_cast<GameMode>(random.Range(0, 4));
        switch (c.questType) {
          case QuestType::ReachScore:
            // Rounds to a tidy goal, so 4000 becomes 3000. The entry's minReachValue should be no
            // smaller than the step, as a draw below it comes out as 0; the same goes for the
            // other rounded types.
            reach = DownTo(reach, 1500);
            break;
          case QuestType::ReachPlace:
            // Turns a larger draw into a better place: 6 asks for place 10 and 12 for place 4, so
            // the reward worked out above still grows with difficulty.
            reach = 16 - reach;
            break;
          case QuestType::EatFruit:
            reach = DownTo(reach, c.inOneGame ? 100 : 200);
            break;
          case QuestType::EarnCoin:
            reach = DownTo(reach, c.inOneGame ? 100 : 500);
            break;
          case QuestType::EatMonsterBattleRoyale:
          case QuestType::WinBattleRoyale:
            // The text of these types names the mode, so the random one must not stay.
            mode = GameMode::BattleRoyale;
            break;
          default:
            break;
        }
        Quest q;
        // k runs on across passes, which gives each quest the index LoadQuests expects at its
        // place.
        q.questIndex = k;
        q.questType = c.questType;
        q.gameMode = mode;
        q.questRewardType = c.questRewardType;
        q.questNameFormat = c.questNameFormat;
        q.reachValue = reach;
        q.rewardValue = reward;
        q.inOneGame = c.inOneGame;
        slot.quests.push_back(std::move(q));
        ++k;
      }
    }
    // The authoring log: the slot's quests grouped by type.
    std::map<int, std::vector<const Quest*>> byType;
    // The map holds pointers into slot.quests, so the list must not grow until the log below is
    // done.
    for (const Quest& q : slot.quests) byType[static_cast<int>(q.questType)].push_back(&q);
    for (const auto& [type, quests] : byType)
      for (const Quest* q : quests)
        if (debugEnabled)
          LogDebug("QuestManager", "{}-Reach : {}-Reward Type : {} - {}", QuestTypeName(q->questType), q->reachValue,
                   kRewardNames[static_cast<size_t>(q->questRewardType)], q->rewardValue);
    questSlots.push_back(std::move(slot));
  }
}

}  // namespace mu
