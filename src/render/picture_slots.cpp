/*
 * Keeps user pictures in atlas slots reserved at construction and reused in least recently drawn
 * order. Find returns a slot at once when name and version still match; otherwise it scales,
 * premultiplies and writes the picture into one. The slot list never grows after the constructor,
 * so returned region pointers stay valid, though a slot may later hold another picture.
 */
#include "render/picture_slots.h"

#include <algorithm>

#include "platform/ui/ui_pictures.h"

namespace mu {

PictureSlots::PictureSlots(TextureAtlas& atlas, int size, int count) : atlas_(atlas), size_(size) {
  for (int i = 0; i < count; ++i) {
    Slot s;
    if (!atlas_.Allocate(size, size, s.region)) break;
    slots_.push_back(s);
  }
}

const AtlasRegion* PictureSlots::Find(const std::string& name) {
  if (slots_.empty() || name.rfind(UIPictures::kPrefix, 0) != 0) return nullptr;
  const uint64_t version = UIPictures::Version(name);
  auto it = byName_.find(name);
  if (it != byName_.end() && slots_[it->second].version == version) {
    slots_[it->second].lastFrame = frame_;
    return &slots_[it->second].region;
  }
  const UserPicture* picture = UIPictures::Find(name);
  if (!picture || !picture->ready()) return nullptr;
  size_t index = 0;
  if (it != byName_.end()) {
    // The picture has a new version: it is repacked into the slot it already holds.
    index = it->second;
  } else {
    // The least recently drawn slot (an empty one first).
    index = static_cast<size_t>(std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
                                  // Unused slots have lastFrame 0 while frame_ starts at 1, so
                                  // they are taken first.
                                  return a.lastFrame < b.lastFrame;
                                }) - slots_.begin());
    // The evicted name must leave the map, or it would still lead to this slot.
    if (!slots_[index].name.empty()) byName_.erase(slots_[index].name);
    byName_[name] = index;
  }
  Slot& s = slots_[index];
  s.name = name;
  s.version = version;
  s.lastFrame = frame_;
  // Scaled to the slot (nearest pixel) and premultiplied, as the atlas keeps its pictures.
  Image im(size_, size_);
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      // With a 100 pixel wide source and a 64 pixel slot, x = 63 reads column 6300 / 64 = 98.
      const int sx = std::min(picture->width - 1, x * picture->width / size_);
      const int sy = std::min(picture->height - 1, y * picture->height / size_);
      const uint8_t* p = &picture->rgba[(static_cast<size_t>(sy) * picture->width + sx) * 4];
      uint8_t* d = im.At(x, y);
      const unsigned a = p[3];
      d[0] = static_cast<uint8_t>(p[0] * a / 255);
      d[1] = static_cast<uint8_t>(p[1] * a / 255);
      d[2] = static_cast<uint8_t>(p[2] * a / 255);
      d[3] = static_cast<uint8_t>(a);
    }
  atlas_.Write(s.region, im);
  return &s.region;
}

}  // namespace mu
