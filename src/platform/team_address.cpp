/*
 * Decides whether a text names a PostgreSQL server and takes the first line out of a server file's
 * bytes.
 */
#include "platform/team_address.h"

bool LooksLikeConnectionString(const std::string& text) {
  if (text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0) return true;
  const std::size_t start = text.find_first_not_of(' ');
  const std::size_t equals = text.find('=');
  // There must be at least one character before the first '=', and each must be a letter,
  // underscore or space: "host=x" passes, but "C:\a=b" fails at ':'.
  if (start == std::string::npos || equals == std::string::npos || equals == start) return false;
  for (std::size_t i = start; i < equals; ++i) {
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ' ')) return false;
  }
  return true;
}

std::string FirstLineOfServerFile(const std::string& bytes, bool* utf8) {
  static const std::string kUtf8Mark = "\xEF\xBB\xBF";
  *utf8 = bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0;
  const std::size_t start = *utf8 ? kUtf8Mark.size() : 0;
  // Either CR or LF ends the line, so CRLF and LF files give the same line; with no line break the
  // rest of the bytes is the line.
  const std::size_t end = bytes.find_first_of("\r\n", start);
  std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}
