#pragma once
// The HUD's own widget shapes, built from the UI factory's pieces: big outlined numbers, banners,
// scoreboard rows, the round action buttons with their cool-down fill, the bomb count badge, the
// pause button and the in-match dialogs (a dimmed, scaled-in card with a title and a line of text).
#include <functional>
#include <string>

#include "platform/math.h"

namespace mu {

class UIButton;
class UIImage;
class UIRect;
class UIText;

namespace HudWidgets {

enum class Icon { Boost, Bomb };

// A heavy white number with a dark outline shadow, readable over the arena.
UIText* Number(UIRect* parent, const std::string& name, const std::string& text, float fontSize, Vec2 position,
               Vec2 size, float ax = 0.5f, float ay = 0.5f);
// A pill banner anchored at the top centre with a centred child "Text".
UIImage* Banner(UIRect* parent, const std::string& name, Vec2 position, Vec2 size, Color color);
// A scoreboard row anchored top right: a pill background, child "Text" and a "Highlight" outline
// shown on the player's own row.
UIImage* ScoreRow(UIRect* parent, const std::string& name, Color color);
// A round button of 190 units: dark disc, radial child "Fill" in `color`, child "Icon".
UIButton* ActionButton(UIRect* parent, const std::string& name, Icon icon, Color color, std::function<void()> onClick);
// A small round badge at the top right of a button with the count text in it; returns the text.
UIText* CountBadge(UIButton* button, const std::string& name);
// The round pause button anchored at the top left.
UIButton* PauseButton(UIRect* parent, const std::string& name, Vec2 position, std::function<void()> onClick);
// A stretched panel root with a centred card "Window" (children "Title", "Message"); starts hidden.
UIRect* Dialog(UIRect* parent, const std::string& name, Vec2 windowSize, const std::string& title,
               const std::string& message);

}  // namespace HudWidgets
}  // namespace mu
