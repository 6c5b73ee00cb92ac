#pragma once
// Room in the sprite atlas for pictures made while the game runs (players' profile pictures,
// platform/ui/ui_pictures.h): a fixed set of square slots reserved before the atlas is frozen, so
// refilling the glyphs never touches them. A picture is packed into a slot the first time it is
// drawn (scaled to the slot) and keeps it until the least recently drawn slot is needed again.
#include <string>
#include <unordered_map>
#include <vector>

#include "render/texture_atlas.h"

namespace mu {

class PictureSlots {
 public:
  // Reserves up to `count` slots of `size` x `size` pixels (fewer when the atlas is short of room).
  PictureSlots(TextureAtlas& atlas, int size = 64, int count = 96);
  // The region showing the picture of that name (packing it first), or null when no picture of
  // that name is registered.
  const AtlasRegion* Find(const std::string& name);
  // Marks the start of a frame (for the least-recently-drawn choice).
  void NextFrame() { ++frame_; }
  int slots() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    AtlasRegion region;
    std::string name;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
  };
  TextureAtlas& atlas_;
  int size_;
  std::vector<Slot> slots_;
  std::unordered_map<std::string, size_t> byName_;
  uint64_t frame_ = 1;
};

}  // namespace mu
