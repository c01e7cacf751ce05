/*
 * Splits and checks code page 936 paths the way the shell's path helpers read them. The path
 * functions cut the text at its first zero byte and step by GbkCharLength, so a trail byte that
 * equals a separator or dot is never read as one. TitleOf and FolderOf are built on FileNameOf and
 * ExtensionOf. IsPlainFileTitle walks the bytes itself, checking each lead/trail pair, and then
 * rejects device names.
 */
#include "common/file_names.h"

#include <cstddef>

#include "common/gbk_text.h"

namespace {

// The part of `text` that a C string would hold.
std::string UpToZeroByte(const std::string& text) { return text.substr(0, text.find('\0')); }

// The trail range includes 0x5C ("\") and 0x2E is below it, so a complete pair never ends in a dot
// or hides a separator after it.
bool IsGbkTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

bool IsForbiddenSingleByte(unsigned char byte) {
  if (byte < 0x20) return true;
  switch (byte) {
    case '\\': case '/': case ':': case '<': case '>': case '"': case '|': case '?': case '*':
      return true;
    default:
      return false;
  }
}

// Windows opens a device for these names whatever follows the first dot, and ignores spaces
// before that dot.
bool IsDeviceName(const std::string& title) {
  // Takes the text before the dot that FindOnCharBoundary returns; with no dot, substr keeps the
  // whole title.
  std::string base = title.substr(0, FindOnCharBoundary(title, "."));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  base = FoldAsciiCase(base);
  static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  for (const char* device : kDevices) {
    if (base == device) return true;
  }
  // Example: "lpt1 .txt" gives base "lpt1" once its spaces are trimmed, so it is a device. Any
  // digit 0 to 9 counts.
  return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const std::string text = UpToZeroByte(path);
  std::size_t nameStart = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += GbkCharLength(text, pos)) {
    const char c = text[pos];
    if (c != '\\' && c != '/' && c != ':') continue;
    // A separator at the end, or doubled, does not start a new name.
    if (pos + 1 < text.size() && text[pos + 1] != '\\' && text[pos + 1] != '/') nameStart = pos + 1;
  }
  return text.substr(nameStart);
}

std::string ExtensionOf(const std::string& path) {
  const std::string text = UpToZeroByte(path);
  std::size_t lastDot = std::string::npos;
  for (std::size_t pos = 0; pos < text.size(); pos += GbkCharLength(text, pos)) {
    const char c = text[pos];
    // A space also clears the dot, so "a.b c" has no extension.
    if (c == '\\' || c == ' ') {
      lastDot = std::string::npos;
    } else if (c == '.') {
      lastDot = pos;
    }
  }
  return lastDot == std::string::npos ? std::string() : text.substr(lastDot);
}

std::string TitleOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  // Example: "dir\readme" has an empty extension, so the title is "readme", the whole name.
  return name.substr(0, name.size() - ExtensionOf(name).size());
}

bool IsPlainFileTitle(const std::string& title) {
  if (title.empty()) return false;
  std::size_t lastChar = 0;
  for (std::size_t pos = 0; pos < title.size();) {
    const unsigned char byte = static_cast<unsigned char>(title[pos]);
    lastChar = pos;
    if (IsGbkLeadByte(byte)) {
      // A lead byte without a proper trail byte would swallow the "." of the extension.
      if (pos + 1 >= title.size() || !IsGbkTrailByte(static_cast<unsigned char>(title[pos + 1]))) {
        return false;
      }
      pos += 2;
      continue;
    }
    if (IsForbiddenSingleByte(byte)) return false;
    ++pos;
  }
  // lastChar is the start of the last character, so the second byte of a double-byte ending is
  // never taken for a dot or space.
  const char last = title[lastChar];
  if (last == '.' || last == ' ') return false;
  return !IsDeviceName(title);
}

std::string FolderOf(const std::string& path) {
  const std::string whole = UpToZeroByte(path);
  std::string folder = whole.substr(0, whole.size() - FileNameOf(whole).size());
  // Example: "C:\a\b.txt" gives "C:\a\" and then "C:\a". "C:\b.txt" keeps "C:\" because the byte
  // before its "\" is ":".
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
  return folder;
}
