#include "app/quick_input_window_keys.h"

#include <commctrl.h>

#include "app/library_list_view.h"
#include "platform/window_kit.h"
#include "platform/windows_query.h"
#include "tracking/messengers.h"

namespace {

constexpr int kF2HotKey = 1;
constexpr UINT kReplyKeysPeriod = 100;
constexpr UINT_PTR kKeywordBoxSubclass = 1;

void UpdateForeground(ReplyKeysState& keys) {
  HWND front = GetForegroundWindow();
  DWORD process = 0;
  if (front) GetWindowThreadProcessId(front, &process);
  if (front == keys.foreground && process == keys.foregroundProcess) return;
  keys.foreground = front;
  keys.foregroundProcess = process;
  keys.messengerInFront = front && IsMessengerWindow(ProcessExeName(front), WindowClassName(front));
}

// F2 belongs to ChatDock only while a messenger window is in front; every other program keeps it.
void OnReplyKeysTimer(QuickInputState& state) {
  ReplyKeysState& keys = state.replyKeys;
  UpdateForeground(keys);
  if (keys.messengerInFront && !keys.hotKeyRegistered) {
    // Another program may hold F2: asked again on the next tick.
    keys.hotKeyRegistered = RegisterHotKey(state.window, kF2HotKey, 0, VK_F2) != 0;
  } else if (!keys.messengerInFront && keys.hotKeyRegistered) {
    UnregisterHotKey(state.window, kF2HotKey);
    keys.hotKeyRegistered = false;
  }
}

void OnF2(QuickInputState& state) {
  HWND front = GetForegroundWindow();
  if (front && front != state.window) state.replyKeys.returnTo = front;
  if (IsIconic(state.window)) ShowWindow(state.window, SW_RESTORE);
  SetForegroundWindow(state.window);
  HWND box = state.Control(QuickControl::SearchBox);
  SetFocus(box);
  SendMessageA(box, EM_SETSEL, 0, -1);
}

bool KeywordEmpty(const QuickInputState& state) {
  return GetWindowTextLengthA(state.Control(QuickControl::SearchBox)) == 0;
}

// The list the keys move through: the search list, or the main list while there is no keyword.
HWND ListOfKeys(const QuickInputState& state) {
  return state.Control(KeywordEmpty(state) ? QuickControl::MainList : QuickControl::SearchList);
}

void MoveSelection(HWND list, int step) {
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  if (count <= 0) return;
  const int current = SelectedRow(list);
  int next = current < 0 ? 0 : current + step;
  if (next < 0) next = 0;
  if (next >= count) next = count - 1;
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(&item));
  SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), FALSE);
}

// The chat to go back to: the messenger window F2 came from, else the tracked chat window.
HWND ChatToReturnTo(const QuickInputState& state) {
  if (state.replyKeys.returnTo && IsWindow(state.replyKeys.returnTo)) return state.replyKeys.returnTo;
  const WindowHandle chat = state.links.chatWindow ? state.links.chatWindow() : nullptr;
  return IsLiveWindow(chat) ? static_cast<HWND>(chat) : nullptr;
}

// The messenger window F2 came from is the way back once: later the tracked chat is.
void GoBackToChat(QuickInputState& state) {
  if (HWND chat = ChatToReturnTo(state)) SetForegroundWindow(chat);
  state.replyKeys.returnTo = nullptr;
}

// Enter: the selected entry goes out exactly as its double-click sends it; a paste has put the
// chat window in front, and without one (no "置顶跟随") the chat comes back all the same.
void OnEnter(QuickInputState& state) {
  const bool search = !KeywordEmpty(state);
  HWND list = ListOfKeys(state);
  if (SelectedRow(list) < 0) return;  // nothing chosen: no stale clipboard is pasted
  const HWND window = state.window;
  if (search) {
    OnSearchListDoubleClick(state);
  } else {
    OnMainListDoubleClick(state);
  }
  // The delivery dispatched messages: the window may have gone.
  QuickInputState* still = WindowState<QuickInputState>(window);
  if (!still) return;
  if (GetForegroundWindow() == window) GoBackToChat(*still);
  still->replyKeys.returnTo = nullptr;
}

LRESULT CALLBACK KeywordBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  QuickInputState& state = *reinterpret_cast<QuickInputState*>(data);
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        MoveSelection(ListOfKeys(state), wParam == VK_DOWN ? 1 : -1);
        return 0;
      }
      if (wParam == VK_RETURN) {
        OnEnter(state);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        GoBackToChat(state);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of Enter and Esc, already taken: no beep.
      if (wParam == '\r' || wParam == 27) return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, KeywordBoxProc, kKeywordBoxSubclass);
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void StartReplyKeys(QuickInputState& state) {
  SetWindowSubclass(state.Control(QuickControl::SearchBox), KeywordBoxProc, kKeywordBoxSubclass,
                    reinterpret_cast<DWORD_PTR>(&state));
  SetTimer(state.window, kReplyKeysTimer, kReplyKeysPeriod, nullptr);
}

bool OnReplyKeysMessage(QuickInputState& state, UINT message, WPARAM wParam) {
  if (message == WM_TIMER && wParam == kReplyKeysTimer) {
    OnReplyKeysTimer(state);
    return true;
  }
  if (message == WM_HOTKEY && wParam == kF2HotKey) {
    OnF2(state);
    return true;
  }
  return false;
}

void StopReplyKeys(QuickInputState& state) {
  KillTimer(state.window, kReplyKeysTimer);
  if (state.replyKeys.hotKeyRegistered) UnregisterHotKey(state.window, kF2HotKey);
  state.replyKeys.hotKeyRegistered = false;
}
