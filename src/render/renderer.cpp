#include "render/renderer.h"

#include <cstring>
#include <cstdlib>

#include "platform/log.h"
#include "render/batch.h"
#include "render/font_cache.h"
#include "render/gl.h"
#include "render/picture_slots.h"
#include "render/png_writer.h"
#include "render/procedural_art.h"
#include "render/texture_atlas.h"
#include "render/ui_renderer.h"
#include "render/world_renderer.h"
#include "platform/ui/ui_canvas.h"

namespace mu {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init() {
  // One texture for everything the batch draws: the sprites at the top, glyphs filling the rest,
  // so a frame samples one texture and never switches.
  sprites_ = std::make_unique<TextureAtlas>(2048, 4096);  // sprites in the top half, glyphs below
  for (const ArtSprite& s : ProceduralArt::GenerateAll())
    if (!sprites_->AddNamed(s.name, s.image, s.border)) LogWarn("Render", "sprite atlas full at {}", s.name);
  pictures_ = std::make_unique<PictureSlots>(*sprites_);
  sprites_->Freeze();
  sprites_->CreateTexture();
  fonts_ = std::make_unique<FontCache>(*sprites_);
  batch_ = std::make_unique<Batch>();
  fonts_->onBeforeReset = [this] { batch_->Flush(); };
  ui_ = std::make_unique<UIRenderer>(*batch_, *sprites_, *sprites_, *fonts_);
  ui_->SetPictures(pictures_.get());
  world_ = std::make_unique<WorldRenderer>(*batch_, *sprites_, *sprites_, *fonts_);
  gl::CheckError("Renderer::Init");
  return true;
}

bool Renderer::HasSprite(const std::string& name) const { return sprites_ && sprites_->Find(name) != nullptr; }

void Renderer::DrawFrame(int w, int h, UICanvas* canvas, float time) {
  gl::gDrawCalls = 0;
  gl::gTextureUploads = 0;
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // A letterboxed canvas (a portrait window): black bars, the game in its band.
  int vx = 0, vy = 0, vw = w, vh = h;
  if (canvas && canvas->letterboxed()) {
    UIBox v = canvas->viewport();
    vx = static_cast<int>(v.x);
    vy = static_cast<int>(v.y);
    vw = static_cast<int>(v.w);
    vh = static_cast<int>(v.h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);  // the world's clear stays inside the band
    glScissor(vx, vy, vw, vh);
  }
  if (!world_->Draw(vw, vh, time)) {
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  pictures_->NextFrame();
  if (canvas && canvas->activeInHierarchy()) ui_->Draw(*canvas, time);
  drawCalls_ = gl::gDrawCalls;
  textureUploads_ = gl::gTextureUploads;
}

void Renderer::ReadPixels(int w, int h, std::vector<uint8_t>& rgba) const {
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  // GL rows start at the bottom; pictures start at the top. The window is opaque.
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * w * 4], &raw[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool Renderer::SaveScreenshot(const std::string& path, int w, int h) const {
  std::vector<uint8_t> rgba;
  ReadPixels(w, h, rgba);
  return WritePng(path, w, h, rgba.data());
}

}  // namespace mu
