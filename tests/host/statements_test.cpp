#include "store/statements.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(Statements, QuoteFreeValuesGiveTheExactTexts) {
  EXPECT_EQ(InsertStatement("用户画像", "绝对识别值", "0123456789abcdef0123456789abcdef"),
            "insert into 用户画像 (绝对识别值) values ('0123456789abcdef0123456789abcdef')");
  EXPECT_EQ(UpdateStatement("用户画像", "备注", "绝对识别值", "张三", "老客户"),
            "update 用户画像 set 备注 ='老客户' where 绝对识别值 ='张三'");
  EXPECT_EQ(SelectStatement("用户画像", "绝对识别值", "张三"), "select * from 用户画像 where 绝对识别值='张三'");
}

TEST(Statements, EmptyValuesStandAsEmptyLiterals) {
  EXPECT_EQ(InsertStatement("T", "F", ""), "insert into T (F) values ('')");
  EXPECT_EQ(UpdateStatement("T", "F", "K", "", ""), "update T set F ='' where K =''");
  EXPECT_EQ(SelectStatement("T", "K", ""), "select * from T where K=''");
}

TEST(QuoteSqlValue, DoublesEveryQuoteAndLeavesAllElse) {
  EXPECT_EQ(QuoteSqlValue("O'Brien"), "O''Brien");
  EXPECT_EQ(QuoteSqlValue("'"), "''");
  EXPECT_EQ(QuoteSqlValue("''"), "''''");
  EXPECT_EQ(QuoteSqlValue("'a'"), "''a''");
  EXPECT_EQ(QuoteSqlValue("张三"), "张三");
  EXPECT_EQ(QuoteSqlValue("a\"b\\c;--\r\n"), "a\"b\\c;--\r\n");
  EXPECT_EQ(QuoteSqlValue(""), "");
  // 乗 is 0x81 0x5C: a trail byte is never a quote, so a character next to one stays whole.
  EXPECT_EQ(QuoteSqlValue("\x81\x5C'"), "\x81\x5C''");
}

// A statement read the way SQL reads it: the text outside the string literals, with each literal
// replaced by "?", and the literals' contents with '' taken as one quote.
struct ReadStatement {
  std::string skeleton;
  std::vector<std::string> literals;
  bool literalLeftOpen = false;
};

ReadStatement ReadAsSql(const std::string& statement) {
  ReadStatement read;
  for (std::size_t pos = 0; pos < statement.size(); ++pos) {
    if (statement[pos] != '\'') {
      read.skeleton += statement[pos];
      continue;
    }
    std::string literal;
    bool closed = false;
    for (++pos; pos < statement.size(); ++pos) {
      if (statement[pos] != '\'') {
        literal += statement[pos];
      } else if (pos + 1 < statement.size() && statement[pos + 1] == '\'') {
        literal += '\'';
        ++pos;
      } else {
        closed = true;
        break;
      }
    }
    read.skeleton += '?';
    read.literals.push_back(literal);
    if (!closed) read.literalLeftOpen = true;
  }
  return read;
}

struct HostileValue {
  const char* name;
  std::string value;
};

const HostileValue kHostileValues[] = {
    {"Apostrophe", "O'Brien"},
    {"ClosesLiteralAndDeletes", "x'); delete from 用户画像; --"},
    {"WidensTheWhereClause", "x' or '1'='1"},
    {"CommentsOutTheWhereClause", "x' where 1 --"},
    {"SetsAnotherField", "x', 姓名 ='y"},
    {"LoneQuote", "'"},
    {"DoubledQuote", "''"},
    {"TripledQuote", "'''"},
    {"QuoteAtBothEnds", "'a'"},
    {"BackslashBeforeQuote", "a\\'b"},
    {"ChineseAroundQuotes", "张三'李四''王五"},
    {"TrailByteBackslashBeforeQuote", "\x81\x5C'"},
    {"LineBreaksAndSemicolons", "a;\r\nb';\r\n--'"},
    {"DoubleQuotes", "\"x\"'\""},
};

void PrintTo(const HostileValue& c, std::ostream* os) { *os << c.name; }

class HostileValueTest : public testing::TestWithParam<HostileValue> {};

TEST_P(HostileValueTest, InsertKeepsItsShapeAndTheValueWhole) {
  const ReadStatement read = ReadAsSql(InsertStatement("用户画像", "绝对识别值", GetParam().value));
  EXPECT_FALSE(read.literalLeftOpen);
  EXPECT_EQ(read.skeleton, "insert into 用户画像 (绝对识别值) values (?)");
  EXPECT_EQ(read.literals, std::vector<std::string>{GetParam().value});
}

TEST_P(HostileValueTest, UpdateKeepsItsShapeWhetherInValueOrKey) {
  const std::string& hostile = GetParam().value;
  const ReadStatement inValue = ReadAsSql(UpdateStatement("用户画像", "备注", "绝对识别值", "key", hostile));
  EXPECT_FALSE(inValue.literalLeftOpen);
  EXPECT_EQ(inValue.skeleton, "update 用户画像 set 备注 =? where 绝对识别值 =?");
  EXPECT_EQ(inValue.literals, (std::vector<std::string>{hostile, "key"}));

  const ReadStatement inKey = ReadAsSql(UpdateStatement("用户画像", "备注", "绝对识别值", hostile, hostile));
  EXPECT_FALSE(inKey.literalLeftOpen);
  EXPECT_EQ(inKey.skeleton, "update 用户画像 set 备注 =? where 绝对识别值 =?");
  EXPECT_EQ(inKey.literals, (std::vector<std::string>{hostile, hostile}));
}

TEST_P(HostileValueTest, SelectKeepsItsShapeAndTheKeyWhole) {
  const ReadStatement read = ReadAsSql(SelectStatement("用户画像", "绝对识别值", GetParam().value));
  EXPECT_FALSE(read.literalLeftOpen);
  EXPECT_EQ(read.skeleton, "select * from 用户画像 where 绝对识别值=?");
  EXPECT_EQ(read.literals, std::vector<std::string>{GetParam().value});
}

INSTANTIATE_TEST_SUITE_P(Values, HostileValueTest, testing::ValuesIn(kHostileValues),
                         [](const testing::TestParamInfo<HostileValue>& info) { return std::string(info.param.name); });

}  // namespace
