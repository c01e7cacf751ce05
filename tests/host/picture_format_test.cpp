#include "platform/picture_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/picture_fixtures.h"

namespace {

using namespace fixtures;

TEST(SniffPictureFormat, GoesByTheLeadingBytesNotTheName) {
  EXPECT_EQ(SniffPictureFormat(EncodePng(PatternPng(2, 2, kRgb, 8, false))), PictureFormat::kPng);
  EXPECT_EQ(SniffPictureFormat(EncodeBmp(2, 2, 24, false)), PictureFormat::kBmp);
  EXPECT_EQ(SniffPictureFormat(EncodeGif(2, 2)), PictureFormat::kGif);
  EXPECT_EQ(SniffPictureFormat(JpegSkeleton(2, 2)), PictureFormat::kJpeg);
  EXPECT_EQ(SniffPictureFormat(""), PictureFormat::kUnknown);
  EXPECT_EQ(SniffPictureFormat(std::string(64, '\0')), PictureFormat::kUnknown);
  EXPECT_EQ(SniffPictureFormat("RIFF....WEBP"), PictureFormat::kUnknown);
}

TEST(PictureSizeAllowed, SidesAndPixelBytesAreBounded) {
  EXPECT_TRUE(PictureSizeAllowed(1, 1));
  EXPECT_TRUE(PictureSizeAllowed(4000, 3000));
  EXPECT_TRUE(PictureSizeAllowed(6000, 4000));
  EXPECT_TRUE(PictureSizeAllowed(kMaxPictureSide, 100));
  EXPECT_FALSE(PictureSizeAllowed(0, 10));
  EXPECT_FALSE(PictureSizeAllowed(10, 0));
  EXPECT_FALSE(PictureSizeAllowed(kMaxPictureSide + 1, 1));
  EXPECT_FALSE(PictureSizeAllowed(kMaxPictureSide, kMaxPictureSide));
  EXPECT_FALSE(PictureSizeAllowed(0xFFFFFFFFull, 0xFFFFFFFFull));
}

struct IntactCase {
  const char* name;
  std::function<std::string()> make;
  std::uint32_t width;
  std::uint32_t height;
};

void PrintTo(const IntactCase& c, std::ostream* os) { *os << c.name; }

std::string Name(const testing::TestParamInfo<IntactCase>& info) { return info.param.name; }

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

TEST_P(DamagedPicture, IsRefused) {
  const PictureDimensions dimensions = CheckedPictureDimensions(GetParam().make());
  EXPECT_EQ(dimensions.width, 0u);
  EXPECT_EQ(dimensions.height, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPicture, testing::ValuesIn(kDamaged), Name);

TEST(CheckedPictureDimensions, TrailingBytesAfterTheEndAreAllowed) {
  EXPECT_EQ(CheckedPictureDimensions(EncodeGif(5, 6) + "junk").width, 5u);
  EXPECT_EQ(CheckedPictureDimensions(JpegSkeleton(9, 4) + std::string(10, '\0')).height, 4u);
  EXPECT_EQ(CheckedPictureDimensions(EncodeBmp(3, 3, 24, false) + "x").width, 3u);
}

}  // namespace
