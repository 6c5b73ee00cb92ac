#pragma once
// The SDL window with its GL context: OpenGL 3.3 core where the driver has it, else OpenGL ES
// 3.0 (phones). Vsync on; the screen saver is kept off while the game runs.
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace mu {

class GameWindow {
 public:
  ~GameWindow();
  // Opens a resizable window; false (logged) when video or GL is unavailable.
  bool Open(const std::string& title, int width, int height, bool fullscreen);
  void Close();
  void Swap();
  // The drawable size in pixels (differs from the window size on high-DPI screens).
  void DrawableSize(int& w, int& h) const;
  SDL_Window* sdl() const { return window_; }
  bool gles() const { return gles_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
};

}  // namespace mu
