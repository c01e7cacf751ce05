/*
 * Turns a "|"-separated filter into the zero-separated, double-zero-terminated bytes the file
 * dialogs read.
 */
#include "platform/dialog_filter.h"

std::string DialogFilterBytes(const std::string& filter) {
  std::string bytes;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = filter.find('|', start);
    bytes.append(filter, start, bar == std::string::npos ? std::string::npos : bar - start);
    bytes.push_back('\0');
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // The second zero ends the list: "a|b" gives a\0b\0\0.
  bytes.push_back('\0');
  return bytes;
}
