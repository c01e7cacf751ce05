#pragma once
// Placeholders in text replies, filled at delivery with the values of the contact on show and the
// moment of the delivery: {备注}, {姓名}, {手机}, {日期} (2026-12-12) and {时间} (17:14).
// {姓名|您} gives the text after "|" when the value is empty. An unknown name in braces, or a
// brace without a closing one, stays as written. Texts are code page 936 byte strings.
#include <string>

struct ReplyValues {
  std::string remark;  // empty for no contact on show
  std::string name;
  std::string mobile;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

std::string FillPlaceholders(const std::string& text, const ReplyValues& values);
