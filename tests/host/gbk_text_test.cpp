#include "common/gbk_text.h"

#include <gtest/gtest.h>

TEST(GbkText, MatchStartsOnlyOnCharacterBoundary) {
  // "中文": D6 D0 CE C4. The bytes D0 CE straddle the two characters.
  const std::string text = "\xD6\xD0\xCE\xC4";
  EXPECT_FALSE(ContainsOnCharBoundary(text, "\xD0\xCE"));
  EXPECT_TRUE(ContainsOnCharBoundary(text, "\xCE\xC4"));
  EXPECT_EQ(FindOnCharBoundary("a\xD6\xD0" "b", "b"), 3u);
}

TEST(GbkText, TrailByteThatLooksLikeAsciiIsNotMatched) {
  // 0x5C (backslash) is a valid trail byte in code page 936.
  EXPECT_FALSE(ContainsOnCharBoundary("\x81\x5C", "\\"));
  EXPECT_TRUE(ContainsOnCharBoundary("\x81\x5C\\", "\\"));
}

TEST(GbkText, FoldsOnlyAsciiCapitals) {
  EXPECT_EQ(FoldAsciiCase("AbC\x81" "A" "Z"), "abc\x81" "Az");
}

TEST(GbkText, PrefixOnCharBoundaryNeverEndsInsideADoubleByteCharacter) {
  const std::string text = "ab\xD6\xD0\xCE\xC4" "c";  // a b 中 文 c
  const struct {
    std::size_t limit;
    const char* prefix;
  } cases[] = {{0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab\xD6\xD0"}, {5, "ab\xD6\xD0"}, {6, "ab\xD6\xD0\xCE\xC4"},
               {99, "ab\xD6\xD0\xCE\xC4" "c"}};
  for (const auto& c : cases) EXPECT_EQ(PrefixOnCharBoundary(text, c.limit), c.prefix) << c.limit;
  // Characters are stepped from the start: a trail byte in the lead-byte range is not taken for a lead.
  EXPECT_EQ(PrefixOnCharBoundary("\xB0\xA1\xB0\xA1", 3), "\xB0\xA1");
}

// Found by the gbk_text fuzz target: an empty part searched from past the end was found at the
// end, before the position asked for.
TEST(GbkText, NothingIsFoundAfterTheEndNotEvenAnEmptyPart) {
  EXPECT_EQ(FindOnCharBoundary("abcd", "", 4), 4u);
  EXPECT_EQ(FindOnCharBoundary("abcd", "", 5), std::string::npos);
  EXPECT_EQ(FindOnCharBoundary("\xD6\xD0", "", 1), 2u);  // from inside a character: the next start
  EXPECT_EQ(FindOnCharBoundary("", "", 0), 0u);
  EXPECT_EQ(FindOnCharBoundary("", "", 1), std::string::npos);
}
