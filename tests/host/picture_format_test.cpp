/*
 * Checks what runs before any picture decoder. SniffPictureFormat goes by leading bytes, and
 * PictureSizeAllowed bounds sides and pixel bytes. CheckedPictureDimensions walks BMP, GIF and
 * JPEG structure, and CheckedPngDimensions walks PNG chunks, each giving width and height or zeros
 * when the file is refused. DecoderFor chooses the PNG decoder, the platform decoder or none.
 * Fixtures build intact files, and the damaged tables patch single fields or cut files. Every
 * intact file is also tried at each shorter length.
 */
#include "platform/picture_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "support/picture_fixtures.h"
#include "support/refused_pictures.h"

namespace {

using namespace fixtures;

TEST(SniffPictureFormat, GoesByTheLeadingBytesNotTheName) {
  // Each file is built in memory by the fixtures with no name attached, so only its bytes can
  // decide the format.
  EXPECT_EQ(SniffPictureFormat(EncodePng(PatternPng(2, 2, kRgb, 8, false))), PictureFormat::kPng);
  EXPECT_EQ(SniffPictureFormat(EncodeBmp(2, 2, 24, false)), PictureFormat::kBmp);
  EXPECT_EQ(SniffPictureFormat(EncodeGif(2, 2)), PictureFormat::kGif);
  EXPECT_EQ(SniffPictureFormat(JpegSkeleton(2, 2)), PictureFormat::kJpeg);
  EXPECT_EQ(SniffPictureFormat(""), PictureFormat::kUnknown);
  // 64 zero bytes match none of the signatures.
  EXPECT_EQ(SniffPictureFormat(std::string(64, '\0')), PictureFormat::kUnknown);
  EXPECT_EQ(SniffPictureFormat("RIFF....WEBP"), PictureFormat::kUnknown);
}

TEST(PictureSizeAllowed, SidesAndPixelBytesAreBounded) {
  EXPECT_TRUE(PictureSizeAllowed(1, 1));
  EXPECT_TRUE(PictureSizeAllowed(4000, 3000));
  // 6000 × 4000 = 24,000,000 pixels is still allowed.
  EXPECT_TRUE(PictureSizeAllowed(6000, 4000));
  EXPECT_TRUE(PictureSizeAllowed(kMaxPictureSide, 100));
  // A zero side is refused on its own, whatever the other side is.
  EXPECT_FALSE(PictureSizeAllowed(0, 10));
  EXPECT_FALSE(PictureSizeAllowed(10, 0));
  EXPECT_FALSE(PictureSizeAllowed(kMaxPictureSide + 1, 1));
  // Both sides pass the side limit, but their product exceeds the pixel-byte bound.
  EXPECT_FALSE(PictureSizeAllowed(kMaxPictureSide, kMaxPictureSide));
  // Sides near the 32-bit maximum are refused; their product does not fit in 32 bits.
  EXPECT_FALSE(PictureSizeAllowed(0xFFFFFFFFull, 0xFFFFFFFFull));
}

// A named maker of a file and the dimensions expected from it. The damaged tables reuse it with 0,
// 0.
struct IntactCase {
  const char* name;
  // The bytes are built by a call when a test runs, so each test gets its own copy to cut or
  // patch.
  std::function<std::string()> make;
  std::uint32_t width;
  std::uint32_t height;
};

void PrintTo(const IntactCase& c, std::ostream* os) { *os << c.name; }

// Gives each instantiated test its case name as a suffix, so names must be unique identifiers.
std::string Name(const testing::TestParamInfo<IntactCase>& info) { return info.param.name; }

// The BMP cases differ in bits per pixel and in whether rows run bottom-up or top-down, per their
// names.
const IntactCase kIntact[] = {
    {"Bmp24BottomUp", [] { return EncodeBmp(7, 5, 24, false); }, 7, 5},
    {"Bmp32TopDown", [] { return EncodeBmp(3, 9, 32, true); }, 3, 9},
    {"Bmp8Palette", [] { return EncodeBmp(13, 2, 8, false); }, 13, 2},
    {"Gif", [] { return EncodeGif(300, 4); }, 300, 4},
    {"Jpeg", [] { return JpegSkeleton(640, 480); }, 640, 480},
};

class IntactPicture : public testing::TestWithParam<IntactCase> {};

TEST_P(IntactPicture, GivesItsDimensions) {
  const PictureDimensions dimensions = CheckedPictureDimensions(GetParam().make());
  EXPECT_EQ(dimensions.width, GetParam().width);
  EXPECT_EQ(dimensions.height, GetParam().height);
}

// No prefix of the file is taken for a whole picture, whichever block the cut falls into.
TEST_P(IntactPicture, EveryTruncationIsRefused) {
  const std::string file = GetParam().make();
  // keep runs from 0 to size − 1, so every proper prefix, the empty one included, is tried. A
  // width of 0 marks a refusal.
  for (std::size_t keep = 0; keep < file.size(); ++keep) {
    EXPECT_EQ(CheckedPictureDimensions(Truncated(file, keep)).width, 0u) << "kept " << keep << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, IntactPicture, testing::ValuesIn(kIntact), Name);

// Damaged headers: each would make a decoder allocate without bound or read past the bytes.
const IntactCase kDamaged[] = {
    {"BmpHugeWidth", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 18, 0x7FFFFFFF); }, 0, 0},
    {"BmpHugeHeight", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 22, 1000000); }, 0, 0},
    {"BmpMostNegativeHeight", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 22, 0x80000000u); }, 0, 0},
    {"BmpZeroWidth", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 18, 0); }, 0, 0},
    {"BmpWithinSideLimitButTooManyPixels", [] { return WithLe32At(WithLe32At(EncodeBmp(4, 4, 24, false), 18, 16000), 22, 16000); }, 0, 0},
    {"BmpPixelOffsetPastTheEnd", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 10, 0xFFFFFFF0u); }, 0, 0},
    {"BmpPixelOffsetInsideTheHeader", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 10, 20); }, 0, 0},
    {"BmpHeaderSizeHuge", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 14, 0xFFFFFFFFu); }, 0, 0},
    {"BmpOddBitCount", [] { return WithLe16At(EncodeBmp(4, 4, 24, false), 28, 7); }, 0, 0},
    {"BmpTooManyPaletteColours", [] { return WithLe32At(EncodeBmp(4, 4, 8, false), 46, 100000); }, 0, 0},
    {"BmpRunLengthWithoutSize", [] { return WithLe32At(WithLe32At(EncodeBmp(4, 4, 8, false), 30, 1), 34, 0); }, 0, 0},
    {"BmpRunLengthSizePastTheEnd", [] { return WithLe32At(WithLe32At(EncodeBmp(4, 4, 8, false), 30, 1), 34, 1u << 30); }, 0, 0},
    {"BmpEmbeddedJpeg", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 30, 4); }, 0, 0},
    {"GifHugeScreen", [] { return WithLe16At(WithLe16At(EncodeGif(4, 4), 6, 65535), 8, 65535); }, 0, 0},
    {"GifZeroScreen", [] { return WithLe16At(EncodeGif(4, 4), 6, 0); }, 0, 0},
    {"GifHugeFrame", [] { return WithLe16At(WithLe16At(EncodeGif(4, 4), 13 + 768 + 5, 65535), 13 + 768 + 7, 65535); }, 0, 0},
    {"GifBadCodeSize", [] { std::string f = EncodeGif(4, 4); f[13 + 768 + 10] = 15; return f; }, 0, 0},
    {"GifNoImage", [] { std::string f = EncodeGif(4, 4); return f.substr(0, 13 + 768) + ";"; }, 0, 0},
    {"GifUnknownBlock", [] { std::string f = EncodeGif(4, 4); f[13 + 768] = 0x55; return f; }, 0, 0},
    {"GifWrongVersion", [] { std::string f = EncodeGif(4, 4); f[4] = '8'; return f; }, 0, 0},
    {"JpegHugeFrame", [] { return JpegSkeleton(65535, 65535); }, 0, 0},
    {"JpegHeightFromDnl", [] { return JpegSkeleton(100, 0); }, 0, 0},
    {"JpegNoScan", [] { std::string f = JpegSkeleton(8, 8); return f.substr(0, f.find("\xFF\xDA")) + "\xFF\xD9"; }, 0, 0},
    {"JpegSegmentLengthPastTheEnd", [] { std::string f = JpegSkeleton(8, 8); f[4] = '\x7F'; return f; }, 0, 0},
    {"JpegSegmentLengthBelowTwo", [] { std::string f = JpegSkeleton(8, 8); f[5] = 1; f[4] = 0; return f; }, 0, 0},
    {"JpegSecondStartOfImage", [] { std::string f = JpegSkeleton(8, 8); return f.substr(0, 2) + f; }, 0, 0},
    {"PngIsNotForThePlatformDecoder", [] { return EncodePng(PatternPng(2, 2, kRgb, 8, false)); }, 0, 0},
    {"AllZeros", [] { return std::string(4096, '\0'); }, 0, 0},
};

class DamagedPicture : public testing::TestWithParam<IntactCase> {};

// Both sides must be zero, and the table's 0, 0 fields are not read here.
TEST_P(DamagedPicture, IsRefused) {
  const PictureDimensions dimensions = CheckedPictureDimensions(GetParam().make());
  EXPECT_EQ(dimensions.width, 0u);
  EXPECT_EQ(dimensions.height, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPicture, testing::ValuesIn(kDamaged), Name);

// Bytes after a picture's end are ignored, so the checks stop at the format's end and not at the
// end of the bytes.
TEST(CheckedPictureDimensions, TrailingBytesAfterTheEndAreAllowed) {
  EXPECT_EQ(CheckedPictureDimensions(EncodeGif(5, 6) + "junk").width, 5u);
  EXPECT_EQ(CheckedPictureDimensions(JpegSkeleton(9, 4) + std::string(10, '\0')).height, 4u);
  EXPECT_EQ(CheckedPictureDimensions(EncodeBmp(3, 3, 24, false) + "x").width, 3u);
}

// ---- PNG structure -------------------------------------------------------------------------------

// A PNG made of the signature and these chunks (each with its right CRC).
std::string PngOf(std::initializer_list<std::pair<const char*, std::string>> chunks) {
  std::string file = kPngSignature;
  for (const auto& chunk : chunks) file += PngChunk(chunk.first, chunk.second);
  return file;
}

// The defaults are 8-bit RGB, not interlaced, so a damaged case changes only the field it tests.
std::string Header(std::uint32_t width, std::uint32_t height, int depth = 8, int colour = kRgb, bool interlaced = false) {
  return PngHeaderData(width, height, depth, colour, interlaced);
}

// A short compressed stream used as IDAT data in the structure cases. Its few bytes are also what
// DataFarTooShortForItsSize sets against a 5000 × 5000 header.
const std::string kSomeData = Deflate(std::string(64, '\0'));

// The bytes in a block of their own size, so that AddressSanitizer sees a read past their end.
std::string Exact(std::string bytes) {
  // shrink_to_fit asks for capacity equal to size. The standard library may ignore that request.
  bytes.shrink_to_fit();
  return bytes;
}

// The PNG cases cover every accepted colour type, bit depths from 1 to 16 and interlacing. One
// adds an unknown ancillary chunk that must be passed over.
const IntactCase kIntactPng[] = {
    {"Rgba", [] { return EncodePng(PatternPng(16, 12, kRgba, 8, false)); }, 16, 12},
    {"RgbInterlaced", [] { return EncodePng(PatternPng(9, 11, kRgb, 8, true)); }, 9, 11},
    {"Palette4", [] { return EncodePng(PatternPng(20, 4, kPalette, 4, false)); }, 20, 4},
    {"Grey16", [] { return EncodePng(PatternPng(7, 7, kGrey, 16, true)); }, 7, 7},
    {"GreyAlpha", [] { return EncodePng(PatternPng(5, 30, kGreyAlpha, 8, false)); }, 5, 30},
    {"Grey1", [] { return EncodePng(PatternPng(33, 3, kGrey, 1, true)); }, 33, 3},
    {"UnknownAncillaryChunk", [] { return PngOf({{"IHDR", Header(3, 2)}, {"tEXt", "Title"}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 3, 2},
};

class IntactPng : public testing::TestWithParam<IntactCase> {};

// PNG goes through CheckedPngDimensions, because CheckedPictureDimensions refuses PNG, as the
// damaged table's PNG case shows.
TEST_P(IntactPng, GivesItsDimensions) {
  const PictureDimensions dimensions = CheckedPngDimensions(GetParam().make());
  EXPECT_EQ(dimensions.width, GetParam().width);
  EXPECT_EQ(dimensions.height, GetParam().height);
}

TEST_P(IntactPng, EveryTruncationIsRefused) {
  const std::string file = GetParam().make();
  // The same cut at every length as for the other formats, here against the PNG chunk walk.
  for (std::size_t keep = 0; keep < file.size(); ++keep) {
    EXPECT_EQ(CheckedPngDimensions(Truncated(file, keep)).width, 0u) << "kept " << keep << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, IntactPng, testing::ValuesIn(kIntactPng), Name);

// Each would be refused by libpng too; the check turns them away before libpng or any memory.
const IntactCase kDamagedPng[] = {
    {"SignatureCut", [] { return kPngSignature.substr(0, 4) + PngOf({{"IHDR", Header(2, 2)}, {"IDAT", kSomeData}, {"IEND", ""}}).substr(8); }, 0, 0},
    {"HeaderNotFirst", [] { return PngOf({{"tEXt", "a"}, {"IHDR", Header(2, 2)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"SecondHeader", [] { return PngOf({{"IHDR", Header(2, 2)}, {"IHDR", Header(2, 2)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    // Found by the picture_format fuzz target: an empty IHDR at the end of the file was read
    // past its bytes.
    {"HeaderEmptyAtTheEnd", [] { return Exact(kPngSignature + PngChunk("IHDR", "").substr(0, 8) + std::string(4, '\x82')); }, 0, 0},
    {"HeaderTooShort", [] { return PngOf({{"IHDR", Header(2, 2).substr(0, 8)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"HeaderTooLong", [] { return PngOf({{"IHDR", Header(2, 2) + "x"}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"HugeDimensions", [] { return PngDeclaring(1000000, 1000000); }, 0, 0},
    {"SidesAtLimit", [] { return PngDeclaring(kMaxPictureSide, kMaxPictureSide); }, 0, 0},
    {"ZeroWidth", [] { return PngDeclaring(0, 5); }, 0, 0},
    {"RgbOfFourBits", [] { return PngOf({{"IHDR", Header(2, 2, 4, kRgb)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"PaletteOfSixteenBits", [] { return PngOf({{"IHDR", Header(2, 2, 16, kPalette)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"ColourTypeFive", [] { return PngOf({{"IHDR", Header(2, 2, 8, 5)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"CompressionOne", [] { std::string h = Header(2, 2); h[10] = 1; return PngOf({{"IHDR", h}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"FilterOne", [] { std::string h = Header(2, 2); h[11] = 1; return PngOf({{"IHDR", h}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"InterlaceTwo", [] { std::string h = Header(2, 2); h[12] = 2; return PngOf({{"IHDR", h}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    // Pixel memory of 100 MB asked for by a few bytes of data (the png_decode fuzz target's
    // memory grew on such files): deflate cannot unpack 12 bytes to 5000 x 5000 pixels.
    {"DataFarTooShortForItsSize", [] { return PngOf({{"IHDR", Header(5000, 5000, 8, kRgba)}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"NoData", [] { return PngOf({{"IHDR", Header(2, 2)}, {"IEND", ""}}); }, 0, 0},
    {"NoEnd", [] { return PngOf({{"IHDR", Header(2, 2)}, {"IDAT", kSomeData}}); }, 0, 0},
    {"ChunkTypeWithDigit", [] { return PngOf({{"IHDR", Header(2, 2)}, {"t3Xt", "a"}, {"IDAT", kSomeData}, {"IEND", ""}}); }, 0, 0},
    {"ChunkLengthPastTheEnd", [] {
       // Raises the IDAT chunk's declared length past the bytes that follow, with the CRCs left as
       // built.
       std::string f = PngOf({{"IHDR", Header(2, 2)}, {"IDAT", kSomeData}, {"IEND", ""}});
       f[FindPngChunk(f, "IDAT") + 2] = 0x10;
       return f;
     }, 0, 0},
    {"ChunkLengthAboveTheLimit", [] {
       std::string f = PngOf({{"IHDR", Header(2, 2)}, {"IDAT", kSomeData}, {"IEND", ""}});
       // Sets a declared length above what a PNG chunk may hold.
       f[FindPngChunk(f, "IDAT")] = '\x80';
       return f;
     }, 0, 0},
    {"GarbageAfterSignature", [] { return kPngSignature + std::string(200, '\x7F'); }, 0, 0},
    {"Bmp", [] { return EncodeBmp(4, 4, 24, false); }, 0, 0},
};

class DamagedPng : public testing::TestWithParam<IntactCase> {};

TEST_P(DamagedPng, IsRefused) {
  const PictureDimensions dimensions = CheckedPngDimensions(GetParam().make());
  EXPECT_EQ(dimensions.width, 0u);
  EXPECT_EQ(dimensions.height, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPng, testing::ValuesIn(kDamagedPng), Name);

// The compressed data of a real picture is never refused for its length: a flat picture packs
// close to deflate's limit, and data split over many IDAT chunks counts whole.
TEST(CheckedPngDimensions, DataAtDeflatesLimitIsAccepted) {
  // 2000 rows of one filter byte plus 2000 × 4 RGBA bytes is the exact unpacked size of a 2000 ×
  // 2000 8-bit RGBA picture: 2000 × 8001 = 16,002,000 bytes. All zeros pack close to deflate's
  // best ratio.
  const std::string flat = Deflate(std::string(2000 * (1 + 2000 * 4), '\0'));
  EXPECT_EQ(CheckedPngDimensions(PngOf({{"IHDR", Header(2000, 2000, 8, kRgba)}, {"IDAT", flat}, {"IEND", ""}})).width, 2000u);
  std::string split = kPngSignature + PngChunk("IHDR", Header(2000, 2000, 8, kRgba));
  // Splits the same stream into 7-byte IDAT chunks, so the length check must add up all IDAT data
  // rather than judge each chunk alone.
  for (std::size_t pos = 0; pos < flat.size(); pos += 7) split += PngChunk("IDAT", flat.substr(pos, 7));
  EXPECT_EQ(CheckedPngDimensions(split + PngChunk("IEND", "")).height, 2000u);
}

TEST(CheckedPngDimensions, TrailingBytesAfterTheEndAreAllowed) {
  EXPECT_EQ(CheckedPngDimensions(EncodePng(PatternPng(6, 2, kRgb, 8, false)) + "junk").width, 6u);
}

// ---- which decoder sees a file ------------------------------------------------------------------

struct DecoderCase {
  const char* name;
  std::function<std::string()> make;
  PictureDecoder decoder;
};

void PrintTo(const DecoderCase& c, std::ostream* os) { *os << c.name; }

// PNG goes to its own decoder and checked BMP, GIF and JPEG to the platform decoder. Damaged
// files, icons, cursors, metafiles, TIFF, random bytes, empty and oversized files reach none.
const DecoderCase kDecoders[] = {
    {"Png", [] { return EncodePng(PatternPng(4, 3, kRgba, 8, false)); }, PictureDecoder::kPng},
    {"Bmp", [] { return EncodeBmp(4, 3, 24, false); }, PictureDecoder::kPlatform},
    {"Gif", [] { return EncodeGif(4, 3); }, PictureDecoder::kPlatform},
    {"Jpeg", [] { return JpegSkeleton(4, 3); }, PictureDecoder::kPlatform},
    {"DamagedPng", [] { return PngDeclaring(1000000, 1000000); }, PictureDecoder::kNone},
    {"DamagedBmp", [] { return WithLe32At(EncodeBmp(4, 4, 24, false), 18, 0x7FFFFFFF); }, PictureDecoder::kNone},
    {"DamagedGif", [] { return EncodeGif(4, 4).substr(0, 30); }, PictureDecoder::kNone},
    {"DamagedJpeg", [] { return JpegSkeleton(65535, 65535); }, PictureDecoder::kNone},
    {"Icon", EncodeIcon, PictureDecoder::kNone},
    {"IconWithWrappingEntry", IconWithWrappingEntry, PictureDecoder::kNone},
    {"IconCountingMissingEntries", IconCountingMissingEntries, PictureDecoder::kNone},
    {"CursorWithWrappingSize", CursorWithWrappingSize, PictureDecoder::kNone},
    {"PlaceableMetafile", PlaceableMetafile, PictureDecoder::kNone},
    {"EnhancedMetafile", EnhancedMetafile, PictureDecoder::kNone},
    {"IconBehindTheLengthHeader", [] { return std::string("lt\0\0", 4) + std::string(4, '\0') + EncodeIcon(); }, PictureDecoder::kNone},
    {"Tiff", [] { return std::string("II*\0", 4) + RandomBytes(7, 100); }, PictureDecoder::kNone},
    {"RandomBytes", [] { return RandomBytes(1, 4096); }, PictureDecoder::kNone},
    {"RandomBytesAfterPngSignature", [] { return RandomBytes(3, 4096, kPngSignature); }, PictureDecoder::kNone},
    {"Empty", [] { return std::string(); }, PictureDecoder::kNone},
    {"OneByte", [] { return std::string("B"); }, PictureDecoder::kNone},
    {"LargerThanAnyPictureFile", [] {
       std::string file = EncodeBmp(4, 4, 24, false);
       // Pads an intact BMP with zeros to one byte over kMaxPictureFileBytes, so only the file's
       // size can be the reason it is turned away.
       file.resize(kMaxPictureFileBytes + 1, '\0');
       return file;
     }, PictureDecoder::kNone},
};

class PictureDecoderChoice : public testing::TestWithParam<DecoderCase> {};

TEST_P(PictureDecoderChoice, OnlyCheckedBmpGifJpegAndPngReachADecoder) {
  // DecoderFor works from the bytes alone, so each case's choice follows only from the file its
  // maker builds.
  EXPECT_EQ(DecoderFor(GetParam().make()), GetParam().decoder);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureDecoderChoice, testing::ValuesIn(kDecoders),
                         [](const testing::TestParamInfo<DecoderCase>& info) { return std::string(info.param.name); });

}  // namespace
