// TitleKey and the title rules beneath it (LineIndexOf, TextBetween, TextBefore) on code page 936
// bytes. The input is split at zero bytes into a title and two markers. Besides the sanitizers:
// a key is always a beginning of its title, and every piece cut out of a text lies within it and
// starts on a character boundary.
#include "common/gbk_text.h"
#include "fuzz_check.h"
#include "tracking/title_key.h"

namespace {

bool IsCharStart(const std::string& text, std::size_t pos) {
  std::size_t at = 0;
  while (at < pos) at += GbkCharLength(text, at);
  return at == pos;
}

int LineCount(const std::string& text) {
  int lines = 1;
  for (std::size_t pos = FindOnCharBoundary(text, "\r\n"); pos != std::string::npos;
       pos = FindOnCharBoundary(text, "\r\n", pos + 2)) {
    ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string parts[3];
  fuzz::SplitAtZeros(fuzz::Bytes(data, size), parts, 3);
  const std::string& title = parts[0];
  const std::string& left = parts[1];
  const std::string& right = parts[2];

  const std::string key = TitleKey(title);
  fuzz::Require(title.compare(0, key.size(), key) == 0, "a key is a beginning of its title");
  fuzz::Require(IsCharStart(title, key.size()), "a key ends on a character boundary");

  const std::string before = TextBefore(title, left);
  fuzz::Require(title.compare(0, before.size(), before) == 0, "TextBefore gives a beginning of the text");
  if (!before.empty()) {
    fuzz::Require(IsCharStart(title, before.size()) && title.compare(before.size(), left.size(), left) == 0,
                  "TextBefore ends where the marker starts on a character boundary");
  }

  const std::string between = TextBetween(title, left, right);
  if (!between.empty()) fuzz::Require(title.find(between) != std::string::npos, "TextBetween cuts from the text");

  const int line = LineIndexOf(title, left);
  fuzz::Require(line >= 0 && line <= LineCount(title), "LineIndexOf names a line of the text or none");
  if (left.empty()) fuzz::Require(line == 1, "an empty part is on the first line");
  return 0;
}
