/*
 * Opens an SDL window with a GL context, trying two context kinds in turn, then presents frames
 * and releases both. After a successful Open, window_ and context_ are both set; Swap and
 * DrawableSize use window_ unchecked, so they belong between Open and Close. Close nulls both
 * handles, so the destructor can follow an explicit Close.
 */
#include "render/window.h"

#include <SDL.h>

#include "platform/log.h"
#include "render/gl.h"

namespace mu {

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const std::string& title, int width, int height, bool fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    LogError("Window", "SDL video init failed: {}", SDL_GetError());
    return false;
  }
  SDL_DisableScreenSaver();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Try desktop GL 3.3 core first, then GLES 3.0 (MUNCHORA_GLES=1 tries GLES first, to check the
  // phone path on a desktop).
  const char* preferEs = SDL_getenv("MUNCHORA_GLES");
  bool esFirst = preferEs && preferEs[0] == '1';
  for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
    // Normally attempt 0 is desktop GL and attempt 1 is GLES; esFirst swaps the two.
    bool es = (attempt == 1) != esFirst;
    // The attributes must be set before the window is created, as SDL picks the window's pixel
    // format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
      LogWarn("Window", "cannot open a window ({}): {}", es ? "GLES 3.0" : "GL 3.3 core", SDL_GetError());
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      LogWarn("Window", "no {} context: {}", es ? "GLES 3.0" : "GL 3.3 core", SDL_GetError());
      // The window was made for the profile that failed, so the next attempt starts with a new
      // one.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      continue;
    }
    gles_ = es;
  }
  if (!context_) return false;
  gl::gIsGles = gles_;
  SDL_GL_MakeCurrent(window_, context_);
  // A refused swap interval is only logged; the window works without vsync.
  if (SDL_GL_SetSwapInterval(1) != 0) LogInfo("Window", "vsync unavailable: {}", SDL_GetError());
  LogInfo("Window", "{} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void GameWindow::Close() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GameWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

}  // namespace mu
