/*
 * Builds the main menu in one constructor and wires it to the menu manager. Input goes straight to
 * the manager through handlers that hold it by reference, so it must outlive these widgets. The
 * eight tiles come from one table that gives their look, place, text key and target menu. Captions
 * are bound to text keys, while the notification marks and the trophy figure are kept as members
 * to be updated later.
 */
#include "meta/main_menu_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
}  // namespace

MainMenuView::MainMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "MainMenu");
  MenuTexts& t = m.texts;

  // From the top: the bar (130), the logo, the nickname; the monster between them and PLAY.
  logo = MenuWidgets::Title(root, "Logo", 128, {0, -138}, {900, 126}, 0.5f, 1);
  logo->shadowOffset = {0, -9};
  t.Bind(logo, "MUNCHORA 3D");

  // The nickname above the monster: a field with a pencil, editable with a tap.
  nickNameInputMainMenu = UIFactory::InputField(root, "NicknameInput", "", {0, -276}, {520, 92}, 0.5f, 1);
  nickNameInputMainMenu->sprite = sprites::kPill;
  nickNameInputMainMenu->color = {1, 1, 1, 0.94f};
  nickNameInputMainMenu->shadow = true;
  nickNameInputMainMenu->shadowColor = {0.05f, 0.1f, 0.3f, 0.35f};
  nickNameInputMainMenu->shadowOffset = {0, -6};
  nickNameInputMainMenu->characterLimit = 16;
  // The inner text and the placeholder are both tested before use. Only the placeholder is bound
  // to a key, since the text itself is what the player types.
  if (nickNameInputMainMenu->textComponent) {
    nickNameInputMainMenu->textComponent->font = "bold";
    nickNameInputMainMenu->textComponent->fontSize = 44;
    nickNameInputMainMenu->textComponent->color = MenuColors::ink;
  }
  if (nickNameInputMainMenu->placeholder) t.Bind(nickNameInputMainMenu->placeholder, "Nickname");
  UIImage* pencil = UIFactory::Image(nickNameInputMainMenu, "Pencil", sprites::kPencil, {-48, 0}, {46, 46},
                                     MenuColors::blue, 1, 0.5f);
  // Takes no taps itself, so that a tap on the pencil reaches the field under it.
  pencil->raycastTarget = false;
  // The handler drops the edited string it is given; the manager is only told that editing has
  // ended.
  nickNameInputMainMenu->onEndEdit = [&m](const std::string&) { m.OnEndNicknameInput(); };

  playButton = MenuWidgets::Button(root, "PlayButton", {0, 116}, {560, 170}, MenuColors::play,
                                   [&m] { m.ClickPlayButton(); }, sprites::kPlay, 0.5f, 0);
  t.Bind(static_cast<UIText*>(playButton->Find("Label")), "PLAY");

  // Two columns of tiles on each side; touch targets well over 96 canvas units.
  const Vec2 tile{176, 176};
  // Columns are 200 apart and rows 210, which leaves gaps of 24 and 34 between tiles of 176. The
  // right side uses the same numbers negated, so -col1 is its inner column and -col0 its outer
  // one.
  const float col0 = 130, col1 = 330, row0 = 95, row1 = -115;
  // One row per tile. slot is the address of the member that receives the finished button, key is
  // the caption's text key, and ax picks the screen edge that x is measured from: 0 for left, 1
  // for right.
  struct TileSpec {
    UIButton** slot;
    const char* name;
    const char* icon;
    const char* key;
    Color color;
    Menu menu;
    float ax, x, y;
  };
  const TileSpec tiles[] = {
      {&skinsButton, "SkinsButton", sprites::kPalette, "SKINS", MenuColors::pink, Menu::SkinsMenu, 0, col0, row0},
      {&fontsButton, "FontsButton", sprites::kLetters, "FONTS", MenuColors::teal, Menu::FontsMenu, 0, col1, row0},
      {&questButton, "QuestButton", sprites::kScroll, "QUESTS", MenuColors::orange, Menu::QuestMenu, 0, col0, row1},
      {&rankingButton, "RankingButton", sprites::kTrophy, "RANKING", MenuColors::xp, Menu::RankingMenu, 0, col1, row1},
      {&dailyBonusButton, "DailyBonusButton", sprites::kGift, "DAILY BONUS", MenuColors::red, Menu::DailyBonusMenu, 1,
       -col1, row0},
      {&spinWheelButton, "SpinWheelButton", sprites::kWheel, "SPIN", MenuColors::gem, Menu::SpinWheelMenu, 1, -col0,
       row0},
      {&shopButton, "ShopButton", sprites::kCart, "SHOP", MenuColors::blue, Menu::ShopMenu, 1, -col1, row1},
      {&settingsButton, "SettingsButton", sprites::kGear, "SETTINGS", Color{0.45f, 0.52f, 0.68f, 1},
       Menu::SettingsMenu, 1, -col0, row1},
  };
  for (const TileSpec& s : tiles) {
    // Copied so that the click handler can hold the value itself; the table is local and gone by
    // the time a tile is clicked.
    Menu menu = s.menu;
    UIButton* b = MenuWidgets::Tile(root, s.name, s.icon, {s.x, s.y}, tile, s.color,
                                    [&m, menu] { m.ClickMenuButtonMainMenu(menu); }, s.ax, 0.5f);
    t.Bind(static_cast<UIText*>(b->Find("Label")), s.key);
    *s.slot = b;
  }
  // The marks and the trophy pill hang on tiles, so they have to come after the loop that fills
  // questButton and rankingButton.
  questButtonNotificationMainMenu = MenuWidgets::Mark(questButton, "Notification");
  rankingButtonNotificationMainMenu = MenuWidgets::Mark(rankingButton, "Notification");
  questButtonNotificationMainMenu->SetActive(false);
  rankingButtonNotificationMainMenu->SetActive(false);
  // The trophies on a small pill under the ranking tile.
  UIImage* trophies = MenuWidgets::Pill(rankingButton, "TrophyPanel", sprites::kTrophy, {0, -44}, {150, 48}, 0.5f, 0);
  // Lets a tap on the pill through to the ranking tile beneath it.
  trophies->raycastTarget = false;
  rankingButtonTrophyValueText = static_cast<UIText*>(trophies->Find("Value"));
}

}  // namespace mu
