#include "library/pinyin_match.h"
#include "library/search_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InitialCase {
  const char* character;  // two bytes of code page 936
  char initial;           // 0: none
};

// Each initial's first level-1 character and the character just before it, the ends of the
// level-1 block, and what lies outside it.
const InitialCase kInitialCases[] = {
    {"\xB0\xA1", 'a'}, {"\xB0\xC4", 'a'}, {"\xB0\xC5", 'b'}, {"\xB2\xC0", 'b'}, {"\xB2\xC1", 'c'},
    {"\xB4\xED", 'c'}, {"\xB4\xEE", 'd'}, {"\xB6\xE9", 'd'}, {"\xB6\xEA", 'e'}, {"\xB7\xA1", 'e'},
    {"\xB7\xA2", 'f'}, {"\xB8\xC0", 'f'}, {"\xB8\xC1", 'g'}, {"\xB9\xFD", 'g'}, {"\xB9\xFE", 'h'},
    {"\xBB\xF6", 'h'}, {"\xBB\xF7", 'j'}, {"\xBF\xA5", 'j'}, {"\xBF\xA6", 'k'}, {"\xC0\xAB", 'k'},
    {"\xC0\xAC", 'l'}, {"\xC2\xE7", 'l'}, {"\xC2\xE8", 'm'}, {"\xC4\xC2", 'm'}, {"\xC4\xC3", 'n'},
    {"\xC5\xB5", 'n'}, {"\xC5\xB6", 'o'}, {"\xC5\xBD", 'o'}, {"\xC5\xBE", 'p'}, {"\xC6\xD9", 'p'},
    {"\xC6\xDA", 'q'}, {"\xC8\xBA", 'q'}, {"\xC8\xBB", 'r'}, {"\xC8\xF5", 'r'}, {"\xC8\xF6", 's'},
    {"\xCB\xF9", 's'}, {"\xCB\xFA", 't'}, {"\xCD\xD9", 't'}, {"\xCD\xDA", 'w'}, {"\xCE\xF3", 'w'},
    {"\xCE\xF4", 'x'}, {"\xD1\xB8", 'x'}, {"\xD1\xB9", 'y'}, {"\xD4\xD0", 'y'}, {"\xD4\xD1", 'z'},
    {"\xD7\xF9", 'z'},
    // The same boundaries as the characters themselves.
    {"啊", 'a'}, {"芭", 'b'}, {"哈", 'h'}, {"座", 'z'}, {"问", 'w'}, {"候", 'h'}, {"营", 'y'}, {"间", 'j'},
    // Outside level 1: symbols before it, the unused end of row D7, level 2, GBK extensions.
    {"\xAF\xFE", 0}, {"\xA1\xA1", 0}, {"\xD7\xFA", 0}, {"\xD8\xA1", 0}, {"\xF7\xFE", 0},
    {"\x81\x40", 0}, {"\xB0\x40", 0}, {"\xB0\xA0", 0}, {"\xB0\xFF", 0},
};

TEST(PinyinInitial, LevelOneCharactersTakeTheInitialOfTheirRun) {
  for (const InitialCase& c : kInitialCases) {
    const std::string bytes = c.character;
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(PinyinInitialOf(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1])), c.initial)
        << std::hex << (static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]));
  }
}

TEST(PinyinInitial, TitlesGiveOneByteForEachCharacter) {
  EXPECT_EQ(TitleInitials("问候"), "wh");
  EXPECT_EQ(TitleInitials("营业时间"), "yysj");
  EXPECT_EQ(TitleInitials("VIP问候2"), "vipwh_");
  EXPECT_EQ(TitleInitials("\xD8\xA1" "a"), "_a");  // level 2 has no initial
  EXPECT_EQ(TitleInitials(""), "");
  EXPECT_EQ(TitleInitials("\xB0"), "_");  // a lone lead byte at the end
}

struct MatchCase {
  const char* what;
  std::string title;
  std::string keyword;
  bool matches;
};

const MatchCase kMatchCases[] = {
    {"initials of the whole title", "问候", "wh", true},
    {"four characters", "营业时间", "yysj", true},
    {"inside the title", "早上问候语", "whY", true},
    {"capital letters", "营业时间", "YYSJ", true},
    {"initials in the wrong order", "问候", "hw", false},
    {"longer than the title", "问候", "whh", false},
    {"letters of the title in either case", "VIP客户", "vip", true},
    {"title letters mixed with initials", "VIP客户", "pkh", true},
    {"a non-letter between breaks the run", "问 候", "wh", false},
    {"the empty keyword", "问候", "", false},
    {"a keyword with a digit", "问候2", "wh2", false},
    {"a keyword with a space", "问候", "w h", false},
    {"a Chinese keyword is no initials", "问候", "问", false},
    {"level 2 characters have none", "\xD8\xA1\xD8\xA2", "a", false},
    {"the empty title", "", "a", false},
    // "乗" (81 5C) and "亅" (81 7C): trail bytes are never letters.
    {"trail byte like a letter", "\x81\x61", "a", false},
};

TEST(PinyinInitial, KeywordOfLettersMatchesTheInitials) {
  for (const MatchCase& c : kMatchCases) {
    EXPECT_EQ(MatchesByInitials(c.title, c.keyword), c.matches) << c.what;
  }
}

TEST(PinyinInitial, SearchFindsTitlesByInitialsWithinTheKindFilter) {
  EXPECT_TRUE(RowMatchesSearch("问候", "文本", "wh", "全部"));
  EXPECT_TRUE(RowMatchesSearch("营业时间", "文本", "yysj", "文本"));
  EXPECT_FALSE(RowMatchesSearch("营业时间", "文本", "yysj", "图片"));
  EXPECT_FALSE(RowMatchesSearch("问候", "文本", "", "全部"));
  // Keywords with other characters still match byte for byte, letter case counting.
  EXPECT_TRUE(RowMatchesSearch("问候2", "文本", "候2", "全部"));
  EXPECT_FALSE(RowMatchesSearch("AB-1", "文本", "ab-", "全部"));
  EXPECT_TRUE(RowMatchesSearch("AB-1", "文本", "AB-", "全部"));
}

}  // namespace
