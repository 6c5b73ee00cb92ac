/*
 * Boots the runtime, builds either the game or the UI test screen on one canvas, and then advances
 * it frame by frame with an optional script. Start creates the objects in the order they depend on
 * each other and leaves the part that needs a world to StartGame. After that the caller alternates
 * Frame and Done, then reads ExitCode and ReportScript. The context borrows the canvas and the
 * sound device through raw pointers, so the order of building and teardown matters.
 */
#include "app/script_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/advert_view.h"
#include "app/quick_play_view.h"
#include "app/save_notice.h"
#include "app/script.h"
#include "app/stage.h"
#include "app/simulate_setup.h"
#include "app/ui_demo.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/app_context.h"
#include "platform/audio_device.h"
#include "platform/device/device_services.h"
#include "platform/localization.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_fonts.h"
#include "world/game_world.h"
#include "services/ads_manager.h"

namespace mu {

// Defined here, where the owned types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete.
ScriptHost::ScriptHost() = default;

// Clears the context's borrowed pointers first, so teardown code that looks there finds null
// instead of an object about to be deleted. The order is spelled out because members would
// otherwise go in reverse of declaration, with the sound device first.
ScriptHost::~ScriptHost() {
  if (context) {
    context->ui = nullptr;
    context->audio = nullptr;
  }
  // The tree and the demo hold scene objects: they go before the engine.
  script.reset();
  // These three were built on the canvas, and the view also on the world, so they go before both.
  advert.reset();
  notice.reset();
  view.reset();
  world.reset();
  demo.reset();
  canvas.reset();
  context.reset();
  audio.reset();
}

// On failure `exitCode` is 1 when the runtime or the game did not come up, and 2 when an option or
// the script file was at fault. Whatever was built by then stays owned until the destructor.
bool ScriptHost::Start(const AppOptions& o, bool headless) {
  context = std::make_unique<AppContext>();
  BootOptions boot;
  boot.dataDir = o.dataDir;
  boot.dataPath = o.dataPath;
  boot.seed = o.seedGiven ? o.seed : 0;
  boot.headless = headless;
  boot.holder = headless ? "--headless" : "the game";
  boot.clockOffsetHours = o.clockOffsetHours;
  boot.language = o.language;
  std::string error;
  if (!BootRuntime(boot, *context, error)) {
    std::fprintf(stderr, "munchora3d: %s\n", error.c_str());
    exitCode = 1;
    return false;
  }
  if (!audio) {
    audio = std::make_unique<SilentAudioDevice>();
    LogInfo("Audio", "{}", headless ? "headless run: sound is silent" : "no sound device: sound is silent");
  }
  context->audio = audio.get();
  UIFonts::RegisterDefaults(MUNCHORA_ASSETS_DIR);
  canvas = std::make_unique<UICanvas>("Canvas");
  // Screens narrower than a tablet's 4:3 (portrait windows) show the game letterboxed.
  canvas->minAspect = 4.f / 3.f;
  // Only the exact word "right" selects the right-hand orientation; an empty value means left.
  canvas->orientation = o.orientation == "right" ? UICanvas::Orientation::LandscapeRight
                                                 : UICanvas::Orientation::LandscapeLeft;
  if (!o.safeArea.empty()) {
    float l = 0, t = 0, r = 0, b = 0;
    // sscanf returns how many numbers it converted, so "10,0,10" gives 3 and is refused.
    if (std::sscanf(o.safeArea.c_str(), "%f,%f,%f,%f", &l, &t, &r, &b) != 4) {
      std::fprintf(stderr, "munchora3d: --safe-area expects L,T,R,B (pixels), got '%s'\n", o.safeArea.c_str());
      exitCode = 2;
      return false;
    }
    canvas->SetSafeAreaInsets(l, t, r, b);
  }
  context->ui = canvas.get();
  // With the test screen StartGame does not run and `world` stays null, which the script setup
  // below checks for.
  if (o.uiDemo) {
    demo = std::make_unique<UIDemo>(*canvas);
  } else if (!StartGame(o, error)) {
    std::fprintf(stderr, "munchora3d: %s\n", error.c_str());
    exitCode = 1;
    return false;
  }
  // A negative limit means none; see Done.
  secondsLimit = o.seconds;
  if (!o.script.empty()) {
    std::string source, readError;
    if (!ReadScriptFile(o.script, source, readError)) {
      std::fprintf(stderr, "script: %s\n", readError.c_str());
      exitCode = 2;
      return false;
    }
    // The whole script is parsed before the first command runs, so a syntax error ends the run
    // with no command carried out.
    std::vector<ScriptCommand> commands;
    std::string parseError;
    if (!ParseScript(source, commands, parseError)) {
      std::fprintf(stderr, "%s\n", parseError.c_str());
      exitCode = 2;
      return false;
    }
    script = std::make_unique<ScriptRunner>(std::move(commands), *canvas, context.get());
    if (world) {
      world->hud->developerKeys = true;
      // The handlers below keep this raw pointer. It stays valid because the destructor drops the
      // script before the world.
      MenuUIManager* menus = world->menus.get();
      script->setLanguage = [menus](const std::string& language) {
        if (!Localization::IsLanguage(language)) return false;
        menus->ChangeCurrentLanguage(language);
        return true;
      };
      script->openPanel = [menus](const std::vector<std::string>& w, std::string& why) {
        using Earn = MenuUIManager::EarnType;
        // Leaves `out` untouched and returns false for an unknown word.
        auto earn = [](const std::string& s, Earn& out) {
          if (s == "coin") out = Earn::Coin;
          else if (s == "gem") out = Earn::Gem;
          else if (s == "xp") out = Earn::XP;
          else if (s == "skin") out = Earn::Skin;
          else return false;
          return true;
        };
        Earn type = Earn::Coin;
        // The size is tested first, so the indexing stays in range. "reward gem 50" shows a Gem
        // panel with the amount passed both as the number 50 and as the text typed.
        if (w.size() == 3 && w[0] == "reward" && earn(w[1], type)) {
          menus->ShowRewardPanel(type, std::atoi(w[2].c_str()), w[2]);
          return true;
        }
        // `earn` also accepts xp and skin, which this panel does not take: "notenough xp" falls
        // through to the message at the end.
        if (w.size() == 2 && w[0] == "notenough" && earn(w[1], type) && (type == Earn::Coin || type == Earn::Gem)) {
          menus->ShowNotEnoughPanel(type, menus->currentMenuType);
          return true;
        }
        if (w.size() == 1 && w[0] == "rateus") {
          menus->ClickRateUsPanel();
          return true;
        }
        if (w.size() == 1 && w[0] == "consent") {
          menus->ShowGDPRPanel();
          return true;
        }
        why = "expected 'reward coin|gem|xp|skin AMOUNT', 'notenough coin|gem', 'rateus' or 'consent'";
        return false;
      };
    }
    if (world) script->stage = [this](const std::string& line, std::string& err) { return StageMatch(*world, line, err); };
  }
  return true;
}

// Load has to succeed before anything else touches the world, and the option overrides come before
// StartUp so that it already runs with them.
bool ScriptHost::StartGame(const AppOptions& o, std::string& error) {
  GameWorldOptions wo;
  wo.bots = o.bots;
  world = std::make_unique<GameWorld>(*context, wo);
  if (!world->Load(error)) return false;
  // Zero is a real override; only a negative value keeps the loaded count.
  if (o.food >= 0) OverrideFoodCount(*world, o.food);
  // The nickname fonts of the catalogue by their names, so name plates use their own faces.
  for (const ItemDatas& type : world->catalogue.fontItems.items)
    for (const ItemData& item : type.itemDatas)
      if (!item.itemFontValue.name.empty() && !item.itemFontValue.file.empty())
        UIFonts::Register(item.itemFontValue.name,
                          std::string(MUNCHORA_ASSETS_DIR) + "/fonts/" + item.itemFontValue.file);
  view = std::make_unique<QuickPlayView>(*world, *canvas);
  notice = std::make_unique<SaveNotice>(*canvas, *context->prefs, context->localization.get());
  // Keys no input field took: Escape opens the match's exit panel, then whoever listened before.
  InGameUIManager* hud = world->hud.get();
  // `before` is copied from the canvas before the assignment replaces the handler, so it holds the
  // earlier listener and not this lambda. A key the HUD takes stops here.
  canvas->onKey = [hud, before = canvas->onKey](const std::string& key) {
    if (hud->Key(key)) return;
    if (before) before(key);
  };
  if (o.noAds) world->ads->isEnabledAds = false;
  world->StartUp();
  // Phones report a resume as the application starts; the adverts count it as no return.
  if (context->applicationPause) context->applicationPause(false);
  // Built after the start-up's screens, so it draws over them (and before a --mode shortcut plays).
  if (context->services && context->services->ads)
    advert = std::make_unique<AdvertView>(*canvas, *context->services->ads, context->localization.get());
  if (!o.modeShortcut.empty()) {
    // --mode without --simulate: straight into a match of that mode once the loading is done.
    GameManager::GameMode mode = GameManager::GameMode::Last;
    // `mode` stays Last when none of the four command names equals the shortcut.
    for (auto m : {GameManager::GameMode::FFA, GameManager::GameMode::Teams, GameManager::GameMode::Tag,
                   GameManager::GameMode::BattleRoyale})
      if (o.modeShortcut == GameManager::GameModeCommandName(m)) mode = m;
    if (!world->StartMatchNow(mode)) {
      error = "--mode " + o.modeShortcut + ": the match did not start";
      return false;
    }
  }
  return true;
}

// The script acts first, so its commands are in place when the engine runs the same frame.
void ScriptHost::Frame(double dt) {
  // The script's clock is the game's: a slow frame (the arena being built, a loaded machine)
  // counts only as much as the engine lets it, so "wait 0.5" is half a second of the game.
  const double scriptDt = std::min(dt, static_cast<double>(context->engine->time.maximumDeltaTime));
  // With a maximumDeltaTime of 0.1, a frame of 0.5 s moves the script by 0.1, while the engine is
  // still handed the full 0.5.
  if (script && !script->finished()) script->Step(static_cast<float>(scriptDt));
  context->engine->Frame(dt);
}

bool ScriptHost::Done() const {
  if (script && script->finished()) return true;
  // The small tolerance absorbs rounding: a clock at 0.9999999999 meets a limit of 1 instead of
  // costing another frame.
  return secondsLimit >= 0 && context->engine->time.realtimeSinceStartup >= secondsLimit - 1e-9;
}

// Does not look at the `exitCode` field, which is where Start leaves its own failures.
int ScriptHost::ExitCode() const {
  if (!script) return 0;
  // A script cut short by --seconds did not run every line.
  return script->finished() ? script->exitCode() : 1;
}

void ScriptHost::ReportScript() const {
  if (!script) return;
  // Failure is tested first, so a failed script prints its own error and not the cut-short
  // message.
  if (script->failed()) std::fprintf(stderr, "%s\n", script->error().c_str());
  else if (!script->finished()) std::fprintf(stderr, "script: stopped by --seconds before the last line\n");
}

}  // namespace mu
