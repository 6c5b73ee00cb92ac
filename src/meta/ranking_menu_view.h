#pragma once
// The ranking menu: three tabs on the left (leagues, leaderboard, friends) under the back button
// and the trophy pill, and the page of the chosen tab on the right.
//
// - The league page: a horizontal ladder of nine cards, each with its league's badge and name, the
//   trophies it needs, its rewards (coins, gems, XP or a skin), a claim button, the focus frame of
//   the current card and the mark of a claimed one.
// - The leaderboard and friends pages: three header buttons (trophies, best score, total kills),
//   a list of rows (medal or rank, picture, nickname, score), the pinned bar with the player's own
//   rank, and the loading and fail panels (the fail panel has the sign-in button).
//
// Paths: Menus/SafeArea/RankingMenu/BackButton, .../TrophyPanel/Value, .../Tabs/LeagueTab,
// .../Tabs/LeaderboardTab, .../Tabs/FriendsTab; .../LeaguePanel/Ladder/Content/<League>/Card/ClaimButton;
// .../LeaderboardPanel/Header/TrophiesButton, .../LeaderboardPanel/List/Content/Row0 ...,
// .../LeaderboardPanel/PlayerBar, .../LeaderboardPanel/LoadingPanel, .../LeaderboardPanel/FailPanel/
// SignInButton (the friends page the same under FriendsPanel).
#include <array>
#include <string>
#include <vector>

#include "meta/menu_view.h"
#include "meta/ranking_menu.h"

namespace mu {

class UIScrollView;
struct ItemData;

// One reward display on a league card.
class LeagueRewardItem {
 public:
  LeagueRewardType currentRewardType = LeagueRewardType::Coin;
  int32_t value = 0;
  UIRect* currencyPanel = nullptr;
  UIRect* skinPanel = nullptr;
  UIImage* currencyImage = nullptr;
  UIText* currencyValueText = nullptr;
  const ItemData* itemData = nullptr;  // the skin of a Skin reward
  UIText* fontText = nullptr;          // the skin's name under its picture
  UIImage* skinImage = nullptr;
  UIImage* playerBodyImage = nullptr;
  UIRect* root = nullptr;

  // Shows the panel of its type with its icon and amount, or the skin's picture on its body.
  void Initialize(const MenuUIManager& menus);
  // Tints the body with the skin's stored colour.
  void CheckSkinColor(const MenuUIManager& menus);
};

// The widgets of one league card.
struct LeagueCardView {
  UIImage* itemTransform = nullptr;  // the card
  UIRect* rewardsContent = nullptr;
  UIText* requiredTrophyValueText = nullptr;
  UIButton* claimButton = nullptr;
  UIImage* focusFrame = nullptr;
  UIImage* claimedMark = nullptr;
  UIImage* lockedMark = nullptr;
  std::vector<LeagueRewardItem> rewardItems;
};

// The parts of one list row (and of the pinned bar).
struct RankingListItem {
  UIImage* itemImage = nullptr;  // the row's background; showing a row shows this
  UIImage* medalImage = nullptr;
  UIText* orderText = nullptr;
  UIImage* profileImage = nullptr;
  UIText* nicknameText = nullptr;
  UIImage* typeImage = nullptr;
  UIText* typeValueText = nullptr;
  UIImage* iosProfileImage = nullptr;
};

// The widgets of the leaderboard page or the friends page.
struct RankingListView {
  UIRect* page = nullptr;
  std::array<UIButton*, 3> headerButtons{};
  std::array<UIImage*, 3> headerButtonsFocus{};
  UIScrollView* scroll = nullptr;
  UIRect* content = nullptr;
  std::vector<RankingListItem> rows;
  UIImage* playerBarPanel = nullptr;
  RankingListItem playerBar;
  UIRect* loadingPanel = nullptr;
  UIRect* failPanel = nullptr;
  UIButton* signInButton = nullptr;
  float lastScrollY = 0;  // to notice a scroll change
};

class RankingMenuView : public MenuView {
 public:
  RankingMenuView(MenuUIManager& menus, UIRect* parent);

  // The nine league cards with their reward displays (once, at the first initialisation).
  void BuildLeagueCards(const std::vector<LeagueItem>& leagues);
  // The rows of a list, `count` of them, from the row template (once).
  void BuildListRows(RankingListView& list, int count);
  // Called every frame the menu is shown: the loading dots, and scroll changes of the lists.
  void Tick(float dt);

  UIText* trophyPanelValueTextRankingMenu = nullptr;
  std::array<UIButton*, 3> leftMenuButtonsRankingMenu{};
  UIRect* leaguePanelRankingMenu = nullptr;
  UIScrollView* leaguePanelScrollRectRankingMenu = nullptr;
  std::vector<LeagueCardView> leagueCards;
  RankingListView leaderboard, friends;
  UIButton* backButton = nullptr;

 private:
  void BuildListPage(RankingListView& v, const char* name, bool isFriends);
  RankingListItem MakeRow(UIRect* parent, const std::string& name, bool bar);
  float time_ = 0;
};

}  // namespace mu
