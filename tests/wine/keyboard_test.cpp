// Focus, activation and synthesised keys, on windows of this thread and of another thread (which
// stands for another program: the focus query must attach to its input).
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/wait.h"

namespace {

std::string TextOf(HWND window) {
  char buffer[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// A top-level window holding one edit box that takes the focus whenever the window is activated,
// as a messenger's input box does.
LRESULT CALLBACK TypingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    SetFocus(GetDlgItem(window, 1));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateTypingWindow(const char* title, int left) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = TypingWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ChatDockTypingTestWindow";
  RegisterClassA(&windowClass);  // a second registration fails harmlessly
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW, left, 100, 300, 120, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 280, 24, window,
                  reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOW);  // activated only now that its box exists
  return window;
}

// A typing window run by a thread of its own, with its own message loop.
class OtherThreadWindow {
 public:
  OtherThreadWindow() {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    WaitForSingleObject(ready_, 5000);
  }
  ~OtherThreadWindow() {
    PostMessageA(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }
  HWND window() const { return window_; }
  HWND edit() const { return GetDlgItem(window_, 1); }

 private:
  static DWORD WINAPI Run(void* self) {
    OtherThreadWindow* other = static_cast<OtherThreadWindow*>(self);
    other->window_ = CreateTypingWindow("other thread", 500);
    SetEvent(other->ready_);
    MSG message;
    while (IsWindow(other->window_) && GetMessageA(&message, nullptr, 0, 0) > 0) {
      if (message.message == WM_CLOSE && message.hwnd == other->window_) {
        DestroyWindow(other->window_);
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    return 0;
  }
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
};

class Keyboard : public testing::Test {
 protected:
  void SetUp() override { window_ = CreateTypingWindow("own thread", 100); }
  void TearDown() override { DestroyWindow(window_); }
  HWND edit() const { return GetDlgItem(window_, 1); }
  HWND window_ = nullptr;
};

TEST_F(Keyboard, ForegroundFocusIsTheFocusedBoxOfTheForegroundWindow) {
  ASSERT_TRUE(BringToForeground(window_, 3000));
  EXPECT_TRUE(support::WaitUntil([&] { return GetForegroundFocus() == edit(); }));
}

TEST_F(Keyboard, ForegroundFocusOfAnotherThreadsWindowIsFoundThroughItsInput) {
  OtherThreadWindow other;
  ASSERT_TRUE(BringToForeground(other.window(), 3000));
  EXPECT_TRUE(support::WaitUntil([&] { return GetForegroundFocus() == other.edit(); }));
  EXPECT_NE(GetFocus(), other.edit());  // this thread's own focus is not it
}

TEST_F(Keyboard, WaitingForANullOrClosedWindowEndsAtOnce) {
  EXPECT_FALSE(WaitForForeground(nullptr, 60000));
  HWND closed = CreateWindowExA(0, "STATIC", "closed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(closed);
  EXPECT_FALSE(WaitForForeground(closed, 60000));
  EXPECT_FALSE(BringToForeground(closed, 60000));
}

TEST_F(Keyboard, TappedKeysAndCtrlVReachTheFocusedBox) {
  ASSERT_TRUE(BringToForeground(window_, 3000));
  ASSERT_TRUE(support::WaitUntil([&] { return GetFocus() == edit(); }));
  SendKey('A', KeyMode::kTap);
  ASSERT_TRUE(support::WaitUntil([&] { return TextOf(edit()) == "a"; })) << TextOf(edit());

  ASSERT_TRUE(SetClipboardText("粘贴的文字"));
  SendKey(VK_CONTROL, KeyMode::kDown);
  SendKey('V', KeyMode::kTap);
  SendKey(VK_CONTROL, KeyMode::kUp);
  EXPECT_TRUE(support::WaitUntil([&] { return TextOf(edit()) == "a粘贴的文字"; })) << TextOf(edit());
}

TEST_F(Keyboard, CtrlVReachesAnotherThreadsWindowOnceItIsInFront) {
  OtherThreadWindow other;
  ASSERT_TRUE(SetClipboardText("发给别的窗口"));
  ASSERT_TRUE(BringToForeground(other.window(), 3000));
  SendKey(VK_CONTROL, KeyMode::kDown);
  SendKey('V', KeyMode::kTap);
  SendKey(VK_CONTROL, KeyMode::kUp);
  EXPECT_TRUE(support::WaitUntil([&] { return TextOf(other.edit()) == "发给别的窗口"; })) << TextOf(other.edit());
  EXPECT_EQ(TextOf(edit()), "");
}

}  // namespace
