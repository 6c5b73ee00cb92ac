// The ranking menu: the league ladder with its claims, and the leaderboard and friends lists over
// the game services (sign-in through the game manager, a page per leaderboard cached for the
// visit, rows with medals, the pinned bar with the player's own rank, loading and fail panels).
#include <algorithm>

#include "core/game_manager.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "meta/ranking_menu_view.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_pictures.h"
#include "platform/ui/ui_tweens.h"
#include "services/audio_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
using Panels = RankingMenuPanels;
GameManager* Gm() { return GameManager::instance; }
GameServices* Services() { return GameManager::instance ? GameManager::instance->gameServices : nullptr; }

constexpr Color kYellow{1.0f, 0.86f, 0.20f, 1};
// Indexed from zero: first place reads entry 0, so a rank is used as rank minus 1.
constexpr Color kMedalColors[3] = {{1.0f, 0.78f, 0.15f, 1}, {0.78f, 0.82f, 0.90f, 1}, {0.85f, 0.52f, 0.25f, 1}};
constexpr Color kPicturePlaceholder{0.55f, 0.62f, 0.8f, 1};

const char* TypeSprite(int type) {
  switch (static_cast<LeaderboardRankingType>(type)) {
    case LeaderboardRankingType::Trophies: return sprites::kTrophy;
    case LeaderboardRankingType::BestScore: return sprites::kStar;
    case LeaderboardRankingType::TotalKills: return sprites::kSwords;
  }
  return "";
}

std::string BoardId(int type) {
  const GameManager* gm = Gm();
  if (!gm) return "";
  switch (static_cast<LeaderboardRankingType>(type)) {
    case LeaderboardRankingType::Trophies: return gm->trophyLeaderboardId;
    case LeaderboardRankingType::BestScore: return gm->bestScoreLeaderboardId;
    case LeaderboardRankingType::TotalKills: return gm->totalKillsLeaderboardId;
  }
  return "";
}

// Lays the canvas out at once, so positions read right after a change are the new ones. A null
// rect, or one on no canvas, is ignored.
void Relayout(UIRect* r) {
  if (UICanvas* c = r ? r->canvas() : nullptr) c->Layout();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Leagues

void MenuUIManager::SetLeagues(std::vector<LeagueItem> leagues) {
  if (!leagues.empty()) leagueItems = std::move(leagues);
}

// Builds the league cards and fills in their rewards. Only skin rewards carry item data: the game
// manager is asked first, and this menu's own catalogue is searched if the manager is missing or
// does not know the name.
void MenuUIManager::InitLeaguePanelItemsRankingMenu() {
  if (!rankingMenuView) return;
  rankingMenuView->BuildLeagueCards(leagueItems);
  for (size_t i = 0; i < rankingMenuView->leagueCards.size() && i < leagueItems.size(); ++i) {
    const LeagueItem& league = leagueItems[i];
    LeagueCardView& card = rankingMenuView->leagueCards[i];
    for (size_t r = 0; r < card.rewardItems.size() && r < league.rewards.size(); ++r) {
      LeagueRewardItem& item = card.rewardItems[r];
      item.currentRewardType = league.rewards[r].rewardType;
      item.value = league.rewards[r].value;
      item.itemData = nullptr;
      if (item.currentRewardType == LeagueRewardType::Skin) {
        if (const GameManager* gm = Gm()) item.itemData = gm->GetSkinData(league.rewards[r].valueName);
        if (!item.itemData && skinItems)
          for (const ItemDatas& type : skinItems->items)
            for (const ItemData& data : type.itemDatas)
              if (data.itemName == league.rewards[r].valueName) item.itemData = &data;
      }
      item.Initialize(*this);
    }
  }
}

void MenuUIManager::ClickRankingButton() {
  // One interactive sign-in for this visit, if the automatic one fails.
  if (GameManager* gm = Gm()) gm->isCanAttemptManualSignIn = true;
  // ShowMenu must come before the tab is opened, because ClickPanelButtonRankingMenu does nothing
  // while the ranking menu is not shown.
  ShowMenu(Menu::RankingMenu);
  HideMenu(Menu::MainMenu);
  ClickPanelButtonRankingMenu(static_cast<int>(Panels::League));
  UpdateTrophyPanelRankingMenu();
  // The boards hear the profile's figures before any list is fetched.
  if (GameManager* gm = Gm()) gm->ReportScoresLeaderboard();
}

void MenuUIManager::ClickPanelButtonRankingMenu(int pValue) {
  // Opens one of three tabs: repaints the buttons, hides all three pages and lets the switch below
  // show the chosen one. Numbers outside 0 to 2 are ignored.
  if (pValue < 0 || pValue > 2) return;
  // A sign-in that answers after the player has left the ranking menu opens nothing.
  if (!IsMenuShown(Menu::RankingMenu)) return;
  PlayClick();
  currentPanelRankingMenu = static_cast<Panels>(pValue);
  if (RankingMenuView* v = rankingMenuView.get()) {
    for (int i = 0; i < 3; ++i) {
      UIButton* b = v->leftMenuButtonsRankingMenu[static_cast<size_t>(i)];
      const bool chosen = i == pValue;
      b->color = chosen ? usedButtonColorRankingMenu : unUsedButtonColorRankingMenu;
      b->shadowColor = {b->color.r * 0.66f, b->color.g * 0.66f, b->color.b * 0.66f, 1};
      // The chosen tab stays lit, not greyed: it only stops taking taps.
      b->interactable = !chosen;
      b->disabledColor = b->color;
    }
    v->leaguePanelRankingMenu->SetActive(false);
    v->leaderboard.page->SetActive(false);
    v->friends.page->SetActive(false);
  }
  switch (currentPanelRankingMenu) {
    case Panels::League:
      if (rankingMenuView) rankingMenuView->leaguePanelRankingMenu->SetActive(true);
      CheckLeaguePanelRankingMenu();
      break;
    case Panels::LeaderBoard: OpenListTabRankingMenu(false); break;
    case Panels::Friends: OpenListTabRankingMenu(true); break;
  }
}

void MenuUIManager::UpdateTrophyPanelRankingMenu() {
  if (rankingMenuView && prefs) rankingMenuView->trophyPanelValueTextRankingMenu->text = FormatN0(prefs->GetInt(keys::kTrophy));
}

// Brings the ladder in line with the stored league and trophies. The stored league number is how
// many leagues have been claimed, and so also the index of the next one. With 2 stored, cards 0
// and 1 are marked claimed, card 2 is in focus and the cards from 3 on are locked.
void MenuUIManager::CheckLeaguePanelRankingMenu() {
  if (!rankingMenuView || !prefs) return;
  RankingMenuView& v = *rankingMenuView;
  const int t = prefs->GetInt(keys::kTrophy);
  const int c = prefs->GetInt(keys::kCurrentLeague);
  // Once all leagues are claimed the number equals kLeagueCount, so it is held at the last card,
  // which then has the focus and the claimed mark but no button.
  const int current = std::min(c, kLeagueCount - 1);
  for (size_t i = 0; i < v.leagueCards.size() && i < leagueItems.size(); ++i) {
    LeagueCardView& card = v.leagueCards[i];
    const bool isCurrent = static_cast<int>(leagueItems[i].leagueType) == current;
    card.claimedMark->SetActive(static_cast<int>(i) < c && !(isCurrent && c < kLeagueCount));
    card.lockedMark->SetActive(static_cast<int>(i) > current);
    if (!isCurrent) {
      card.claimButton->SetActive(false);
      card.focusFrame->SetActive(false);
      continue;
    }
    card.claimButton->SetActive(c < kLeagueCount);
    card.claimButton->interactable = t >= leagueItems[i].requiredTrophy;
    card.focusFrame->SetActive(true);
    // Bring the card to the middle of the ladder.
    UIScrollView* scroll = v.leaguePanelScrollRectRankingMenu;
    Relayout(scroll);
    // The distance is measured on the canvas and divided by the scale to suit the content's own
    // units. A card at x 700 with the ladder's centre at 400 gives dx = -300; at scale 1.5 the
    // content moves by -200.
    const float dx = scroll->canvasRect().Center().x - card.itemTransform->canvasRect().Center().x;
    const float s = scroll->worldScale().x;
    scroll->velocity = {0, 0};
    if (s != 0) scroll->content->anchoredPosition.x += dx / s;
    Relayout(scroll);
    // The card bounces in.
    UIRect* holder = card.itemTransform->parentRect();
    // Opening the tab again during a bounce must not leave two tweens on one scale; the shared id
    // finds the old one.
    engine().tweens().Kill("LeagueCardBounce");
    holder->scale = {0.7f, 0.7f};
    DOScale(holder, 1, 0.5f).SetEase(Ease::OutBounce).SetId("LeagueCardBounce");
  }
}

void MenuUIManager::ClickClaimButtonLeagueRankingMenu(int pValue) {
  // Pays the next league and starts the panels that announce it. The flag refuses a second claim
  // until LeagueRewardClaimingRankingMenu has shown the last reward.
  if (!prefs || isClaimingLeagueRankingMenu) return;
  const int c = prefs->GetInt(keys::kCurrentLeague);
  // Only the next league, and only past its threshold (its button says the same).
  if (pValue != c || !IsLeagueClaimable(leagueItems, prefs->GetInt(keys::kTrophy), c)) return;
  PlaySound(static_cast<int>(AudioManager::SoundType::SpinReward));
  // Everything the league pays is in the profile before the first panel shows, so a claim cut
  // short (the game closed mid-way) loses nothing; the panels then announce it in turn.
  for (const LeagueReward& r : leagueItems[static_cast<size_t>(pValue)].rewards) {
    switch (r.rewardType) {
      case LeagueRewardType::Coin: prefs->SetInt(keys::kCoin, prefs->GetInt(keys::kCoin) + r.value); break;
      case LeagueRewardType::Gem: prefs->SetInt(keys::kGem, prefs->GetInt(keys::kGem) + r.value); break;
      // In full: a league's experience is not cut at the last level's threshold.
      case LeagueRewardType::XP: prefs->SetInt(keys::kXP, prefs->GetInt(keys::kXP) + r.value); break;
      case LeagueRewardType::Skin:
        // A skin is stored as owned under its own name and becomes the worn one straight away.
        prefs->SetInt(r.valueName, 1);
        prefs->SetString(keys::kUsedSkin, r.valueName);
        break;
    }
  }
  // Moved on before the panels start, so the league just paid no longer equals the stored number
  // and cannot be claimed again.
  prefs->SetInt(keys::kCurrentLeague, c + 1);
  isClaimingLeagueRankingMenu = true;
  StartRoutine(LeagueRewardClaimingRankingMenu(pValue));
}

// Shows the rewards one at a time; everything is already paid. The tabs are hidden meanwhile and
// come back at the end, after the ladder has moved its focus to the next league.
Routine MenuUIManager::LeagueRewardClaimingRankingMenu(int pValue) {
  auto tabs = [this](bool shown) {
    if (rankingMenuView)
      for (UIButton* b : rankingMenuView->leftMenuButtonsRankingMenu) b->SetActive(shown);
  };
  tabs(false);
  // A copy, because the routine sleeps between panels and SetLeagues could replace the list in
  // that time.
  const std::vector<LeagueReward> rewards = leagueItems[static_cast<size_t>(pValue)].rewards;
  for (const LeagueReward& r : rewards) {
    switch (r.rewardType) {
      case LeagueRewardType::Coin: ShowRewardPanel(EarnType::Coin, r.value); break;
      case LeagueRewardType::Gem: ShowRewardPanel(EarnType::Gem, r.value); break;
      case LeagueRewardType::XP: ShowRewardPanel(EarnType::XP, r.value); break;
      case LeagueRewardType::Skin:
        ShowRewardPanel(EarnType::Skin, 0, r.valueName);
        // The monster in the menus wears it at once.
        CheckMonsterPreviewUsedFeature();
        break;
    }
    // The next panel opens once this one is closed (and gone).
    while (rewardPanel && rewardPanel->activeSelf()) co_await WaitSeconds{0.03f};
  }
  isClaimingLeagueRankingMenu = false;
  CheckLeaguePanelRankingMenu();
  tabs(true);
}

// ---------------------------------------------------------------------------------------------
// Leaderboard and friends lists

RankingListView* MenuUIManager::RankingListViewOf(bool isFriends) {
  if (!rankingMenuView) return nullptr;
  return isFriends ? &rankingMenuView->friends : &rankingMenuView->leaderboard;
}

void MenuUIManager::SpawnLeaderboardListItemsRankingMenu() { SpawnListItemsRankingMenu(false); }
void MenuUIManager::SpawnFriendsListItemsRankingMenu() { SpawnListItemsRankingMenu(true); }

// Builds the rows once; a list that already has rows is left alone. Row i stands for place i + 1,
// so row 3 shows the number 4. The rows stay hidden until SetListItemsRankingMenu fills them.
void MenuUIManager::SpawnListItemsRankingMenu(bool isFriends) {
  RankingListView* v = RankingListViewOf(isFriends);
  if (!v || !v->rows.empty()) return;
  rankingMenuView->BuildListRows(*v, std::max(0, rankingListCountRankingMenu));
  // Rows carry fixed positions: medals on the first three, the number on the others.
  for (size_t i = 0; i < v->rows.size(); ++i) {
    RankingListItem& row = v->rows[i];
    row.iosProfileImage->SetActive(false);
    const bool medal = i < 3;
    row.medalImage->SetActive(medal);
    row.orderText->SetActive(!medal);
    if (medal) row.medalImage->color = kMedalColors[i];
    else row.orderText->text = std::to_string(i + 1);
    row.itemImage->SetActive(false);
  }
  v->playerBar.iosProfileImage->SetActive(false);
}

// Opens a list tab and works through what it needs: a game manager, a sign-in, and for friends the
// player's leave to read the list. A missing step either starts a request or ends in the fail
// panel. When all are there, the trophies board is opened.
void MenuUIManager::OpenListTabRankingMenu(bool isFriends) {
  RankingListView* v = RankingListViewOf(isFriends);
  if (v) {
    v->page->SetActive(true);
    v->playerBarPanel->SetActive(false);
  }
  // This call also hides the loading panel, so loading is switched on after it, not before.
  CheckFailPanelRankingMenu(false, isFriends);
  RankingListState& list = RankingList(isFriends);
  list.loadingShown = true;
  if (v) v->loadingPanel->SetActive(true);
  GameServices* gs = Services();
  GameManager* gm = Gm();
  if (!gm) {
    CheckFailPanelRankingMenu(true, isFriends);
    return;
  }
  if (!gs || !gs->IsSignedIn()) {
    // The answer may come after this manager is gone. Once the token has expired, no member may be
    // touched.
    std::weak_ptr<int> alive = rankingLifetime_;
    gm->InitGameServices(static_cast<int>(isFriends ? Panels::Friends : Panels::LeaderBoard),
                         [this, alive, isFriends](bool failed) {
                           if (!alive.expired()) CheckFailPanelRankingMenu(failed, isFriends);
                         });
    return;
  }
  if (!isFriends) {
    ClickHeaderButtonRankingMenu(static_cast<int>(LeaderboardRankingType::Trophies), false);
    return;
  }
  // The friends list may need the player's leave first.
  std::weak_ptr<int> alive = rankingLifetime_;
  const int visit = list.visit;
  // The token is tested first because the other conditions read members. The visit number catches
  // a player who left the menu and came back before the answer: the friends tab may be open again,
  // but the request belongs to the old visit.
  auto stillHere = [this, alive, visit] {
    return !alive.expired() && friendsRankingMenu.visit == visit && IsMenuShown(Menu::RankingMenu) &&
           currentPanelRankingMenu == Panels::Friends;
  };
  gs->GetFriendsListVisibility([this, gs, stillHere](bool visible) {
    if (!stillHere()) return;
    if (visible) {
      ClickHeaderButtonRankingMenu(static_cast<int>(LeaderboardRankingType::Trophies), true);
      return;
    }
    gs->AskForFriendsAccess([this, stillHere](bool granted) {
      // Tested again, as the player may have moved on while the permission question was open.
      if (!stillHere()) return;
      if (granted) ClickHeaderButtonRankingMenu(static_cast<int>(LeaderboardRankingType::Trophies), true);
      else CheckFailPanelRankingMenu(true, true);
    });
  });
}

void MenuUIManager::CheckLeaderboardFailPanelRankingMenu(bool pValue) { CheckFailPanelRankingMenu(pValue, false); }
void MenuUIManager::CheckFriendsFailPanelRankingMenu(bool pValue) { CheckFailPanelRankingMenu(pValue, true); }

// Ends a wait: either outcome hides the loading panel, and pValue decides whether the fail panel
// takes its place. The list's state is kept even if there is no view.
void MenuUIManager::CheckFailPanelRankingMenu(bool pValue, bool isFriends) {
  RankingListState& list = RankingList(isFriends);
  list.failShown = pValue;
  list.loadingShown = false;
  if (RankingListView* v = RankingListViewOf(isFriends)) {
    v->failPanel->SetActive(pValue);
    v->loadingPanel->SetActive(false);
    // Signing in helps only while signed out.
    GameServices* gs = Services();
    v->signInButton->SetActive(!gs || !gs->IsSignedIn());
  }
}

void MenuUIManager::ClickLeaderboardHeaderButtonRankingMenu(int pValue) {
  // The click sound is played here and not in ClickHeaderButtonRankingMenu, which the fetch
  // routine also calls once its page has arrived.
  PlayClick();
  ClickHeaderButtonRankingMenu(pValue, false);
}

void MenuUIManager::ClickFriendsHeaderButtonRankingMenu(int pValue) {
  PlayClick();
  ClickHeaderButtonRankingMenu(pValue, true);
}

// Selects a board. A cached page is shown at once; otherwise the rows are cleared and a fetch is
// started. When the fetch has filled the cache it calls this method again, which then takes the
// cached way.
void MenuUIManager::ClickHeaderButtonRankingMenu(int pValue, bool isFriends) {
  if (pValue < 0 || pValue > 2) return;
  CheckFailPanelRankingMenu(false, isFriends);
  RankingListState& list = RankingList(isFriends);
  list.selectedType = pValue;
  RankingListView* v = RankingListViewOf(isFriends);
  if (v) {
    for (size_t i = 0; i < 3; ++i) {
      v->headerButtons[i]->interactable = static_cast<int>(i) != pValue;
      v->headerButtons[i]->disabledColor = MenuColors::orange;
      v->headerButtonsFocus[i]->SetActive(static_cast<int>(i) == pValue);
    }
    v->playerBarPanel->SetActive(false);
  }
  if (list.cache[static_cast<size_t>(pValue)]) {
    SetListItemsRankingMenu(pValue, isFriends);
    return;
  }
  // Nothing shown of another board meanwhile.
  ResetListItemsRankingMenu(isFriends);
  list.playerRow = -1;
  list.shownType = -1;
  list.loadingShown = true;
  if (v) v->loadingPanel->SetActive(true);
  StartRoutine(FetchSocialDataRankingMenu(pValue, isFriends));
}

namespace {
// What the answers of one fetch leave for its routine.
struct FetchResult {
  // Entry k of ids, ranks and values belongs to the same score. The profiles may come back in
  // another order or number, so they are matched by id later.
  std::vector<std::string> ids;
  std::vector<int32_t> ranks;
  std::vector<int64_t> values;
  std::vector<UserProfile> profiles;
  int32_t playerRank = 0;
  int64_t playerValue = 0;
  // Set last by the answers and polled by the routine, so the other fields are complete once it is
  // true.
  bool received = false;
};
}  // namespace

// Fetches one board in two chained requests, first the scores and then the users behind them,
// while the routine polls once a second for the result. The rows are then joined, cached and shown
// if the player is still looking. A failed request opens the fail panel and leaves received false,
// so the routine ends when the visit number changes.
Routine MenuUIManager::FetchSocialDataRankingMenu(int pRankingTypeIndex, bool isFriends) {
  RankingListState& list = RankingList(isFriends);
  ++list.fetchesStarted;
  const int visit = list.visit;
  const std::string boardId = BoardId(pRankingTypeIndex);
  // Shared between the routine and the callbacks, so an answer that comes after the routine has
  // ended still has somewhere to write.
  auto result = std::make_shared<FetchResult>();
  std::weak_ptr<int> alive = rankingLifetime_;
  GameServices* gs = Services();
  auto fail = [this, alive, isFriends, visit] {
    if (!alive.expired() && RankingList(isFriends).visit == visit) CheckFailPanelRankingMenu(true, isFriends);
  };
  if (!gs) {
    fail();
    co_return;
  }
  if (debugEnabled) LogDebug("Menus", "fetching {} ({})", boardId, isFriends ? "friends" : "everyone");
  gs->LoadScores(boardId, rankingListCountRankingMenu,
                 isFriends ? LeaderboardCollection::Friends : LeaderboardCollection::Public,
                 [gs, result, alive, fail](const LeaderboardPage& page) {
                   if (alive.expired()) return;
                   if (!page.ok) {
                     fail();
                     return;
                   }
                   for (const LeaderboardScore& s : page.scores) {
                     result->ids.push_back(s.userId);
                     result->ranks.push_back(s.rank);
                     result->values.push_back(s.value);
                   }
                   // Copied, because page is only a reference and the users' answer may come when
                   // it is gone.
                   std::optional<LeaderboardScore> own = page.playerScore;
                   gs->LoadUsers(result->ids, [result, alive, fail, own](std::vector<UserProfile> users) {
                     if (alive.expired()) return;
                     result->profiles = std::move(users);
                     // Without a score of the player's own there is nothing to pin: the fail panel.
                     if (!own) {
                       fail();
                       return;
                     }
                     result->playerRank = own->rank;
                     result->playerValue = own->value;
                     result->received = true;
                   });
                 });
  while (!result->received) {
    co_await WaitSeconds{1.f};
    if (list.visit != visit) co_return;  // the menu was left: this visit's pages are gone
  }
  // Rows in the order of the profiles, each with its own score (an unknown user is left out).
  RankingItemData data;
  for (const UserProfile& u : result->profiles) {
    // Matches each profile to its score by id. With ids a, b, c and profiles c, a, the first row
    // is c with ranks[2] and the second is a with ranks[0]; b has no profile and gets no row.
    auto it = std::find(result->ids.begin(), result->ids.end(), u.id);
    if (it == result->ids.end()) continue;
    const size_t k = static_cast<size_t>(it - result->ids.begin());
    data.users.push_back(u);
    data.userRanks.push_back(result->ranks[k]);
    data.userValues.push_back(result->values[k]);
  }
  data.playerRank = result->playerRank;
  data.playerValue = result->playerValue;
  // Cached even if the player has switched to another board, which makes a later return to this
  // one immediate.
  list.cache[static_cast<size_t>(pRankingTypeIndex)] = std::move(data);
  // Shown when the player still looks at this board of this list.
  const Panels tab = isFriends ? Panels::Friends : Panels::LeaderBoard;
  if (list.selectedType == pRankingTypeIndex && currentPanelRankingMenu == tab && IsMenuShown(Menu::RankingMenu))
    ClickHeaderButtonRankingMenu(pRankingTypeIndex, isFriends);
}

void MenuUIManager::SetLeaderboardListItemsRankingMenu(int pValue) { SetListItemsRankingMenu(pValue, false); }
void MenuUIManager::SetFriendsListItemsRankingMenu(int pValue) { SetListItemsRankingMenu(pValue, true); }

// Draws a cached board. Users with a row get their name, value and picture there; the player's own
// row is coloured and its index kept in playerRow. If the player is not on the page, the pinned
// bar is filled from the score that was sent separately.
void MenuUIManager::SetListItemsRankingMenu(int pValue, bool isFriends) {
  RankingListState& list = RankingList(isFriends);
  if (pValue < 0 || pValue > 2 || !list.cache[static_cast<size_t>(pValue)]) return;
  list.playerRow = -1;
  list.shownType = pValue;
  const std::string sprite = TypeSprite(pValue);
  // Hides all rows first, so a short page leaves no rows of a longer one beneath it.
  ResetListItemsRankingMenu(isFriends);
  const RankingItemData& d = *list.cache[static_cast<size_t>(pValue)];
  GameServices* gs = Services();
  const UserProfile local = gs ? gs->LocalUser() : UserProfile{};
  RankingListView* v = RankingListViewOf(isFriends);
  bool found = false;
  for (size_t i = 0; i < d.users.size(); ++i) {
    const bool mine = !local.id.empty() && d.users[i].id == local.id;
    if (mine) {
      list.playerRow = static_cast<int>(i);
      found = true;
    }
    if (!v || i >= v->rows.size()) continue;
    RankingListItem& row = v->rows[i];
    row.itemImage->SetActive(true);
    row.nicknameText->text = d.users[i].name;
    row.typeImage->sprite = sprite;
    row.typeValueText->text = FormatN0(d.userValues[i]);
    StartRoutine(SetProfileImageRankingMenu(row.profileImage, d.users[i]));
    row.itemImage->color = mine ? rankingListLightColorRankingMenu : rankingListDarkColorRankingMenu;
    row.nicknameText->color = mine ? kYellow : Color::White();
    if (mine) SetPlayerBarRankingMenu(isFriends, d.users[i], d.userRanks[i], d.userValues[i], sprite);
  }
  if (!found) SetPlayerBarRankingMenu(isFriends, local, d.playerRank, d.playerValue, sprite);
  // The order matters: the list goes to the top first, and then the scroll check hides the bar if
  // the player's row is in sight there.
  SnapTopListRankingMenu(isFriends);
  ListScrollRankingMenuOnValueChanged(isFriends);
}

bool MenuUIManager::SetLeaderboardPlayerBarRankingMenu(const UserProfile& pUser, int pRank, int64_t pScore,
                                                       const std::string& pTypeSprite) {
  return SetPlayerBarRankingMenu(false, pUser, pRank, pScore, pTypeSprite);
}

bool MenuUIManager::SetFriendsPlayerBarRankingMenu(const UserProfile& pUser, int pRank, int64_t pScore,
                                                   const std::string& pTypeSprite) {
  return SetPlayerBarRankingMenu(true, pUser, pRank, pScore, pTypeSprite);
}

bool MenuUIManager::SetPlayerBarRankingMenu(bool isFriends, const UserProfile& pUser, int pRank, int64_t pScore,
                                            const std::string& pTypeSprite) {
  // Fills the bar with the given user and shows it; without a view or a user id it changes nothing
  // and returns false. Ranks 1 to 3 get a medal, so rank 2 takes kMedalColors[1]; other ranks, 0
  // included, appear as a number.
  RankingListView* v = RankingListViewOf(isFriends);
  if (!v || pUser.id.empty()) return false;
  RankingListItem& bar = v->playerBar;
  const bool medal = pRank >= 1 && pRank <= 3;
  bar.medalImage->SetActive(medal);
  bar.orderText->SetActive(!medal);
  if (medal) bar.medalImage->color = kMedalColors[pRank - 1];
  else bar.orderText->text = FormatN0(pRank);
  bar.nicknameText->text = pUser.name;
  bar.nicknameText->color = kYellow;
  bar.typeImage->sprite = pTypeSprite;
  bar.typeValueText->text = FormatN0(pScore);
  StartRoutine(SetProfileImageRankingMenu(bar.profileImage, pUser));
  v->playerBarPanel->SetActive(true);
  return true;
}

void MenuUIManager::ResetLeaderboardListItemsRankingMenu() { ResetListItemsRankingMenu(false); }
void MenuUIManager::ResetFriendsListItemsRankingMenu() { ResetListItemsRankingMenu(true); }

void MenuUIManager::ResetListItemsRankingMenu(bool isFriends) {
  RankingListView* v = RankingListViewOf(isFriends);
  if (!v) return;
  for (RankingListItem& row : v->rows) {
    row.itemImage->SetActive(false);
    // The picture waits for its new owner's.
    row.profileImage->sprite = sprites::kCircle;
    row.profileImage->color = kPicturePlaceholder;
  }
}

void MenuUIManager::SnapTopLeaderboardListListRankingMenu() { SnapTopListRankingMenu(false); }
void MenuUIManager::SnapTopFriendsListListRankingMenu() { SnapTopListRankingMenu(true); }

void MenuUIManager::SnapTopListRankingMenu(bool isFriends) {
  RankingListView* v = RankingListViewOf(isFriends);
  if (!v) return;
  Relayout(v->scroll);
  v->scroll->velocity = {0, 0};
  v->content->anchoredPosition.y = 0;
  // Laid out a second time so that the rows' canvas positions match the new offset, which the
  // scroll check reads right after.
  Relayout(v->scroll);
  v->lastScrollY = v->content->anchoredPosition.y;
}

void MenuUIManager::LeaderboardListScrollRankingMenuOnValueChanged() { ListScrollRankingMenuOnValueChanged(false); }
void MenuUIManager::FriendsListScrollRankingMenuOnValueChanged() { ListScrollRankingMenuOnValueChanged(true); }

void MenuUIManager::ListScrollRankingMenuOnValueChanged(bool isFriends) {
  const RankingListState& list = RankingList(isFriends);
  RankingListView* v = RankingListViewOf(isFriends);
  if (!v || list.playerRow < 0 || list.playerRow >= static_cast<int>(v->rows.size())) return;
  // The bar stands in for the player's row while that row is not in sight in the list.
  const Vec2 p = v->rows[static_cast<size_t>(list.playerRow)].nicknameText->canvasRect().Center();
  // The centre of the name decides, so a row half cut off counts as in sight as long as that point
  // is inside.
  const bool inside = v->scroll->canvasRect().Contains(p);
  if (inside && v->playerBarPanel->activeSelf()) v->playerBarPanel->SetActive(false);
  else if (!inside && !v->playerBarPanel->activeSelf()) v->playerBarPanel->SetActive(true);
}

// Puts a user's picture into an image once it has loaded. Images are reused as boards change, so
// profileImageOwners_ records whose picture each one awaits; starting the routine for another user
// changes the owner, and the older routine sees that and ends. The profile is taken by value
// because the routine outlives the call that started it.
Routine MenuUIManager::SetProfileImageRankingMenu(UIImage* pImage, UserProfile pUserProfile) {
  if (!pImage) co_return;
  auto owner = std::find_if(profileImageOwners_.begin(), profileImageOwners_.end(),
                            [pImage](const auto& o) { return o.first == pImage; });
  if (owner == profileImageOwners_.end()) {
    profileImageOwners_.emplace_back(pImage, pUserProfile.id);
  } else {
    owner->second = pUserProfile.id;
  }
  auto stillMine = [this, pImage, &pUserProfile] {
    for (const auto& o : profileImageOwners_)
      if (o.first == pImage) return o.second == pUserProfile.id;
    return false;
  };
  // There is no time limit: a user without a picture keeps the placeholder until the image gets
  // another owner.
  while (!pUserProfile.picture || !pUserProfile.picture->ready()) {
    co_await WaitSeconds{0.1f};
    if (!stillMine()) co_return;  // the slot shows someone else now
  }
  if (!stillMine()) co_return;
  // Named by user id, so the same user's row and bar share one entry.
  const std::string pictureName = UIPictures::kPrefix + pUserProfile.id;
  UIPictures::Put(pictureName, pUserProfile.picture);
  pImage->sprite = pictureName;
  // White clears the placeholder tint, which would otherwise colour the picture.
  pImage->color = Color::White();
}

void MenuUIManager::ClickManuallySignIn() {
  GameServices* gs = Services();
  GameManager* gm = Gm();
  if (!gm || !gs || gs->IsSignedIn()) return;
  gm->InitGameServicesManually();
}

// Forgets both lists' pages and raises the visit numbers. Fetches and friends requests still under
// way compare the number they started with, find it changed and drop their answers.
void MenuUIManager::ClearRankingCacheRankingMenu() {
  for (RankingListState* list : {&leaderboardRankingMenu, &friendsRankingMenu}) {
    for (auto& slot : list->cache) slot.reset();
    list->playerRow = -1;
    list->shownType = -1;
    list->selectedType = -1;
    ++list->visit;
  }
}

}  // namespace mu
