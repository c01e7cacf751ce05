#include "delivery/chat_delivery.h"

#include <windows.h>
#include <commctrl.h>

#include "common/message_pump.h"
#include "common/program_state.h"
#include "common/text_convert.h"
#include "library/library_listing.h"
#include "library/listing_rules.h"
#include "library/quick_input_window.h"
#include "platform/clipboard.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/scoped.h"

namespace {

constexpr unsigned kFocusTimeoutMs = 500;

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  if (path.empty()) return bytes;
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    // Only the bytes before the first zero byte count; the rest need not be read.
    const std::string chunk(buffer, read);
    const std::size_t zero = chunk.find('\0');
    bytes.append(chunk, 0, zero);
    if (zero != std::string::npos) break;
  }
  return bytes;
}

bool IsTicked(QuickControl box) {
  HWND control = QuickInputControl(box);
  return control && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int SelectedRow(HWND list) {
  if (!list) return -1;
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string SelectedCell(QuickControl list, int column) {
  HWND control = QuickInputControl(list);
  return ListCellText(control, SelectedRow(control), column);
}

void SetBoxText(QuickControl box, const std::string& text) {
  HWND control = QuickInputControl(box);
  if (control) SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool IsExistingFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Once the chat window is in front, its thread moves the focus to its input box while handling
// the activation; keys that arrive before that go to the window itself. Waits for it a short while.
void AwaitFocusInside(HWND chat, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    // Read without attaching to the chat's input: attaching and detaching again can take the
    // foreground away from it.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(chat, nullptr), &info) && info.hwndFocus &&
        (info.hwndFocus == chat || IsChild(chat, info.hwndFocus))) {
      return;
    }
    if (GetTickCount64() >= deadline || GetForegroundWindow() != chat) return;
    PumpMessagesOnce();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// True while keys typed now would reach the chat window.
bool ChatIsInFront(HWND chat) { return chat && IsWindow(chat) && GetForegroundWindow() == chat; }

}  // namespace

std::string ReadLibraryText(const std::string& path) { return Utf8ToGbk(ReadFileBytes(path)); }

bool DeliverFile(const std::string& kind, const std::string& path) {
  if (kind == kKindText) return SetClipboardText(ReadLibraryText(path));
  if (kind == kKindPicture) return SetClipboardBitmap(ReadPictureFile(path));
  if (kind == kKindVideo) return SetClipboardFiles({path});
  return false;
}

bool DeliverEntry(const std::string& key) {
  if (key.empty()) return false;
  HWND mainList = QuickInputControl(QuickControl::MainList);
  if (!mainList) return false;
  const int count = static_cast<int>(SendMessageA(mainList, LVM_GETITEMCOUNT, 0, 0));
  int found = 0;  // a key that no row bears gives the top row
  for (int row = 0; row < count; ++row) {
    if (ListCellText(mainList, row, kColumnSerial) == key) {
      found = row;
      break;
    }
  }
  return DeliverFile(ListCellText(mainList, found, kColumnKind), ListCellText(mainList, found, kColumnPath));
}

bool PasteIntoChat(unsigned foregroundTimeoutMs) {
  HWND chat = g_state.currentChatWindow;
  if (!chat || !IsWindow(chat)) return false;
  // The double-click left the QuickInputWindow in front; keys typed before the chat window has
  // taken its place would go there instead.
  if (!BringToForeground(chat, foregroundTimeoutMs)) return false;
  AwaitFocusInside(chat, kFocusTimeoutMs);
  SendKey(VK_CONTROL, KeyMode::kDown);
  SendKey('V', KeyMode::kTap);
  SendKey(VK_CONTROL, KeyMode::kUp);
  // The pump pass inside the tap may have run anything, the user's clicks included: Enter goes
  // only where the paste went.
  if (IsTicked(QuickControl::DirectSend) && ChatIsInFront(chat)) SendKey(VK_RETURN, KeyMode::kTap);
  return true;
}

void MainListDoubleClick() {
  SetBoxText(QuickControl::TitleBox, SelectedCell(QuickControl::MainList, kColumnTitle));
  const bool delivered = DeliverEntry(SelectedCell(QuickControl::MainList, kColumnSerial));
  if (delivered && IsTicked(QuickControl::Following)) PasteIntoChat();
  SetBoxText(QuickControl::ContentBox, ReadLibraryText(SelectedCell(QuickControl::MainList, kColumnPath)));
}

void SearchListDoubleClick() {
  HWND searchList = QuickInputControl(QuickControl::SearchList);
  const int row = SelectedRow(searchList);
  SetBoxText(QuickControl::TitleBox, ListCellText(searchList, row, kColumnTitle));
  const std::string path = ListCellText(searchList, row, kColumnPath);
  SetBoxText(QuickControl::ContentBox, ReadLibraryText(path));
  // The row's serial number names the main-list row it was copied from, but a refresh since the
  // search may have given that number to another entry: the row's own path and kind are the entry
  // the user chose.
  const bool delivered = IsExistingFile(path) && DeliverFile(ListCellText(searchList, row, kColumnKind), path);
  if (delivered && IsTicked(QuickControl::Following)) PasteIntoChat();
}
