// The region picture layout: the little-endian field access, DibImageSize and BuildRegionPicture.
// The first input byte picks a case; the rest is the information block and the pixels. Besides
// the sanitizers: fields read back what was written, image sizes match a wide computation or
// saturate, the file header follows the block, and a picture whose block describes its own
// pixels passes the picture check with the block's dimensions.
#include <limits>

#include "fuzz_check.h"
#include "platform/picture_format.h"
#include "platform/region_picture.h"

namespace {

void CheckFieldAccess(const std::string& input) {
  std::string bytes = input;
  const std::size_t offset = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % (input.size() + 4);
  const std::uint32_t value = ReadLe32(input, 1) ^ 0xA5A5A5A5u;
  WriteLe32(bytes, offset, value);
  if (offset + 4 <= input.size()) {
    fuzz::Require(ReadLe32(bytes, offset) == value, "a 32-bit field reads back what was written");
    fuzz::Require(ReadLe16(bytes, offset) == (value & 0xFFFF), "the low half is the 16-bit field");
  } else {
    fuzz::Require(bytes == input, "a write past the end changes nothing");
    fuzz::Require(ReadLe32(bytes, offset) == 0, "a read past the end gives 0");
  }
  WriteLe16(bytes, offset, static_cast<std::uint16_t>(value >> 16));
  if (offset + 2 <= input.size()) fuzz::Require(ReadLe16(bytes, offset) == value >> 16, "a 16-bit field reads back");
  fuzz::Require(bytes.size() == input.size(), "writes never change the size");
}

void CheckImageSize(std::int32_t width, std::int32_t height, std::uint16_t bits) {
  const std::uint64_t size = DibImageSize(width, height, bits);
  if (width <= 0 || height == 0 || bits == 0) {
    fuzz::Require(size == 0, "no pixels, no bytes");
    return;
  }
  const unsigned __int128 rows = height < 0 ? -static_cast<__int128>(height) : height;
  const unsigned __int128 exact = (static_cast<unsigned __int128>(width) * bits + 31) / 32 * 4 * rows;
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  fuzz::Require(exact > most ? size == most : size == exact, "rows padded to 4 bytes times rows, or saturated");
}

void CheckPicture(const std::string& block, const std::string& pixels) {
  const std::string picture = BuildRegionPicture(block, pixels);
  if (block.size() != kInfoBlockSize) {
    fuzz::Require(picture.empty(), "only a 44-byte block makes a picture");
    return;
  }
  fuzz::Require(picture.size() == kPictureFileHeaderSize + kInfoBlockSize + pixels.size(), "header, block, pixels");
  fuzz::Require(picture.compare(0, 2, "BM") == 0, "a BMP file header");
  const std::uint32_t pixelOffset = ReadLe32(block, kInfoHeaderSizeOffset) + 14u;
  fuzz::Require(ReadLe32(picture, 10) == pixelOffset, "the pixel offset follows the header size field");
  fuzz::Require(ReadLe32(picture, 2) == pixelOffset + ReadLe32(block, kInfoImageSizeOffset), "the file size field");
  fuzz::Require(ReadLe32(picture, 6) == 0, "reserved fields are zero");
  fuzz::Require(picture.compare(14, kInfoBlockSize, block) == 0, "the block as given");
  fuzz::Require(picture.compare(14 + kInfoBlockSize, std::string::npos, pixels) == 0, "the pixels as given");
}

// A block as the capture's format query fills it, with sizes from the input and pixels of
// exactly the image size: the picture check must take it.
void CheckCapturedShape(const std::string& input) {
  if (input.size() < 5) return;
  static const std::uint16_t kDepths[] = {16, 24, 32};
  const std::int32_t width = 1 + static_cast<unsigned char>(input[0]) % 64;
  const std::int32_t rows = 1 + static_cast<unsigned char>(input[1]) % 64;
  const std::int32_t height = (input[2] & 1) ? -rows : rows;  // top-down or bottom-up
  const std::uint16_t bits = kDepths[static_cast<unsigned char>(input[3]) % 3];
  const std::uint64_t imageSize = DibImageSize(width, height, bits);
  std::string block = NewInfoBlock();
  WriteLe32(block, kInfoWidthOffset, static_cast<std::uint32_t>(width));
  WriteLe32(block, kInfoHeightOffset, static_cast<std::uint32_t>(height));
  WriteLe16(block, kInfoPlanesOffset, 1);
  WriteLe16(block, kInfoBitCountOffset, bits);
  WriteLe32(block, kInfoImageSizeOffset, static_cast<std::uint32_t>(imageSize));
  std::string pixels = input.substr(4, static_cast<std::size_t>(imageSize));
  pixels.resize(static_cast<std::size_t>(imageSize), '\x5A');
  const PictureDimensions dimensions = CheckedPictureDimensions(BuildRegionPicture(block, pixels));
  fuzz::Require(dimensions.width == static_cast<std::uint32_t>(width) && dimensions.height == static_cast<std::uint32_t>(rows),
                "a region picture passes the picture check with its own dimensions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input = fuzz::Bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      CheckFieldAccess(input);
      break;
    case 1:
      CheckImageSize(static_cast<std::int32_t>(ReadLe32(input, 0)), static_cast<std::int32_t>(ReadLe32(input, 4)),
                     ReadLe16(input, 8));
      break;
    case 2:
      CheckPicture(input.substr(0, kInfoBlockSize), input.size() > kInfoBlockSize ? input.substr(kInfoBlockSize) : "");
      CheckPicture(input, "");
      break;
    default:
      CheckCapturedShape(input);
      break;
  }
  return 0;
}
