#include "delivery/chat_delivery.h"

#include <thread>

#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/text_convert.h"
#include "platform/windows_query.h"

namespace {

constexpr unsigned kFocusTimeoutMs = 500;
// Times the chat window is brought forward again when a window activated just before took the
// front back while the activation settled.
constexpr int kForegroundAttempts = 3;
constexpr unsigned char kControlKey = 0x11;  // VK_CONTROL
constexpr unsigned char kReturnKey = 0x0D;   // VK_RETURN

// The text up to its last whole UTF-8 sequence, converted.
std::string CompleteUtf8ToGbk(const std::string& bytes) {
  // A UTF-8 sequence cut at the end is dropped whole.
  std::size_t end = bytes.size();
  std::size_t start = end;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) --start;
  if (start > 0) {
    const unsigned char lead = static_cast<unsigned char>(bytes[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > 1 && end - (start - 1) < length) end = start - 1;
  }
  return Utf8ToGbk(bytes.substr(0, end));
}

}  // namespace

bool TryReadLibraryText(const std::wstring& path, std::string* text) {
  std::string bytes;
  const bool ok = ReadWholeFileWide(path, &bytes);
  *text = ok ? Utf8ToGbk(bytes.substr(0, bytes.find('\0'))) : std::string();
  return ok;
}

std::string ReadLibraryText(const std::wstring& path) {
  std::string text;
  TryReadLibraryText(path, &text);
  return text;
}

LibraryTextStart ReadLibraryTextStart(const std::wstring& path, std::size_t limitBytes) {
  LibraryTextStart start;
  std::string bytes;
  if (!ReadFileStartWide(path, limitBytes + 1, &bytes)) return start;
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  start.whole = bytes.size() <= limitBytes;
  if (!start.whole) bytes.resize(limitBytes);
  return {CompleteUtf8ToGbk(bytes), start.whole};
}

void ReadLibraryTextInBackground(const std::wstring& path, std::function<void(std::string text, bool ok)> done) {
  std::thread([path, done = std::move(done)] {
    std::string text;
    const bool ok = TryReadLibraryText(path, &text);
    done(std::move(text), ok);
  }).detach();
}

std::wstring RealPathOf(const LibraryEntry& entry) {
  return entry.widePath.empty() ? GbkToWide(entry.path) : entry.widePath;
}

// What could not be read is not delivered: the clipboard keeps what the user had on it.
bool DeliverToClipboard(const LibraryEntry& entry) {
  if (entry.kind == kKindText) {
    std::string text;
    return TryReadLibraryText(RealPathOf(entry), &text) && SetClipboardText(text);
  }
  if (entry.kind == kKindPicture) {
    std::string bytes;
    return ReadPictureFileWide(RealPathOf(entry), &bytes) && SetClipboardBitmap(bytes);
  }
  if (entry.kind == kKindVideo) return SetClipboardFilesWide({RealPathOf(entry)});
  return false;
}

bool DeliverTextToClipboard(const std::string& text) { return SetClipboardText(text); }

bool DeliverToClipboard(const LibraryEntry& entry, const ReplyValues& values) {
  if (entry.kind != kKindText) return DeliverToClipboard(entry);
  std::string text;
  return TryReadLibraryText(RealPathOf(entry), &text) && SetClipboardText(FillPlaceholders(text, values));
}

bool PasteIntoChat(WindowHandle chat, bool send, unsigned foregroundTimeoutMs) {
  if (!IsLiveWindow(chat)) return false;
  // The double-click left the QuickInputWindow in front; keys typed before the chat window has
  // taken its place would go there instead.
  bool settled = false;
  for (int attempt = 0; attempt < kForegroundAttempts && !settled; ++attempt) {
    if (!BringToForeground(chat, foregroundTimeoutMs)) return false;
    WaitForFocusInside(chat, kFocusTimeoutMs);
    settled = WaitForInputTakenIn(chat, kFocusTimeoutMs);
  }
  if (!settled) return false;
  SendKey(kControlKey, KeyMode::kDown);
  SendKey('V', KeyMode::kTap);
  SendKey(kControlKey, KeyMode::kUp);
  // The pump pass inside the tap may have run anything, the user's clicks included: Enter goes
  // only where the paste went.
  if (send && IsForegroundWindow(chat)) SendKey(kReturnKey, KeyMode::kTap);
  return true;
}
