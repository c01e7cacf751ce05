#include "platform/drop_files.h"

#include <cstdint>

namespace {

void AppendLe32(std::string& block, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

std::string TextBlock(const std::string& text) {
  std::string block = text;
  block.push_back('\0');
  return block;
}

std::string DropFilesBlock(const std::vector<std::string>& paths) {
  std::string block;
  AppendLe32(block, static_cast<std::uint32_t>(kDropFilesHeaderSize));  // pFiles
  AppendLe32(block, 0);                                                 // pt.x
  AppendLe32(block, 0);                                                 // pt.y
  AppendLe32(block, 0);                                                 // fNC
  AppendLe32(block, 0);                                                 // fWide: 8-bit names
  for (const std::string& path : paths) {
    block.append(path, 0, path.find('\0'));
    block.push_back('\0');
  }
  block.push_back('\0');
  return block;
}
