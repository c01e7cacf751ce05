/*
 * Orders library paths by raw byte values, with no locale or letter-case folding.
 */
#include "library/listing_rules.h"

#include <algorithm>
#include <cstddef>

int ComparePathBytes(const std::string& left, const std::string& right) {
  const std::size_t common = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t pos = 0; pos < common; ++pos) {
    // Compared as unsigned, bytes 0x80 and up, such as code page 936 lead bytes, order after every
    // ASCII byte.
    const unsigned char a = static_cast<unsigned char>(left[pos]);
    const unsigned char b = static_cast<unsigned char>(right[pos]);
    if (a != b) return a < b ? -1 : 1;
  }
  // Equal up to the shorter length: the shorter path orders first, so "a" precedes "ab".
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

std::vector<std::string> SortPathList(std::vector<std::string> paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& left, const std::string& right) { return ComparePathBytes(left, right) < 0; });
  return paths;
}
