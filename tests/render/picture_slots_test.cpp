// Pictures made at run time in the sprite atlas: packed on first use into the room kept for them,
// premultiplied and scaled to the slot, packed again when replaced, the least recently drawn slot
// reused when all are taken.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ui_pictures.h"
#include "render/picture_slots.h"
#include "render/texture_atlas.h"

namespace mu {
namespace {

// Builds square one-colour pictures, registers them by name and checks where they land in a small
// atlas and with what pixels. Each test puts pictures in the UIPictures registry, asks
// PictureSlots::Find for a region, then reads the atlas back through Pixel. The registry is static
// state shared by the tests, while the atlas is new for each one.
std::shared_ptr<UserPicture> Solid(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto p = std::make_shared<UserPicture>();
  p->width = p->height = size;
  for (int i = 0; i < size * size; ++i) p->rgba.insert(p->rgba.end(), {r, g, b, a});
  return p;
}

class PictureSlotsTest : public ::testing::Test {
 protected:
  // A picture left registered would still be there for the next test, where "picture/a" must start
  // out unknown.
  ~PictureSlotsTest() override { UIPictures::Clear(); }
  const uint8_t* Pixel(const AtlasRegion& r, int x, int y) { return atlas.pixels().At(r.x + x, r.y + y); }
  TextureAtlas atlas{512, 512};
};

TEST_F(PictureSlotsTest, APictureIsPackedPremultipliedAndScaledAndPackedAgainWhenReplaced) {
  PictureSlots slots(atlas, 32, 4);
  ASSERT_EQ(slots.slots(), 4);
  EXPECT_EQ(slots.Find("picture/a"), nullptr) << "not registered yet";
  EXPECT_EQ(slots.Find("ui/panel"), nullptr) << "atlas names are not pictures";
  UIPictures::Put("picture/a", Solid(16, 200, 100, 50, 128));
  const AtlasRegion* r = slots.Find("picture/a");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->w, 32);
  // The source is 16 pixels wide, so the slot's last pixel is filled only if the picture was
  // scaled up to 32.
  const uint8_t* p = Pixel(*r, 31, 31);
  // Integer division rounds down: 200 * 128 / 255 is 100 and 100 * 128 / 255 is 50, while alpha
  // stays 128.
  EXPECT_EQ(p[0], 200 * 128 / 255);
  EXPECT_EQ(p[1], 100 * 128 / 255);
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(slots.Find("picture/a"), r) << "the same slot while unchanged";
  UIPictures::Put("picture/a", Solid(64, 0, 255, 0, 255));
  const AtlasRegion* again = slots.Find("picture/a");
  ASSERT_EQ(again, r);
  EXPECT_EQ(Pixel(*again, 3, 3)[1], 255);
  EXPECT_EQ(Pixel(*again, 3, 3)[0], 0);
}

TEST_F(PictureSlotsTest, WhenEverySlotIsTakenTheLeastRecentlyDrawnIsReused) {
  PictureSlots slots(atlas, 16, 2);
  UIPictures::Put("picture/a", Solid(8, 255, 0, 0, 255));
  UIPictures::Put("picture/b", Solid(8, 0, 255, 0, 255));
  UIPictures::Put("picture/c", Solid(8, 0, 0, 255, 255));
  const AtlasRegion* a = slots.Find("picture/a");
  // Advancing the frame between lookups gives each use its own age. When c arrives, b was last
  // used in the second frame and a in the third, so b gives up its slot.
  slots.NextFrame();
  const AtlasRegion* b = slots.Find("picture/b");
  ASSERT_NE(a, b);
  slots.NextFrame();
  EXPECT_EQ(slots.Find("picture/a"), a);  // a drawn again: b is now the oldest
  slots.NextFrame();
  const AtlasRegion* c = slots.Find("picture/c");
  EXPECT_EQ(c, b);
  EXPECT_EQ(Pixel(*c, 0, 0)[2], 255);
  EXPECT_EQ(slots.Find("picture/a"), a);
  EXPECT_EQ(Pixel(*a, 0, 0)[0], 255);
}

TEST_F(PictureSlotsTest, AnEmptyPictureIsNotRegistered) {
  UIPictures::Put("picture/none", std::make_shared<UserPicture>());
  EXPECT_EQ(UIPictures::Find("picture/none"), nullptr);
  PictureSlots slots(atlas, 16, 2);
  EXPECT_EQ(slots.Find("picture/none"), nullptr);
}

}  // namespace
}  // namespace mu
