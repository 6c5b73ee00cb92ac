/*
 * Fills the results panel of a finished match and settles what is still open: the XP, the best
 * score and the optional second payment of coins. ShowPlayerStatisticPanelEndMenu sets plain
 * fields for a view to read, then starts XPAnimationEndMenu, which fills the level bar over many
 * frames and reveals the buttons at its end. The double-coin offer runs from a click through
 * RequestDoubleCoinVideo to SuccessDoubleCoinVideoAds, and doubleCoinButtonShown is the gate that
 * lets it pay. The bar must be set up from the old XP before the new XP is stored.
 */
#include "meta/end_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "meta/level_up_menu.h"
#include "meta/quest_manager.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu {

EndMenu::EndMenu(MenuUIManager& m, LevelUpMenu& levelUp, std::string objectName, SceneObject* parent)
    : SceneObject(std::move(objectName), parent), menus(m), levelUpMenu(levelUp) {}

// Can still give null when neither pointer is set, so callers check the result before using it.
GameManager* EndMenu::GM() const { return gameManager ? gameManager : GameManager::instance; }

std::string EndMenu::Phrase(const std::string& key) const { return localization ? localization->Get(key) : key; }

std::string EndMenu::TimeAliveText(float seconds) {
  // A negative time counts as zero. For 3725 seconds the steps below give 1 hour, 62 whole minutes
  // of which 62 mod 60 = 2 remain, and 5 seconds.
  double t = std::max(0.0, static_cast<double>(seconds));
  // Hours wrap after a day, which keeps the text at eight characters and inside the buffer: 90000
  // seconds are 25 hours and read 01:00:00.
  auto hours = static_cast<int>(std::fmod(std::floor(t / 3600.0), 24.0));
  auto minutes = static_cast<int>(std::fmod(std::floor(t / 60.0), 60.0));
  auto secs = static_cast<int>(std::fmod(std::floor(t), 60.0));
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d:%02d", hours, minutes, secs);
  return out;
}

std::string EndMenu::EndText() const {
  const GameManager* gm = GM();
  if (!gm) return "";
  using R = GameManager::EndReason;
  switch (gm->lastEndReason) {
    case R::Eaten:
      // Some bots go by a blank name: the text then names no one.
      if (gm->lastKillerName.find_first_not_of(' ') == std::string::npos) return Phrase("YOU WERE EATEN!");
      // The phrase is looked up with its placeholder still in it and the name goes in afterwards,
      // so one key serves every killer.
      return Localization::FillPlaceholders(Phrase("EATEN BY {0}!"), {gm->lastKillerName});
    case R::DangerZone:
      return Phrase("THE DANGER ZONE GOT YOU!");
    case R::ArenaClosed:
      return Phrase("THE ARENA CLOSED!");
    case R::Won:
      return Phrase("YOU WON!");
    case R::Exit:
      return Phrase("YOU LEFT THE MATCH");
    case R::ConnectionLost:
      return Phrase("CONNECTION LOST");
  }
  // Reached for a reason that has no case above; the ending text is then empty.
  return "";
}

// The order of the steps matters: the quests hear of the win and the coins before their mark is
// worked out, and the bar and the animation take the old XP and level before the new XP is stored.
void EndMenu::ShowPlayerStatisticPanelEndMenu(int score, int totalKills, float timeAlive, int earnedCoin, int lastMass,
                                              int earnedXP, int battleRoyalePos, int earnedTrophies) {
  GameManager* gm = GM();
  QuestManager* quests = QuestManager::instance;
  // 1. The panel, with everything that comes later hidden.
  playerStatisticPanelShown = true;
  battleRoyalePositionTextShown = newRecordTextShown = doubleCoinButtonShown = false;
  buttonsPanelShown = questButtonShown = false;
  statisticPanelLayoutSpacing = rewardedPanelLayoutSpacing = 0;
  endTextEndMenu = EndText();

  // 2. The place in battle royale, and a win for the quests.
  if (gm && gm->currentGameMode == GameManager::GameMode::BattleRoyale) {
    battleRoyalePositionTextShown = true;
    battleRoyalePositionTextEndMenu = "# " + std::to_string(battleRoyalePos);
    statisticPanelLayoutSpacing = -30;
    // Any place of 1 or below counts as the win.
    if (battleRoyalePos <= 1 && quests)
      quests->ProgressQuest(QuestType::WinBattleRoyale, GameManager::GameMode::FFA, 0);
  }
  // 3. The coins for the quests.
  if (quests) quests->ProgressQuest(QuestType::EarnCoin, GameManager::GameMode::FFA, earnedCoin);
  CheckQuestButtonNotificationEndMenu();

  // 4. The figures.
  scoreValue = score;
  killsValue = totalKills;
  earnedCoinValue = earnedCoin;
  earnedTrophyValue = earnedTrophies;
  earnedXpValue = earnedXP;
  timeAliveValue = timeAlive;
  highestScoreValueTextEndMenu = FormatN0(score);
  totalKillsValueTextEndMenu = std::to_string(totalKills);
  earnedCoinValueTextEndMenu = FormatN0(earnedCoin);
  earnedTrophyValueTextEndMenu = FormatN0(earnedTrophies);
  timeAliveValueTextEndMenu = TimeAliveText(timeAlive);

  // 5. A new best score.
  if (prefs && score > prefs->GetInt("BestScore")) {
    prefs->SetInt("BestScore", score);
    newRecordTextShown = true;
  }

  // 6. The double-coin offer, when a video can pay it.
  bool offer = false;
  // With a video ready, 2999 earned coins bring the offer and 3000 do not. The button itself stays
  // hidden until the animation has ended, which is why the answer is handed to it.
  if (IsDoubleCoinVideoReady()) {
    currentVideoAdsCoin = earnedCoin;
    offer = earnedCoin < kDoubleCoinLimit;
  }

  // 7.-9. The bar from the XP before the match, the animation (which reads the level at once),
  // then the XP stored, never past the top level's threshold.
  CheckLevelBarEndMenu();
  // An animation left from an earlier panel would go on writing to the same bar and could show the
  // buttons too early.
  if (xpRoutine_.valid()) StopRoutine(xpRoutine_);
  xpRoutine_ = StartRoutine(XPAnimationEndMenu(earnedXP, offer));
  if (gm && !gm->levelXPValues.empty()) gm->AddPlayerXP(earnedXP);

  // 10. The skill measure and the quests' progress.
  if (gm) gm->CheckLast5ScoreSum();
  if (quests) quests->SaveProgress();
  (void)lastMass;
}

// Sets the bar to the span of the current level. With thresholds {0, 100, 250}, level 1 and 120
// XP, it runs from 100 to 252 and stands at 122. With fewer than two thresholds there is no span,
// so the bar and its text keep their old values.
void EndMenu::CheckLevelBarEndMenu() {
  GameManager* gm = GM();
  if (!gm || gm->levelXPValues.size() < 2) return;
  const std::vector<int32_t>& t = gm->levelXPValues;
  const int n = static_cast<int>(t.size());
  int level = gm->GetPlayerLevel();
  rewardLevelValueTextEndMenu = std::to_string(level + 1);
  Slider& bar = rewardLevelXPSliderEndMenu;
  if (level < n - 1) {
    bar.minValue = static_cast<float>(t[static_cast<size_t>(level)]);
    bar.maxValue = static_cast<float>(t[static_cast<size_t>(level) + 1] + 2);
  } else {
    // The top level has no next threshold, so the bar shows the last span again: in the same
    // table, 250 XP gives 252 of 252, a full bar.
    bar.minValue = static_cast<float>(t[static_cast<size_t>(n) - 2]);
    bar.maxValue = static_cast<float>(t[static_cast<size_t>(n) - 1] + 2);
  }
  int xp = prefs ? prefs->GetInt("XP") : 0;
  bar.value = std::clamp(static_cast<float>(xp + 2), bar.minValue, bar.maxValue);
}

Routine EndMenu::XPAnimationEndMenu(int xpToAdd, bool showDoubleCoin) {
  isXPAnimationRunning = true;
  GameManager* gm = GM();
  // Read before the first wait, while the stored XP is still that of before the match; later it
  // could already include the gain.
  int level = gm ? gm->GetPlayerLevel() : 0;
  float toAdd = static_cast<float>(xpToAdd);
  co_await EndOfFrame{};
  if (refreshCoinText) refreshCoinText();
  ++coinFlights;
  if (flyCoins) flyCoins();
  co_await WaitSeconds{kCoinFlightWait};

  Slider& bar = rewardLevelXPSliderEndMenu;
  const std::vector<int32_t> empty;
  const std::vector<int32_t>& t = gm ? gm->levelXPValues : empty;
  const int n = static_cast<int>(t.size());
  for (;;) {
    rewardLevelValueTextEndMenu = std::to_string(level + 1);
    // The top level has nothing to fill towards. An empty table ends here too, before it is
    // indexed.
    if (level >= n - 1) break;
    const float target = bar.value + toAdd;
    const auto next = static_cast<float>(t[static_cast<size_t>(level) + 1]);
    float elapsed = 0;
    bool levelled = false;
    // Each level gets a fresh clock. The share f of the remaining distance grows from frame to
    // frame, half of it at 0.4 of 0.8 seconds, and reaches 1 on the last frame, which lands the
    // bar on the target.
    while (elapsed < kFillSeconds) {
      co_await NextFrame{};
      elapsed += engine().time.deltaTime;
      float f = std::min(1.f, elapsed / kFillSeconds);
      bar.value += (target - bar.value) * f;
      if (bar.value >= next) {
        // The next level's bar starts from the threshold with what is left to add.
        toAdd = target - bar.value;
        bar.value = bar.minValue = next;
        level += 1;
        // On reaching the top level both ends of the bar are the same threshold, and the next pass
        // of the loop stops.
        bar.maxValue = level < n - 1 ? static_cast<float>(t[static_cast<size_t>(level) + 1]) : next;
        levelled = true;
        break;
      }
    }
    // A whole fill without crossing a threshold means that all the XP has been shown.
    if (!levelled) break;
  }

  levelUpMenu.StartCheckLevelUp(MenuType::EndMenu);
  if (updateLevelBar) updateLevelBar();
  buttonsPanelShown = true;
  questButtonShown = true;
  if (showDoubleCoin) {
    doubleCoinButtonShown = true;
    rewardedPanelLayoutSpacing = -30;
  }
  isXPAnimationRunning = false;
}

// ---------------------------------------------------------------------------------------------
// Double coin: the only place that talks to the advertising flow.

bool EndMenu::IsDoubleCoinVideoReady() const {
  return AdsManager::instance && AdsManager::instance->CheckRewardedVideo();
}

void EndMenu::RequestDoubleCoinVideo() {
  // The video is asked for as the DoubleCoin kind paying currentVideoAdsCoin; the advertising
  // flow calls SuccessDoubleCoinVideoAds once it has paid (a test may stand in for the flow).
  if (requestRewardedVideo) {
    // The callback holds this menu, so the menu must outlive the request.
    requestRewardedVideo(currentVideoAdsCoin, [this] { SuccessDoubleCoinVideoAds(); });
    return;
  }
  if (AdsManager* ads = AdsManager::instance)
    ads->ShowRewardedVideoAds(AdsManager::VideoAdType::DoubleCoin, currentVideoAdsCoin, "",
                              [this] { SuccessDoubleCoinVideoAds(); });
}

void EndMenu::ClickGetDoubleButtonEndMenu() {
  if (AudioManager::instance) AudioManager::instance->PlaySound(AudioManager::SoundType::Click);
  // Readiness is asked again here because the answer from when the panel opened may be out of date
  // by the time of the click.
  if (!doubleCoinButtonShown || !IsDoubleCoinVideoReady()) return;
  RequestDoubleCoinVideo();
}

void EndMenu::SuccessDoubleCoinVideoAds() {
  if (!doubleCoinButtonShown) return;  // paid once per match
  // The match's own coins are already in the profile, so only the second half is added: 500 earned
  // adds 500 here, while the panel goes on to show 1000.
  if (prefs) prefs->SetInt("Coin", prefs->GetInt("Coin") + currentVideoAdsCoin);
  earnedCoinValueTextEndMenu = FormatN0(2LL * currentVideoAdsCoin);
  earnedCoinValue = 2 * currentVideoAdsCoin;
  // Closes the gate tested at the top, so a repeated callback pays nothing.
  doubleCoinButtonShown = false;
  rewardedPanelLayoutSpacing = 0;
  if (refreshCoinText) refreshCoinText();
  StartRoutine(AnimatedCurrenciesTweenWaitFrameEndMenu());
  if (AudioManager::instance) AudioManager::instance->PlaySound(AudioManager::SoundType::Collect);
  // The first half was reported when the panel opened; reporting the doubled sum would count it
  // twice.
  if (QuestManager* quests = QuestManager::instance)
    quests->ProgressQuest(QuestType::EarnCoin, GameManager::GameMode::FFA, currentVideoAdsCoin);
  CheckQuestButtonNotificationEndMenu();
}

Routine EndMenu::AnimatedCurrenciesTweenWaitFrameEndMenu() {
  co_await EndOfFrame{};
  ++coinFlights;
  if (flyCoins) flyCoins();
}

void EndMenu::CheckQuestButtonNotificationEndMenu() {
  questButtonNotificationShown = QuestManager::instance && QuestManager::instance->IsAnyQuestCompleted();
}

void EndMenu::HidePlayerStatisticPanel() {
  playerStatisticPanelShown = false;
  // Withdraws the offer along with the panel, since both the click and the payment test this flag.
  doubleCoinButtonShown = false;
}

}  // namespace mu
