#pragma once
// The order of the library listing: paths compared byte by byte.
#include <string>
#include <vector>

// Byte-wise comparison, each byte unsigned, letter case counting; a prefix orders first.
// Negative, zero or positive as `left` orders before, with or after `right`.
int ComparePathBytes(const std::string& left, const std::string& right);

// The paths in ascending byte order (equal paths keep their order).
std::vector<std::string> SortPathList(std::vector<std::string> paths);
