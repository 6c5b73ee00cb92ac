/*
 * Fills the game manager's configured fields and the camera settings from the scene file, checking
 * them on the way. Values are written to their targets as they are read, while failures gather in
 * the reader and are reported once at the end, so a failed load leaves both targets partly
 * overwritten. Checks that relate several values first ask whether the reader is still ok, so that
 * they do not judge values that failed to read. The comparison with the catalogue is a separate
 * step, because it needs both files loaded.
 */
#include "core/scene_config.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/game_manager.h"
#include "platform/config.h"

namespace mu {

namespace {

// [minimum, maximum] with room for the spawn margins.
std::array<int32_t, 2> ReadRange(ConfigReader& r, const char* key) {
  std::vector<int> v = r.IntArray(key, {.minSize = 2, .maxSize = 2});
  // A failed read still returns two ordered values, so the arithmetic on the range further down
  // has something to work with; the failure itself stays recorded in the reader.
  if (!r.ok() || v.size() != 2) return {-100, 100};
  // The gap may be exactly 100: [-50, 50] passes, [-40, 50] is only 90 apart and fails.
  if (v[1] - v[0] < 100) r.Fail(key, "expected [minimum, maximum] at least 100 units apart");
  return {v[0], v[1]};
}

}  // namespace

bool LoadSceneConfig(const std::string& path, GameManager& gm, SceneCameraSettings& camera, std::string& error) {
  return LoadSceneConfig(ConfigReader::Load(path), gm, camera, error);
}

// The reader is taken by value, so a caller can pass a const one and use it again for another
// loader.
bool LoadSceneConfig(ConfigReader r, GameManager& gm, SceneCameraSettings& camera, std::string& error) {
  gm.playerCount = r.Int("playerCount", {.min = 20, .max = 200});
  gm.joinSameServerMaxCount = r.Int("joinSameServerMaxCount", {.min = 0});
  gm.eatingTolerance = r.Float("eatingTolerance", {.min = 0.05, .max = 0.99});
  gm.startBiggerMass = r.Int("startBiggerMass", {.min = 0});
  gm.maxBreakTime = r.Float("maxBreakTime", {.min = 0});
  gm.tagModeColorCount = r.Int("tagModeColorCount", {.min = 1, .max = 4});
  // The division drops the remainder, so some monsters could be left without a place. With 4
  // colours, 50 monsters give 4 x 12 = 48 and fail, while 40 give 4 x 10 = 40 and pass. Asking
  // ok() first also keeps a count that failed its minimum of 1 from being used as the divisor.
  if (r.ok() && 4 * (gm.playerCount / gm.tagModeColorCount) < gm.playerCount)
    r.Fail("tagModeColorCount", "expected four tag colours to hold every monster (4 x playerCount / tagModeColorCount >= playerCount)");
  gm.areaRangeX = ReadRange(r, "areaRangeX");
  gm.areaRangeY = ReadRange(r, "areaRangeY");
  // Battle royale starts from the same ranges as the ordinary arena, so these copies must follow
  // the two reads above.
  gm.battleRoyaleAreaRangeX = gm.areaRangeX;
  gm.battleRoyaleAreaRangeY = gm.areaRangeY;

  gm.teamModeBlueColor = r.Color("teamModeBlueColor");
  gm.teamModeRedColor = r.Color("teamModeRedColor");
  gm.tagModeBlueColor = r.Color("tagModeBlueColor");
  gm.tagModeRedColor = r.Color("tagModeRedColor");
  gm.tagModeGreenColor = r.Color("tagModeGreenColor");
  gm.tagModePurpleColor = r.Color("tagModePurpleColor");
  gm.shieldColor = r.Color("shieldColor");

  // The masks are read as 64-bit numbers because one with its top bit set does not fit a signed
  // 32-bit int. The limits make the cast lossless, and the minimum of 1 rules out an empty mask.
  gm.playerLayerMask = static_cast<uint32_t>(r.Int64("playerLayerMask", {.min = 1, .max = 0xFFFFFFFFu}));
  gm.megaFoodLayerMask = static_cast<uint32_t>(r.Int64("megaFoodLayerMask", {.min = 1, .max = 0xFFFFFFFFu}));
  gm.ghostBonusLayerMask = static_cast<uint32_t>(r.Int64("ghostBonusLayerMask", {.min = 1, .max = 0xFFFFFFFFu}));
  gm.unSafeAreaLayerMask = static_cast<uint32_t>(r.Int64("unSafeAreaLayerMask", {.min = 1, .max = 0xFFFFFFFFu}));

  gm.safeAreaStartSize = r.Float("safeAreaStartSize", {.min = 0.001, .max = 1});
  gm.safeAreaMoveSpeed = r.Float("safeAreaMoveSpeed", {.min = 1e-6});
  // Stages are appended below, so without this a second load would add to the first one's list.
  gm.safeAreaStages.clear();
  for (ConfigReader& s : r.Array("safeAreaStages", {.minSize = 1})) {
    GameManager::SafeArea stage;
    stage.time = s.Int("time", {.min = 0});
    stage.size = s.Vec3("size", {.min = 0, .max = 100});
    // The minimum of 0 in the read above still lets a zero scale through, so x and y are checked
    // here for being positive.
    if (s.ok() && (stage.size.x <= 0 || stage.size.y <= 0 || stage.size.x > gm.safeAreaStartSize))
      s.Fail("size", "expected a positive scale no larger than safeAreaStartSize");
    // The area is 6 x scale x the arena's size, and the bots' playable range keeps 10 units from
    // each of its edges: a smaller area would leave them no range at all.
    float w = 6.f * stage.size.x * static_cast<float>(gm.areaRangeX[1] - gm.areaRangeX[0]);
    // With an arena 200 units high, a scale of 0.01 gives 6 x 0.01 x 200 = 12 and is refused,
    // while 0.05 gives 60 and passes.
    float h = 6.f * stage.size.y * static_cast<float>(gm.areaRangeY[1] - gm.areaRangeY[0]);
    if (s.ok() && (w <= 20.f || h <= 20.f))
      s.Fail("size", "expected an area wider than the 20 units its playable range keeps from the edges "
                     "(6 x size x the arena's size > 20)");
    gm.safeAreaStages.push_back(stage);
  }

  gm.levelXPValues = r.IntArray("levelXPValues", {.minSize = 30, .min = 0});
  if (r.ok()) {
    // The table has to start at 0 and rise strictly: one beginning 0, 50, 50 fails at
    // levelXPValues[2]. The loop stops at the first bad entry.
    if (gm.levelXPValues[0] != 0) r.Fail("levelXPValues[0]", "expected 0 (the first level starts at no XP)");
    for (size_t i = 1; i < gm.levelXPValues.size() && r.ok(); ++i)
      if (gm.levelXPValues[i] <= gm.levelXPValues[i - 1])
        r.Fail("levelXPValues[" + std::to_string(i) + "]", "expected more XP than the level before");
  }

  gm.dailyBonusNotificationIDs = r.IntArray("dailyBonusNotificationIDs", {.minSize = 3});
  gm.spinWheelNotificationIDs = r.IntArray("spinWheelNotificationIDs", {.minSize = 2});

  camera.inGameAngleX = r.Float("camera.inGameAngleX", {.min = -89, .max = 89});
  camera.z = r.Float("camera.z");
  camera.fieldOfView = r.Float("camera.fieldOfView", {.min = 1, .max = 179});
  camera.orthographicSize = r.Float("camera.orthographicSize", {.min = 0.01});

  // One rule serves all the identifiers, links and addresses below: an empty string fails the
  // load.
  const StringRule id{.nonEmpty = true};
  gm.trophyLeaderboardId = r.String("leaderboards.trophy", id);
  gm.bestScoreLeaderboardId = r.String("leaderboards.bestScore", id);
  gm.totalKillsLeaderboardId = r.String("leaderboards.totalKills", id);
  gm.trophyLeaderboardIdIOS = r.String("leaderboards.trophyIOS", id);
  gm.bestScoreLeaderboardIdIOS = r.String("leaderboards.bestScoreIOS", id);
  gm.totalKillsLeaderboardIdIOS = r.String("leaderboards.totalKillsIOS", id);

  gm.androidStoreLink = r.String("links.androidStore", id);
  gm.googlePlayStoreUrl = r.String("links.googlePlayStore", id);
  gm.iosStoreLink = r.String("links.iosStore", id);
  gm.androidDeveloperLink = r.String("links.androidDeveloper", id);
  gm.iosDeveloperLink = r.String("links.iosDeveloper", id);
  gm.facebookLink = r.String("links.facebook", id);
  gm.instagramLink = r.String("links.instagram", id);
  gm.youtubeLink = r.String("links.youtube", id);
  gm.twitterLink = r.String("links.twitter", id);
  gm.termsOfUseLink = r.String("links.termsOfUse", id);
  gm.privacyPolicyLink = r.String("links.privacyPolicy", id);
  gm.supportMailAddress = r.String("links.supportMail", id);
  gm.moreGamesLink = r.String("links.moreGames", id);
  gm.consentConfigUrl = r.String("platformServices.consentConfigUrl", id);
  gm.pushAppId = r.String("platformServices.pushAppId", id);

  // The only exit for failures. The reads above do not return early, so a new field can be added
  // anywhere before this point and still be covered.
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  return true;
}

// No reader is at hand here, so the message is put together from the path and the key. The sides
// are tried in the order listed and the first mismatch ends the check; an empty palette therefore
// fails at teamModeBlueColor.
bool CheckSceneAgainstCatalogue(const std::string& path, const GameManager& gm, const Catalogue& catalogue,
                                std::string& error) {
  const std::pair<const char*, Color32> sides[] = {
      {"teamModeBlueColor", gm.teamModeBlueColor}, {"teamModeRedColor", gm.teamModeRedColor},
      {"tagModeBlueColor", gm.tagModeBlueColor},   {"tagModeRedColor", gm.tagModeRedColor},
      {"tagModeGreenColor", gm.tagModeGreenColor}, {"tagModePurpleColor", gm.tagModePurpleColor}};
  for (const auto& [key, c] : sides) {
    // The palette must hold an equal entry; a merely similar colour is not accepted.
    if (std::find(catalogue.palette.begin(), catalogue.palette.end(), c) == catalogue.palette.end()) {
      error = path + ": " + key + ": expected a colour of the catalogue's palette";
      return false;
    }
  }
  return true;
}

}  // namespace mu
