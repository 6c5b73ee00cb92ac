/*
 * Lays out the mode buttons in one row from a small local table and passes each tap to the menu
 * manager with the mode's number. Adding a mode takes more than a table row: the loop count, the
 * starting x and the size of the button array all assume four.
 */
#include "meta/game_mode_menu_view.h"

#include "core/game_manager.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"

namespace mu {

GameModeMenuView::GameModeMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "GameModeMenu");
  MenuTexts& t = m.texts;
  title = MenuWidgets::Title(root, "Title", 84, {0, -110}, {1000, 110}, 0.5f, 1);
  t.Bind(title, "SELECT GAME MODE");
  backButton = MenuWidgets::BackButton(root, [&m] {
    m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::GameModeMenu));
  });

  struct ModeSpec {
    const char* name;
    const char* icon;
    const char* key;
    const char* hint;
    Color color;
    GameManager::GameMode mode;
  };
  // The order here sets the place from left to right and the index in `modeButtons`. Clicks carry
  // the enum value instead, so reordering rows does not change which mode a button starts.
  const ModeSpec modes[] = {
      {"FFAButton", sprites::kSwords, "CLASSICS", "Eat and grow, everyone for themselves", MenuColors::blue,
       GameManager::GameMode::FFA},
      {"TeamsButton", sprites::kTeams, "TEAM", "Blue against red: the bigger team wins", MenuColors::red,
       GameManager::GameMode::Teams},
      {"TagButton", sprites::kTarget, "TAG", "Whoever you eat joins your colour", MenuColors::teal,
       GameManager::GameMode::Tag},
      {"BattleRoyaleButton", sprites::kStorm, "BATTLE ROYALE", "The safe area shrinks: be the last one",
       MenuColors::orange, GameManager::GameMode::BattleRoyale},
  };
  const Vec2 size{360, 520};
  const float gap = 28;
  // Centres the row: the step is 360 + 28 = 388, so the buttons sit at -582, -194, 194 and 582.
  float x = -1.5f * (size.x + gap);
  for (int i = 0; i < 4; ++i) {
    const ModeSpec& s = modes[i];
    // Copied into a plain int and captured by value, because the table is gone once the
    // constructor returns.
    int mode = static_cast<int>(s.mode);
    UIButton* b = UIFactory::Button(root, s.name, "", {x, -40}, size, s.color, [&m, mode] { m.ClickGameModeButton(mode); });
    b->shadowColor = {s.color.r * 0.62f, s.color.g * 0.62f, s.color.b * 0.62f, 1};
    b->shadowOffset = {0, -14};
    UIText* label = static_cast<UIText*>(b->Find("Label"));
    label->SetAnchors({0, 0.5f}, {1, 0.5f});
    label->anchoredPosition = {0, -40};
    // The label is anchored to both sides of the button, so -30 is a margin: 330 wide in a 360
    // button.
    label->sizeDelta = {-30, 90};
    label->fontSize = 50;
    t.Bind(label, s.key);
    // The mode's picture on a light disc.
    UIImage* disc = UIFactory::Image(b, "Disc", sprites::kCircle, {0, 120}, {210, 210}, {1, 1, 1, 0.22f});
    UIImage* icon = UIFactory::Image(disc, "Icon", s.icon, {0, 0}, {150, 150});
    icon->preserveAspect = true;
    UIText* hint = MenuWidgets::Body(b, "Hint", 30, Color::White(), {0, -150}, {300, 120});
    hint->font = "bold";
    hint->shadow = true;
    hint->shadowColor = {0, 0, 0, 0.25f};
    t.Bind(hint, s.hint);
    modeButtons[i] = b;
    x += size.x + gap;
  }
}

}  // namespace mu
