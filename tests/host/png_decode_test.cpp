/*
 * Checks the PNG decoder by round trips and by rejection. Pattern pictures of each colour type,
 * bit depth and interlacing are encoded by the fixtures, decoded by DecodePng and compared with
 * ExpectedPngPixels at four bytes per pixel. A table of hostile inputs, and every prefix of a good
 * file, must each come back with zero width, zero height and no pixels. Single tests cover a grey
 * transparency key, an ancillary chunk with a bad CRC, a photo-sized picture, a zTXt chunk that
 * would inflate to 64 MiB, and FlattenOnWhite.
 */
#include "platform/png_decode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/picture_format.h"
#include "support/picture_fixtures.h"

namespace {

using namespace fixtures;

// One row of the kind table; widths such as 17 at one bit per sample leave each row ending partway
// through a byte.
struct PngCase {
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  int colourType;
  int bitDepth;
  bool interlaced;
};

// Lets googletest print a failing parameter by its name instead of by its bytes.
void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

// Gives each instantiated test the case's name as its suffix, so the names in kKinds must be
// unique and made of letters, digits and underscores.
std::string Name(const testing::TestParamInfo<PngCase>& info) { return info.param.name; }

const PngCase kKinds[] = {
    {"Rgba8", 9, 7, kRgba, 8, false},        {"Rgb8", 9, 7, kRgb, 8, false},
    {"Rgb16", 5, 3, kRgb, 16, false},        {"Rgba16Interlaced", 11, 13, kRgba, 16, true},
    {"Grey1", 17, 3, kGrey, 1, false},       {"Grey2", 6, 2, kGrey, 2, false},
    {"Grey4", 5, 5, kGrey, 4, false},        {"Grey8", 4, 4, kGrey, 8, false},
    {"Grey16", 3, 3, kGrey, 16, false},      {"GreyAlpha8", 6, 6, kGreyAlpha, 8, false},
    {"Palette1", 19, 2, kPalette, 1, false}, {"Palette2", 7, 3, kPalette, 2, false},
    {"Palette4", 10, 3, kPalette, 4, true},  {"Palette8", 33, 9, kPalette, 8, false},
    {"Rgb8Interlaced", 13, 11, kRgb, 8, true}, {"OnePixel", 1, 1, kRgba, 8, true},
    {"OneRow", 300, 1, kRgb, 8, false},      {"OneColumn", 1, 300, kGreyAlpha, 8, true},
};

class PngKinds : public testing::TestWithParam<PngCase> {};

TEST_P(PngKinds, DecodeToTheirBgraPixels) {
  const PngCase& c = GetParam();
  const PngPicture picture = PatternPng(c.width, c.height, c.colourType, c.bitDepth, c.interlaced);
  const DecodedPicture decoded = DecodePng(EncodePng(picture));
  EXPECT_EQ(decoded.width, c.width);
  EXPECT_EQ(decoded.height, c.height);
  EXPECT_EQ(decoded.pixels, ExpectedPngPixels(picture));
}

INSTANTIATE_TEST_SUITE_P(Table, PngKinds, testing::ValuesIn(kKinds), Name);

TEST(DecodePng, GreyKeyBecomesTransparent) {
  PngPicture picture = PatternPng(8, 8, kGrey, 8, false);
  // Keys the grey value of sample 3, the fourth pixel of row 0 at width 8 and 8 bits; that pixel's
  // alpha byte, 3 * 4 + 3 = 15, must be 0, and the full comparison covers any other pixel of the
  // same grey.
  picture.greyKey = picture.samples[3];
  const DecodedPicture decoded = DecodePng(EncodePng(picture));
  ASSERT_EQ(decoded.width, 8u);
  EXPECT_EQ(decoded.pixels[3 * 4 + 3], 0);
  EXPECT_EQ(decoded.pixels, ExpectedPngPixels(picture));
}

TEST(DecodePng, AncillaryChunkWithBadCrcIsSkipped) {
  const std::string good = EncodePng(PatternPng(4, 4, kRgb, 8, false));
  // The tEXt chunk goes just before IDAT; its 10 data bytes are the keyword, its null separator
  // and the text.
  const std::size_t idat = FindPngChunk(good, "IDAT");
  const std::string withText = good.substr(0, idat) + PngChunk("tEXt", std::string("Comment\0hi", 10)) + good.substr(idat);
  // Unlike a bad CRC in a critical chunk in the hostile table, a bad CRC here must not stop the
  // decode.
  EXPECT_EQ(DecodePng(WithBadPngCrc(withText, "tEXt")).width, 4u);
}

TEST(DecodePng, PictureAsLargeAsAPhotoDecodes) {
  PngPicture picture;
  picture.width = 4000;
  picture.height = 3000;
  picture.colourType = kRgb;
  // 4000 x 3000 RGB samples of 200 are 36,000,000 input bytes and must give 48,000,000 output
  // bytes at four per pixel.
  picture.samples.assign(static_cast<std::size_t>(4000) * 3000 * 3, 200);
  const DecodedPicture decoded = DecodePng(EncodePng(picture));
  EXPECT_EQ(decoded.width, 4000u);
  EXPECT_EQ(decoded.height, 3000u);
  EXPECT_EQ(decoded.pixels.size(), static_cast<std::size_t>(4000) * 3000 * 4);
}

// A named maker of one malformed input; every input in kHostile must decode to the empty picture.
struct HostileCase {
  const char* name;
  std::string (*make)();
};

std::string Good() { return EncodePng(PatternPng(12, 10, kRgba, 8, false)); }

const HostileCase kHostile[] = {
    {"Empty", [] { return std::string(); }},
    {"ZeroBytes", [] { return std::string(1024, '\0'); }},
    {"SignatureOnly", [] { return kPngSignature; }},
    {"BadCrcInHeader", [] { return WithBadPngCrc(Good(), "IHDR"); }},
    {"BadCrcInData", [] { return WithBadPngCrc(Good(), "IDAT"); }},
    {"BadCrcInEnd", [] { return WithBadPngCrc(Good(), "IEND"); }},
    {"NoEnd", [] { const std::string g = Good(); return g.substr(0, FindPngChunk(g, "IEND")); }},
    {"WidthOverSideLimit", [] { return PngDeclaring(kMaxPictureSide + 1, 1); }},
    {"HeightOverSideLimit", [] { return PngDeclaring(1, kMaxPictureSide + 1); }},
    {"BothSidesAtLimit", [] { return PngDeclaring(kMaxPictureSide, kMaxPictureSide); }},
    {"MillionByMillion", [] { return PngDeclaring(1000000, 1000000); }},
    {"LargestPngSize", [] { return PngDeclaring(0x7FFFFFFF, 0x7FFFFFFF); }},
    {"ZeroWidth", [] { return PngDeclaring(0, 10); }},
    {"ImageDataTooShort", [] { return PngDeclaring(64, 64); }},
    {"BadBitDepth", [] {
       // A header with bit depth 3 for RGB, followed by the good file's chunks from IDAT on.
       std::string f = kPngSignature + PngChunk("IHDR", PngHeaderData(4, 4, 3, kRgb, false));
       const std::string g = Good();
       return f + g.substr(FindPngChunk(g, "IDAT"));
     }},
    {"GarbageAfterSignature", [] { return kPngSignature + std::string(200, '\x7F'); }},
    {"DataNotDeflate", [] {
       std::string g = Good();
       const std::size_t idat = FindPngChunk(g, "IDAT");
       const std::string rest = g.substr(FindPngChunk(g, "IEND"));
       // Everything from IDAT up to IEND is replaced by one IDAT of 100 bytes of 0x33, which is no
       // zlib stream.
       return g.substr(0, idat) + PngChunk("IDAT", std::string(100, '\x33')) + rest;
     }},
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostilePng : public testing::TestWithParam<HostileCase> {};

TEST_P(HostilePng, DecodesToNothing) {
  const DecodedPicture decoded = DecodePng(GetParam().make());
  EXPECT_EQ(decoded.width, 0u);
  EXPECT_EQ(decoded.height, 0u);
  EXPECT_TRUE(decoded.pixels.empty());
}

std::string HostileName(const testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, HostilePng, testing::ValuesIn(kHostile), HostileName);

// A compressed text chunk that would inflate to 64 MiB is dropped at libpng's chunk limit; the
// picture itself still decodes.
TEST(DecodePng, InflatingTextChunkIsDroppedAtTheChunkLimit) {
  const std::string good = Good();
  const std::size_t idat = FindPngChunk(good, "IDAT");
  // 64 << 20 is 67,108,864 bytes of 'a', which deflate to a small chunk.
  const std::string bomb = Deflate(std::string(std::size_t{64} << 20, 'a'));
  // The chunk data is the keyword, its null separator, compression method 0, then the deflated
  // text.
  const std::string file = good.substr(0, idat) + PngChunk("zTXt", std::string("Comment\0\0", 9) + bomb) + good.substr(idat);
  // Width 12 is the width of Good()'s picture, so the image itself still decodes.
  EXPECT_EQ(DecodePng(file).width, 12u);
}

TEST(DecodePng, EveryTruncationFails) {
  for (const bool interlaced : {false, true}) {
    const std::string good = EncodePng(PatternPng(10, 6, kRgb, 8, interlaced));
    // Every prefix from 0 bytes up to one byte short of the whole file must fail, for a plain and
    // an interlaced encoding; the message names the length kept.
    for (std::size_t keep = 0; keep < good.size(); ++keep) {
      EXPECT_EQ(DecodePng(good.substr(0, keep)).width, 0u) << "kept " << keep << " bytes";
    }
  }
}

// The third pixel traces the mix: alpha 128 gives (0 * 128 + 255 * 127) / 255 = 127, (100 * 128 +
// 255 * 127) / 255 = 177 rounded down, and 255 stays 255; every pixel comes out with alpha 255.
TEST(FlattenOnWhite, MixesColoursWithWhiteByAlpha) {
  std::vector<std::uint8_t> pixels = {10, 20, 30, 255,  // opaque: kept
                                      10, 20, 30, 0,    // transparent: white
                                      0, 100, 255, 128};
  FlattenOnWhite(pixels);
  const std::vector<std::uint8_t> expected = {10, 20, 30, 255, 255, 255, 255, 255, 127, 177, 255, 255};
  EXPECT_EQ(pixels, expected);
}

}  // namespace
