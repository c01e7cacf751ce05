/*
 * Tests the customer row rules. It covers the first line and date of the last note cut from a log,
 * and searching remark, name, mobile and notes on code page 936 character boundaries in any ASCII
 * letter case. It also checks a search run in slices against one full filter, key lookup, field
 * writes that refresh the derived note, and the folder part of a path.
 */
#include "store/customer_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/gbk_text.h"

namespace {

struct NoteCase {
  const char* what;
  std::string log;
  std::string firstLine;
  std::string date;
};

TEST(LastNote, FirstLineAndDateOfTheLastEntry) {
  // A stamp is a line holding a four-digit-year date followed by a time after a slash or a blank.
  // The note is the text before the last stamp and after the previous one, and its first line that
  // is not blank is taken. Text after the last stamp is ignored, and with no stamp the first
  // non-blank line of the whole log is used with an empty date.
  const NoteCase cases[] = {
      {"empty log", "", "", ""},
      {"one entry", "要发票\r\n2026-3-6/02:05\r\n", "要发票", "2026-3-6"},
      {"last of two", "旧的\r\n2025-12-31/11:59\r\n新的一条\r\n第二行\r\n2026-1-2/01:00\r\n", "新的一条", "2026-1-2"},
      {"note starting with a blank line", "a\r\n2026-3-6/02:05\r\n\r\n  \r\n问运费\r\n2026-3-7/03:00\r\n", "问运费",
       "2026-3-7"},
      {"empty note", "a\r\n2026-3-6/02:05\r\n\r\n2026-3-8/10:10\r\n", "", "2026-3-8"},
      {"no stamp at all", "\r\n手写的记录\r\n第二行", "手写的记录", ""},
      {"LF only", "x\n2026-10-16/12:30\n", "x", "2026-10-16"},
      {"stamp with seconds and a blank", "y\r\n2024-05-01 10:30:00\r\n", "y", "2024-05-01"},
      {"text after the last stamp is no note of it", "z\r\n2026-3-6/02:05\r\n未完", "z", "2026-3-6"},
      {"a date alone is no stamp", "2026-3-6\r\n", "2026-3-6", ""},
      {"five-digit year is no stamp", "20261-3-6/02:05\r\n", "20261-3-6/02:05", ""},
  };
  for (const NoteCase& c : cases) {
    const LastNote note = LastNoteOf(c.log);
    EXPECT_EQ(note.firstLine, c.firstLine) << c.what;
    EXPECT_EQ(note.date, c.date) << c.what;
  }
}

struct MatchCase {
  const char* what;
  std::string typed;
  bool matches;
};

TEST(CustomerSearch, LooksInRemarkNameMobileAndNotes) {
  // The row takes key, remark, name, mobile and log in that order. Blanks around a typed fragment
  // are dropped, so input of blanks only matches like empty input.
  const CustomerRow row = MakeCustomerRow("K1", "VIP老客户", "张三", "13812345678",
                                          "问 iPhone 价格\r\n2026-3-6/02:05\r\n");
  const MatchCase cases[] = {
      {"empty", "", true},
      {"blanks only", "  ", true},
      {"remark", "老客", true},
      {"name", "张三", true},
      {"mobile fragment", "1234", true},
      {"mobile with blanks around", " 1381 ", true},
      {"note", "价格", true},
      {"stamp in the notes", "2026-3-6", true},
      {"ASCII letters in any case", "vip", true},
      {"ASCII letters in any case in notes", "IPHONE", true},
      {"key is not searched", "K1", false},
      {"absent", "李四", false},
      {"straddling the two characters of the name", "\xC5\xC8", false},  // 张三 is D5 C5 C8 FD
  };
  for (const MatchCase& c : cases) EXPECT_EQ(RowMatches(row, SearchFragment(c.typed)), c.matches) << c.what;
}

TEST(CustomerSearch, MatchesOnlyOnCharacterBoundaries) {
  // "中文" is D6 D0 CE C4: D0 CE straddles the two characters.
  const CustomerRow row = MakeCustomerRow("k", "\xD6\xD0\xCE\xC4", "", "", "");
  // A bytewise search would find D0 CE at offset 1, but the boundary rule tries only offsets 0 and
  // 2.
  EXPECT_FALSE(RowMatches(row, SearchFragment("\xD0\xCE")));
  EXPECT_TRUE(RowMatches(row, SearchFragment("\xCE\xC4")));
  // A trail byte 0x5C is no backslash of its own.
  const CustomerRow trail = MakeCustomerRow("k", "\x81\x5C", "", "", "");
  EXPECT_FALSE(RowMatches(trail, SearchFragment("\\")));
}

TEST(CustomerSearch, FindAgreesWithTheStepwiseRule) {
  const std::string texts[] = {"", "a", "\xD6\xD0\xCE\xC4", "\x81\x5C\\", "ab\xD6\xD0" "ab", "\xB0\xA1\xB0\xA1\xB0",
                               "\xB0\xA1" "1381\xB0\xA1" "1381"};
  const std::string parts[] = {"", "a", "\\", "\xD0\xCE", "\xCE\xC4", "\xA1\xB0", "\xB0\xA1", "1381", "ab"};
  for (const std::string& text : texts) {
    for (const std::string& part : parts) {
      // For each pair, the two finds must give the same position. In B0 A1 B0 A1 B0, the part A1
      // B0 appears at bytes 1 and 3, yet neither is a character start, so by the boundary rule
      // neither search finds it.
      EXPECT_EQ(FindPartOnCharBoundary(text, part), FindOnCharBoundary(text, part)) << text << " / " << part;
    }
  }
}

// The mobiles are 139 followed by 10000000 + 7i. A plain byte find is enough for the expected set,
// since mobiles are ASCII digits.
TEST(CustomerSearch, SlicesFindWhatOneRunFinds) {
  std::vector<CustomerRow> rows;
  for (int i = 0; i < 10000; ++i) {
    rows.push_back(MakeCustomerRow("key" + std::to_string(i), "客户" + std::to_string(i), "姓名",
                                   "139" + std::to_string(10000000 + i * 7), "记录\r\n2026-3-6/02:05\r\n"));
  }
  // Independently: the rows whose mobile holds "0007".
  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].mobile.find("0007") != std::string::npos) expected.push_back(i);
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(FilterCustomerRows(rows, "0007"), expected);
  CustomerSearch search("0007");
  int steps = 0;
  while (!search.Step(rows, 333)) ++steps;
  EXPECT_EQ(steps, 30);
  EXPECT_EQ(search.matches(), expected);
  // An empty fragment keeps every row, matching the empty case of the search test above.
  EXPECT_EQ(FilterCustomerRows(rows, "").size(), rows.size());
}

TEST(CustomerRowWrites, FieldTakesTheStoredValueAndKeysMatchInAnyLetterCase) {
  std::vector<CustomerRow> rows = {MakeCustomerRow("abc", "", "", "", ""), MakeCustomerRow("李四", "", "", "", "")};
  // Keys compare in any ASCII letter case but only as whole keys: "ABC" finds "abc" at 0, while
  // "ab" gives npos.
  EXPECT_EQ(FindCustomerRow(rows, "ABC"), 0u);
  EXPECT_EQ(FindCustomerRow(rows, "李四"), 1u);
  EXPECT_EQ(FindCustomerRow(rows, "ab"), std::string::npos);
  SetCustomerField(rows[1], ProfileField::kRemark, "VIP");
  SetCustomerField(rows[1], ProfileField::kMobile, "139");
  // Writing the log field recomputes lastNote, so firstLine and date change without lastNote being
  // set directly. Clearing the mobile likewise takes it out of searches.
  SetCustomerField(rows[1], ProfileField::kLog, "Note\r\n2026-3-6/02:05\r\n");
  EXPECT_EQ(rows[1].remark, "VIP");
  EXPECT_EQ(rows[1].lastNote.firstLine, "Note");
  EXPECT_EQ(rows[1].lastNote.date, "2026-3-6");
  EXPECT_TRUE(RowMatches(rows[1], SearchFragment("vip")));
  EXPECT_TRUE(RowMatches(rows[1], SearchFragment("NOTE")));
  EXPECT_TRUE(RowMatches(rows[1], SearchFragment("139")));
  SetCustomerField(rows[1], ProfileField::kMobile, "");
  EXPECT_FALSE(RowMatches(rows[1], SearchFragment("139")));
}

// The separator before the name is dropped except after a drive letter, where "C:\" keeps it as
// the root. A path with no backslash gives an empty folder.
TEST(FolderOfPath, CutsTheFileNameAndItsSeparator) {
  EXPECT_EQ(FolderOf("C:\\文档\\用户画像-2026-12-12.csv"), "C:\\文档");
  EXPECT_EQ(FolderOf("C:\\a.csv"), "C:\\");
  EXPECT_EQ(FolderOf("a.csv"), "");
  EXPECT_EQ(FolderOf("\\\\server\\share\\x.csv"), "\\\\server\\share");
  // 0x5C as a trail byte is no separator.
  EXPECT_EQ(FolderOf("C:\\d\\\x81\x5C.csv"), "C:\\d");
}

}  // namespace
