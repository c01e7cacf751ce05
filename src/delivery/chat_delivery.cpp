#include "delivery/chat_delivery.h"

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

}  // namespace

std::string ReadLibraryText(const std::string& path) {
  std::string bytes;
  if (!path.empty()) ReadWholeFile(path, &bytes);
  return Utf8ToGbk(bytes.substr(0, bytes.find('\0')));
}

bool DeliverToClipboard(const LibraryEntry& entry) {
  if (entry.kind == kKindText) return SetClipboardText(ReadLibraryText(entry.path));
  if (entry.kind == kKindPicture) return SetClipboardBitmap(ReadPictureFile(entry.path));
  if (entry.kind == kKindVideo) return SetClipboardFiles({entry.path});
  return false;
}

bool DeliverToClipboard(const LibraryEntry& entry, const ReplyValues& values) {
  if (entry.kind == kKindText) return SetClipboardText(FillPlaceholders(ReadLibraryText(entry.path), values));
  return DeliverToClipboard(entry);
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
