#include "app/web_inspect.h"

#ifndef __EMSCRIPTEN__

namespace mu {
void ExposeForInspection(UICanvas*, AppContext*) {}
}  // namespace mu

#else
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/script.h"
#include "platform/ui/ui_canvas.h"

namespace mu {
namespace {
UICanvas* gCanvas = nullptr;
AppContext* gContext = nullptr;
}  // namespace

void ExposeForInspection(UICanvas* canvas, AppContext* context) {
  gCanvas = canvas;
  gContext = context;
}

// The dump as JSON text, each widget with "screen": [x, y, w, h] in drawing-buffer pixels from
// the top left; "null" while no game runs. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* munchora_inspect() {
  static std::string text;
  if (!gCanvas) return "null";
  nlohmann::json doc = nlohmann::json::parse(ScriptRunner::DumpJson(*gCanvas, gContext), nullptr, false);
  if (doc.is_object() && doc["widgets"].is_array()) {
    for (auto& w : doc["widgets"]) {
      const auto& r = w["rect"];
      if (!r.is_array() || r.size() != 4) continue;
      const float x = r[0], y = r[1], rw = r[2], rh = r[3];
      const Vec2 a = gCanvas->CanvasToScreen({x, y});
      const Vec2 b = gCanvas->CanvasToScreen({x + rw, y + rh});
      w["screen"] = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
  }
  text = doc.dump();
  return text.c_str();
}

}  // namespace mu
#endif
