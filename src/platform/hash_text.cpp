#include "platform/hash.h"

std::string DigestToLowerHex(const unsigned char* digest, std::size_t length) {
  if (digest == nullptr) return std::string();
  // Mapped through capitals and then folded, the way the keys already stored were made.
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0F];
  }
  for (char& c : hex) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return hex;
}
