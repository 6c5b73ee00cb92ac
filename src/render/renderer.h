#pragma once
// The whole GL renderer behind one object: sprite and glyph atlases, fonts, the batch, the world
// and UI passes. Create it once the GL context is current.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mu {

class Batch;
class FontCache;
class TextureAtlas;
class UICanvas;
class UIRenderer;
class WorldRenderer;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Generates the procedural art into the sprite atlas and builds the GL objects.
  bool Init();
  // Draws one frame into a w x h pixel framebuffer: the world through its cameras (or a plain
  // background when there is none), then the UI canvas on top.
  void DrawFrame(int w, int h, UICanvas* canvas, float time);
  // Draw calls of the last frame.
  int drawCalls() const { return drawCalls_; }
  // Texture uploads of the last frame (new glyphs).
  int textureUploads() const { return textureUploads_; }
  // The framebuffer as RGBA rows from the top.
  void ReadPixels(int w, int h, std::vector<uint8_t>& rgba) const;
  bool SaveScreenshot(const std::string& path, int w, int h) const;
  // Whether the sprite atlas holds a picture of that name (after Init).
  bool HasSprite(const std::string& name) const;

  float clear[4] = {0.42f, 0.74f, 1.0f, 1};  // background when no camera draws

 private:
  std::unique_ptr<TextureAtlas> sprites_;  // sprites and glyphs share it
  std::unique_ptr<class PictureSlots> pictures_;  // players' pictures, in room kept in the atlas
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<Batch> batch_;
  std::unique_ptr<UIRenderer> ui_;
  std::unique_ptr<WorldRenderer> world_;
  int drawCalls_ = 0;
  int textureUploads_ = 0;
};

}  // namespace mu
