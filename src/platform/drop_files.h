#pragma once
// The memory blocks the delivery hands to the clipboard, as byte strings: the text block and the
// dropped-file list (a DROPFILES header followed by 8-bit names in the system code page, or by
// UTF-16 names).
#include <cstddef>
#include <string>
#include <vector>

// Size of the DROPFILES header; its first field points just past it.
inline constexpr std::size_t kDropFilesHeaderSize = 20;

// The CF_TEXT block: the n bytes of the text, then one zero byte (n + 1 bytes).
std::string TextBlock(const std::string& text);

// The CF_HDROP block: header (pFiles 20, pt 0,0, fNC 0, fWide 0, each 32-bit little-endian), then
// each path followed by a zero byte, then one more zero byte: 22 + L bytes for one path of L bytes.
// A path ends at its first zero byte, since a zero inside it would end the name there.
std::string DropFilesBlock(const std::vector<std::string>& paths);

// The CF_HDROP block with UTF-16 names: the same header with fWide 1, then each path as 16-bit
// little-endian units followed by a zero unit, then one more zero unit: 24 + 2L bytes for one
// path of L units. A path ends at its first zero character.
std::string DropFilesBlockWide(const std::vector<std::wstring>& paths);
