#pragma once
// The tuning of the bots (data/ai.json): how often they rescan, how long their corner state and
// side-steps last, and per skill level how far a rival may be for boosts and bombs and how long
// they wait before boosting or dropping a bomb. The defaults are the shipped values.
#include <array>
#include <string>

namespace mu {

// Whole seconds drawn uniformly from [min, maxExclusive).
struct AiDelayRange {
  int min = 0;
  int maxExclusive = 1;
};

// What sets one skill level apart.
struct AiSkillSettings {
  // Boosts and bombs may fire only while the target is a rival within this share of the scan
  // radius: while hunting (patrol or attack) and while fleeing.
  float huntBoostReach = 0.87f;
  float fleeBoostReach = 0.88f;
  AiDelayRange attackBoostDelay{2, 6};       // a boost while chasing a rival
  AiDelayRange fleeBoostDelay{2, 5};         // a boost while fleeing from a bigger rival
  AiDelayRange ghostDefenceBoostDelay{2, 5}; // a boost while fleeing from a ghost, with no bombs
  AiDelayRange ghostDefenceBombDelay{2, 5};  // a bomb while fleeing from a ghost
};

struct AiSettings {
  float getClosestObjectPeriod = 0.25f;  // s between target scans
  float checkFollowGOPeriod = 0.15f;     // s between state decisions
  float cornerStateTime = 2;             // s of the corner state
  float sideStepTime = 1.5f;             // s of a side-step away from a second threat
  float avoidOtherTime = 1;              // s after a side-step during which the bot does not flee
  // Beginner, Normal, Professional.
  std::array<AiSkillSettings, 3> skills{
      AiSkillSettings{0.97f, 0.85f, {3, 7}, {3, 6}, {3, 5}, {3, 6}},
      AiSkillSettings{0.87f, 0.88f, {2, 6}, {2, 5}, {2, 5}, {2, 5}},
      AiSkillSettings{0.77f, 0.92f, {1, 3}, {1, 4}, {1, 3}, {1, 4}},
  };
  bool debugEnabled = false;  // the bots' decision lines in the log
};

// Reads and checks a bot tuning file. On failure returns false with one line in `error` naming the
// file, the key and what was expected; `out` is then left as it was.
bool LoadAiSettings(const std::string& path, AiSettings& out, std::string& error);

}  // namespace mu
