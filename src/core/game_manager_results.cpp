// The results of a finished match: coins, XP and trophies from the best mass, the kills, the time
// alive and (in battle royale) the place; best score and total kills; the rate-us rule; the three
// leaderboard reports. Coins and trophies are written to the profile before anything is shown, so
// a player who closes the game during the end menu keeps them.
#include <algorithm>

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/device/game_services.h"
#include "platform/format.h"
#include "platform/log.h"

namespace mu {

namespace {

// The battle-royale place bonus: first, second, third, then places 4 to 9, else nothing.
int PlaceBonus(int place, int first, int second, int third, int rest) {
  switch (place) {
    case 1:
      return first;
    case 2:
      return second;
    case 3:
      return third;
    default:
      return place >= 4 && place <= 9 ? rest : 0;
  }
}

}  // namespace

int GameManager::CalculateEarnCoin(int lastScore, int totalKills, int battleRoyalePos, float timeAlive) {
  int coins =
      RoundHalfToEven(lastScore / 4.8) + totalKills * 90 + RoundHalfToEven(static_cast<double>(timeAlive) * 3.0);
  if (currentGameMode == GameMode::BattleRoyale) coins += PlaceBonus(battleRoyalePos, 2600, 1800, 1000, 500);
  SetPrefInt("Coin", GetPrefInt("Coin") + coins);
  return coins;
}

int GameManager::CalculateEarnXP(int lastScore, int totalKills, float timeAlive, int battleRoyalePos) const {
  int shownLevel = GetPlayerLevel() + 1;
  int xp = 0;
  if (shownLevel <= 9) {
    xp = RoundHalfToEven(lastScore / 6.0) + 5 * RoundHalfToEven(static_cast<double>(timeAlive)) + 100 * totalKills;
  } else {
    int perKill = shownLevel <= 29 ? 210 : 215;
    xp = RoundHalfToEven(lastScore / 3.0) + 16 * RoundHalfToEven(static_cast<double>(timeAlive)) + perKill * totalKills;
  }
  if (currentGameMode == GameMode::BattleRoyale) xp += PlaceBonus(battleRoyalePos, 3000, 2000, 1000, 500);
  return xp;
}

int GameManager::CalculateEarnTrophies(int lastScore, int totalKills, int battleRoyalePos, float timeAlive) {
  int trophies =
      RoundHalfToEven(lastScore / 280.0) + totalKills * 8 + RoundHalfToEven(static_cast<double>(timeAlive) * 0.1);
  if (currentGameMode == GameMode::BattleRoyale) trophies += PlaceBonus(battleRoyalePos, 25, 15, 10, 5);
  SetPrefInt("Trophy", GetPrefInt("Trophy") + trophies);
  return trophies;
}

void GameManager::CalculatePlayerStatisticPanel() {
  const int score = lastPlayerMaxScore;
  const int kills = lastPlayerTotalKill;
  const int place = lastBattleRoyalePos;
  const float timeAlive = lastPlayerTimeAlive;

  lastRewards.score = score;
  lastRewards.kills = kills;
  lastRewards.coins = CalculateEarnCoin(score, kills, place, timeAlive);
  lastRewards.xp = CalculateEarnXP(score, kills, timeAlive, place);
  lastRewards.trophies = CalculateEarnTrophies(score, kills, place, timeAlive);
  ++statisticPanelsCalculated;

  // The rate-us prompt: a long enough life with a score past a bar that doubles each time the
  // player answered "not now".
  if (GetPrefInt("PopupRated") == 0) {
    int declined = GetPrefInt("PopupCount");
    long long bar = declined <= 0 ? 1000 : static_cast<long long>(declined) * 2000;
    if (timeAlive > 60.f && score > bar) menus->isShowRateUsPanel = true;
  }

  menus->ShowPlayerStatisticPanelEndMenu(score, kills, timeAlive, lastRewards.coins, lastPlayerMass, lastRewards.xp,
                                         place, lastRewards.trophies);
  CancelInvoke("CheckInternetConnectionInGame");
  CancelInvoke("CheckPlayersSort");
  CheckScores(score, kills);
  ReportScoresLeaderboard();
  if (debugEnabled)
    LogDebug("GameManager", "match paid {} coins, {} XP, {} trophies (score {}, kills {}, {:.1f} s, place {})",
             lastRewards.coins, lastRewards.xp, lastRewards.trophies, score, kills, timeAlive, place);
}

void GameManager::RecordEndReason(const EndGameInfo& info) {
  lastKillerName = info.killerAI ? info.killerAI->playerName : std::string();
  if (info.killerAI) {
    lastEndReason = EndReason::Eaten;
  } else if (hud->isExit) {
    lastEndReason = EndReason::Exit;
  } else if (currentGameMode == GameMode::BattleRoyale && info.battleRoyalePos == 1) {
    lastEndReason = EndReason::Won;  // the last monster standing when the arena closes
  } else if (isClosingArena) {
    lastEndReason = EndReason::ArenaClosed;
  } else if (currentGameMode == GameMode::BattleRoyale) {
    lastEndReason = EndReason::DangerZone;  // outside the safe area until nothing was left
  } else {
    lastEndReason = EndReason::ConnectionLost;  // the only other death without a killer
  }
}

void GameManager::AddPlayerXP(int xp) {
  const long long before = GetPrefInt("XP");
  const long long after = std::min(before + xp, static_cast<long long>(MaxPlayerXP()));
  SetPrefInt("XP", static_cast<int32_t>(std::max(before, after)));
}

void GameManager::CheckScores(int pLastScore, int pLastKills) {
  if (pLastScore > GetPrefInt("BestScore")) SetPrefInt("BestScore", pLastScore);
  SetPrefInt("TotalKills", GetPrefInt("TotalKills") + pLastKills);
}

void GameManager::ReportScoresLeaderboard() {
  int trophies = GetPrefInt("Trophy");
  int bestScore = GetPrefInt("BestScore");
  int totalKills = GetPrefInt("TotalKills");
  if (!gameServices || !gameServices->IsSignedIn()) return;
  // A failed report changes nothing and shows nothing.
  gameServices->ReportScore(trophyLeaderboardId, trophies, [](bool) {});
  gameServices->ReportScore(bestScoreLeaderboardId, bestScore, [](bool) {});
  gameServices->ReportScore(totalKillsLeaderboardId, totalKills, [](bool) {});
}

}  // namespace mu
