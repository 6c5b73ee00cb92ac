/*
 * Fills a fresh AiSettings key by key, then one skill level at a time, and copies it to the caller
 * only if the reader reports no error at the end. A failed load therefore leaves the caller's
 * settings untouched.
 */
#include "ai/ai_settings.h"

#include <string_view>

#include "platform/config.h"

namespace mu {

namespace {

// The position here is the index into AiSettings::skills, so the order must match that array:
// "Normal" fills skills[1].
constexpr std::array<std::string_view, 3> kSkillNames{"Beginner", "Normal", "Professional"};

// [min, maxExclusive) of whole seconds, with room for at least one value.
AiDelayRange ReadDelay(ConfigReader& r, std::string_view key) {
  std::vector<int> v = r.IntArray(key, {.minSize = 2, .maxSize = 2, .min = 0, .max = 60});
  // Guards the reads of v[0] and v[1] below; the returned default range {0, 1} can only give 0.
  if (v.size() != 2) return {};
  // The upper bound is excluded, so [3, 3] would hold no value to draw, while [3, 4] always gives
  // 3.
  if (v[1] <= v[0]) {
    r.Fail(key, "expected [min, maxExclusive] with maxExclusive > min");
    return {};
  }
  return {v[0], v[1]};
}

AiSkillSettings ReadSkill(ConfigReader r) {
  AiSkillSettings s;
  s.huntBoostReach = r.Float("huntBoostReach", {.min = 0, .max = 2});
  s.fleeBoostReach = r.Float("fleeBoostReach", {.min = 0, .max = 2});
  s.attackBoostDelay = ReadDelay(r, "attackBoostDelay");
  s.fleeBoostDelay = ReadDelay(r, "fleeBoostDelay");
  s.ghostDefenceBoostDelay = ReadDelay(r, "ghostDefenceBoostDelay");
  s.ghostDefenceBombDelay = ReadDelay(r, "ghostDefenceBombDelay");
  return s;
}

}  // namespace

bool LoadAiSettings(const std::string& path, AiSettings& out, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);
  AiSettings s;
  s.getClosestObjectPeriod = r.Float("getClosestObjectPeriod", {.min = 0.02, .max = 5});
  s.checkFollowGOPeriod = r.Float("checkFollowGOPeriod", {.min = 0.02, .max = 5});
  s.cornerStateTime = r.Float("cornerStateTime", {.min = 0, .max = 60});
  s.sideStepTime = r.Float("sideStepTime", {.min = 0, .max = 60});
  s.avoidOtherTime = r.Float("avoidOtherTime", {.min = 0, .max = 60});
  ConfigReader skills = r.Object("skills");
  for (size_t i = 0; i < kSkillNames.size(); ++i) s.skills[i] = ReadSkill(skills.Object(kSkillNames[i]));
  s.debugEnabled = r.Bool("debugEnabled", false);
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  out = s;
  return true;
}

}  // namespace mu
