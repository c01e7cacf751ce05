#include "platform/region_picture.h"

#include <limits>

std::uint16_t ReadLe16(const std::string& bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::uint32_t ReadLe32(const std::string& bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  std::uint32_t value = 0;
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
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  if (rowBytes > std::numeric_limits<std::uint64_t>::max() / rows) return std::numeric_limits<std::uint64_t>::max();
  return rowBytes * rows;
}

std::string BuildRegionPicture(const std::string& infoBlock, const std::string& pixels) {
  if (infoBlock.size() != kInfoBlockSize) return std::string();
  // 32-bit fields wrap exactly as the platform's DWORD arithmetic would.
  const std::uint32_t pixelOffset =
      ReadLe32(infoBlock, kInfoHeaderSizeOffset) + static_cast<std::uint32_t>(kPictureFileHeaderSize);
  const std::uint32_t fileSize = pixelOffset + ReadLe32(infoBlock, kInfoImageSizeOffset);

  std::string picture(kPictureFileHeaderSize, '\0');
  picture[0] = 0x42;  // "BM"
  picture[1] = 0x4D;
  WriteLe32(picture, 2, fileSize);
  WriteLe32(picture, 10, pixelOffset);  // the reserved fields at 6 and 8 stay 0
  picture.reserve(kPictureFileHeaderSize + infoBlock.size() + pixels.size());
  picture += infoBlock;
  picture += pixels;
  return picture;
}
