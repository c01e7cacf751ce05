// What a tick and its lookups leave undone when nothing has changed: the provider context kept by
// Md5Hex, the executable names remembered per process, and a ProfileWindow that is not moved
// again while the pointer rests where it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/profile_window.h"
#include "platform/hash.h"
#include "platform/windows_query.h"
#include "support/standin_control.h"
#include "support/tracking_fixture.h"

namespace {

TEST(Md5Context, ReleasedContextIsAcquiredAgainAtTheNextHash) {
  const std::string bytes(80000, '\x5A');
  const std::string first = Md5Hex(bytes);
  ASSERT_EQ(first.size(), 32u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Md5Hex(bytes), first);
  ReleaseHashService();
  EXPECT_EQ(Md5Hex(bytes), first);
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  ReleaseHashService();
  ReleaseHashService();  // nothing held: nothing happens
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Position changes the ProfileWindow receives, counted by a hook on this thread.
int g_positionChanges = 0;
HWND g_watched = nullptr;
LRESULT CALLBACK CountPositionChanges(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->hwnd == g_watched && message->message == WM_WINDOWPOSCHANGING) ++g_positionChanges;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class QuietTick : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.Open());
    window_ = tracking_test::SharedProfileWindow();
    ASSERT_NE(window_, nullptr);
    g_watched = window_;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, CountPositionChanges, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    if (hook_) UnhookWindowsHookEx(hook_);
  }

  bool Start(standin::Process& process, const char* exeName, const char* className, int top) {
    const std::string folder = harness_.folder() + "\\" + exeName;
    standin::Options options;
    options.exeName = exeName;
    options.className = className;
    options.title = "微信";
    options.x = 340;
    options.y = top;
    options.width = 600;
    options.height = 170;
    return CreateDirectoryA(folder.c_str(), nullptr) && process.Start(folder, options);
  }

  static bool PointAt(HWND window) { return tracking_test::PointIntoClient(window); }

  tracking_test::TrackerHarness harness_;
  HWND window_ = nullptr;
  HHOOK hook_ = nullptr;
};

TEST_F(QuietTick, RestingPointerTakesNoSnapshotAndMovesNothing) {
  standin::Process chat, stranger;
  ASSERT_TRUE(Start(chat, "WeChat.exe", "WeChatMainWndForPC", 0));
  ASSERT_TRUE(Start(stranger, "Notepad.exe", "Notepad", 380));

  // Before any messenger: the first tick over another program finds its name by a snapshot and
  // switches always-on-top off; the ticks after it look nothing up and change nothing.
  ASSERT_TRUE(PointAt(stranger.window()));
  RunTrackingTick(window_);
  EXPECT_EQ(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  unsigned snapshots = ProcessSnapshotsTaken();
  g_positionChanges = 0;
  for (int i = 0; i < 5; ++i) RunTrackingTick(window_);
  EXPECT_EQ(ProcessSnapshotsTaken(), snapshots);
  EXPECT_EQ(g_positionChanges, 0);

  // A messenger: the window docks once, beside the chat, and stays there untouched.
  ASSERT_TRUE(PointAt(chat.window()));
  RunTrackingTick(window_);
  EXPECT_NE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  RECT chatRect, docked;
  ASSERT_TRUE(GetWindowRect(chat.window(), &chatRect));
  ASSERT_TRUE(GetWindowRect(window_, &docked));
  EXPECT_EQ(docked.left, chatRect.right);  // its top is wherever the work area lets it be
  g_positionChanges = 0;
  for (int i = 0; i < 5; ++i) RunTrackingTick(window_);
  EXPECT_EQ(g_positionChanges, 0);

  // Back over the program seen before: its name is remembered, no snapshot is taken.
  snapshots = ProcessSnapshotsTaken();
  ASSERT_TRUE(PointAt(stranger.window()));
  for (int i = 0; i < 5; ++i) RunTrackingTick(window_);
  EXPECT_EQ(ProcessSnapshotsTaken(), snapshots);
  EXPECT_EQ(g_positionChanges, 0);

  // Moved away by someone else, the window is docked again at the next tick.
  SetWindowPos(window_, nullptr, docked.left + 7, docked.top + 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RunTrackingTick(window_);
  RECT again;
  ASSERT_TRUE(GetWindowRect(window_, &again));
  EXPECT_EQ(again.left, docked.left);
  EXPECT_EQ(again.top, docked.top);
}

TEST(ProcessNames, EachProcessTakesOneSnapshotAndKeepsItsName) {
  support::TempFolder folder("chatdock-names");
  standin::Options options;
  options.exeName = "DingTalk.exe";
  options.className = "StandardFrame_DingTalk";
  options.title = "钉钉";
  options.x = 340;
  options.y = 200;
  options.width = 300;
  options.height = 100;
  for (int run = 0; run < 2; ++run) {
    // A process of its own each time: a new id, or the old id with a new creation time.
    standin::Process process;
    ASSERT_TRUE(process.Start(folder.path(), options));
    const unsigned before = ProcessSnapshotsTaken();
    EXPECT_EQ(ProcessExeName(process.window()), "DingTalk.exe");
    EXPECT_EQ(ProcessSnapshotsTaken(), before + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ProcessExeName(process.window()), "DingTalk.exe");
    EXPECT_EQ(ProcessSnapshotsTaken(), before + 1);
  }
  EXPECT_EQ(ProcessExeName(nullptr), "");
}

}  // namespace
