#include "platform/clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/drop_files.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/scoped.h"
#include "platform/text_convert.h"

namespace {

constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenRetryMs = 10;

// Another program may hold the clipboard open for a moment (a clipboard viewer reading what was
// just set, for instance): ask again a few times. An owner that no longer exists is dropped.
bool OpenClipboardPatiently(HWND owner) {
  for (int attempt = 0;; ++attempt) {
    if (OpenClipboard(owner)) return true;
    if (owner && !IsWindow(owner)) {
      owner = nullptr;
      continue;
    }
    if (attempt + 1 >= kOpenAttempts) return false;
    Sleep(kOpenRetryMs);
  }
}

ScopedGlobal BlockWith(const std::string& bytes, UINT flags) {
  ScopedGlobal block(GlobalAlloc(flags, bytes.size()));
  if (!block) return block;
  ScopedGlobalLock lock(block.get());
  if (!lock.get()) return ScopedGlobal();
  std::memcpy(lock.get(), bytes.data(), bytes.size());
  return block;
}

// Empties the clipboard and hands it the block; the block stays the caller's when refused.
bool HandBlockToClipboard(UINT format, ScopedGlobal& block, HWND owner) {
  if (!block || !OpenClipboardPatiently(owner)) return false;
  EmptyClipboard();
  const bool taken = SetClipboardData(format, block.get()) != nullptr;
  if (taken) block.release();
  CloseClipboard();
  return taken;
}

}  // namespace

bool SetClipboardText(const std::string& text) {
  ScopedGlobal block = BlockWith(TextBlock(text), GMEM_MOVEABLE);
  return HandBlockToClipboard(CF_TEXT, block, GetForegroundWindow());
}

bool SetClipboardBitmap(const std::string& bytes) {
  // A file that is no picture leaves the clipboard alone: what the user had there is not lost,
  // and no null handle announces a delayed rendering the owner never does.
  ScopedBitmap bitmap(DecodePicture(bytes));
  if (!bitmap || !OpenClipboardPatiently(GetForegroundFocus())) return false;
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_BITMAP, bitmap.get()) != nullptr;
  if (taken) bitmap.release();
  CloseClipboard();
  return taken;
}

bool SetClipboardFiles(const std::vector<std::string>& paths) {
  ScopedGlobal block = BlockWith(DropFilesBlock(paths), GMEM_MOVEABLE | GMEM_ZEROINIT);
  return HandBlockToClipboard(CF_HDROP, block, nullptr);
}

namespace {

// Whether code page 936 spells the path exactly, so that it can go as an 8-bit name.
bool SpeltInGbk(const std::wstring& path) { return GbkToWide(WideToGbk(path)) == path; }

}  // namespace

bool SetClipboardFilesWide(const std::vector<std::wstring>& paths) {
  bool eightBit = true;
  std::vector<std::string> gbkPaths;
  for (const std::wstring& path : paths) {
    eightBit = eightBit && SpeltInGbk(path);
    gbkPaths.push_back(WideToGbk(path));
  }
  if (eightBit) return SetClipboardFiles(gbkPaths);
  ScopedGlobal block = BlockWith(DropFilesBlockWide(paths), GMEM_MOVEABLE | GMEM_ZEROINIT);
  return HandBlockToClipboard(CF_HDROP, block, nullptr);
}
