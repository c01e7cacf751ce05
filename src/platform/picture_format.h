#pragma once
// What a picture file is, judged by its bytes, and whether its headers are complete and small
// enough to hand to a decoder. Every decoder the program uses is guarded by the same limits, so
// a hostile file (absurd dimensions, truncated data) is refused before anything large is
// allocated or anything is read past the end of its bytes.
#include <cstddef>
#include <cstdint>
#include <string>

enum class PictureFormat { kUnknown, kPng, kBmp, kGif, kJpeg };

// Limits of a decoded picture: each side, and the bytes of its 32-bit pixels.
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixelBytes = std::uint64_t{128} << 20;
// Larger picture files are not read at all.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{64} << 20;

// The format by the file's first two bytes, the way the platform's picture loader picks its
// decoder; the name of the file does not matter. A PNG is told by 0x89 "P" and then checked
// whole by libpng.
PictureFormat SniffPictureFormat(const std::string& bytes);

// Whether a picture of this size may be decoded: neither side zero or above kMaxPictureSide, and
// its 32-bit pixels within kMaxPicturePixelBytes.
bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height);

struct PictureDimensions {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The dimensions a BMP, GIF or JPEG file declares, when its structure holds together: every
// header, table and block lies within the bytes, the file ends where its format says (the
// pixel array of a BMP, the trailer of a GIF, the end-of-image marker of a JPEG) and every size
// it declares passes PictureSizeAllowed. Zero dimensions for anything else, PNG included.
PictureDimensions CheckedPictureDimensions(const std::string& bytes);

// The dimensions a PNG file declares, when its chunk structure holds together: the whole
// signature, IHDR first with a valid depth and colour type and a size PictureSizeAllowed
// passes, every chunk (length, type, data, CRC) within the bytes, and IDAT before IEND, long
// enough that deflate could unpack it to the declared pixels. The CRCs and the compressed data
// themselves are left to libpng. Zero dimensions for anything else.
PictureDimensions CheckedPngDimensions(const std::string& bytes);

// Which decoder may see a picture file. The platform's picture loader also takes icons, cursors
// and metafiles, and trusts their headers: only what passed its format's check reaches a decoder.
enum class PictureDecoder { kNone, kPng, kPlatform };

// kPng for a PNG that passes CheckedPngDimensions, kPlatform for a BMP, GIF or JPEG that passes
// CheckedPictureDimensions, kNone for everything else: empty or larger than kMaxPictureFileBytes,
// damaged, or any other content.
PictureDecoder DecoderFor(const std::string& bytes);
