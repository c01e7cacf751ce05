/*
 * Reads and writes bounds-checked little-endian fields, sizes DIB pixel data, builds a BMP file
 * image from a 44-byte info block and pixel bytes, and tests whether such an image is one colour.
 * BuildRegionPicture derives the file header's size and pixel offset from the block's header size
 * and image size fields. IsOneColourPicture reads the pixel offset and the info fields back from
 * those same header positions. Reads past the end give 0, and the callers' checks on width, height
 * and depth then reject the picture.
 */
#include "platform/region_picture.h"

#include <cstring>

#include <limits>

std::uint16_t ReadLe16(const std::string& bytes, std::size_t offset) {
  // The check subtracts instead of adding, so an offset near SIZE_MAX cannot make offset + 2 wrap
  // and pass.
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::uint32_t ReadLe32(const std::string& bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  std::uint32_t value = 0;
  // i counts down from 3 to 0, so the highest-addressed byte is shifted in first and ends up most
  // significant: bytes 01 02 03 04 give 0x04030201.
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

void WriteLe16(std::string& bytes, std::size_t offset, std::uint16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return;
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

void WriteLe32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return;
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string NewInfoBlock() {
  std::string block(kInfoBlockSize, '\0');
  WriteLe32(block, kInfoHeaderSizeOffset, static_cast<std::uint32_t>(kInfoBlockSize));
  return block;
}

std::uint64_t DibImageSize(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel) {
  if (width <= 0 || height == 0 || bitsPerPixel == 0) return 0;
  // A negative height marks a top-down bitmap; the row count is its magnitude.
  const std::uint64_t rows = height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                                        : static_cast<std::uint64_t>(height);
  // Rows round bits up to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes per row.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  // rows is at least 1 here because height is nonzero, so the division is defined. A product that
  // would not fit returns the maximum rather than a small wrapped number.
  if (rowBytes > std::numeric_limits<std::uint64_t>::max() / rows) return std::numeric_limits<std::uint64_t>::max();
  return rowBytes * rows;
}

std::string BuildRegionPicture(const std::string& infoBlock, const std::string& pixels) {
  if (infoBlock.size() != kInfoBlockSize) return std::string();
  // 32-bit fields wrap exactly as the platform's DWORD arithmetic would.
  const std::uint32_t pixelOffset =
      ReadLe32(infoBlock, kInfoHeaderSizeOffset) + static_cast<std::uint32_t>(kPictureFileHeaderSize);
  // With a header size field of 44 the pixel offset is 58, and an image size field of 12 then
  // gives a file size of 70.
  const std::uint32_t fileSize = pixelOffset + ReadLe32(infoBlock, kInfoImageSizeOffset);

  std::string picture(kPictureFileHeaderSize, '\0');
  picture[0] = 0x42;  // "BM"
  picture[1] = 0x4D;
  WriteLe32(picture, 2, fileSize);
  WriteLe32(picture, 10, pixelOffset);  // the reserved fields at 6 and 8 stay 0
  // Reserving the final length lets both appends fit without growing the string again.
  picture.reserve(kPictureFileHeaderSize + infoBlock.size() + pixels.size());
  picture += infoBlock;
  picture += pixels;
  return picture;
}

bool IsOneColourPicture(const std::string& picture) {
  const std::uint32_t pixelOffset = ReadLe32(picture, 10);
  const std::size_t info = kPictureFileHeaderSize;
  const std::int32_t width = static_cast<std::int32_t>(ReadLe32(picture, info + kInfoWidthOffset));
  const std::int32_t rawHeight = static_cast<std::int32_t>(ReadLe32(picture, info + kInfoHeightOffset));
  const std::uint16_t bits = ReadLe16(picture, info + kInfoBitCountOffset);
  // Only 24- and 32-bit pixels are whole bytes with the colour in their first three, which the
  // memcmp below relies on.
  if (width <= 0 || rawHeight == 0 || (bits != 24 && bits != 32)) return false;
  const std::uint64_t height = rawHeight < 0 ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
  const std::size_t pixelBytes = bits / 8;
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  if (rowBytes > picture.size() || height > picture.size()) return false;  // no product can overflow
  // Every row must lie inside the string, and an offset below 14 would point into the file header.
  if (pixelOffset < info || pixelOffset + rowBytes * height > picture.size()) return false;
  // The colour bytes only: the fourth byte of a 32-bit pixel is not part of what shows.
  const std::size_t compared = 3;
  // The first pixel of the first stored row is the reference for every pixel, itself included.
  const char* first = picture.data() + pixelOffset;
  for (std::uint64_t row = 0; row < height; ++row) {
    // Rows are walked in storage order, which is enough for an all-equal test whether the bitmap
    // is top-down or bottom-up. The x bound stops before each row's padding bytes.
    const char* pixels = picture.data() + pixelOffset + row * rowBytes;
    for (std::int32_t x = 0; x < width; ++x) {
      if (std::memcmp(pixels + static_cast<std::size_t>(x) * pixelBytes, first, compared) != 0) return false;
    }
  }
  return true;
}
