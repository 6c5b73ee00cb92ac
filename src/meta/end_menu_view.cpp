#include "meta/end_menu_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/ui/ui_fonts.h"
#include "platform/format.h"

namespace mu {

EndMenuView::EndMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "EndMenu");
  MenuTexts& t = m.texts;
  UIImage* card = MenuWidgets::Card(root, "Card", {0, 40}, {820, 560});
  UIText* header = MenuWidgets::CardHeader(card, MenuColors::xp, 130);
  title = header;
  t.Bind(title, "GAME OVER");
  scoreText = UIFactory::Label(card, "ScoreText", "", 64, MenuColors::ink, {0, 80}, {700, 90}, 0.5f, 0.5f, UIFonts::kDisplay);
  t.Bind(scoreText, "Score : {0}", [this] { return std::vector<std::string>{FormatN0(score)}; });
  killsText = UIFactory::Label(card, "KillsText", "", 48, MenuColors::ink, {0, -10}, {700, 70}, 0.5f, 0.5f, UIFonts::kDisplay);
  t.Bind(killsText, "Killed : {0}", [this] { return std::vector<std::string>{std::to_string(kills)}; });
  playAgainButton = MenuWidgets::Button(card, "PlayAgainButton", {-190, 70}, {340, 130}, MenuColors::play,
                                        [&m] { m.ClickPlayAgainButtonEndMenu(); }, sprites::kPlay, 0.5f, 0);
  t.Bind(static_cast<UIText*>(playAgainButton->Find("Label")), "PLAY AGAIN");
  homeButton = MenuWidgets::Button(card, "HomeButton", {190, 70}, {340, 130}, MenuColors::blue,
                                   [&m] { m.ClickHomeButtonEndMenu(); }, sprites::kBack, 0.5f, 0);
  t.Bind(static_cast<UIText*>(homeButton->Find("Label")), "HOME");
}

void EndMenuView::Show(int s, int k) {
  score = s;
  kills = k;
  menus_.texts.Refresh(scoreText);
  menus_.texts.Refresh(killsText);
}

}  // namespace mu
