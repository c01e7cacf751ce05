#pragma once
// What the fuzz targets share: the input as a byte string, and a check that ends the run, as a
// finding, when a property of the code under test does not hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// libFuzzer takes the abort for a crash and keeps the input that caused it.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

// Splits the input at its zero bytes into at most `count` parts (the last keeps the rest).
inline void SplitAtZeros(const std::string& input, std::string* parts, std::size_t count) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = i + 1 == count ? std::string::npos : input.find('\0', start);
    if (start > input.size()) {
      parts[i].clear();
    } else {
      parts[i] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    start = end == std::string::npos ? input.size() + 1 : end + 1;
  }
}

}  // namespace fuzz
