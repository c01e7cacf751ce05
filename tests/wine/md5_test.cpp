/*
 * Checks Md5Hex against known digests and DigestToLowerHex against hand-made bytes. Each row of
 * kMd5Cases pairs an input with its expected lower-case hex. INSTANTIATE_TEST_SUITE_P runs every
 * row through two parameterized tests: one compares the value and one checks only its form.
 * Separate tests show that changing a single byte of a large buffer changes the hash, and that
 * DigestToLowerHex gives empty text for a zero length or a null digest.
 */
#include "platform/hash.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The input is a std::string rather than a C string, so the binary rows keep their embedded zero
// bytes and their full length.
struct Md5Case {
  std::string input;
  const char* hex;
};

const Md5Case kMd5Cases[] = {
    // The test suite of RFC 1321.
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    // Lengths around the padding boundaries of the 64-byte blocks.
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    // Pictures are binary: zero bytes and high bytes are hashed like any other.
    {std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71"},
    {std::string("\xFF\x00\x80", 3), "60cdccd4000580a3c394b8ad6ea9b899"},
};

// Keeps test names short: the inputs run up to a million bytes.
void PrintTo(const Md5Case& c, std::ostream* os) { *os << c.input.size() << " bytes"; }

class Md5HexTest : public testing::TestWithParam<Md5Case> {};

TEST_P(Md5HexTest, GivesLowerCaseHexOfDigest) { EXPECT_EQ(Md5Hex(GetParam().input), GetParam().hex); }

// This checks the form without looking at the expected value: exactly 32 characters, each 0-9 or
// a-f, so an upper-case or separated rendering fails here on its own.
TEST_P(Md5HexTest, IsAlways32LowerCaseHexDigits) {
  const std::string hex = Md5Hex(GetParam().input);
  ASSERT_EQ(hex.size(), 32u);
  for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << hex;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Md5HexTest, testing::ValuesIn(kMd5Cases));

TEST(Md5Hex, AnyChangedByteGivesAnotherValue) {
  std::string picture(80058, '\x10');
  const std::string before = Md5Hex(picture);
  // Only the last byte changes, from 0x10 to 0x11, so the two inputs differ in one bit at the very
  // end of the buffer.
  picture[80057] = '\x11';
  EXPECT_NE(Md5Hex(picture), before);
}

TEST(DigestToLowerHex, WritesHighNibbleFirstInSmallLetters) {
  // 0x0F becomes "0f": the high nibble comes first and a single digit keeps its leading zero.
  const unsigned char digest[] = {0x00, 0x0F, 0xA5, 0xFF, 0x9B};
  EXPECT_EQ(DigestToLowerHex(digest, sizeof digest), "000fa5ff9b");
  EXPECT_EQ(DigestToLowerHex(digest, 0), "");
  EXPECT_EQ(DigestToLowerHex(nullptr, 16), "");
}

}  // namespace
