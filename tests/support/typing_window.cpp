/*
 * Builds a small top-level window holding one edit box, either on the calling thread or on a
 * thread of its own that owns the window and pumps its messages. The thread variant hands the
 * window handle back through an event before its constructor returns. Closing posts WM_CLOSE to
 * that thread; its loop destroys the window and the thread ends.
 */
#include "support/typing_window.h"

namespace support {

namespace {

LRESULT CALLBACK TypingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    // Every activation moves the focus to the edit box (id 1), so keystrokes sent to the window
    // land in the box.
    SetFocus(GetDlgItem(window, 1));
    // Returning without DefWindowProcA stops its default activation handling from moving the focus
    // back to the window itself.
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND CreateTypingWindow(const char* title, int left, int top, bool activate) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = TypingWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ChatDockTypingTestWindow";
  RegisterClassA(&windowClass);  // a second registration fails harmlessly
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW, left, top, 300, 120, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 280, 24, window,
                  reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, activate ? SW_SHOW : SW_SHOWNOACTIVATE);  // shown only now that its box exists
  return window;
}

TypingWindowThread::TypingWindowThread(const char* title, int left, int top, bool activate)
    : title_(title), left_(left), top_(top), activate_(activate) {
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  // Waits at most 5 s; if the thread has not signalled by then, window_ may still be null.
  WaitForSingleObject(ready_, 5000);
}

TypingWindowThread::~TypingWindowThread() {
  Close();
  CloseHandle(thread_);
  CloseHandle(ready_);
}

void TypingWindowThread::Close() {
  if (IsWindow(window_)) PostMessageA(window_, WM_CLOSE, 0, 0);
  // The wait runs even when the window is already gone, and it is capped at 5 s.
  WaitForSingleObject(thread_, 5000);
}

DWORD WINAPI TypingWindowThread::Run(void* self) {
  TypingWindowThread* owner = static_cast<TypingWindowThread*>(self);
  HWND window = CreateTypingWindow(owner->title_, owner->left_, owner->top_, owner->activate_);
  owner->window_ = window;
  SetEvent(owner->ready_);
  MSG message;
  // The loop also ends when GetMessageA returns 0 or -1, or when the window has been destroyed
  // some other way.
  while (IsWindow(window) && GetMessageA(&message, nullptr, 0, 0) > 0) {
    // WM_CLOSE is caught here instead of being dispatched, and DestroyWindow runs on the thread
    // that owns the window, which is the only thread that may destroy it.
    if (message.message == WM_CLOSE && message.hwnd == window) {
      DestroyWindow(window);
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

}  // namespace support
