/*
 * Checks FillPlaceholders, which replaces the known names in braces with fields of ReplyValues, or
 * with the text after a bar when the field is empty, and copies every other byte as written. The
 * table covers fallbacks, unknown or unclosed names, values that look like placeholders, and
 * double-byte characters whose trail bytes equal a brace or a bar. The last test feeds millions of
 * open braces to show the text is read in one pass.
 */
#include "delivery/reply_placeholders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The date and time fields give {日期} as 2026-12-02 and {时间} as 07:04, each part padded to two
// digits.
ReplyValues Zhang() {
  ReplyValues values;
  values.remark = "老客户";
  values.name = "张三";
  values.mobile = "13800000000";
  values.year = 2026;
  values.month = 12;
  values.day = 2;
  values.hour = 7;
  values.minute = 4;
  return values;
}

// Clears only the three text fields, so date and time still fill in.
ReplyValues Nobody() {
  ReplyValues values = Zhang();
  values.remark.clear();
  values.name.clear();
  values.mobile.clear();
  return values;
}

struct FillCase {
  const char* what;
  std::string text;
  ReplyValues values;
  std::string filled;
};

// A value is inserted once and not scanned again, and a fallback ends at the first closing brace:
// {姓名|a}b} with no name gives a, then b}.
const FillCase kFillCases[] = {
    {"every name", "{备注}/{姓名}/{手机}/{日期}/{时间}", Zhang(), "老客户/张三/13800000000/2026-12-02/07:04"},
    {"the greeting", "您好{姓名|亲}，您的手机{手机}已登记", Zhang(), "您好张三，您的手机13800000000已登记"},
    {"fallback for an empty value", "您好{姓名|亲}，您的手机{手机}已登记", Nobody(), "您好亲，您的手机已登记"},
    {"fallback unused with a value", "{备注|无}", Zhang(), "老客户"},
    {"empty fallback", "a{姓名|}b", Nobody(), "ab"},
    {"fallback with Chinese and spaces", "{姓名|尊敬的 客户}", Nobody(), "尊敬的 客户"},
    {"no fallback gives empty", "[{手机}]", Nobody(), "[]"},
    {"a date is never empty", "{日期|今天}", Nobody(), "2026-12-02"},
    {"text without braces", "您好，请问有什么可以帮您？", Zhang(), "您好，请问有什么可以帮您？"},
    {"empty text", "", Zhang(), ""},
    {"unknown name stays", "{地址}{姓名}", Zhang(), "{地址}张三"},
    {"unknown name with a bar stays", "{地址|无}", Zhang(), "{地址|无}"},
    {"a name with more after it stays", "{姓名x}", Zhang(), "{姓名x}"},
    {"no closing brace", "您好{姓名", Zhang(), "您好{姓名"},
    {"no closing brace after a fallback bar", "{姓名|亲", Nobody(), "{姓名|亲"},
    {"a lone closing brace", "a}b", Zhang(), "a}b"},
    {"empty braces", "{}", Zhang(), "{}"},
    {"a brace before a placeholder", "{{姓名}}", Zhang(), "{张三}"},
    {"values are not filled again", "{姓名}", [] { ReplyValues v = Zhang(); v.name = "{手机}"; return v; }(),
     "{手机}"},
    {"the fallback ends at the first closing brace", "{姓名|a}b}", Nobody(), "ab}"},
    // The characters 81 7B, 81 7D and 81 7C end in bytes that look like braces and a bar.
    {"trail byte like an opening brace", "\x81\x7B姓名}", Zhang(), "\x81\x7B姓名}"},
    {"trail byte like a closing brace", "{姓名|\x81\x7D}", Nobody(), "\x81\x7D"},
    {"trail byte like a bar", "{姓名\x81\x7C亲}", Nobody(), "{姓名\x81\x7C亲}"},
    {"a lone lead byte at the end", "{姓名}\xB0", Zhang(), "张三\xB0"},
};

TEST(ReplyPlaceholders, FillsKnownNamesAndLeavesTheRestAsWritten) {
  for (const FillCase& c : kFillCases) {
    EXPECT_EQ(FillPlaceholders(c.text, c.values), c.filled) << c.what;
  }
}

TEST(ReplyPlaceholders, TextFullOfOpenBracesIsReadInOnePass) {
  // Quadratic work would take minutes here; the test tier's timeout would catch it.
  const std::string braces(2000000, '{');
  // One closing brace after two million opening ones: nothing matches, so the text comes back
  // unchanged.
  EXPECT_EQ(FillPlaceholders(braces + "}", Zhang()), braces + "}");
  std::string names;
  for (int i = 0; i < 200000; ++i) names += "{姓名|";
  // Each {姓名| waits for a closing brace that never comes, so all 200000 stay as written.
  EXPECT_EQ(FillPlaceholders(names, Nobody()), names);
}

}  // namespace
