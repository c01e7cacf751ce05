#pragma once
// Byte layout of a captured region picture: a BMP file image made of a 14-byte file header, the
// 44-byte information block exactly as the pixel read left it, and the pixel rows. The picture's
// MD5 keys a contact's profile, so these bytes must never change from one version to the next.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kPictureFileHeaderSize = 14;

// The information block: a BITMAPINFOHEADER followed by one colour-table slot. Its header size
// field says 44 rather than 40, and the file header's pixel offset is derived from it.
constexpr std::size_t kInfoBlockSize = 44;
constexpr std::size_t kInfoHeaderSizeOffset = 0;
constexpr std::size_t kInfoWidthOffset = 4;
constexpr std::size_t kInfoHeightOffset = 8;
constexpr std::size_t kInfoPlanesOffset = 12;       // 2 bytes
constexpr std::size_t kInfoBitCountOffset = 14;     // 2 bytes
constexpr std::size_t kInfoCompressionOffset = 16;
constexpr std::size_t kInfoImageSizeOffset = 20;
constexpr std::size_t kInfoXResolutionOffset = 24;
constexpr std::size_t kInfoYResolutionOffset = 28;
constexpr std::size_t kInfoColoursUsedOffset = 32;
constexpr std::size_t kInfoColoursImportantOffset = 36;
constexpr std::size_t kInfoColourSlotOffset = 40;

// Little-endian fields. A read past the end gives 0; a write past the end changes nothing.
std::uint16_t ReadLe16(const std::string& bytes, std::size_t offset);
std::uint32_t ReadLe32(const std::string& bytes, std::size_t offset);
void WriteLe16(std::string& bytes, std::size_t offset, std::uint16_t value);
void WriteLe32(std::string& bytes, std::size_t offset, std::uint32_t value);

// 44 zero bytes with the header size field set to 44, ready for the format query.
std::string NewInfoBlock();

// Bytes of pixel data for a bottom-up or top-down bitmap of this format: each row padded to a
// multiple of 4 bytes, times the number of rows. 0 for a width, height or depth that gives no
// pixels; saturates instead of wrapping around. The capture makes its pixel buffer at least this
// large, so a format query that reports too small an image size cannot make the read overrun it.
std::uint64_t DibImageSize(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel);

// The whole picture: file header ("BM", file size = pixel offset + the block's image size field,
// reserved 0, pixel offset = the block's header size field + 14), then the block, then the pixels
// as given. Empty when the block is not 44 bytes long.
std::string BuildRegionPicture(const std::string& infoBlock, const std::string& pixels);

// Whether every pixel of a region picture has the same colour (padding bytes aside). False for
// bytes that are no region picture of 24 or 32 bits per pixel.
bool IsOneColourPicture(const std::string& picture);
