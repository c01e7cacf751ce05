// Focus, activation and synthesised keys, on windows of this thread and of another thread (which
// stands for another program: the focus query must attach to its input).
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/typing_window.h"
#include "support/wait.h"

namespace {

std::string TextOf(HWND window) {
  char buffer[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// Another thread's typing window stands for another program's.
class OtherThreadWindow : public support::TypingWindowThread {
 public:
  OtherThreadWindow() : TypingWindowThread("other thread", 500, 100) {}
  HWND edit() const { return box(); }
};

class Keyboard : public testing::Test {
 protected:
  void SetUp() override { window_ = support::CreateTypingWindow("own thread", 100, 100); }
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
