// The PNG writer: checksums against known values, and a file whose stored blocks read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/png_writer.h"

namespace mu {
namespace {

// Checks the two checksums, then encodes an image and takes the PNG apart by hand, with no
// decoder. The chunk walk verifies each CRC and gathers the IDAT bytes, and the block loop unwraps
// them into raw rows to compare with the source. Be32 reads the big-endian fields: chunk lengths,
// sizes and checksums.
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

TEST(PngWriterTest, ChecksumsMatchKnownValues) {
  const std::string iend = "IEND", wiki = "Wikipedia", digits = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(iend.data()), iend.size()), 0xAE426082u);
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
}

TEST(PngWriterTest, ChunksAreValidAndTheStoredBlocksHoldTheRows) {
  // Big enough for several 64 KiB stored blocks.
  const int w = 160, h = 120;
  std::vector<uint8_t> rgba(w * h * 4);
  // Without i / 13, bytes two rows apart would be equal (1280 * 7 is a multiple of 256), and
  // misplaced rows could pass.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 13);
  std::vector<uint8_t> png = EncodePng(w, h, rgba.data());
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  std::vector<uint8_t> idat;
  std::vector<std::string> types;
  for (size_t p = 8; p + 12 <= png.size();) {
    uint32_t len = Be32(&png[p]);
    std::string type(reinterpret_cast<const char*>(&png[p + 4]), 4);
    types.push_back(type);
    // The CRC covers the type and the data but not the length field, hence len + 4 bytes from p +
    // 4.
    EXPECT_EQ(Crc32(&png[p + 4], len + 4), Be32(&png[p + 8 + len])) << type;
    if (type == "IHDR") {
      EXPECT_EQ(Be32(&png[p + 8]), uint32_t(w));
      EXPECT_EQ(Be32(&png[p + 12]), uint32_t(h));
    }
    if (type == "IDAT") idat.insert(idat.end(), png.begin() + p + 8, png.begin() + p + 8 + len);
    p += 12 + len;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Unwrap the zlib stream of stored blocks.
  std::vector<uint8_t> raw;
  // Skips the two-byte zlib header.
  size_t q = 2;
  bool last = false;
  while (!last) {
    ASSERT_LT(q + 5, idat.size());
    last = idat[q] & 1;
    // Stored block lengths are little-endian, unlike the chunk fields, and are followed by their
    // complement.
    uint16_t len = idat[q + 1] | idat[q + 2] << 8, nlen = idat[q + 3] | idat[q + 4] << 8;
    EXPECT_EQ(uint16_t(~len), nlen);
    raw.insert(raw.end(), idat.begin() + q + 5, idat.begin() + q + 5 + len);
    q += 5 + len;
  }
  // q now stands just past the final block, at the checksum of the unwrapped bytes.
  EXPECT_EQ(Be32(&idat[q]), Adler32(raw.data(), raw.size()));
  // Each row is a filter byte plus 640 bytes of pixels: 120 * 641 = 76920, more than one block's
  // 16-bit length can hold.
  ASSERT_EQ(raw.size(), size_t(h) * (w * 4 + 1));
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(raw[y * (w * 4 + 1)], 0);  // filter: none
    ASSERT_EQ(std::memcmp(&raw[y * (w * 4 + 1) + 1], &rgba[y * w * 4], w * 4), 0) << "row " << y;
  }
}

}  // namespace
}  // namespace mu
