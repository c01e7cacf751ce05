#pragma once
// Reading pictures and the clipboard back in tests.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // rows from the top
};

// The bitmap's size and its pixels as 32-bit BGRA.
BitmapPixels ReadBitmap(HBITMAP bitmap);

// Opens the clipboard, asking again for a while (the chat window's edit box opens it while it pastes).
bool OpenClipboardSoon(unsigned timeoutMs = 2000);

// The formats on the clipboard, in the order it lists them.
std::vector<UINT> ClipboardFormats();

// The bytes of a memory-block format on the clipboard, as many as the block holds (for CF_TEXT
// its zero byte included); empty when there is none.
std::string ClipboardBlock(UINT format);

// The CF_BITMAP on the clipboard, read as pixels (nothing when there is none).
BitmapPixels ClipboardBitmap();

// Replaces the clipboard content with one CF_TEXT block of the text and its zero byte.
bool PutTextOnClipboard(const std::string& text);

// Empties the clipboard.
bool EmptyTheClipboard();

}  // namespace support
