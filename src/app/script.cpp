/*
 * Turns a line-based script into commands and plays them against the UI canvas, frame by frame.
 * The source text is read from disk, parsed whole into a command list, and only then handed to a
 * runner, so a syntax error shows before any command has run. Step then drives Run through the
 * list, sharing one frame's time budget among as many commands as it covers, while elapsed time
 * and a started flag carry an unfinished command into the next frame. Commands reach the game
 * through simulated pointer and key input, device services or callbacks that the owner sets. The
 * first failure records its script line and ends the run.
 */
#include "app/script.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app_context.h"
#include "platform/device/ads_sdk.h"
#include "platform/device/device_services.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/device/local_ads_sdk.h"
#include "platform/engine.h"
#include "platform/device/fake_network_reachability.h"
#include "platform/device/local_network_reachability.h"
#include "platform/prefs.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace mu {

namespace {
// Strips blanks at both ends, and the carriage return that getline leaves on lines with Windows
// endings. A string of nothing but these characters gives an empty string, which the parser skips
// as a blank line.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A finite number written out in full ("nan" and "inf" are no durations or positions).
bool ParseFloat(const std::string& s, float& out) {
  // stof throws on text that is no number or is out of range, and it stops quietly at trailing
  // characters. Comparing the used count with the length rejects those: "1.5x" uses 3 of 4
  // characters. On a false return out may already have been overwritten.
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The one format for parse errors and run-time failures, for example "script:12: wait expects
// SECONDS (a number >= 0)".
std::string LineError(int line, const std::string& msg) { return "script:" + std::to_string(line) + ": " + msg; }
}  // namespace

bool ReadScriptFile(const std::string& path, std::string& source, std::string& error) {
  // 1 shifted left by 20 is 1048576 bytes; a file of exactly that size is still accepted.
  constexpr std::uintmax_t kMaxBytes = 1u << 20;
  std::error_code ec;
  // The overload with an error code does not throw. A path that does not exist is neither a
  // directory nor a regular file, so it ends in the "cannot read" branch below.
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    error = "'" + path + "' is a directory, not a script file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "cannot read '" + path + "'";
    return false;
  }
  if (std::filesystem::file_size(path, ec) > kMaxBytes) {
    error = "'" + path + "' is larger than a script can be (1 MiB)";
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  // The test is on the file stream, not on ss: copying an empty file sets the fail bit on ss
  // alone, so an empty script reads as empty text and later parses to no commands.
  if (!f || f.bad()) {
    error = "cannot read '" + path + "'";
    return false;
  }
  source = ss.str();
  return true;
}

// Stops at the first bad line. The commands parsed before it stay in out, so a caller must go by
// the return value and not by whether out is empty.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  out.clear();
  const std::string_view bom = "\xEF\xBB\xBF";
  // compare clamps its range to the text's length, so a text shorter than the three mark bytes
  // simply does not match.
  const std::string source = text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text;
  std::istringstream in(source);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines and comments are skipped, so reported numbers match what an
    // editor shows, starting at 1.
    ++line;
    std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') continue;
    size_t sp = s.find_first_of(" \t");
    // With no blank in the line sp is npos, and substr then yields the whole line as the verb.
    std::string verb = s.substr(0, sp);
    // Arguments are kept in two forms: rest preserves the inner spacing for verbs that take free
    // text or a file name, while words is split at white space for verbs with separate arguments.
    std::string rest = sp == std::string::npos ? "" : Trim(s.substr(sp + 1));
    std::vector<std::string> words;
    {
      std::istringstream ws(rest);
      std::string w;
      while (ws >> w) words.push_back(w);
    }
    ScriptCommand c;
    c.line = line;
    // Sets the error and returns false, so each check below can report and leave in one statement.
    auto bad = [&](const std::string& m) {
      error = LineError(line, m);
      return false;
    };
    if (verb == "wait") {
      c.verb = ScriptCommand::Verb::Wait;
      if (words.size() != 1 || !ParseFloat(words[0], c.seconds) || c.seconds < 0)
        return bad("wait expects SECONDS (a number >= 0)");
    } else if (verb == "press") {
      c.verb = ScriptCommand::Verb::Press;
      if (words.empty() || words.size() > 2) return bad("press expects a widget PATH [SECONDS]");
      c.path = words[0];
      // With SECONDS the tap waits (at most that long) until the widget would take it: shown,
      // interactable and not covered by a panel that is still growing in or a blocker.
      if (words.size() == 2 && (!ParseFloat(words[1], c.seconds) || c.seconds < 0))
        return bad("press: SECONDS must be a number >= 0");
    } else if (verb == "drag") {
      c.verb = ScriptCommand::Verb::Drag;
      float v[5];
      if (words.size() != 5) return bad("drag expects X1 Y1 X2 Y2 SECONDS");
      for (int i = 0; i < 5; ++i)
        if (!ParseFloat(words[i], v[i])) return bad("drag: '" + words[i] + "' is not a number");
      if (v[4] < 0) return bad("drag: SECONDS must be >= 0");
      c.from = {v[0], v[1]};
      c.to = {v[2], v[3]};
      c.seconds = v[4];
    } else if (verb == "type") {
      c.verb = ScriptCommand::Verb::Type;
      if (rest.empty()) return bad("type expects TEXT");
      c.text = rest;
    } else if (verb == "key") {
      c.verb = ScriptCommand::Verb::Key;
      if (rest.empty()) return bad("key expects a key NAME");
      c.text = rest;
    } else if (verb == "screenshot" || verb == "dump") {
      c.verb = verb == "dump" ? ScriptCommand::Verb::Dump : ScriptCommand::Verb::Screenshot;
      if (rest.empty()) return bad(verb + " expects FILE");
      c.text = rest;
    } else if (verb == "expect") {
      c.verb = ScriptCommand::Verb::Expect;
      if (words.empty()) return bad("expect expects PATH TEXT");
      c.path = words[0];
      // The expected text is cut from rest rather than joined from words, so its inner spaces
      // survive: "expect HUD/ScoreText 12  kg" expects "12  kg". With a path alone the expected
      // text is empty, and the widget must then show an empty text.
      size_t at = rest.find(words[0]) + words[0].size();
      c.text = Trim(rest.substr(at));
    } else if (verb == "advert") {
      c.verb = ScriptCommand::Verb::Advert;
      if (words.size() != 1 || (words[0] != "finish" && words[0] != "close"))
        return bad("advert expects 'finish' or 'close'");
      c.text = words[0];
    } else if (verb == "background") {
      c.verb = ScriptCommand::Verb::Background;
      if (words.size() != 1 || !ParseFloat(words[0], c.seconds) || c.seconds < 0)
        return bad("background expects SECONDS (a number >= 0)");
    } else if (verb == "waitfor") {
      c.verb = ScriptCommand::Verb::WaitFor;
      if (words.empty() || words.size() > 2) return bad("waitfor expects PATH [SECONDS]");
      c.path = words[0];
      // The default limit; it stays only when no SECONDS word follows.
      c.seconds = 10;
      if (words.size() == 2 && (!ParseFloat(words[1], c.seconds) || c.seconds < 0))
        return bad("waitfor: SECONDS must be a number >= 0");
    } else if (verb == "clock") {
      c.verb = ScriptCommand::Verb::Clock;
      // Unlike the durations, this may be negative, which moves the clock back.
      if (words.size() != 1 || !ParseFloat(words[0], c.seconds)) return bad("clock expects HOURS (a number)");
    } else if (verb == "network") {
      c.verb = ScriptCommand::Verb::Network;
      if (words.size() != 1 || (words[0] != "on" && words[0] != "off")) return bad("network expects on or off");
      c.text = words[0];
    } else if (verb == "panel") {
      c.verb = ScriptCommand::Verb::Panel;
      if (words.empty()) return bad("panel expects KIND [ARGS]");
      // Only the presence of a kind is checked here. The openPanel callback judges the words when
      // the command runs.
      c.words = words;
    } else if (verb == "language") {
      c.verb = ScriptCommand::Verb::Language;
      if (words.size() != 1) return bad("language expects a language NAME");
      c.text = words[0];
    } else if (verb == "stage") {
      c.verb = ScriptCommand::Verb::Stage;
      if (rest.empty()) return bad("stage expects WHAT");
      c.text = rest;
    } else {
      return bad("unknown command '" + verb + "'");
    }
    out.push_back(std::move(c));
  }
  return true;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, UICanvas& canvas, AppContext* context)
    : commands_(std::move(commands)), canvas_(canvas), context_(context) {}

// The canvas name in front is optional, so "Demo/Buttons/PlayButton" and "Buttons/PlayButton" name
// the same widget on a canvas called Demo. An empty remainder, or an object that is not a UIRect,
// gives null.
UIRect* ScriptRunner::FindWidget(UICanvas& canvas, const std::string& path) {
  std::string p = path;
  if (p.rfind(canvas.name + "/", 0) == 0) p = p.substr(canvas.name.size() + 1);
  if (p.empty()) return nullptr;
  return dynamic_cast<UIRect*>(canvas.Find(p));
}

// Returns false, leaving text untouched, for a widget with no text of its own kind. For a button
// only direct children are looked at, and the first text among them wins.
bool ScriptRunner::WidgetText(UIRect* w, std::string& text) {
  if (auto* t = dynamic_cast<UIText*>(w)) { text = t->text; return true; }
  if (auto* f = dynamic_cast<UIInputField*>(w)) { text = f->text; return true; }
  if (dynamic_cast<UIButton*>(w)) {
    // A button shows the text of its label child.
    for (UIRect* c : w->childRects())
      if (auto* t = dynamic_cast<UIText*>(c)) { text = t->text; return true; }
  }
  return false;
}

// Returns false so that callers can write "return Fail(...)". Since Run also returns false while a
// command is waiting, failed_ is what lets Step tell the two apart.
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
  failed_ = true;
  finished_ = true;
  error_ = LineError(c.line, message);
  return false;
}

// Makes the same checks as Press but reports nothing and sends no input, so it can be asked again
// every frame while a timed press waits. Keep the two in step, or the wait could end on a tap that
// Press then refuses.
bool ScriptRunner::TakesTap(const ScriptCommand& c) {
  UIRect* w = FindWidget(canvas_, c.path);
  if (!w || !w->activeInHierarchy()) return false;
  if (auto* b = dynamic_cast<UIButton*>(w); b && !b->interactable) return false;
  // Rectangles must be current before the centre is taken, or the hit test would use the place the
  // widget had before its last change.
  canvas_.Layout();
  UIRect* hit = canvas_.HitTest(w->canvasRect().Center());
  return hit && IsUnder(hit, w);
}

bool ScriptRunner::Press(const ScriptCommand& c) {
  UIRect* w = FindWidget(canvas_, c.path);
  if (!w) return Fail(c, "press: no widget at '" + c.path + "'");
  if (!w->activeInHierarchy()) return Fail(c, "press: '" + c.path + "' is hidden");
  if (auto* b = dynamic_cast<UIButton*>(w); b && !b->interactable) return Fail(c, "press: '" + c.path + "' is not interactable");
  canvas_.Layout();
  Vec2 centre = w->canvasRect().Center();
  UIRect* hit = canvas_.HitTest(centre);
  // A hit on a descendant counts too, such as the label inside a button. Anything else means that
  // another widget covers the centre, and the message names it.
  if (!hit || !IsUnder(hit, w)) {
    std::string what = hit ? hit->Path() : std::string("nothing");
    return Fail(c, "press: the tap at the centre of '" + c.path + "' lands on " + what);
  }
  // Pointer 9 is the script's finger: it does not disturb the mouse's hover.
  canvas_.PointerDown(9, centre);
  // Down and up happen at the same point within one call, so no frame passes between them.
  canvas_.PointerUp(9, centre);
  return true;
}

// Both actions need an advert on screen. The screen state is read before closing is tried, so a
// refusal can report the time left, rounded up: 2.3 seconds shows as 3.
bool ScriptRunner::Advert(const ScriptCommand& c) {
  DeviceServices* services = context_ ? context_->services.get() : nullptr;
  AdsSdk* sdk = services ? services->ads.get() : nullptr;
  if (!sdk) return Fail(c, "advert: this run has no advertising service");
  const AdScreenState st = sdk->ScreenState();
  if (!st.visible) return Fail(c, "advert " + c.text + ": no advert on screen");
  if (c.text == "close") {
    if (!sdk->CloseAdvert())
      return Fail(c, "advert close: the close button is not offered yet (" +
                         std::to_string(static_cast<int>(std::ceil(st.secondsLeft))) + " s of the advert left)");
    return true;
  }
  bool done = false;
  // The local service is tried first and the fake one second; with neither present, done stays
  // false and the command fails.
  if (services->local.ads) done = services->local.ads->FinishAdvert();
  else if (services->fakes.ads) done = services->fakes.ads->FinishAdvert(true);
  if (!done) return Fail(c, "advert finish: this advertising service cannot be played to its end");
  return true;
}

std::string ScriptRunner::DumpJson(UICanvas& canvas, AppContext* ctx) {
  using json = nlohmann::ordered_json;
  // The ordered JSON type keeps keys in the order of insertion, so dumps have a steady layout that
  // can be compared as text.
  json doc = json::object();
  // The callbacks and the context are optional. An empty menu name is written as null, while an
  // empty state name becomes "Menu".
  std::string menu = ctx && ctx->currentMenuName ? ctx->currentMenuName() : "";
  doc["menu"] = menu.empty() ? json(nullptr) : json(menu);
  std::string state = ctx && ctx->currentStateName ? ctx->currentStateName() : "";
  doc["state"] = state.empty() ? "Menu" : state;
  if (ctx && ctx->engine) {
    doc["time_scale"] = ctx->engine->time.timeScale;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    doc["game_time"] = std::round(ctx->engine->time.timeAsDouble * 1000) / 1000;  // scaled seconds
  }
  if (ctx && ctx->services && ctx->services->ads) {
    const AdScreenState a = ctx->services->ads->ScreenState();
    json advert = json::object();
    advert["visible"] = a.visible;
    if (a.visible) {
      advert["unit"] = AdUnitName(a.unit);
      advert["seconds_left"] = std::round(a.secondsLeft * 100) / 100;
      advert["can_close"] = a.canClose;
      advert["reward_earned"] = a.rewardEarned;
    }
    doc["advert"] = std::move(advert);
  }
  json widgets = json::array();
  // Brings the rectangles up to date before the walk reads them.
  canvas.Layout();
  // Held in a named std::function because the lambda has to call itself for the children.
  std::function<void(UIRect*)> walk = [&](UIRect* node) {
    for (UIRect* c : node->childRects()) {
      // Listed: every widget whose parent shows; a hidden one is listed with active false and
      // its subtree left out.
      json w;
      // Drops the canvas name and the slash after it, leaving a path that FindWidget accepts as it
      // stands.
      std::string path = c->Path().substr(canvas.name.size() + 1);
      w["path"] = path;
      w["kind"] = c->Kind();
      std::string text;
      if (WidgetText(c, text)) w["text"] = text;
      w["active"] = c->activeSelf();
      UIBox r = c->canvasRect();
      w["rect"] = {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)};
      if (auto* b = dynamic_cast<UIButton*>(c)) w["interactable"] = b->interactable;
      if (auto* s = dynamic_cast<UISlider*>(c)) w["value"] = s->value();
      widgets.push_back(std::move(w));
      // Only the widget's own flag needs testing, because the walk never enters a hidden parent.
      if (c->activeSelf()) walk(c);
    }
  };
  walk(&canvas);
  doc["widgets"] = std::move(widgets);
  json prefs = json::object();
  if (ctx && ctx->prefs) {
    for (const PlayerPrefs::Entry& e : ctx->prefs->AllEntries()) {
      switch (e.kind) {
        case PlayerPrefs::Kind::Int: prefs[e.key] = e.intValue; break;
        case PlayerPrefs::Kind::String: prefs[e.key] = e.stringValue; break;
        default: prefs[e.key] = e.floats; break;
      }
    }
  }
  doc["prefs"] = std::move(prefs);
  // Widget texts are typed by the player and may hold bytes that are not UTF-8.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns true when the command is done and false when it needs another frame or has failed. dt is
// passed by reference: a command takes out the time it uses, and what remains goes to the next
// command in the same frame.
bool ScriptRunner::Run(const ScriptCommand& c, float& dt) {
  using V = ScriptCommand::Verb;
  switch (c.verb) {
    case V::Wait: {
      float need = c.seconds - elapsed_;
      // The small tolerance keeps float rounding from costing an extra frame. With "wait 0.05" and
      // frames of 0.02, two frames bring elapsed_ to 0.04; the third needs only 0.01 and leaves
      // 0.01 for the next command.
      if (dt + 1e-6f < need) {
        elapsed_ += dt;
        dt = 0;
        return false;  // still waiting
      }
      dt -= std::max(0.f, need);
      return true;
    }
    case V::Drag: {
      // The finger goes down once, on the first call; later frames only move it.
      if (!started_) {
        canvas_.PointerDown(9, c.from);
        started_ = true;
      }
      elapsed_ += dt;
      // Progress runs from 0 to 1 along a straight line. A one-second drag in frames of 0.25 is at
      // a quarter of the way after the first and is released in the fourth. Zero seconds gives 1
      // at once, so the whole drag happens in a single call and nothing is divided by zero.
      float t = c.seconds > 0 ? Clamp01(elapsed_ / c.seconds) : 1;
      canvas_.PointerMove(9, c.from + (c.to - c.from) * t);
      if (t < 1) {
        dt = 0;
        return false;
      }
      canvas_.PointerUp(9, c.to);
      // A drag uses up the whole frame, even when it ends partway through, so the next command
      // starts with no time left over.
      dt = 0;
      return true;
    }
    case V::Press: {
      // Waits only while the limit would not be passed. With "press PATH 1" and frames of 0.4 it
      // waits at 0.4 and 0.8; the third would reach 1.2, so the tap is tried regardless and Press
      // gives the reason if it cannot land.
      if (c.seconds > 0 && !TakesTap(c) && elapsed_ + dt <= c.seconds + 1e-6f) {
        elapsed_ += dt;
        dt = 0;
        return false;  // not yet: the press below says why if it never does
      }
      return Press(c);
    }
    case V::WaitFor: {
      UIRect* w = FindWidget(canvas_, c.path);
      // Checked before any time is counted, so a widget that already shows costs nothing and the
      // frame's time passes on.
      if (w && w->activeInHierarchy()) return true;
      elapsed_ += dt;
      dt = 0;
      if (elapsed_ > c.seconds + 1e-6f) {
        char limit[32];
        // "%g" writes the default limit as "10", where std::to_string would give "10.000000".
        std::snprintf(limit, sizeof limit, "%g", c.seconds);
        return Fail(c, "waitfor: '" + c.path + "' " + (w ? "is still hidden" : "does not exist") + " after " + limit + " s");
      }
      return false;
    }
    case V::Clock: {
      if (!context_ || !context_->services || !context_->services->clock)
        return Fail(c, "clock: this run has no device clock");
      // Hours to seconds: 1.5 moves the clock by 5400.
      context_->services->clock->MoveBy(static_cast<double>(c.seconds) * 3600.0);
      return true;
    }
    case V::Network: {
      DeviceServices* s = context_ ? context_->services.get() : nullptr;
      const bool on = c.text == "on";
      if (s && s->local.network) s->local.network->reachable = on;
      else if (s && s->fakes.network) s->fakes.network->reachable = on;
      else return Fail(c, "network: this run has no network service");
      return true;
    }
    case V::Panel: {
      // Stands as the message when no callback is set; a callback that is called gets the same
      // string to fill in.
      std::string err = "this run has no panels";
      if (!openPanel || !openPanel(c.words, err)) return Fail(c, "panel: " + err);
      return true;
    }
    case V::Language: {
      if (!setLanguage || !setLanguage(c.text)) return Fail(c, "language: cannot switch to '" + c.text + "'");
      return true;
    }
    case V::Type:
      if (!canvas_.focused()) return Fail(c, "type: no input field has focus (press one first)");
      canvas_.TextInput(c.text);
      return true;
    case V::Key: canvas_.KeyDown(c.text); return true;
    case V::Screenshot: {
      if (!screenshot) return Fail(c, "screenshot needs the window; it is not available with --headless");
      std::string err;
      if (!screenshot(c.text, err)) return Fail(c, "screenshot: " + err);
      return true;
    }
    case V::Stage: {
      if (!stage) return Fail(c, "stage: no match to stage");
      std::string err;
      if (!stage(c.text, err)) return Fail(c, "stage: " + err);
      return true;
    }
    case V::Dump: {
      std::ofstream f(c.text);
      f << DumpJson(canvas_, context_) << "\n";
      // A file that could not be opened leaves the stream failed, so this one check after the
      // write covers that case as well.
      if (!f.good()) return Fail(c, "dump: cannot write '" + c.text + "'");
      return true;
    }
    case V::Advert:
      // The advert's events reach the game during the next frame: the next line waits for it.
      if (!started_) {
        // Runs once, then holds the script until the next Step, where started_ lets the command
        // finish.
        if (!Advert(c)) return false;
        started_ = true;
        dt = 0;
        return false;
      }
      return true;
    case V::Background: {
      // The pause is announced once, on the first call, and the matching resume follows when the
      // time is up. With zero seconds both go out in the same call.
      if (!started_) {
        if (context_ && context_->applicationPause) context_->applicationPause(true);
        started_ = true;
      }
      float need = c.seconds - elapsed_;
      if (dt + 1e-6f < need) {
        elapsed_ += dt;
        dt = 0;
        return false;
      }
      dt -= std::max(0.f, need);
      if (context_ && context_->applicationPause) context_->applicationPause(false);
      return true;
    }
    case V::Expect: {
      UIRect* w = FindWidget(canvas_, c.path);
      if (!w) return Fail(c, "expect: no widget at '" + c.path + "'");
      std::string text;
      if (!WidgetText(w, text)) return Fail(c, "expect: '" + c.path + "' has no text");
      // An exact comparison made once, without waiting; put a waitfor in front when the widget may
      // not be there yet.
      if (text != c.text) return Fail(c, "expect: '" + c.path + "' shows \"" + text + "\", expected \"" + c.text + "\"");
      return true;
    }
  }
  return true;
}

// Runs commands back to back until one needs another frame, so a series of instant commands
// completes within one call. An empty script finishes on the first call without failing.
bool ScriptRunner::Step(float dt) {
  while (!finished_ && next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_];
    if (!Run(c, dt)) {
      if (failed_) return false;
      return true;  // a timed command goes on next frame
    }
    ++next_;
    // The per-command state is cleared here and nowhere else, after a command completes, so Run
    // may rely on a zero timer and a false flag whenever a new command starts.
    elapsed_ = 0;
    started_ = false;
  }
  finished_ = true;
  return false;
}

}  // namespace mu
