// A double-click on a text entry of the main list, pasted and sent into a chat window of another
// thread: the time from the start of the double-click handler to the last key event (Enter up) as
// a low-level keyboard hook sees it, and to the end of the handler. Median and fastest of the runs,
// in milliseconds. The QuickInputWindow is brought back to the front before each run, as the
// user's double-click does.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/key_recorder.h"
#include "support/library_fixture.h"
#include "platform/text_convert.h"
#include "delivery/chat_delivery.h"
#include "app/quick_input_window.h"
#include "platform/keyboard.h"

namespace {

constexpr int kRuns = 25;

double Ms(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

LRESULT CALLBACK ChatProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    SetFocus(GetDlgItem(window, 1));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The chat window, with its input box, on a thread of its own.
DWORD WINAPI RunChat(void* out) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = ChatProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ChatDockBenchChat";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "chat", WS_OVERLAPPEDWINDOW, 20, 20, 300, 120, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 5, 280, 24, window,
                  reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  *static_cast<HWND*>(out) = window;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main() {
  library_test::TempLibrary library;
  library.AddFile("文本\\问候.txt", GbkToUtf8("您好，请问有什么可以帮您？"));
  HWND chat = nullptr;
  DWORD chatThread = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunChat, &chat, 0, &chatThread);
  library_test::WaitFor([&] { return chat != nullptr; });
  QuickInputLinks links;
  links.appDir = library.root();
  links.chatWindow = [&chat] { return chat; };
  HWND quick = CreateQuickInputWindow(links);
  support::KeyRecorder keys;
  if (!quick || !chat || !keys.ok()) {
    std::printf("set-up FAILED\n");
    return 1;
  }
  SendMessageA(QuickInputControl(quick, QuickControl::DirectSend), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(QuickInputControl(quick, QuickControl::Following), BM_SETCHECK, BST_CHECKED, 0);
  HWND mainList = QuickInputControl(quick, QuickControl::MainList);
  LVITEMA item = {};
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(mainList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));

  std::vector<double> toLastKey;
  std::vector<double> toHandlerEnd;
  for (int run = 0; run < kRuns; ++run) {
    if (!BringToForeground(quick, 3000)) continue;
    keys.Clear();
    const LONGLONG start = Now();
    NMITEMACTIVATE activate = {};
    activate.hdr.hwndFrom = mainList;
    activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(mainList));
    activate.hdr.code = NM_DBLCLK;
    SendMessageA(quick, WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
    const LONGLONG end = Now();
    const std::vector<support::KeyEvent> events = keys.events();
    if (events.size() != 6) continue;  // Ctrl, V, Enter: down and up each
    toLastKey.push_back(Ms(events.back().counter - start));
    toHandlerEnd.push_back(Ms(end - start));
  }
  std::printf("double-click to last keystroke (text entry): median %.2f ms, fastest %.2f ms (%zu of %d runs)\n",
              Median(toLastKey), toLastKey.empty() ? 0.0 : *std::min_element(toLastKey.begin(), toLastKey.end()),
              toLastKey.size(), kRuns);
  std::printf("whole double-click handler:                  median %.2f ms\n", Median(toHandlerEnd));
  DestroyWindow(quick);
  PostThreadMessageA(chatThread, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  return 0;
}
