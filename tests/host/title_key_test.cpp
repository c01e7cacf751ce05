#include "tracking/title_key.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TitleCase {
  const char* name;
  std::string title;
  std::string key;
};

// Chinese literals are compiled to code page 936. Byte pictures of the characters that matter:
// 等 B5 C8, 个会话 B8 F6 BB E1 BB B0, 暗 B0 B5, 人 C8 CB, 案 B0 B8, 龌 F6 BB, 峄 E1 BB, 啊 B0 A1.
const TitleCase kTitleCases[] = {
    {"GroupTitleGivesTheNameBeforeTheMarkers", "张三等3个会话", "张三"},
    {"PlainNameIsUsedWhole", "张三", "张三"},
    {"TitleWithoutSessionsWordIsUsedWhole", "等候", "等候"},
    {"SessionsWordBeforeWaitWordGivesEmptyText", "个会话等", ""},
    {"MarkersOnlyOnSecondLineLeaveTitleWhole", "张三\r\n等3个会话", "张三\r\n等3个会话"},
    {"SessionsWordOnlyOnSecondLineLeavesTitleWhole", "张三等3\r\n个会话", "张三等3\r\n个会话"},
    {"MarkersOnFirstLineCutBeforeThem", "李四等12个会话\r\n等1个会话", "李四"},
    // 暗人 is B0 [B5 C8] CB: the bytes of 等 straddle two characters and are no match.
    {"WaitWordBytesAcrossCharactersAreNoMatch", "暗人3个会话", "暗人3个会话"},
    // 案龌峄啊 is B0 [B8 F6 BB E1 BB B0] A1: the bytes of 个会话 straddle four characters.
    {"SessionsWordBytesAcrossCharactersAreNoMatch", "张三等案龌峄啊", "张三等案龌峄啊"},
    // The straddling 等 in 暗人 must not be taken for the real one after it.
    {"RealWaitWordAfterStraddlingBytesIsFound", "暗人等3个会话", "暗人"},
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleKeyTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleKeyTest, GivesKey) { EXPECT_EQ(TitleKey(GetParam().title), GetParam().key); }

INSTANTIATE_TEST_SUITE_P(Titles, TitleKeyTest, testing::ValuesIn(kTitleCases),
                         [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(LineIndexOf, CountsLinesSplitAtCrLfOnly) {
  const std::string text = "one\r\ntwo\nthree\rfour\r\nfive";
  EXPECT_EQ(LineIndexOf(text, "one"), 1);
  EXPECT_EQ(LineIndexOf(text, "three"), 2);  // a lone LF or CR does not end a line
  EXPECT_EQ(LineIndexOf(text, "four"), 2);
  EXPECT_EQ(LineIndexOf(text, "five"), 3);
  EXPECT_EQ(LineIndexOf(text, "six"), 0);
  EXPECT_EQ(LineIndexOf(text, "one\r\ntwo"), 0);  // a match never spans lines
  EXPECT_EQ(LineIndexOf("", "x"), 0);
  EXPECT_EQ(LineIndexOf("a\r\n\r\nb", "b"), 3);
}

TEST(LineIndexOf, IgnoresCaseOfAsciiLettersOnly) {
  EXPECT_EQ(LineIndexOf("Hello\r\nQQ Group", "qq group"), 2);
  EXPECT_EQ(LineIndexOf("hello", "HELLO"), 1);
  // 0x81 0x41 is one double-byte character; its trail byte is not the letter A.
  EXPECT_EQ(LineIndexOf("\x81\x41", "\x81\x61"), 0);
  EXPECT_EQ(LineIndexOf("\x81\x41", "a"), 0);
}

TEST(LineIndexOf, MatchesOnlyOnCharacterStarts) {
  EXPECT_EQ(LineIndexOf("暗人", "等"), 0);
  EXPECT_EQ(LineIndexOf("暗人\r\n等", "等"), 2);
}

TEST(TextBetween, ReturnsTextStrictlyBetweenFirstLeftAndFollowingRight) {
  EXPECT_EQ(TextBetween("a[b]c[d]", "[", "]"), "b");
  EXPECT_EQ(TextBetween("a]b[c]", "[", "]"), "c");  // the right marker is looked for after the left
  EXPECT_EQ(TextBetween("[]", "[", "]"), "");
  EXPECT_EQ(TextBetween("a[b", "[", "]"), "");
  EXPECT_EQ(TextBetween("a]b", "[", "]"), "");
  EXPECT_EQ(TextBetween("aXbY", "x", "Y"), "");  // markers compare exactly
  EXPECT_EQ(TextBetween("张三等3个会话", "等", "个会话"), "3");
}

TEST(TextBetween, QuoteWordInMarkersStandsForDoubleQuote) {
  EXPECT_EQ(TextBetween("say \"hi\" now", "#引号", "#引号"), "hi");
  EXPECT_EQ(TextBetween("name=\"张三\";", "=#引号", "#引号;"), "张三");
  EXPECT_EQ(TextBetween("\"a#引号b\"", "#引号#引号", "x"), "");  // every occurrence is replaced
  EXPECT_EQ(TextBetween("\"\"ab\"\"", "#引号#引号", "#引号#引号"), "ab");
  // The text itself is taken as it is.
  EXPECT_EQ(TextBetween("[#引号]", "[", "]"), "#引号");
}

TEST(TextBetween, SkipsMarkerBytesThatStraddleCharacters) {
  EXPECT_EQ(TextBetween("暗人等x个会话", "等", "个会话"), "x");
  EXPECT_EQ(TextBetween("等案龌峄啊个会话", "等", "个会话"), "案龌峄啊");
}

TEST(TextBefore, ReturnsTextBeforeFirstMarkerOrEmpty) {
  EXPECT_EQ(TextBefore("a-b-c", "-"), "a");
  EXPECT_EQ(TextBefore("abc", "-"), "");
  EXPECT_EQ(TextBefore("-abc", "-"), "");
  EXPECT_EQ(TextBefore("暗人等", "等"), "暗人");
  EXPECT_EQ(TextBefore("暗人", "等"), "");
}

}  // namespace
