/*
 * Checks how a screen-region capture becomes a BMP file. BuildRegionPicture puts a 14-byte file
 * header in front of a 44-byte information block and the pixels, so the pixel offset is 58 in each
 * case here and the file size is 58 plus the pixel bytes. DibImageSize computes the pixel bytes
 * with rows padded to four bytes, in 64 bits so large sizes do not wrap. The little-endian helpers
 * touch a field only where it fits inside the string, and IsOneColourPicture is fed pictures that
 * OneColourPicture lays out by hand in the same format.
 */
#include "platform/region_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

// What the two format queries fill in for a 32-bit display.
std::string InfoBlockFor(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t imageSize) {
  // Starts from the 44-byte block whose first field holds its own size, then fills the size,
  // plane, depth, image-size and resolution fields.
  std::string block = NewInfoBlock();
  WriteLe32(block, kInfoWidthOffset, static_cast<std::uint32_t>(width));
  WriteLe32(block, kInfoHeightOffset, static_cast<std::uint32_t>(height));
  WriteLe16(block, kInfoPlanesOffset, 1);
  WriteLe16(block, kInfoBitCountOffset, bits);
  WriteLe32(block, kInfoImageSizeOffset, imageSize);
  WriteLe32(block, kInfoXResolutionOffset, 3780);
  WriteLe32(block, kInfoYResolutionOffset, 3780);
  return block;
}

std::string PixelPattern(std::size_t size) {
  std::string pixels(size, '\0');
  // Mixing in i / 256 keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256
  // is (1792 + 1) & 0xFF = 1, so a misplaced copy shows up.
  for (std::size_t i = 0; i < size; ++i) pixels[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return pixels;
}

TEST(RegionPicture, WeChatRegionAt32BitsHasTheFixedLayout) {
  // 400 pixels at 4 bytes need no row padding: 1600 bytes per row, 80000 in all.
  const std::uint64_t imageSize = DibImageSize(400, 50, 32);
  ASSERT_EQ(imageSize, 400u * 4 * 50);
  const std::string block = InfoBlockFor(400, 50, 32, static_cast<std::uint32_t>(imageSize));
  const std::string pixels = PixelPattern(static_cast<std::size_t>(imageSize));

  const std::string picture = BuildRegionPicture(block, pixels);

  // 14 header bytes + 44 block bytes + 80000 pixel bytes = 80058.
  ASSERT_EQ(picture.size(), 80058u);
  EXPECT_EQ(picture.substr(0, 2), "BM");
  EXPECT_EQ(ReadLe32(picture, 2), 80058u);  // file size
  EXPECT_EQ(ReadLe16(picture, 6), 0u);
  EXPECT_EQ(ReadLe16(picture, 8), 0u);
  EXPECT_EQ(ReadLe32(picture, 10), 58u);  // pixel offset
  EXPECT_EQ(ReadLe32(picture, 14), 44u);  // header size, colour-table slot included
  EXPECT_EQ(ReadLe32(picture, 18), 400u);
  EXPECT_EQ(ReadLe32(picture, 22), 50u);
  EXPECT_EQ(ReadLe16(picture, 26), 1u);
  EXPECT_EQ(ReadLe16(picture, 28), 32u);
  EXPECT_EQ(ReadLe32(picture, 30), 0u);  // BI_RGB
  EXPECT_EQ(ReadLe32(picture, 34), 80000u);
  // The block is copied as given, its own fields included, and the pixels follow unchanged.
  EXPECT_EQ(picture.substr(14, 44), block);
  EXPECT_EQ(picture.substr(58), pixels);
}

TEST(RegionPicture, HeaderFieldsFollowTheInformationBlock) {
  // A 16-bit display reports another image size; the colour slot is carried over as it stands.
  std::string block = InfoBlockFor(250, 40, 16, 20000);
  // The slot is offset 40 of the block, which lands at 14 + 40 = 54 in the file.
  WriteLe32(block, kInfoColourSlotOffset, 0x00F800u);
  const std::string picture = BuildRegionPicture(block, PixelPattern(20000));
  // 58 + 20000 pixel bytes; the file size follows the pixels passed in.
  ASSERT_EQ(picture.size(), 20058u);
  EXPECT_EQ(ReadLe32(picture, 2), 20058u);
  EXPECT_EQ(ReadLe32(picture, 10), 58u);
  EXPECT_EQ(ReadLe32(picture, 54), 0x00F800u);
}

TEST(RegionPicture, EmptyPixelsStillGiveHeaderAndBlock) {
  // A zero-sized block with no pixels still gives all 58 header bytes.
  const std::string picture = BuildRegionPicture(InfoBlockFor(0, 0, 32, 0), "");
  ASSERT_EQ(picture.size(), 58u);
  EXPECT_EQ(ReadLe32(picture, 2), 58u);
}

TEST(RegionPicture, BlockOfWrongLengthGivesNoPicture) {
  // Blocks of 0, 40 and 45 bytes, around the required 44, give the empty string.
  EXPECT_EQ(BuildRegionPicture("", "pixels"), "");
  EXPECT_EQ(BuildRegionPicture(std::string(40, '\0'), "pixels"), "");
  EXPECT_EQ(BuildRegionPicture(std::string(45, '\0'), "pixels"), "");
}

TEST(RegionPicture, NewInfoBlockIs44ZeroBytesSaveItsSize) {
  const std::string block = NewInfoBlock();
  ASSERT_EQ(block.size(), 44u);
  EXPECT_EQ(ReadLe32(block, 0), 44u);
  EXPECT_EQ(block.substr(4), std::string(40, '\0'));
}

struct ImageSizeCase {
  std::int32_t width;
  std::int32_t height;
  std::uint16_t bits;
  std::uint64_t size;
};

// Row bytes are (width * bits + 31) / 32 * 4 times the height's magnitude: 5 pixels at 24 bits are
// 120 bits, (120 + 31) / 32 = 4 words, 16 bytes; 33 pixels at 1 bit take two words, 8 bytes. A
// zero or negative width, zero height or zero depth gives 0, and the last case, a product past 64
// bits, expects the largest 64-bit value.
const ImageSizeCase kImageSizeCases[] = {
    {400, 50, 32, 80000},   {250, 40, 32, 40000}, {300, 55, 32, 66000},  // the three messengers' regions
    {1, 1, 32, 4},          {1, 1, 24, 4},        {3, 2, 24, 24},       {5, 1, 24, 16},
    {1, 1, 16, 4},          {3, 1, 16, 8},        {33, 1, 1, 8},        {8, 3, 1, 12},
    {400, -50, 32, 80000},  // top-down rows count the same
    {0, 50, 32, 0},         {-1, 50, 32, 0},      {400, 0, 32, 0},      {400, 50, 0, 0},
    // Too large for 32 bits, yet computed without wrapping.
    {std::numeric_limits<std::int32_t>::max(), 2, 32, 2ull * 4 * std::numeric_limits<std::int32_t>::max()},
    {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0xFFFF,
     std::numeric_limits<std::uint64_t>::max()},
};

// Prints a case by its size and depth in failure messages.
void PrintTo(const ImageSizeCase& c, std::ostream* os) {
  *os << c.width << " x " << c.height << " at " << c.bits << " bits";
}

class DibImageSizeTest : public testing::TestWithParam<ImageSizeCase> {};

TEST_P(DibImageSizeTest, PadsRowsToFourBytes) {
  const ImageSizeCase& c = GetParam();
  EXPECT_EQ(DibImageSize(c.width, c.height, c.bits), c.size);
}

INSTANTIATE_TEST_SUITE_P(Formats, DibImageSizeTest, testing::ValuesIn(kImageSizeCases));

TEST(LittleEndianFields, RoundTripAndStayInsideTheBytes) {
  std::string bytes(6, '\0');
  WriteLe32(bytes, 1, 0x12345678u);
  // Low byte first at offset 1, with bytes 0 and 5 untouched.
  EXPECT_EQ(bytes, std::string("\x00\x78\x56\x34\x12\x00", 6));
  EXPECT_EQ(ReadLe32(bytes, 1), 0x12345678u);
  WriteLe16(bytes, 4, 0xBEEF);
  EXPECT_EQ(ReadLe16(bytes, 4), 0xBEEFu);

  const std::string before = bytes;
  // Writes whose four or two bytes would run past the end, or that start at npos, change nothing,
  // and such reads give 0.
  WriteLe32(bytes, 3, 0xFFFFFFFFu);
  WriteLe16(bytes, 5, 0xFFFF);
  WriteLe32(bytes, std::string::npos, 1);
  EXPECT_EQ(bytes, before);
  EXPECT_EQ(ReadLe32(bytes, 3), 0u);
  EXPECT_EQ(ReadLe16(bytes, 5), 0u);
  EXPECT_EQ(ReadLe32(bytes, std::string::npos), 0u);
}

}  // namespace

namespace {

// A region picture of `width` x `height` pixels of `bits` bits, every pixel `colour` (B, G, R),
// with the pixel at (x, y) given `other` when `x` is not negative.
std::string OneColourPicture(int width, int height, int bits, const char* colour, int x = -1, int y = -1,
                             const char* other = nullptr) {
  // Whole bytes per pixel, 3 at 24 bits and 4 at 32; only the first three bytes of each pixel are
  // set.
  const std::size_t pixelBytes = static_cast<std::size_t>(bits / 8);
  // Rows pad to four bytes: 7 pixels at 24 bits are (168 + 31) / 32 * 4 = 24 bytes, 21 of them
  // pixel bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  std::string picture(kPictureFileHeaderSize, '\0');
  picture[0] = 'B';
  picture[1] = 'M';
  // Only the signature and the pixel offset, header plus block size, are set in the file header;
  // its other fields stay zero.
  WriteLe32(picture, 10, static_cast<std::uint32_t>(kPictureFileHeaderSize + kInfoBlockSize));
  std::string info = NewInfoBlock();
  WriteLe32(info, kInfoWidthOffset, static_cast<std::uint32_t>(width));
  WriteLe32(info, kInfoHeightOffset, static_cast<std::uint32_t>(height));
  WriteLe16(info, kInfoBitCountOffset, static_cast<std::uint16_t>(bits));
  picture += info;
  for (int row = 0; row < height; ++row) {
    std::string line(rowBytes, '\x5A');  // padding and the unused fourth byte differ on purpose
    for (int column = 0; column < width; ++column) {
      // (x, y) counts rows in the order they are stored; the default x of -1 matches no column.
      const char* c = (column == x && row == y) ? other : colour;
      line.replace(static_cast<std::size_t>(column) * pixelBytes, 3, c, 3);
    }
    picture += line;
  }
  return picture;
}

TEST(OneColourPicture, TellsAStripOfOneColourFromAnyOther) {
  const char black[] = {0, 0, 0};
  const char grey[] = {0x40, 0x40, 0x40};
  EXPECT_TRUE(IsOneColourPicture(OneColourPicture(400, 50, 32, black)));
  EXPECT_TRUE(IsOneColourPicture(OneColourPicture(7, 3, 24, grey)));  // rows padded to 4 bytes
  // Only the last pixel of the last stored row differs.
  EXPECT_FALSE(IsOneColourPicture(OneColourPicture(400, 50, 32, black, 399, 49, grey)));
  EXPECT_FALSE(IsOneColourPicture(OneColourPicture(7, 3, 24, grey, 0, 0, black)));
  // What is no region picture is not taken for one of one colour.
  EXPECT_FALSE(IsOneColourPicture(""));
  // 70 bytes hold the 58 header bytes and 12 of the 64 pixel bytes an 8 x 2 strip at 32 bits
  // needs.
  EXPECT_FALSE(IsOneColourPicture(OneColourPicture(8, 2, 32, black).substr(0, 70)));
  EXPECT_FALSE(IsOneColourPicture(OneColourPicture(8, 2, 16, black)));
  std::string huge = OneColourPicture(4, 4, 32, black);
  // Dimensions far beyond the 64 pixel bytes present must be refused, not read.
  WriteLe32(huge, kPictureFileHeaderSize + kInfoWidthOffset, 0x7FFFFFFF);
  WriteLe32(huge, kPictureFileHeaderSize + kInfoHeightOffset, 0x7FFFFFFF);
  EXPECT_FALSE(IsOneColourPicture(huge));
}

}  // namespace
