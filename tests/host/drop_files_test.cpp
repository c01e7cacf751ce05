/*
 * Checks the byte blocks built for dragging files and text. DropFilesBlock and DropFilesBlockWide
 * give a 20-byte header of five little-endian 32-bit fields, then a zero-ended list of paths, in
 * 8-bit or UTF-16 form. Each path is cut at its first zero byte or unit, and one more zero closes
 * the list. TextBlock gives the text followed by one zero byte. The helpers read header fields and
 * turn UTF-16 units into the bytes the wide block must hold.
 */
#include "platform/drop_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Reads the four bytes at pos as a little-endian value. The loop starts at the highest byte (pos +
// 3) and shifts each lower byte in after it, so bytes 14 00 00 00 give 20. The cast to unsigned
// char keeps bytes of 0x80 and above from sign-extending into the value. pos + 3 must lie inside
// block.
std::uint32_t Le32At(const std::string& block, std::size_t pos) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(block[pos + i]);
  return value;
}

TEST(DropFilesBlock, OnePathGivesHeaderPathAndTwoZeros) {
  const std::string path = "C:\\ChatDock\\资源\\图片\\演示.mp4";
  const std::string block = DropFilesBlock({path});

  // 22 + path size is 20 header bytes, the path's bytes copied unchanged, one zero closing the
  // path and one closing the list.
  ASSERT_EQ(block.size(), 22 + path.size());
  EXPECT_EQ(Le32At(block, 0), 20u);  // pFiles
  EXPECT_EQ(Le32At(block, 4), 0u);   // pt.x
  EXPECT_EQ(Le32At(block, 8), 0u);   // pt.y
  EXPECT_EQ(Le32At(block, 12), 0u);  // fNC
  EXPECT_EQ(Le32At(block, 16), 0u);  // fWide: 8-bit names
  EXPECT_EQ(block.substr(20, path.size()), path);
  EXPECT_EQ(block.substr(20 + path.size()), std::string(2, '\0'));
}

TEST(DropFilesBlock, SeveralPathsEachEndWithZeroAndTheListWithOneMore) {
  const std::string block = DropFilesBlock({"a.mp4", "bc.mp4"});
  // "a.mp4" (5) + zero + "bc.mp4" (6) + zero + the list's zero gives the 14 bytes.
  EXPECT_EQ(block.substr(20), std::string("a.mp4\0bc.mp4\0\0", 14));
}

TEST(DropFilesBlock, PathEndsAtItsFirstZeroByte) {
  // The 10-byte path holds a zero at index 5, so only "x.mp4" reaches the block and "tail" is
  // dropped.
  const std::string block = DropFilesBlock({std::string("x.mp4\0tail", 10)});
  EXPECT_EQ(block.substr(20), std::string("x.mp4\0\0", 7));
}

// UTF-16 little-endian bytes of the units, as the wide block must hold them.
std::string Utf16Bytes(const std::u16string& units) {
  std::string bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(DropFilesBlockWide, OnePathGivesTheHeaderWithWideNamesThenItsUtf16UnitsAndTwoZeroUnits) {
  // 안녕 and an emoji: neither is in code page 936; the emoji takes two UTF-16 units.
  const std::wstring path = L"C:\\ChatDock\\\uC548\uB155\U0001F600.mp4";
  const std::u16string units = u"C:\\ChatDock\\\uC548\uB155\U0001F600.mp4";
  const std::string block = DropFilesBlockWide({path});

  // 24 is the 20 header bytes plus two zero units of two bytes each. The emoji counts as two units
  // in units.size().
  ASSERT_EQ(block.size(), 24 + 2 * units.size());
  EXPECT_EQ(Le32At(block, 0), 20u);  // pFiles
  EXPECT_EQ(Le32At(block, 4), 0u);   // pt.x
  EXPECT_EQ(Le32At(block, 8), 0u);   // pt.y
  EXPECT_EQ(Le32At(block, 12), 0u);  // fNC
  EXPECT_EQ(Le32At(block, 16), 1u);  // fWide: UTF-16 names
  EXPECT_EQ(block.substr(20), Utf16Bytes(units) + std::string(4, '\0'));
}

TEST(DropFilesBlockWide, SeveralPathsEachEndWithAZeroUnitAndAPathAtItsFirstZero) {
  // The second path has a zero unit after 'b', so only "b" is kept. That gives 9 units: a.mp4,
  // zero, b, zero, and the list's zero.
  const std::string block = DropFilesBlockWide({L"a.mp4", std::wstring(L"b\0tail", 6)});
  EXPECT_EQ(block.substr(20), Utf16Bytes(std::u16string(u"a.mp4\0b\0\0", 9)));
}

TEST(TextBlock, HoldsTheTextAndOneZeroByte) {
  const std::string text = "您好，hello";
  const std::string block = TextBlock(text);
  ASSERT_EQ(block.size(), text.size() + 1);
  EXPECT_EQ(block.substr(0, text.size()), text);
  EXPECT_EQ(block.back(), '\0');
}

TEST(TextBlock, EmptyTextIsOneZeroByte) { EXPECT_EQ(TextBlock(""), std::string(1, '\0')); }

}  // namespace
