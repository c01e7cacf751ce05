/*
 * Checks the CSV writer by exact expected output for each field and by reading whole tables back
 * through the support parser. The cases cover quoting, the guard that puts a single quote before
 * text starting with =, +, - or @, and records ending in CR LF. The parser's refusal of malformed
 * quoting is tested as well.
 */
#include "common/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv_reader.h"

namespace {

struct FieldCase {
  const char* what;
  std::string value;
  std::string written;
};

TEST(CsvField, QuotesOnlyWhatNeedsQuotesAndGuardsFormulas) {
  // A field is quoted when it holds a comma, a quote, CR or LF. The guard quote goes inside the
  // surrounding quotes, and text whose first byte is none of the four marks stays as it is,
  // including a blank and a double-byte character whose trail byte is 0x40, the code of @.
  const FieldCase cases[] = {
      {"plain", "abc", "abc"},
      {"empty", "", ""},
      {"comma", "a,b", "\"a,b\""},
      {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"CR LF kept inside quotes", "line1\r\nline2", "\"line1\r\nline2\""},
      {"lone LF", "a\nb", "\"a\nb\""},
      {"equals", "=1+1", "'=1+1"},
      {"plus", "+8613800000000", "'+8613800000000"},
      {"minus", "-5", "'-5"},
      {"at", "@SUM(A1)", "'@SUM(A1)"},
      {"formula with comma is guarded inside the quotes", "=HYPERLINK(\"x\",\"y\")",
       "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"formula mark later in the text", "a=b", "a=b"},
      {"leading blank is no formula", " =1", " =1"},
      {"double-byte text with trail byte like @", "\x81\x40", "\x81\x40"},
      {"Chinese", "张三，老客户", "张三，老客户"},
  };
  for (const FieldCase& c : cases) {
    std::string out;
    AppendCsvField(out, c.value);
    EXPECT_EQ(out, c.written) << c.what;
  }
}

TEST(CsvRecord, ReadsBackAsTheValuesWithFormulasGuarded) {
  const std::vector<std::vector<std::string>> records = {
      {"备注", "姓名", "手机", "记录", "绝对识别值"},
      {"he said \"ok\", then left", "", "=1+1", "first\r\nsecond\r\n2026-3-6/02:05\r\n", "key,1"},
      {"", "", "", "", ""},
      {"-", "@", "+", "\"", ",\r\n"},
  };
  std::string table;
  for (const auto& record : records) AppendCsvRecord(table, record.data(), record.size());
  const support::CsvTable read = support::ParseCsv(table);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.records.size(), records.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    ASSERT_EQ(read.records[r].size(), records[r].size()) << r;
    for (std::size_t f = 0; f < records[r].size(); ++f) {
      // The expected value adds the quote wherever LooksLikeFormula is true: "=1+1" reads back as
      // "'=1+1", while "key,1" comes back unchanged.
      const std::string expected = LooksLikeFormula(records[r][f]) ? "'" + records[r][f] : records[r][f];
      EXPECT_EQ(read.records[r][f], expected) << r << "," << f;
    }
  }
  EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
}

// Refused are a quote that is never closed, text after a closing quote, and a quote inside an
// unquoted field. An empty input is a valid table with no records.
TEST(CsvReader, RefusesWhatIsNoTable) {
  EXPECT_FALSE(support::ParseCsv("\"open").ok);
  EXPECT_FALSE(support::ParseCsv("\"a\"b").ok);
  EXPECT_FALSE(support::ParseCsv("a\"b").ok);
  EXPECT_TRUE(support::ParseCsv("").ok);
  EXPECT_TRUE(support::ParseCsv("").records.empty());
}

}  // namespace
