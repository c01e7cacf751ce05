#pragma once
// PNG files decoded through libpng into 32-bit pixels. A damaged file fails as a whole (libpng's
// errors end the decoding), and a file must pass CheckedPngDimensions and the limits of
// picture_format.h before any pixel memory is taken.
#include <cstdint>
#include <string>
#include <vector>

struct DecodedPicture {
  std::uint32_t width = 0;   // 0 when decoding failed
  std::uint32_t height = 0;
  // Rows from the top, each width * 4 bytes: blue, green, red, alpha (not premultiplied).
  std::vector<std::uint8_t> pixels;
};

// The picture in the PNG file `bytes`, or an empty picture when the bytes are not a complete,
// intact PNG within the size limits: a short read, a bad CRC in a critical chunk, a broken
// compressed stream or a missing IEND all fail. Palette, grey, 16-bit and interlaced pictures
// are all turned into the same 8-bit BGRA rows; transparency becomes alpha.
DecodedPicture DecodePng(const std::string& bytes);

// Lays BGRA pixels over a white background: each colour is mixed with white by its alpha, and
// every pixel becomes opaque. Clipboard bitmaps carry no transparency that pasting respects.
void FlattenOnWhite(std::vector<std::uint8_t>& bgra);
