// Picture decoding on the platform: PNG through libpng, BMP, GIF and JPEG through the COM picture
// loading, all into screen bitmaps; a hostile corpus that must decode to nothing; and icons,
// metafiles and random bytes in a picture folder, which never reach a decoder.
#include "platform/picture.h"

#include <ole2.h>
#include <olectl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/picture_format.h"
#include "platform/png_decode.h"
#include "support/picture_fixtures.h"
#include "support/refused_pictures.h"
#include "platform/scoped.h"
#include "support/wic_encode.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/wait.h"

namespace {

using namespace fixtures;
using support::BitmapPixels;

// The pixels a decoded bitmap must show: four bytes per pixel in blue, green, red, alpha order,
// rows from the top, so bgra holds width * height * 4 bytes.
struct Expected {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
};

// Fills row by row from the top with alpha fixed at 255; for 21 by 13 the vector ends at 1092
// bytes.
Expected FromFunction(std::uint32_t width, std::uint32_t height, const std::function<Bgra(std::uint32_t, std::uint32_t)>& pixel) {
  Expected expected{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Bgra c = pixel(x, y);
      expected.bgra.insert(expected.bgra.end(), {c.b, c.g, c.r, 255});
    }
  }
  return expected;
}

// The largest difference of one colour channel between the bitmap and the expected pixels.
int LargestColourDifference(const BitmapPixels& actual, const Expected& expected) {
  int largest = 0;
  // Stops at the shorter buffer, so a bitmap of the wrong size is caught by the width and height
  // checks rather than here.
  for (std::size_t i = 0; i < expected.bgra.size() && i < actual.bgra.size(); ++i) {
    // Every fourth byte is alpha and is not compared; only blue, green and red count.
    if (i % 4 == 3) continue;
    largest = std::max(largest, std::abs(static_cast<int>(actual.bgra[i]) - static_cast<int>(expected.bgra[i])));
  }
  return largest;
}

// A PNG and what its bitmap must show: transparency laid on white.
std::string PngOf(const PngPicture& picture, Expected* expected) {
  std::vector<std::uint8_t> pixels = ExpectedPngPixels(picture);
  FlattenOnWhite(pixels);
  *expected = Expected{picture.width, picture.height, pixels};
  // expected is filled from the same PatternPng description the encoder gets, so both sides follow
  // one picture.
  return EncodePng(picture);
}

// Constant over 16-by-16 blocks: pixels (17, 40) and (31, 47) both come from PatternPixel(3, 10).
Bgra BlockColour(std::uint32_t x, std::uint32_t y) {
  const Bgra c = PatternPixel(x / 16 * 3, y / 16 * 5);
  return Bgra{c.b, c.g, c.r, 255};
}

struct DecodeCase {
  const char* name;
  std::function<std::string(Expected*)> make;
  int tolerance;  // JPEG is lossy
};

// Each make fills the expected pixels and returns the file bytes; tolerance is the largest channel
// difference allowed, 0 meaning exact, and name becomes the test's name.
const DecodeCase kDecodeCases[] = {
    {"PngWithAlpha", [](Expected* e) { return PngOf(PatternPng(37, 23, kRgba, 8, false), e); }, 0},
    {"PngInterlaced", [](Expected* e) { return PngOf(PatternPng(29, 31, kRgb, 8, true), e); }, 0},
    {"PngPalette", [](Expected* e) { return PngOf(PatternPng(17, 9, kPalette, 4, false), e); }, 0},
    {"PngGrey16", [](Expected* e) { return PngOf(PatternPng(8, 8, kGrey, 16, false), e); }, 0},
    {"Bmp24BottomUp",
     [](Expected* e) {
       *e = FromFunction(21, 13, [](std::uint32_t x, std::uint32_t y) { return BmpPixel(24, x, y); });
       return EncodeBmp(21, 13, 24, false);
     },
     0},
    {"Bmp32TopDown",
     [](Expected* e) {
       *e = FromFunction(10, 7, [](std::uint32_t x, std::uint32_t y) { return BmpPixel(32, x, y); });
       return EncodeBmp(10, 7, 32, true);
     },
     0},
    {"Bmp8Palette",
     [](Expected* e) {
       *e = FromFunction(19, 5, [](std::uint32_t x, std::uint32_t y) { return BmpPixel(8, x, y); });
       return EncodeBmp(19, 5, 8, false);
     },
     0},
    {"Gif",
     [](Expected* e) {
       *e = FromFunction(45, 30, [](std::uint32_t x, std::uint32_t y) { return GifPaletteColour(GifIndex(x, y)); });
       return EncodeGif(45, 30);
     },
     0},
    {"Jpeg",
     [](Expected* e) {
       *e = FromFunction(64, 48, BlockColour);
       // e->bgra is filled before the encoder reads it, so the JPEG is encoded from exactly the
       // pixels it is later compared with.
       return wic::Encode(GUID_ContainerFormatJpeg, 64, 48, e->bgra);
     },
     8},
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping its
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class PictureDecoding : public testing::TestWithParam<DecodeCase> {
 protected:
  // COM stays initialised for the whole test, as the COM picture loading needs.
  ScopedCom com_;
};

TEST_P(PictureDecoding, GivesABitmapOfTheRightSizeAndPixels) {
  Expected expected;
  const std::string file = GetParam().make(&expected);
  // A fixture that failed to encode stops here instead of being reported as a decoder failure.
  ASSERT_FALSE(file.empty());
  ScopedBitmap bitmap(DecodePicture(file));
  ASSERT_TRUE(bitmap);
  const BitmapPixels pixels = support::ReadBitmap(bitmap.get());
  EXPECT_EQ(pixels.width, static_cast<int>(expected.width));
  EXPECT_EQ(pixels.height, static_cast<int>(expected.height));
  EXPECT_LE(LargestColourDifference(pixels, expected), GetParam().tolerance);
}

// The case names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, PictureDecoding, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Every extension disagrees with the contents (a PNG named .jpg, a BMP named .png, a GIF without
// extension, a BMP named .mp4), and the widths 11 to 14 show which bytes were decoded.
TEST(DecodePictureFile, GoesByTheContentNotTheFileName) {
  support::TempFolder folder;
  const std::string pictures = folder.path() + "\\图片";
  CreateDirectoryA(pictures.c_str(), nullptr);
  const struct {
    const char* name;
    std::string bytes;
    int width;
  } files[] = {{"\\截图.jpg", EncodePng(PatternPng(11, 4, kRgb, 8, false)), 11},
               {"\\y.png", EncodeBmp(12, 4, 24, false), 12},
               {"\\no extension", EncodeGif(13, 4), 13},
               {"\\z.mp4", EncodeBmp(14, 4, 32, true), 14}};
  for (const auto& file : files) {
    const std::string path = pictures + file.name;
    ASSERT_TRUE(support::WriteWholeFile(path, file.bytes));
    ScopedBitmap bitmap(DecodePictureFile(path));
    ASSERT_TRUE(bitmap) << file.name;
    EXPECT_EQ(support::ReadBitmap(bitmap.get()).width, file.width) << file.name;
  }
}

TEST(DecodePictureFile, MissingEmptyAndOversizedFilesGiveNothing) {
  support::TempFolder folder;
  EXPECT_EQ(DecodePictureFile(folder.path() + "\\missing.png"), nullptr);
  const std::string empty = folder.path() + "\\empty.png";
  ASSERT_TRUE(support::WriteWholeFile(empty, ""));
  EXPECT_EQ(DecodePictureFile(empty), nullptr);

  // A valid BMP header in front of more bytes than any picture file may have: never read in.
  const std::string large = folder.path() + "\\large.bmp";
  ASSERT_TRUE(support::WriteWholeFile(large, EncodeBmp(4, 4, 24, false)));
  // Grows the file past the limit without writing data: moving the pointer to kMaxPictureFileBytes
  // + 1 and setting the end there makes it one byte longer than allowed.
  HANDLE file = CreateFileA(large.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(kMaxPictureFileBytes) + 1;
  SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  // Both the raw read and the decode must refuse it.
  EXPECT_TRUE(ReadPictureFile(large).empty());
  EXPECT_EQ(DecodePictureFile(large), nullptr);
}

// ---- the hostile corpus --------------------------------------------------------------------------

struct HostileCase {
  const char* name;
  std::function<std::string()> make;
};

std::string GoodPng() { return EncodePng(PatternPng(40, 30, kRgba, 8, false)); }
// BMP header fields patched below, little-endian: offset 10 holds where the pixel data starts, 18
// the width, 22 the height.
std::string GoodBmp() { return EncodeBmp(40, 30, 24, false); }
// The GIF offsets below count on this file's layout: 6 and 8 are the screen width and height, and
// 13 + 768 skips the header, screen descriptor and a 256-entry colour table to the image
// descriptor, whose width and height sit 5 and 7 bytes past its start.
std::string GoodGif() { return EncodeGif(40, 30); }
// 64 by 48 in 16-pixel blocks; the PNG, BMP and GIF are 40 by 30, the widths the garbled test
// expects.
std::string GoodJpeg() {
  const Expected e = FromFunction(64, 48, BlockColour);
  return wic::Encode(GUID_ContainerFormatJpeg, 64, 48, e.bgra);
}
std::string Half(const std::string& file) { return file.substr(0, file.size() / 2); }
// count must not exceed the size: a larger one wraps the unsigned length and the whole file comes
// back.
std::string WithoutLast(const std::string& file, std::size_t count) { return file.substr(0, file.size() - count); }

// JPEG: the frame header's height and width (big-endian) after the SOF0 marker.
std::string JpegWithFrameSize(std::string file, std::uint32_t width, std::uint32_t height) {
  // SOF0 has the marker (2 bytes), length (2) and precision (1) before height and width, hence
  // offsets 5 to 8; 65535 writes FF FF into each. Without an FF C0 pair the case becomes an empty
  // file.
  const std::size_t sof = file.find("\xFF\xC0");
  if (sof == std::string::npos) return std::string();
  file[sof + 5] = static_cast<char>(height >> 8);
  file[sof + 6] = static_cast<char>(height & 0xFF);
  file[sof + 7] = static_cast<char>(width >> 8);
  file[sof + 8] = static_cast<char>(width & 0xFF);
  return file;
}

// Every entry must make DecodePicture return null; the names become test names, so they follow the
// same rules as the decode cases.
const HostileCase kHostile[] = {
    {"PngEmpty", [] { return std::string(); }},
    {"PngZeroBytes", [] { return std::string(4096, '\0'); }},
    {"PngTruncatedHalf", [] { return Half(GoodPng()); }},
    {"PngTruncatedBeforeEnd", [] { return WithoutLast(GoodPng(), 12); }},
    {"PngBadCrcInData", [] { return WithBadPngCrc(GoodPng(), "IDAT"); }},
    {"PngBadCrcInHeader", [] { return WithBadPngCrc(GoodPng(), "IHDR"); }},
    {"PngHugeDimensions", [] { return PngDeclaring(1000000, 1000000); }},
    {"PngLargestDimensions", [] { return PngDeclaring(0x7FFFFFFF, 0x7FFFFFFF); }},
    {"PngSidesAtLimit", [] { return PngDeclaring(kMaxPictureSide, kMaxPictureSide); }},
    {"BmpEmpty", [] { return std::string("BM"); }},
    {"BmpTruncatedHalf", [] { return Half(GoodBmp()); }},
    {"BmpTruncatedLastByte", [] { return WithoutLast(GoodBmp(), 1); }},
    {"BmpHugeWidth", [] { return WithLe32At(GoodBmp(), 18, 0x7FFFFFFF); }},
    {"BmpHugeHeight", [] { return WithLe32At(GoodBmp(), 22, 0x7FFFFFFF); }},
    {"BmpHugeBothWithinSideLimit", [] { return WithLe32At(WithLe32At(GoodBmp(), 18, 16384), 22, 16384); }},
    {"BmpPixelsPastTheEnd", [] { return WithLe32At(GoodBmp(), 10, 0x7FFFFFF0); }},
    {"BmpZeroBytesAfterSignature", [] { return std::string("BM") + std::string(4094, '\0'); }},
    {"GifEmpty", [] { return std::string("GIF89a"); }},
    {"GifTruncatedHalf", [] { return Half(GoodGif()); }},
    {"GifTruncatedBeforeTrailer", [] { return WithoutLast(GoodGif(), 1); }},
    {"GifHugeScreen", [] { return WithLe16At(WithLe16At(GoodGif(), 6, 65535), 8, 65535); }},
    {"GifHugeImage", [] { return WithLe16At(WithLe16At(GoodGif(), 13 + 768 + 5, 65535), 13 + 768 + 7, 65535); }},
    {"GifZeroBytesAfterSignature", [] { return std::string("GIF89a") + std::string(4090, '\0'); }},
    {"JpegEmpty", [] { return std::string("\xFF\xD8", 2); }},
    {"JpegTruncatedHalf", [] { return Half(GoodJpeg()); }},
    {"JpegTruncatedBeforeEnd", [] { return WithoutLast(GoodJpeg(), 2); }},
    {"JpegHugeDimensions", [] { return JpegWithFrameSize(GoodJpeg(), 65535, 65535); }},
    {"JpegHeightLeftToLater", [] { return JpegWithFrameSize(GoodJpeg(), 64, 0); }},
    {"JpegZeroBytesAfterSignature", [] { return std::string("\xFF\xD8", 2) + std::string(4094, '\0'); }},
    {"UnknownZeroBytes", [] { return std::string(1, '\0'); }},
    {"UnknownText", [] { return std::string("这不是图片，只是一段文字。"); }},
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostilePicture : public testing::TestWithParam<HostileCase> {
 protected:
  ScopedCom com_;
};

// Each decodes to nothing, without a crash; the time each takes is printed, never asserted.
TEST_P(HostilePicture, DecodesToNothing) {
  const std::string file = GetParam().make();
  const double start = support::Now();
  HBITMAP bitmap = DecodePicture(file);
  const double seconds = support::Now() - start;
  // Only printed: %-28s pads the name so the timings line up in a column.
  std::printf("hostile %-28s %8.3f ms\n", GetParam().name, seconds * 1000);
  EXPECT_EQ(bitmap, nullptr);
  // A bitmap that was wrongly returned has already failed the check; deleting it keeps the GDI
  // object from outliving the case.
  if (bitmap) DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostilePicture, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Damage inside a well-formed structure reaches the decoders themselves: the PNG's data is
// garbage under fresh CRCs, the GIF's codes and the JPEG's scan are scrambled. Whatever a decoder
// makes of them, it ends without a crash, with nothing or with a bitmap of the declared size.
const HostileCase kGarbled[] = {
    {"PngGarbageDataFreshCrc", [] {
       // Rebuilt from three parts: everything before the first IDAT, one new IDAT holding
       // Deflate's output for ten 0x07 bytes followed by 50 loose bytes, then the original from
       // IEND on, so any later IDAT chunks are dropped. Ten inflated bytes are far fewer than the
       // 30 rows of 161 bytes a 40-by-30 RGBA picture needs.
       const std::string good = GoodPng();
       const std::size_t idat = FindPngChunk(good, "IDAT");
       return good.substr(0, idat) + PngChunk("IDAT", Deflate(std::string(10, '\x07')) + std::string(50, '\x5A')) +
              good.substr(FindPngChunk(good, "IEND"));
     }},
    {"GifScrambledCodes", [] {
       std::string gif = GoodGif();
       // Starts at 13 + 768 + 12, past the image descriptor, the minimum code size and the first
       // block length, and flips every seventh byte with 0xA5; i + 2 < size leaves the last two
       // bytes alone.
       for (std::size_t i = 13 + 768 + 12; i + 2 < gif.size(); i += 7) gif[i] = static_cast<char>(gif[i] ^ 0xA5);
       return gif;
     }},
    {"JpegScrambledScan", [] {
       std::string jpeg = GoodJpeg();
       const std::size_t scan = jpeg.find("\xFF\xDA");
       // Begins 20 bytes past the SOS marker, beyond its header, and changes every fifth byte,
       // skipping any FF and the byte after one so markers and stuffed bytes stay whole; the |
       // 0x01 keeps a changed byte from becoming zero.
       for (std::size_t i = scan + 20; i + 2 < jpeg.size(); i += 5) {
         if (jpeg[i] != '\xFF' && jpeg[i - 1] != '\xFF') jpeg[i] = static_cast<char>((jpeg[i] ^ 0x3C) | 0x01);
       }
       return jpeg;
     }},
    {"JpegMarkersOnly", [] { return JpegSkeleton(64, 48); }},
};

class GarbledPicture : public testing::TestWithParam<HostileCase> {
 protected:
  ScopedCom com_;
};

TEST_P(GarbledPicture, EndsWithoutACrash) {
  const std::string file = GetParam().make();
  const double start = support::Now();
  ScopedBitmap bitmap(DecodePicture(file));
  const double seconds = support::Now() - start;
  std::printf("garbled %-27s %8.3f ms, %s\n", GetParam().name, seconds * 1000, bitmap ? "a bitmap" : "nothing");
  if (bitmap) {
    const BitmapPixels pixels = support::ReadBitmap(bitmap.get());
    // Any bitmap must keep the declared size: 64 wide for the JPEG cases, 40 for the rest, with
    // the format sniffed from the bytes.
    EXPECT_EQ(pixels.width, SniffPictureFormat(file) == PictureFormat::kJpeg ? 64 : 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, GarbledPicture, testing::ValuesIn(kGarbled),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// ---- what is no BMP, GIF, JPEG or PNG -------------------------------------------------------------

struct RefusedCase {
  const char* name;
  const char* file;  // its name in the picture folder
  std::function<std::string()> make;
};

// Each file is named as it would sit in a picture folder; several carry a picture extension over
// bytes that are no such picture.
const RefusedCase kRefused[] = {
    {"Icon", "图标.ico", EncodeIcon},
    {"IconWithWrappingEntry", "坏图标.ico", IconWithWrappingEntry},
    {"IconCountingMissingEntries", "缺项图标.ico", IconCountingMissingEntries},
    {"CursorWithWrappingSize", "坏光标.cur", CursorWithWrappingSize},
    {"PlaceableMetafile", "图元.wmf", PlaceableMetafile},
    {"EnhancedMetafile", "增强图元.emf", EnhancedMetafile},
    {"RandomBytes", "乱码.png", [] { return RandomBytes(1, 4096); }},
    {"RandomBytesAfterIconStart", "乱码.ico", [] { return RandomBytes(2, 4096, std::string("\0\0\1\0", 4)); }},
    {"RandomBytesAfterPngSignature", "乱码2.png", [] { return RandomBytes(3, 4096, kPngSignature); }},
    {"RandomBytesAfterBmpStart", "乱码.bmp", [] { return RandomBytes(4, 4096, "BM"); }},
    {"RandomBytesAfterGifStart", "乱码.gif", [] { return RandomBytes(5, 4096, "GIF89a"); }},
    {"RandomBytesAfterJpegStart", "乱码.jpg", [] { return RandomBytes(6, 4096, "\xFF\xD8"); }},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPicture : public testing::TestWithParam<RefusedCase> {
 protected:
  ScopedCom com_;
};

// The damaged icons and the cursor made the platform's loader read and write far outside the
// file, ending the program; the intact icon and the metafiles became bitmaps. Now none of them
// reaches a decoder, read from a picture folder as a delivery reads it.
TEST_P(RefusedPicture, GivesNoBitmapWithoutACrash) {
  support::TempFolder folder;
  const std::string pictures = folder.path() + "\\图片";
  ASSERT_TRUE(support::MakeFolder(pictures));
  const std::string path = pictures + "\\" + GetParam().file;
  const std::string bytes = GetParam().make();
  ASSERT_TRUE(support::WriteWholeFile(path, bytes));
  // The content check alone must find no decoder, whatever the extension says.
  EXPECT_EQ(DecoderFor(bytes), PictureDecoder::kNone);
  HBITMAP bitmap = DecodePictureFile(path);
  EXPECT_EQ(bitmap, nullptr);
  if (bitmap) DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RefusedPicture, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The intact icon and the metafiles are real pictures to the platform's loader: refusing them is
// the program's own doing, not the loader failing on odd fixtures.
TEST(PlatformPictureLoader, TakesTheIntactIconAndMetafilesTheProgramRefuses) {
  // Loads each fixture straight through OleLoadPicture from a memory stream, bypassing the
  // program, and checks the picture type the platform reports.
  ScopedCom com;
  const struct {
    const char* name;
    std::string bytes;
    SHORT type;
  } files[] = {{"icon", EncodeIcon(), PICTYPE_ICON},
               {"placeable metafile", PlaceableMetafile(), PICTYPE_METAFILE},
               {"enhanced metafile", EnhancedMetafile(), PICTYPE_ENHMETAFILE}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    ScopedComPtr<IStream> stream(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(file.bytes.data()), static_cast<UINT>(file.bytes.size())));
    ASSERT_TRUE(stream);
    ScopedComPtr<IPicture> picture;
    ASSERT_EQ(OleLoadPicture(stream.get(), static_cast<LONG>(file.bytes.size()), FALSE, IID_IPicture,
                             reinterpret_cast<void**>(picture.out())),
              S_OK);
    SHORT type = PICTYPE_UNINITIALIZED;
    ASSERT_EQ(picture->get_Type(&type), S_OK);
    EXPECT_EQ(type, file.type);
  }
}

}  // namespace
