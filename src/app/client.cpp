#include "app/modes.h"

#ifdef MUNCHORA_HAS_CLIENT
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/frame_pacer.h"
#include "app/script.h"
#include "app/script_host.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/app_context.h"
#include "platform/device/device_services.h"
#include "platform/device/local_haptics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_canvas.h"
#include "render/audio_sdl.h"
#include "render/gl.h"
#include "render/haptics_sdl.h"
#include "render/renderer.h"
#include "render/window.h"
#include "world/game_world.h"

namespace mu {

namespace {

// Feeds one SDL event to the UI tree; false when the window asks to close.
bool HandleEvent(const SDL_Event& e, UICanvas& canvas, SDL_Window* window) {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  auto toCanvas = [&](float x, float y) {
    return canvas.ScreenToCanvas({x * dw / std::max(1, ww), y * dh / std::max(1, wh)});
  };
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) canvas.SetScreenSize(dw, dh);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) canvas.PointerLeave(0);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        canvas.PointerDown(0, toCanvas(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        canvas.PointerUp(0, toCanvas(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) canvas.PointerMove(0, toCanvas(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are 0..1 of the window.
      Vec2 p = canvas.ScreenToCanvas({e.tfinger.x * dw, e.tfinger.y * dh});
      int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
      if (e.type == SDL_FINGERDOWN) canvas.PointerDown(id, p);
      else if (e.type == SDL_FINGERUP) canvas.PointerUp(id, p);
      else canvas.PointerMove(id, p);
      break;
    }
    case SDL_TEXTINPUT: canvas.TextInput(e.text.text); break;
    case SDL_KEYDOWN: canvas.KeyDown(SDL_GetKeyName(e.key.keysym.sym)); break;
    default: break;
  }
  return true;
}

// The steering keys held now: WASD or the arrows, x right and y up.
Vec2 HeldSteering() {
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  Vec2 d{};
  if (k[SDL_SCANCODE_A] || k[SDL_SCANCODE_LEFT]) d.x -= 1;
  if (k[SDL_SCANCODE_D] || k[SDL_SCANCODE_RIGHT]) d.x += 1;
  if (k[SDL_SCANCODE_W] || k[SDL_SCANCODE_UP]) d.y += 1;
  if (k[SDL_SCANCODE_S] || k[SDL_SCANCODE_DOWN]) d.y -= 1;
  return d;
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / v.size();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::min<double>(v.size() - 1, p * (v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

// Shuts SDL down after everything that uses it is gone (declared first, so destroyed last).
struct SdlShutdown {
  ~SdlShutdown() {
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }
};

int RunClient(const AppOptions& o) {
  SdlShutdown sdlShutdown;
  ScriptHost host;
  // The sound device first: the game's voices are made on it during start-up.
  auto sdlAudio = std::make_unique<SdlAudioDevice>();
  if (sdlAudio->Open()) host.audio = std::move(sdlAudio);
  if (!host.Start(o, false)) return host.exitCode;
  // Haptic patterns as rumble where a device has it (the services have no SDL).
  SdlRumble rumble;
  LocalHaptics* haptics = host.context->services ? host.context->services->local.haptics : nullptr;
  if (haptics && rumble.Open()) haptics->player = [&rumble](HapticPattern p) { rumble.Play(p); };
  GameWindow window;
  if (!window.Open("Munchora 3D", o.width, o.height, o.fullscreen)) {
    std::fprintf(stderr, "munchora3d: cannot open a window with OpenGL 3.3 or GLES 3.0 (try --headless)\n");
    return 1;
  }
  Renderer renderer;
  renderer.Init();
  // The menus show a skin's picture where the atlas has it (the skins menu's cards, the preview).
  if (host.world)
    host.world->menus->hasSprite = [&renderer](const std::string& name) { return renderer.HasSprite(name); };

  int w = 0, h = 0;
  window.DrawableSize(w, h);
  host.canvas->SetScreenSize(w, h);
  if (host.script) {
    // Draws the screen as it is now and saves it, so a failure belongs to the script's line.
    host.script->screenshot = [&](const std::string& file, std::string& error) {
      int sw = 0, sh = 0;
      window.DrawableSize(sw, sh);
      renderer.DrawFrame(sw, sh, host.canvas.get(), static_cast<float>(host.context->engine->time.unscaledTime));
      if (renderer.SaveScreenshot(file, sw, sh)) return true;
      error = "cannot write '" + file + "'";
      return false;
    };
  }
  const bool bench = o.benchFrames > 0;
  if (bench) SDL_GL_SetSwapInterval(0);
  // Without vsync the loop keeps its own even schedule.
  const bool vsync = !bench && SDL_GL_GetSwapInterval() != 0;
  const int warmup = 30;
  std::vector<double> frameMs;
  // Where a benchmarked frame goes: the game's update, handing the draw to GL, waiting for GL.
  std::vector<double> eventsMs, updateMs, submitMs, finishMs, swapMs;
  int benchDrawCalls = 0, benchUploadFrames = 0;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  const double target = 1.0 / std::max(1, host.context->targetFrameRate);
  FramePacer pacer(
      target, [&] { return SDL_GetPerformanceCounter() / freq; },
      [](double s) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(s * 1e6))); });
  // --pace-report: the spacing of the paced frames (the time between two frame starts).
  std::vector<double> intervalMs;
  Uint64 lastStart = 0;
  int frame = 0;
  bool running = true;
  bool background = false;
  int code = 0;
  while (running) {
    Uint64 start = SDL_GetPerformanceCounter();
    if (o.paceReport > 0) {
      if (frame > warmup) intervalMs.push_back((start - lastStart) * 1000.0 / freq);
      lastStart = start;
      if (static_cast<int>(intervalMs.size()) >= o.paceReport) running = false;
    }
    double dt = (start - last) / freq;
    last = start;
    if (frame == 0) dt = target;
    SDL_Event e;
    bool boostKey = false, bombKey = false;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_KEYDOWN && !e.key.repeat && !host.canvas->WantsTextInput()) {
        boostKey |= e.key.keysym.scancode == SDL_SCANCODE_SPACE;
        bombKey |= e.key.keysym.scancode == SDL_SCANCODE_B;
      }
      // A right click drops a bomb too.
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT)
        bombKey = true;
      // Hidden or sent to the background and back: the application's pause callback.
      bool away = background;
      if (e.type == SDL_APP_WILLENTERBACKGROUND) away = true;
      if (e.type == SDL_APP_DIDENTERFOREGROUND) away = false;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
        away = true;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
        away = false;
      if (away != background) {
        background = away;
        if (host.context->applicationPause) host.context->applicationPause(away);
      }
      if (!HandleEvent(e, *host.canvas, window.sdl())) running = false;
    }
    if (host.world)
      host.world->hud->SetKeys(host.canvas->WantsTextInput() ? Vec2{} : HeldSteering(), boostKey, bombKey);
    // Text input only while a field has focus, so keys do not type on a phone without one.
    if (host.canvas->WantsTextInput() != static_cast<bool>(SDL_IsTextInputActive())) {
      if (host.canvas->WantsTextInput()) SDL_StartTextInput();
      else SDL_StopTextInput();
    }
    Uint64 beforeUpdate = SDL_GetPerformanceCounter();
    host.Frame(bench ? target : dt);
    window.DrawableSize(w, h);
    Uint64 beforeDraw = SDL_GetPerformanceCounter();
    renderer.DrawFrame(w, h, host.canvas.get(), static_cast<float>(host.context->engine->time.unscaledTime));
    if (!o.screenshot.empty() && host.context->engine->time.realtimeSinceStartup >= o.after) {
      code = renderer.SaveScreenshot(o.screenshot, w, h) ? 0 : 1;
      running = false;
    }
    if (bench) {
      Uint64 beforeFinish = SDL_GetPerformanceCounter();
      glFinish();
      Uint64 end = SDL_GetPerformanceCounter();
      double ms = (end - start) * 1000.0 / freq;
      // With a script that starts a match, only the match's frames count.
      bool measuring = frame >= warmup && (!host.script || !host.context->currentStateName ||
                                           host.context->currentStateName() == "Game");
      if (measuring) {
        frameMs.push_back(ms);
        eventsMs.push_back((beforeUpdate - start) * 1000.0 / freq);
        updateMs.push_back((beforeDraw - beforeUpdate) * 1000.0 / freq);
        submitMs.push_back((beforeFinish - beforeDraw) * 1000.0 / freq);
        finishMs.push_back((end - beforeFinish) * 1000.0 / freq);
        benchDrawCalls = std::max(benchDrawCalls, renderer.drawCalls());
        benchUploadFrames += renderer.textureUploads() > 0;
      }
      if (static_cast<int>(frameMs.size()) >= o.benchFrames) running = false;
    }
    Uint64 beforeSwap = SDL_GetPerformanceCounter();
    window.Swap();
    if (bench && !frameMs.empty() && swapMs.size() < frameMs.size())
      swapMs.push_back((SDL_GetPerformanceCounter() - beforeSwap) * 1000.0 / freq);
    ++frame;
    if (host.Done()) running = false;
    if (!bench && !vsync) pacer.Wait();
  }
  if (bench) {
    std::printf("{\"frames\":%zu,\"frame_ms_p50\":%.3f,\"frame_ms_p99\":%.3f,\"frame_ms_mean\":%.3f,\"draw_calls\":%d,"
                "\"events_ms_mean\":%.3f,\"update_ms_mean\":%.3f,\"submit_ms_mean\":%.3f,\"gl_finish_ms_mean\":%.3f,\"swap_ms_mean\":%.3f,\"frames_with_texture_uploads\":%d}\n",
                frameMs.size(), Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), Mean(frameMs), benchDrawCalls,
                Mean(eventsMs), Mean(updateMs), Mean(submitMs), Mean(finishMs), Mean(swapMs), benchUploadFrames);
    std::fflush(stdout);
  }
  if (haptics) haptics->player = nullptr;
  if (o.paceReport > 0 && !intervalMs.empty()) {
    size_t even = 0, over20 = 0;
    for (double ms : intervalMs) {
      even += ms >= 15 && ms <= 18.5;
      over20 += ms > 20;
    }
    std::printf("{\"frames\":%zu,\"vsync\":%s,\"interval_ms_p50\":%.3f,\"interval_ms_p99\":%.3f,"
                "\"share_15_to_18_5_ms\":%.4f,\"over_20_ms\":%zu}\n",
                intervalMs.size(), vsync ? "true" : "false", Percentile(intervalMs, 0.5), Percentile(intervalMs, 0.99),
                static_cast<double>(even) / intervalMs.size(), over20);
    std::fflush(stdout);
  }
  if (host.world) host.world->menus->hasSprite = nullptr;  // the renderer goes first
  host.ReportScript();
  if (host.script) code = code ? code : host.ExitCode();
  return code;
}

}  // namespace mu

#else

namespace mu {
// Built without the client parts: the game runs headless.
int RunClient(const AppOptions& o) { return RunHeadless(o); }
}  // namespace mu

#endif
