/*
 * Reads pictures and the clipboard back for tests; each clipboard helper opens the clipboard with
 * retries, does its one read or write and closes it before returning, so none leaves it open.
 */
#include "support/pixels.h"

#include <algorithm>

#include "support/wait.h"

namespace support {

BitmapPixels ReadBitmap(HBITMAP bitmap) {
  BitmapPixels result;
  BITMAP info = {};
  // A null handle or a failed GetObjectA yields 0 × 0 and no pixels.
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return result;
  result.width = info.bmWidth;
  result.height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = result.width;
  // A negative height asks GetDIBits for top-down rows, whatever the bitmap's own row order.
  format.bmiHeader.biHeight = -result.height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  // Zero-filled to width × height × 4 bytes, e.g. 3 × 2 gives 24; 32-bit rows need no padding.
  result.bgra.assign(static_cast<std::size_t>(result.width) * result.height * 4, 0);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, result.height, result.bgra.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return result;
}

bool OpenClipboardSoon(unsigned timeoutMs) {
  return WaitUntil([] { return OpenClipboard(nullptr) != 0; }, timeoutMs);
}

std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> formats;
  if (!OpenClipboardSoon()) return formats;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) formats.push_back(format);
  CloseClipboard();
  return formats;
}

std::string ClipboardBlock(UINT format) {
  std::string bytes;
  if (!OpenClipboardSoon()) return bytes;
  HANDLE block = GetClipboardData(format);
  if (block) {
    const void* data = GlobalLock(block);
    if (data) bytes.assign(static_cast<const char*>(data), GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

BitmapPixels ClipboardBitmap() {
  BitmapPixels pixels;
  if (!OpenClipboardSoon()) return pixels;
  // Read before CloseClipboard, while the clipboard's handle is still usable.
  pixels = ReadBitmap(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
  CloseClipboard();
  return pixels;
}

bool PutTextOnClipboard(const std::string& text) {
  if (!OpenClipboardSoon()) return false;
  // Emptying makes this process the clipboard owner, which SetClipboardData needs.
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  bool ok = false;
  if (char* data = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
    std::copy(text.begin(), text.end(), data);
    data[text.size()] = '\0';
    GlobalUnlock(block);
    ok = SetClipboardData(CF_TEXT, block) != nullptr;
  }
  // Once SetClipboardData succeeds the clipboard holds the block, so it is freed only on failure.
  if (!ok && block) GlobalFree(block);
  CloseClipboard();
  return ok;
}

bool EmptyTheClipboard() {
  if (!OpenClipboardSoon()) return false;
  const bool ok = EmptyClipboard() != FALSE;
  CloseClipboard();
  return ok;
}

}  // namespace support
