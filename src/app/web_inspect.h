#pragma once
// The browser build's window for its tests: the page can ask for the state the script driver's
// `dump` writes (menu, state, visible widgets with their rectangles, profile keys), with each
// widget's rectangle also in canvas pixels, so a browser test can tap a widget by name with real
// touch events. Does nothing in the desktop build.
namespace mu {
class UICanvas;
struct AppContext;
// The canvas and context the page's munchora_inspect() reads; null to stop.
void ExposeForInspection(UICanvas* canvas, AppContext* context);
}  // namespace mu
