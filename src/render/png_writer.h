#pragma once
// Writes RGBA pictures as PNG files without a compression library: the image data goes in stored
// (uncompressed) deflate blocks, with the CRC-32 and Adler-32 sums PNG needs.
#include <cstdint>
#include <string>
#include <vector>

namespace mu {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t n);
// The PNG file bytes of an RGBA picture (rows top to bottom).
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba);
// Writes the picture; false (logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace mu
