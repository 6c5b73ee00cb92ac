// Generates the quest lists: runs QuestManager::CreateQuests on the authored creator values
// (data/quest_creators.json, with the seed it names) and writes data/quests.json. The output is
// committed; `bash scripts/make-quests` rebuilds this tool and regenerates it.
//
//   munchora_make_quests <quest_creators.json> <quests.json> [--log]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "meta/quest_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <quest_creators.json> <quests.json> [--log]\n", argv[0]);
    return 2;
  }
  mu::Engine engine{mu::EngineConfig{}};
  mu::QuestManager quests;
  quests.debugEnabled = argc > 3 && std::strcmp(argv[3], "--log") == 0;
  uint64_t seed = 0;
  std::string error;
  if (!quests.LoadQuestCreators(argv[1], seed, error)) {
    std::fprintf(stderr, "make_quests: %s\n", error.c_str());
    return 1;
  }
  mu::Random random(seed);
  quests.CreateQuests(random);
  // A quest must ask for something and pay something.
  for (size_t s = 0; s < quests.questSlots.size(); ++s)
    for (const mu::QuestManager::Quest& q : quests.questSlots[s].quests)
      if (q.reachValue < 1 || q.rewardValue < 10) {
        std::fprintf(stderr,
                     "make_quests: slot %zu quest %d (%s): reach %d, reward %d; expected a reach of at least 1 "
                     "and a reward of at least 10 (raise the creator's min reach or max reward)\n",
                     s, q.questIndex, mu::QuestManager::QuestTypeName(q.questType), q.reachValue, q.rewardValue);
        return 1;
      }
  std::ofstream out(argv[2], std::ios::binary);
  out << quests.QuestSlotsJson();
  if (!out) {
    std::fprintf(stderr, "make_quests: cannot write '%s'\n", argv[2]);
    return 1;
  }
  size_t total = 0;
  for (const auto& s : quests.questSlots) total += s.quests.size();
  std::printf("make_quests: %zu slots, %zu quests -> %s\n", quests.questSlots.size(), total, argv[2]);
  return 0;
}
