/*
 * Packs RGBA pixels into a PNG held in memory and can save it to disk. EncodePng lays out the
 * rows, wraps them in a zlib stream with its Adler-32 sum, and has Chunk add a length and a CRC
 * around the header, data and end parts. WritePng encodes everything before it opens the file.
 */
#include "render/png_writer.h"

#include <cstdio>

#include "platform/log.h"

namespace mu {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  // Inverting here undoes the inversion on return, so passing an earlier result as crc continues
  // that sum over the next bytes.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t n) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < n; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

namespace {
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Be32(out, static_cast<uint32_t>(body.size()));
  // The CRC covers the type and the body but not the length, so its start is taken after the
  // length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, Crc32(out.data() + start, body.size() + 4));
}
}  // namespace

std::vector<uint8_t> EncodePng(int w, int h, const uint8_t* rgba) {
  // Raw scanlines: a filter byte (0 = none) before each row.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
    raw.insert(raw.end(), row, row + static_cast<size_t>(w) * 4);
  }
  // zlib stream of stored blocks (at most 65535 bytes each).
  std::vector<uint8_t> z{0x78, 0x01};
  size_t pos = 0;
  // The body runs at least once, so even an empty picture gets a final block. A 200 x 200 picture
  // has 160200 raw bytes and becomes blocks of 65535, 65535 and 29130.
  do {
    size_t len = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(len));
    z.push_back(static_cast<uint8_t>(len >> 8));
    z.push_back(static_cast<uint8_t>(~len));
    z.push_back(static_cast<uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
    pos += len;
  } while (pos < raw.size());
  Be32(z, Adler32(raw.data(), raw.size()));

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, static_cast<uint32_t>(w));
  Be32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter set, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba) {
  std::vector<uint8_t> bytes = EncodePng(w, h, rgba);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    LogError("Render", "cannot write screenshot {}", path);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition, so the file is closed even after a short write; it also
  // flushes, so its own failure counts.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) LogError("Render", "writing screenshot {} failed", path);
  return ok;
}

}  // namespace mu
