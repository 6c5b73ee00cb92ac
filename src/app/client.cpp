#include "app/modes.h"

#ifdef MUNCHORA_HAS_CLIENT
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_pacer.h"
#include "app/script.h"
#include "app/script_host.h"
#include "app/web_inspect.h"
#include "hud/in_game_ui_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/app_context.h"
#include "platform/device/device_services.h"
#include "platform/device/local_haptics.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/prefs.h"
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

// One run of the client, split into start, step and finish so that either a plain loop (desktop)
// or the browser's animation frames (web) can drive it (platform/host.h).
class ClientRun {
 public:
  explicit ClientRun(const AppOptions& o) : o_(o) {}

  bool Start() {
    // The sound device first: the game's voices are made on it during start-up.
    auto sdlAudio = std::make_unique<SdlAudioDevice>();
    if (sdlAudio->Open()) host.audio = std::move(sdlAudio);
    if (!host.Start(o_, false)) {
      code_ = host.exitCode;
      return false;
    }
    // Haptic patterns as rumble where a device has it (the services have no SDL).
    haptics_ = host.context->services ? host.context->services->local.haptics : nullptr;
    if (haptics_ && rumble_.Open()) haptics_->player = [this](HapticPattern p) { rumble_.Play(p); };
    if (!window.Open("Munchora 3D", o_.width, o_.height, o_.fullscreen)) {
      std::fprintf(stderr, "munchora3d: cannot open a window with OpenGL 3.3 or GLES 3.0 (try --headless)\n");
      code_ = 1;
      return false;
    }
    renderer.Init();
    // The menus show a skin's picture where the atlas has it (the skins menu's cards, the preview).
    if (host.world)
      host.world->menus->hasSprite = [this](const std::string& name) { return renderer.HasSprite(name); };
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    host.canvas->SetScreenSize(w, h);
    if (host.script) {
      // Draws the screen as it is now and saves it, so a failure belongs to the script's line.
      host.script->screenshot = [this](const std::string& file, std::string& error) {
        int sw = 0, sh = 0;
        window.DrawableSize(sw, sh);
        renderer.DrawFrame(sw, sh, host.canvas.get(), static_cast<float>(host.context->engine->time.unscaledTime));
        if (renderer.SaveScreenshot(file, sw, sh)) return true;
        error = "cannot write '" + file + "'";
        return false;
      };
    }
    bench_ = o_.benchFrames > 0;
    if (bench_) SDL_GL_SetSwapInterval(0);
    // Without vsync (and without a host that paces the frames) the loop keeps its own even schedule.
    vsync_ = !bench_ && SDL_GL_GetSwapInterval() != 0;
    freq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    target_ = 1.0 / std::max(1, host.context->targetFrameRate);
    pacer_ = std::make_unique<FramePacer>(
        target_, [this] { return SDL_GetPerformanceCounter() / freq_; },
        [](double s) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(s * 1e6))); });
    ExposeForInspection(host.canvas.get(), host.context.get());
    return true;
  }

  // One frame: events, the game, the drawing; false when the run should end.
  bool Step() {
    bool running = true;
    Uint64 start = SDL_GetPerformanceCounter();
    if (o_.paceReport > 0) {
      if (frame_ > kWarmup) intervalMs_.push_back((start - lastStart_) * 1000.0 / freq_);
      lastStart_ = start;
      if (static_cast<int>(intervalMs_.size()) >= o_.paceReport) running = false;
    }
    double dt = (start - last_) / freq_;
    last_ = start;
    if (frame_ == 0) dt = target_;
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
      bool away = background_;
      if (e.type == SDL_APP_WILLENTERBACKGROUND) away = true;
      if (e.type == SDL_APP_DIDENTERFOREGROUND) away = false;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
        away = true;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
        away = false;
      if (away != background_) {
        background_ = away;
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
    host.Frame(bench_ ? target_ : dt);
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    Uint64 beforeDraw = SDL_GetPerformanceCounter();
    renderer.DrawFrame(w, h, host.canvas.get(), static_cast<float>(host.context->engine->time.unscaledTime));
    if (!o_.screenshot.empty() && host.context->engine->time.realtimeSinceStartup >= o_.after) {
      code_ = renderer.SaveScreenshot(o_.screenshot, w, h) ? 0 : 1;
      running = false;
    }
    if (bench_) {
      Uint64 beforeFinish = SDL_GetPerformanceCounter();
      glFinish();
      Uint64 end = SDL_GetPerformanceCounter();
      double ms = (end - start) * 1000.0 / freq_;
      // With a script that starts a match, only the match's frames count.
      bool measuring = frame_ >= kWarmup && (!host.script || !host.context->currentStateName ||
                                             host.context->currentStateName() == "Game");
      if (measuring) {
        frameMs_.push_back(ms);
        eventsMs_.push_back((beforeUpdate - start) * 1000.0 / freq_);
        updateMs_.push_back((beforeDraw - beforeUpdate) * 1000.0 / freq_);
        submitMs_.push_back((beforeFinish - beforeDraw) * 1000.0 / freq_);
        finishMs_.push_back((end - beforeFinish) * 1000.0 / freq_);
        benchDrawCalls_ = std::max(benchDrawCalls_, renderer.drawCalls());
        benchUploadFrames_ += renderer.textureUploads() > 0;
      }
      if (static_cast<int>(frameMs_.size()) >= o_.benchFrames) running = false;
    }
    Uint64 beforeSwap = SDL_GetPerformanceCounter();
    window.Swap();
    if (bench_ && !frameMs_.empty() && swapMs_.size() < frameMs_.size())
      swapMs_.push_back((SDL_GetPerformanceCounter() - beforeSwap) * 1000.0 / freq_);
    ++frame_;
    if (host.Done()) running = false;
    if (!bench_ && !vsync_ && !host::FramesPacedByHost()) pacer_->Wait();
    return running;
  }

  int Finish() {
    ExposeForInspection(nullptr, nullptr);
    if (bench_) {
      std::printf("{\"frames\":%zu,\"frame_ms_p50\":%.3f,\"frame_ms_p99\":%.3f,\"frame_ms_mean\":%.3f,\"draw_calls\":%d,"
                  "\"events_ms_mean\":%.3f,\"update_ms_mean\":%.3f,\"submit_ms_mean\":%.3f,\"gl_finish_ms_mean\":%.3f,"
                  "\"swap_ms_mean\":%.3f,\"frames_with_texture_uploads\":%d}\n",
                  frameMs_.size(), Percentile(frameMs_, 0.5), Percentile(frameMs_, 0.99), Mean(frameMs_), benchDrawCalls_,
                  Mean(eventsMs_), Mean(updateMs_), Mean(submitMs_), Mean(finishMs_), Mean(swapMs_), benchUploadFrames_);
      std::fflush(stdout);
    }
    if (haptics_) haptics_->player = nullptr;
    if (o_.paceReport > 0 && !intervalMs_.empty()) {
      size_t even = 0, over20 = 0;
      for (double ms : intervalMs_) {
        even += ms >= 15 && ms <= 18.5;
        over20 += ms > 20;
      }
      std::printf("{\"frames\":%zu,\"vsync\":%s,\"interval_ms_p50\":%.3f,\"interval_ms_p99\":%.3f,"
                  "\"share_15_to_18_5_ms\":%.4f,\"over_20_ms\":%zu}\n",
                  intervalMs_.size(), vsync_ ? "true" : "false", Percentile(intervalMs_, 0.5),
                  Percentile(intervalMs_, 0.99), static_cast<double>(even) / intervalMs_.size(), over20);
      std::fflush(stdout);
    }
    if (host.world) host.world->menus->hasSprite = nullptr;  // the renderer goes first
    host.ReportScript();
    if (host.script) code_ = code_ ? code_ : host.ExitCode();
    return code_;
  }

 private:
  static constexpr int kWarmup = 30;
  AppOptions o_;
  SdlShutdown sdlShutdown_;  // before the parts below, so SDL is shut down after them
  ScriptHost host;
  SdlRumble rumble_;
  LocalHaptics* haptics_ = nullptr;
  GameWindow window;
  Renderer renderer;
  std::unique_ptr<FramePacer> pacer_;
  bool bench_ = false;
  bool vsync_ = false;
  bool background_ = false;
  std::vector<double> frameMs_;
  // Where a benchmarked frame goes: the game's update, handing the draw to GL, waiting for GL.
  std::vector<double> eventsMs_, updateMs_, submitMs_, finishMs_, swapMs_;
  int benchUploadFrames_ = 0;
  std::vector<double> intervalMs_;  // --pace-report: the spacing of the frame starts
  Uint64 lastStart_ = 0;
  int benchDrawCalls_ = 0;
  double freq_ = 1, target_ = 1.0 / 60;
  Uint64 last_ = 0;
  int frame_ = 0;
  int code_ = 0;
};

int RunClient(const AppOptions& o) {
  // Shared by the three parts; in the browser they outlive this call.
  auto run = std::make_shared<ClientRun>(o);
  std::string userDir = o.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : o.dataDir;
  return host::RunFrameLoop({[run] { return run->Start(); }, [run] { return run->Step(); },
                             [run] { return run->Finish(); }},
                            userDir);
}

}  // namespace mu

#else

namespace mu {
// Built without the client parts: the game runs headless.
int RunClient(const AppOptions& o) { return RunHeadless(o); }
}  // namespace mu

#endif
