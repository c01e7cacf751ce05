/*
 * Tells a picture's format from its first two bytes, then walks the structure of that format
 * within the bytes to find the dimensions it declares. Every check reads through ByteReader, so no
 * read goes outside the bytes. CheckBmp, CheckGif, CheckJpeg and CheckPng return zero dimensions
 * at the first inconsistency, and each size they read must pass PictureSizeAllowed. DecoderFor
 * turns a nonzero width into the decoder that may see the file.
 */
#include "platform/picture_format.h"

#include <cstring>

namespace {

// SniffPictureFormat compares only the first two bytes of this signature; CheckPng compares all
// eight.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The bytes of a file, read with bounds: every read outside them fails instead of reading on.
class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}
  std::size_t size() const { return size_; }
  // pos is checked first so that size_ - pos cannot wrap, and pos + count is never formed, so it
  // cannot overflow. Has(size(), 0) is true.
  bool Has(std::uint64_t pos, std::uint64_t count) const { return pos <= size_ && count <= size_ - pos; }
  unsigned Byte(std::size_t pos) const { return data_[pos]; }
  // These readers do no bounds checks of their own: Has(pos, 2) or Has(pos, 4) must hold before a
  // 16-bit or 32-bit read.
  std::uint32_t Le16(std::size_t pos) const { return data_[pos] | (data_[pos + 1] << 8); }
  std::uint32_t Be16(std::size_t pos) const { return (data_[pos] << 8) | data_[pos + 1]; }
  std::uint32_t Le32(std::size_t pos) const {
    return Le16(pos) | (static_cast<std::uint32_t>(Le16(pos + 2)) << 16);
  }
  std::uint32_t Be32(std::size_t pos) const { return (Be16(pos) << 16) | Be16(pos + 2); }
  // Position of the next 0xFF byte at or after `pos`, or size() when there is none.
  std::size_t NextFf(std::size_t pos) const {
    if (pos >= size_) return size_;
    const void* found = std::memchr(data_ + pos, 0xFF, size_ - pos);
    return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data_) : size_;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
};

// Narrows to 32 bits. Every caller passes only sizes that PictureSizeAllowed accepted, at most
// kMaxPictureSide, so nothing is lost.
PictureDimensions Dimensions(std::uint64_t width, std::uint64_t height) {
  PictureDimensions dimensions;
  dimensions.width = static_cast<std::uint32_t>(width);
  dimensions.height = static_cast<std::uint32_t>(height);
  return dimensions;
}

PictureDimensions CheckBmp(const ByteReader& in) {
  constexpr std::size_t kFileHeader = 14;
  // Needs the 14-byte file header plus the 4-byte size field of the info header, which selects the
  // layout read below.
  if (!in.Has(0, kFileHeader + 4)) return {};
  const std::uint32_t pixelOffset = in.Le32(10);
  const std::uint32_t infoSize = in.Le32(14);
  // Each field read below lies inside 14 + infoSize bytes: the 12-byte layout reads up to byte 26
  // and the larger ones up to byte 50.
  if (!in.Has(kFileHeader, infoSize)) return {};

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t colours = 0;
  std::uint32_t colourEntry = 4;
  if (infoSize == 12) {  // OS/2 core header: 16-bit sizes, three-byte colour entries
    width = in.Le16(18);
    height = in.Le16(20);
    planes = in.Le16(22);
    bits = in.Le16(24);
    colourEntry = 3;
  } else if (infoSize >= 40 && infoSize <= 124) {
    // Read as signed, because a negative height marks rows stored top-down; for example, -480
    // gives 480 rows.
    width = static_cast<std::int32_t>(in.Le32(18));
    height = static_cast<std::int32_t>(in.Le32(22));
    planes = in.Le16(26);
    bits = in.Le16(28);
    compression = in.Le32(30);
    imageSize = in.Le32(34);
    colours = in.Le32(46);
  } else {
    return {};
  }
  const bool topDown = height < 0;
  const std::uint64_t rows = static_cast<std::uint64_t>(topDown ? -height : height);
  if (width <= 0 || planes != 1 || !PictureSizeAllowed(static_cast<std::uint64_t>(width), rows)) return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};

  enum { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };
  const bool runLength = compression == kRle8 || compression == kRle4;
  if (compression == kRle8 && bits != 8) return {};
  if (compression == kRle4 && bits != 4) return {};
  if (compression == kBitFields && bits != 16 && bits != 32) return {};
  // Run-length data has no top-down form, and compression values above 3 are refused.
  if (compression > kBitFields || (runLength && topDown)) return {};

  // With bit fields, a 40-byte header is followed by three 4-byte colour masks; the larger headers
  // hold the masks inside themselves.
  const std::uint64_t masks = (compression == kBitFields && infoSize == 40) ? 12 : 0;
  if (bits <= 8) {
    // A count of zero means the full table, for example 256 entries at 8 bits. Deeper pictures may
    // have an optional table of at most 256 entries.
    if (colours == 0) colours = 1u << bits;
    if (colours > (1u << bits)) return {};
  } else if (colours > 256) {
    return {};
  }
  const std::uint64_t tableEnd = kFileHeader + infoSize + masks + std::uint64_t{colours} * colourEntry;
  // The header, the masks and the colour table must fit within the bytes, and the pixels may not
  // start inside them.
  if (tableEnd > in.size() || pixelOffset < kFileHeader + infoSize + masks) return {};

  std::uint64_t pixelBytes = 0;
  if (runLength) {
    // Run-length pixels have no size that can be derived from the dimensions, so the declared
    // image size is their only bound, and zero is refused.
    if (imageSize == 0) return {};
    pixelBytes = imageSize;
  } else {
    // Rows are padded to four bytes. For example, width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes a row.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    pixelBytes = stride * rows;
  }
  // The pixel array must lie wholly within the bytes; bytes after it are not looked at.
  if (!in.Has(pixelOffset, pixelBytes)) return {};
  return Dimensions(static_cast<std::uint64_t>(width), rows);
}

// Steps over a chain of GIF data sub-blocks (a size byte, that many bytes, ... a zero byte).
bool SkipGifSubBlocks(const ByteReader& in, std::size_t& pos) {
  for (;;) {
    // Each size byte and the data it counts must lie within the bytes. A chain that runs off the
    // end fails.
    if (!in.Has(pos, 1)) return false;
    const unsigned count = in.Byte(pos++);
    if (count == 0) return true;
    if (!in.Has(pos, count)) return false;
    pos += count;
  }
}

// Bit 7 says a table follows, and the low three bits n give 2^(n+1) entries of three bytes each.
// For example, n = 2 gives 3 << 3 = 24 bytes.
std::size_t GifColourTableBytes(unsigned packed) { return (packed & 0x80) ? std::size_t{3} << ((packed & 7) + 1) : 0; }

PictureDimensions CheckGif(const std::string& bytes, const ByteReader& in) {
  // The 13-byte header: signature and version, the screen width and height, and the packed flags
  // at byte 10.
  if (!in.Has(0, 13) || (bytes.compare(0, 6, "GIF87a") != 0 && bytes.compare(0, 6, "GIF89a") != 0)) return {};
  const std::uint32_t width = in.Le16(6);
  const std::uint32_t height = in.Le16(8);
  if (!PictureSizeAllowed(width, height)) return {};
  // Reading starts after the header and any global colour table, and then takes one block at a
  // time until the trailer.
  std::size_t pos = 13 + GifColourTableBytes(in.Byte(10));
  int images = 0;
  for (;;) {
    if (!in.Has(pos, 1)) return {};
    const unsigned block = in.Byte(pos++);
    // 0x3B is the trailer. A file with no image before it is refused.
    if (block == 0x3B) return images > 0 ? Dimensions(width, height) : PictureDimensions{};
    if (block == 0x21) {  // extension: label, then sub-blocks
      if (!in.Has(pos, 1)) return {};
      ++pos;
      if (!SkipGifSubBlocks(in, pos)) return {};
    } else if (block == 0x2C) {  // image: left, top, width, height, flags
      if (!in.Has(pos, 9)) return {};
      // Each image's own width and height, which follow its left and top, must also pass the size
      // limits.
      if (!PictureSizeAllowed(in.Le16(pos + 4), in.Le16(pos + 6))) return {};
      const unsigned packed = in.Byte(pos + 8);
      pos += 9 + GifColourTableBytes(packed);
      if (!in.Has(pos, 1)) return {};
      const unsigned codeSize = in.Byte(pos++);
      // The minimum code size must be 1 to 11 before the image's data sub-blocks are skipped.
      if (codeSize < 1 || codeSize > 11) return {};
      if (!SkipGifSubBlocks(in, pos)) return {};
      ++images;
    } else {
      return {};
    }
  }
}

bool IsStartOfFrame(unsigned marker) {
  // The frame markers C0 to CF, leaving out C4, C8 and CC, which lie in that range but are not
  // frame headers.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureDimensions CheckJpeg(const ByteReader& in) {
  if (!in.Has(0, 2) || in.Byte(0) != 0xFF || in.Byte(1) != 0xD8) return {};
  std::size_t pos = 2;
  PictureDimensions frame;
  int scans = 0;
  for (;;) {
    // Every segment must start with 0xFF. Further 0xFF fill bytes may come before the marker code.
    if (!in.Has(pos, 1) || in.Byte(pos) != 0xFF) return {};
    while (in.Has(pos, 1) && in.Byte(pos) == 0xFF) ++pos;  // fill bytes
    if (!in.Has(pos, 1)) return {};
    const unsigned marker = in.Byte(pos++);
    // End of image is accepted only after at least one scan, and then it returns the frame's
    // dimensions.
    if (marker == 0xD9) return scans > 0 ? frame : PictureDimensions{};
    // These markers carry no length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0x00) return {};
    if (!in.Has(pos, 2)) return {};
    const std::uint32_t length = in.Be16(pos);
    // The length counts its own two bytes, so values below 2 are refused, and the whole segment
    // must lie within the bytes.
    if (length < 2 || !in.Has(pos, length)) return {};
    if (IsStartOfFrame(marker)) {
      // Only one frame header is accepted. Its fixed part is 8 bytes: length, precision, height,
      // width and component count.
      if (frame.width != 0 || length < 8) return {};
      const std::uint32_t height = in.Be16(pos + 3);
      const std::uint32_t width = in.Be16(pos + 5);
      const unsigned components = in.Byte(pos + 7);
      // Each component adds three bytes; for example, three components need a length of at least
      // 17.
      if (components < 1 || components > 4 || length < 8 + 3 * components) return {};
      if (!PictureSizeAllowed(width, height)) return {};  // a height of 0 (set later by DNL) is refused too
      frame = Dimensions(width, height);
    }
    pos += length;
    if (marker == 0xDA) {  // a scan: entropy-coded data runs to the next marker
      if (frame.width == 0) return {};
      for (;;) {
        // Inside entropy-coded data, 0xFF 0x00 and restart markers stay in the scan, and a
        // repeated 0xFF is a fill byte. Any other pair ends the scan, leaving pos on the 0xFF that
        // the outer loop reads as the next marker. Data with no later marker fails.
        pos = in.NextFf(pos);
        if (!in.Has(pos, 2)) return {};
        const unsigned next = in.Byte(pos + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
          pos += 2;  // stuffed zero or restart marker: still inside the scan
        } else if (next == 0xFF) {
          ++pos;
        } else {
          break;
        }
      }
      ++scans;
    }
  }
}

// Bits per pixel of a PNG colour type at a bit depth (grey, RGB, palette, grey with alpha, RGBA);
// 0 for a combination PNG does not allow.
unsigned PngBitsPerPixel(unsigned colourType, unsigned depth) {
  // Grey allows every depth and palette every depth but 16, while RGB, grey with alpha and RGBA
  // allow only 8 or 16. For example, 8-bit RGBA gives 4 * 8 = 32 bits.
  const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  switch (colourType) {
    case 0:
      return anyDepth ? depth : 0;
    case 3:
      return anyDepth && depth != 16 ? depth : 0;
    case 2:
      return depth == 8 || depth == 16 ? 3 * depth : 0;
    case 4:
      return depth == 8 || depth == 16 ? 2 * depth : 0;
    case 6:
      return depth == 8 || depth == 16 ? 4 * depth : 0;
    default:
      return 0;
  }
}

// Deflate expands its data at most this many times: compressed data any shorter cannot hold the
// pixels a PNG declares, so such a file is refused before its pixel memory is taken.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

bool IsChunkTypeLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

PictureDimensions CheckPng(const std::string& bytes, const ByteReader& in) {
  constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;  // PNG's own limit on a chunk's length
  // A string shorter than eight bytes also compares unequal and is refused.
  if (bytes.compare(0, 8, reinterpret_cast<const char*>(kPngSignature), 8) != 0) return {};
  PictureDimensions header;
  std::uint64_t pixelBytes = 0;  // the least the compressed data must unpack to
  std::uint64_t dataBytes = 0;
  for (std::size_t pos = 8;;) {
    if (!in.Has(pos, 8)) return {};
    const std::uint32_t length = in.Be32(pos);
    const std::string type = bytes.substr(pos + 4, 4);
    // The data and the 4-byte CRC after it must fit within the bytes.
    if (length > kMaxChunkLength || !in.Has(pos + 8, std::uint64_t{length} + 4)) return {};
    for (const char c : type) {
      if (!IsChunkTypeLetter(c)) return {};
    }
    // pos is 8 only for the first chunk, so a first chunk other than IHDR, or an IHDR anywhere
    // later, is refused.
    if ((pos == 8) != (type == "IHDR")) return {};  // IHDR first, and only there
    if (type == "IHDR") {
      if (length != 13) return {};  // before its fields are read: only 13 bytes hold them
      const std::uint32_t width = in.Be32(pos + 8);
      const std::uint32_t height = in.Be32(pos + 12);
      // Depth is at byte 16 and colour type at byte 17, counted from the chunk's length field.
      // After this, compression and filter must be 0 and interlace 0 or 1.
      const unsigned bits = PngBitsPerPixel(in.Byte(pos + 17), in.Byte(pos + 16));
      if (!PictureSizeAllowed(width, height) || bits == 0) return {};
      if (in.Byte(pos + 18) != 0 || in.Byte(pos + 19) != 0 || in.Byte(pos + 20) > 1) return {};
      header = Dimensions(width, height);
      // The unpacked size without the filter byte of each row. For example, 100 by 100 RGBA at 8
      // bits is 40000 bytes.
      pixelBytes = (std::uint64_t{width} * height * bits + 7) / 8;
    } else if (type == "IDAT") {
      dataBytes += length;
    } else if (type == "IEND") {
      // IDAT must hold at least pixelBytes / 1032 bytes. For example, 40000 pixel bytes need 39
      // bytes, since 1032 * 38 = 39216 falls short. Bytes after IEND are never read.
      return dataBytes > 0 && pixelBytes <= kMaxDeflateRatio * dataBytes ? header : PictureDimensions{};
    }
    // Adds 12 bytes for the length, type and CRC around the data.
    pos += std::size_t{12} + length;
  }
}

}  // namespace

PictureFormat SniffPictureFormat(const std::string& bytes) {
  // The first two bytes, as the platform's picture loader tells its formats apart, so that
  // nothing it would take for a BMP, GIF or JPEG reaches it unchecked.
  if (bytes.size() < 2) return PictureFormat::kUnknown;
  const unsigned first = static_cast<unsigned char>(bytes[0]);
  const unsigned second = static_cast<unsigned char>(bytes[1]);
  // Only 0x89 and 'P' are compared here; CheckPng compares the whole signature.
  if (first == kPngSignature[0] && second == kPngSignature[1]) return PictureFormat::kPng;
  if (first == 'B' && second == 'M') return PictureFormat::kBmp;
  // Only "GI" is compared here; CheckGif requires "GIF87a" or "GIF89a".
  if (first == 'G' && second == 'I') return PictureFormat::kGif;
  if (first == 0xFF && second == 0xD8) return PictureFormat::kJpeg;
  return PictureFormat::kUnknown;
}

bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  // With each side at most 16384, the product cannot overflow. For example, 8192 * 4096 * 4 is
  // exactly 128 MiB and passes, while 16384 * 16384 * 4 fails.
  return width * height * 4 <= kMaxPicturePixelBytes;
}

PictureDimensions CheckedPictureDimensions(const std::string& bytes) {
  const ByteReader in(bytes);
  switch (SniffPictureFormat(bytes)) {
    case PictureFormat::kBmp:
      return CheckBmp(in);
    case PictureFormat::kGif:
      return CheckGif(bytes, in);
    case PictureFormat::kJpeg:
      return CheckJpeg(in);
    default:
      return {};
  }
}

PictureDimensions CheckedPngDimensions(const std::string& bytes) { return CheckPng(bytes, ByteReader(bytes)); }

PictureDecoder DecoderFor(const std::string& bytes) {
  // Files over kMaxPictureFileBytes are refused before their format is looked at. A nonzero width
  // is the only sign that a check passed.
  if (bytes.empty() || bytes.size() > kMaxPictureFileBytes) return PictureDecoder::kNone;
  switch (SniffPictureFormat(bytes)) {
    case PictureFormat::kPng:
      return CheckedPngDimensions(bytes).width != 0 ? PictureDecoder::kPng : PictureDecoder::kNone;
    case PictureFormat::kBmp:
    case PictureFormat::kGif:
    case PictureFormat::kJpeg:
      return CheckedPictureDimensions(bytes).width != 0 ? PictureDecoder::kPlatform : PictureDecoder::kNone;
    default:
      return PictureDecoder::kNone;
  }
}
