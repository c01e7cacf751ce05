#include "library/listing_rules.h"

#include "common/gbk_text.h"

#include <cstddef>

namespace {

// The part of `text` that a C string would hold.
std::string UpToZeroByte(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

int ComparePathBytes(const std::string& left, const std::string& right) {
  const std::size_t common = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t pos = 0; pos < common; ++pos) {
    const unsigned char a = static_cast<unsigned char>(left[pos]);
    const unsigned char b = static_cast<unsigned char>(right[pos]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

void InsertPathSorted(std::vector<std::string>& sorted, const std::string& path) {
  if (sorted.empty() || ComparePathBytes(path, sorted.back()) >= 0) {
    sorted.push_back(path);
    return;
  }
  if (ComparePathBytes(path, sorted.front()) <= 0) {
    sorted.insert(sorted.begin(), path);
    return;
  }
  // Here front < path < back: halve the range until `low` is the largest element below path.
  std::size_t low = 0;
  std::size_t high = sorted.size() - 1;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (ComparePathBytes(sorted[middle], path) < 0) {
      low = middle;
    } else {
      high = middle;
    }
  }
  sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(low + 1), path);
}

std::vector<std::string> SortPathList(const std::vector<std::string>& paths) {
  std::vector<std::string> sorted;
  sorted.reserve(paths.size());
  for (const std::string& path : paths) InsertPathSorted(sorted, path);
  return sorted;
}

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
  return name.substr(0, name.size() - ExtensionOf(name).size());
}

std::string KindOf(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  if (extension == ".txt") return kKindText;
  if (extension == ".mp4" || extension == ".MP4") return kKindVideo;
  return kKindPicture;
}
