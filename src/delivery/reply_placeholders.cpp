#include "delivery/reply_placeholders.h"

#include <cstdio>

#include "common/gbk_text.h"

namespace {

std::string TwoDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

std::string DateText(const ReplyValues& values) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", values.year);
  return std::string(year) + "-" + TwoDigits(values.month) + "-" + TwoDigits(values.day);
}

const char* const kNames[] = {"备注", "姓名", "手机", "日期", "时间"};

std::string ValueOf(const std::string& name, const ReplyValues& values) {
  if (name == "备注") return values.remark;
  if (name == "姓名") return values.name;
  if (name == "手机") return values.mobile;
  if (name == "日期") return DateText(values);
  return TwoDigits(values.hour) + ":" + TwoDigits(values.minute);
}

// The first "}" on a character boundary at or after `from` (itself a boundary), or npos.
std::size_t FindClose(const std::string& text, std::size_t from) {
  for (std::size_t pos = from; pos < text.size(); pos += GbkCharLength(text, pos)) {
    if (text[pos] == '}') return pos;
  }
  return std::string::npos;
}

// The placeholder whose "{" is at `open` and whose "}" is at `close`: its filled text, or false
// when the braces hold no known name (alone, or followed by "|" and a fallback).
bool FillOne(const std::string& text, std::size_t open, std::size_t close, const ReplyValues& values,
             std::string* filled) {
  for (const std::string name : kNames) {
    const std::size_t after = open + 1 + name.size();
    if (after > close || text.compare(open + 1, name.size(), name) != 0) continue;
    if (after != close && text[after] != '|') continue;
    *filled = ValueOf(name, values);
    if (filled->empty() && after != close) *filled = text.substr(after + 1, close - after - 1);
    return true;
  }
  return false;
}

}  // namespace

std::string FillPlaceholders(const std::string& text, const ReplyValues& values) {
  std::string result;
  result.reserve(text.size());
  // The closing brace after the latest "{": found once for every "{" before it, so that a text full
  // of braces is still read in one pass.
  std::size_t close = 0;
  bool closeKnown = false;
  // Braces count only on character boundaries: "{", "|" and "}" are also trail bytes of 936.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    if (length == 1 && text[pos] == '{') {
      if (!closeKnown || (close != std::string::npos && close < pos)) {
        close = FindClose(text, pos + 1);
        closeKnown = true;
      }
      std::string filled;
      if (close != std::string::npos && FillOne(text, pos, close, values, &filled)) {
        result += filled;
        pos = close + 1;
        continue;
      }
    }
    result.append(text, pos, length);
    pos += length;
  }
  return result;
}
