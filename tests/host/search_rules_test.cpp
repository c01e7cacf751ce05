#include "common/file_names.h"
#include "common/library_entry.h"
#include "library/listing_rules.h"
#include "library/search_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "乗" is 0x81 0x5C and "亅" is 0x81 0x7C in code page 936: trail bytes equal to "\" and "|".
const std::string kTrailBackslashChar = "\x81\x5C";
const std::string kTrailBarChar = "\x81\x7C";

struct SearchCase {
  const char* what;
  std::string title, kind, keyword, filter;
  bool matches;
};

TEST(SearchMatch, KeywordFoundInTitleOnCharacterBoundaryWithKindFilter) {
  const SearchCase cases[] = {
      {"start of title", "abc", "文本", "ab", "全部", true},
      {"inside title", "xaby", "文本", "ab", "全部", true},
      {"letter case counts for a keyword not only of letters", "ABc-", "文本", "ab-", "全部", false},
      {"a keyword of letters ignores letter case", "ABc", "文本", "ab", "全部", true},
      {"a keyword of letters finds pinyin initials", "问候", "文本", "wh", "全部", true},
      {"whole title", "ab", "图片", "ab", "全部", true},
      {"keyword longer than title", "ab", "文本", "abc", "全部", false},
      {"empty keyword matches nothing", "abc", "文本", "", "全部", false},
      {"empty keyword with a filter", "abc", "文本", "", "文本", false},
      {"one Chinese character", "你好世界", "文本", "好", "全部", true},
      {"Chinese at the end", "回复你好", "视频", "好", "全部", true},
      // "中文" is D6 D0 CE C4; "形" is D0 CE, found only across the two characters.
      {"bytes across a character boundary", "中文", "文本", "形", "全部", false},
      {"trail byte is no backslash", kTrailBackslashChar, "文本", "\\", "全部", false},
      {"real backslash after the character", kTrailBackslashChar + "\\", "文本", "\\", "全部", true},
      {"filter lets its kind through", "abc", "图片", "ab", "图片", true},
      {"filter holds other kinds back", "abc", "文本", "ab", "图片", false},
      {"video filter", "abc", "视频", "b", "视频", true},
      {"kind text is not searched", "abc", "文本", "文本", "全部", false},
      {"filter other than the four holds everything back", "abc", "文本", "ab", "", false},
  };
  for (const SearchCase& c : cases) {
    EXPECT_EQ(RowMatchesSearch(c.title, c.kind, c.keyword, c.filter), c.matches) << c.what;
  }
}

struct TitleCase {
  std::string title;
  bool plain;
};

const TitleCase kTitleCases[] = {
    {"", false},
    {".", false},
    {"..", false},
    {"...", false},
    {"..\\x", false},
    {"a\\b", false},
    {"c:d", false},
    {"a/b", false},
    {"../x", false},
    {"a<b", false},
    {"a>b", false},
    {"a\"b", false},
    {"a|b", false},
    {"a?b", false},
    {"a*b", false},
    {"a\tb", false},
    {"a\nb", false},
    {"\x1F", false},
    {std::string("a\0b", 3), false},
    {"a.", false},
    {"a ", false},
    {"CON", false},
    {"con", false},
    {"con.txt", false},
    {"CON .txt", false},
    {"NUL", false},
    {"prn", false},
    {"Aux.png", false},
    {"COM1", false},
    {"com9.a.b", false},
    {"LPT1", false},
    {"lpt0", false},
    {"CONOUT$", false},
    {kTrailBackslashChar + "\\x", false},  // a real backslash after the character
    {"\x81", false},                       // a lead byte without its trail byte
    {"a\x81.", false},                     // "." is no trail byte: it would vanish into the pair
    {"a\x81 ", false},
    {"abc", true},
    {"回复1", true},
    {"你好 世界", true},
    {kTrailBackslashChar, true},
    {"a" + kTrailBackslashChar + "b", true},
    {kTrailBarChar + "x", true},
    {"a.b", true},
    {".a", true},
    {"..a", true},
    {" a", true},
    {"CONSOLE", true},
    {"COM10", true},
    {"com", true},
    {"LPTX", true},
    {"con中", true},
    {"#1 (2) [3] {4} 5%", true},
};

TEST(FileTitle, OnlyPlainFileNamesAreAccepted) {
  for (const TitleCase& c : kTitleCases) {
    EXPECT_EQ(IsPlainFileTitle(c.title), c.plain) << "title: " << c.title;
  }
}

TEST(FileTitle, AcceptedTitleIsListedUnderItsOwnTitleAndKind) {
  for (const TitleCase& c : kTitleCases) {
    if (!c.plain) continue;
    const std::string textPath = "C:\\资源\\文本\\" + c.title + ".txt";
    EXPECT_EQ(TitleOf(textPath), c.title) << textPath;
    EXPECT_EQ(KindOf(textPath), kKindText) << textPath;
    const std::string videoPath = "C:\\资源\\图片\\" + c.title + ".mp4";
    EXPECT_EQ(TitleOf(videoPath), c.title) << videoPath;
    EXPECT_EQ(KindOf(videoPath), kKindVideo) << videoPath;
  }
}

}  // namespace
