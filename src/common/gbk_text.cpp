/*
 * Byte-level helpers for code page 936 text: each search and cut walks from byte 0 in steps of
 * GbkCharLength, so a match or cut lands only where a character starts, never on the trail byte of
 * a pair.
 */
#include "common/gbk_text.h"

bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::size_t GbkCharLength(const std::string& text, std::size_t pos) {
  // A lead byte counts as a pair only when a byte follows it, so no walk steps past the end.
  if (IsGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

std::string PrefixOnCharBoundary(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  while (end < limit) {
    const std::size_t next = end + GbkCharLength(text, end);
    // A pair that straddles the limit is left out: with limit 3 and a text of pairs, the cut falls
    // at 2.
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

std::size_t FindOnCharBoundary(const std::string& text, const std::string& part, std::size_t from) {
  if (from > text.size()) return std::string::npos;  // nothing starts after the end, not even ""
  std::size_t pos = 0;
  while (pos < from && pos < text.size()) pos += GbkCharLength(text, pos);
  for (; pos + part.size() <= text.size(); pos += GbkCharLength(text, pos)) {
    if (text.compare(pos, part.size(), part) == 0) return pos;
    if (pos == text.size()) break;
  }
  return std::string::npos;
}

bool ContainsOnCharBoundary(const std::string& text, const std::string& part) {
  return FindOnCharBoundary(text, part) != std::string::npos;
}

std::size_t FindPartOnCharBoundary(const std::string& text, const std::string& part) {
  std::size_t boundary = 0;  // a character start at or before the candidate
  for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
    while (boundary < pos) boundary += GbkCharLength(text, boundary);
    // A boundary that overshoots the candidate means the candidate sits on a trail byte, so the
    // next find carries on.
    if (boundary == pos) return pos;
  }
  return std::string::npos;
}

std::string FoldAsciiCase(const std::string& text) {
  std::string folded = text;
  for (std::size_t pos = 0; pos < folded.size();) {
    const std::size_t length = GbkCharLength(folded, pos);
    // Only single-byte characters are folded, so a trail byte in A to Z stays as it is.
    if (length == 1 && folded[pos] >= 'A' && folded[pos] <= 'Z') folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
    pos += length;
  }
  return folded;
}
