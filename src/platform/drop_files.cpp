/*
 * Builds clipboard byte blocks: a zero-terminated text, and a DROPFILES header of five
 * little-endian 32-bit fields followed by a file list in ANSI or UTF-16, each path ended by a zero
 * and the list closed by one more.
 */
#include "platform/drop_files.h"

#include <cstdint>

namespace {

void AppendLe32(std::string& block, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendHeader(std::string& block, bool wideNames) {
  // pFiles is the offset of the first name from the block's start, where the names follow these
  // five fields.
  AppendLe32(block, static_cast<std::uint32_t>(kDropFilesHeaderSize));  // pFiles
  AppendLe32(block, 0);                                                 // pt.x
  AppendLe32(block, 0);                                                 // pt.y
  AppendLe32(block, 0);                                                 // fNC
  AppendLe32(block, wideNames ? 1 : 0);                                 // fWide
}

void AppendLe16(std::string& block, std::uint32_t unit) {
  block.push_back(static_cast<char>(unit & 0xFF));
  block.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// Where wchar_t holds whole code points (not on Windows), one beyond 16 bits becomes a surrogate pair.
void AppendUtf16(std::string& block, std::uint32_t character) {
  if (character > 0xFFFF) {
    // U+1F600 becomes 0xF600 here, and the pair is then 0xD83D, 0xDE00.
    character -= 0x10000;
    AppendLe16(block, 0xD800 + (character >> 10));
    AppendLe16(block, 0xDC00 + (character & 0x3FF));
  } else {
    AppendLe16(block, character);
  }
}

}  // namespace

std::string TextBlock(const std::string& text) {
  std::string block = text;
  block.push_back('\0');
  return block;
}

std::string DropFilesBlock(const std::vector<std::string>& paths) {
  std::string block;
  AppendHeader(block, false);
  for (const std::string& path : paths) {
    // A path is cut at its first embedded zero, which would otherwise end the name early and split
    // it into two list entries.
    block.append(path, 0, path.find('\0'));
    block.push_back('\0');
  }
  block.push_back('\0');
  return block;
}

std::string DropFilesBlockWide(const std::vector<std::wstring>& paths) {
  std::string block;
  AppendHeader(block, true);
  for (const std::wstring& path : paths) {
    for (wchar_t character : path.substr(0, path.find(L'\0'))) AppendUtf16(block, static_cast<std::uint32_t>(character));
    AppendLe16(block, 0);
  }
  AppendLe16(block, 0);
  return block;
}
