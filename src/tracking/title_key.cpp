/*
 * Works out a contact's key from a chat window's title. TitleKey checks that both group-chat
 * markers sit on the first line, reads the count between them, and cuts the title before the
 * rebuilt marker. Every search goes through FindOnCharBoundary, so a byte inside a double-byte
 * character never starts a match. LineIndexOf folds only ASCII letters.
 */
#include "tracking/title_key.h"

#include "common/gbk_text.h"

namespace {

// Lines split only at CR LF, so a lone LF stays inside its line.
const char kLineEnd[] = "\r\n";

// Copies the marker, putting '"' for each "#引号" from left to right. A marker without one comes
// back unchanged.
std::string ReplaceQuoteWord(const std::string& marker) {
  static const std::string word = "#引号";
  std::string replaced;
  std::size_t done = 0;
  for (std::size_t pos = FindOnCharBoundary(marker, word); pos != std::string::npos;
       pos = FindOnCharBoundary(marker, word, done)) {
    replaced.append(marker, done, pos - done);
    replaced += '"';
    done = pos + word.size();
  }
  replaced.append(marker, done, std::string::npos);
  return replaced;
}

}  // namespace

int LineIndexOf(const std::string& text, const std::string& part) {
  // Folding changes only single-byte letters, so positions and character starts stay put.
  const std::string folded = FoldAsciiCase(text);
  const std::string wanted = FoldAsciiCase(part);
  int line = 1;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = FindOnCharBoundary(folded, kLineEnd, start);
    if (end == std::string::npos) end = folded.size();
    // Searching a copy of just this line keeps a match from running across the line end.
    if (FindOnCharBoundary(folded.substr(start, end - start), wanted) != std::string::npos) return line;
    if (end == folded.size()) return 0;
    // Skips both bytes of CR LF.
    start = end + 2;
    ++line;
  }
}

// The right marker is searched only past the end of the left one. For example, ("张三等3个会话", "等",
// "个会话") gives "3".
std::string TextBetween(const std::string& text, const std::string& left, const std::string& right) {
  const std::string leftMarker = ReplaceQuoteWord(left);
  const std::string rightMarker = ReplaceQuoteWord(right);
  const std::size_t leftPos = FindOnCharBoundary(text, leftMarker);
  if (leftPos == std::string::npos) return std::string();
  const std::size_t start = leftPos + leftMarker.size();
  const std::size_t rightPos = FindOnCharBoundary(text, rightMarker, start);
  if (rightPos == std::string::npos) return std::string();
  return text.substr(start, rightPos - start);
}

std::string TextBefore(const std::string& text, const std::string& marker) {
  const std::size_t pos = FindOnCharBoundary(text, marker);
  if (pos == std::string::npos) return std::string();
  return text.substr(0, pos);
}

std::string TitleKey(const std::string& title) {
  static const std::string kWaitWord = "等";
  static const std::string kSessionsWord = "个会话";
  if (LineIndexOf(title, kWaitWord) != 1 || LineIndexOf(title, kSessionsWord) != 1) return title;
  const std::string between = TextBetween(title, kWaitWord, kSessionsWord);
  // "张三等3个会话": between is "3", the rebuilt marker is "等3个会话", and the text before it is "张三".
  return TextBefore(title, kWaitWord + between + kSessionsWord);
}
