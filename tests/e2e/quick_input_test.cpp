// The QuickInputWindow of a running ChatDock.exe, seen from outside: it opens with the ProfileWindow,
// lists the library and docks to the ProfileWindow's right edge; closing it ends the program with
// exit code 0, also while a keyword search is running.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/driver.h"
#include "app/quick_input_window.h"

namespace {

using e2e::ChatDockRun;

constexpr char kQuickInputCaption[] = "快捷输入";

// Sends LVM_GETITEMCOUNT with a two-second timeout that gives up on a hung window; a failed send
// returns -1, which never equals an expected count, so a hung list fails the check instead of
// stalling it.
int RowCount(HWND list) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return -1;
  return static_cast<int>(count);
}

// A failed GetWindowRect leaves the rectangle all zeros.
RECT RectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

TEST(QuickInputRun, OpensWithoutOwnerBesideTheProfileWindowWithTheLibraryListed) {
  ChatDockRun run;
  ASSERT_TRUE(run.folder().ok());
  // Two texts, one picture and one video, each one byte long: the four files should become the
  // main list's four rows.
  for (const std::string& file : {run.folder().textDir() + "\\a.txt", run.folder().textDir() + "\\b.txt",
                                  run.folder().pictureDir() + "\\p.png", run.folder().videoDir() + "\\v.mp4"}) {
    ASSERT_TRUE(e2e::WriteWholeFile(file, "x"));
  }
  ASSERT_TRUE(run.Start());
  HWND profile = run.WaitForProfileWindow();
  ASSERT_NE(profile, nullptr);
  HWND quick = e2e::WaitForTopLevelWindow(run.process().id(), kQuickInputCaption);
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(GetWindow(quick, GW_OWNER), nullptr);
  HWND mainList = e2e::FindControl(quick, QuickInputControlId(QuickControl::MainList));
  EXPECT_EQ(RowCount(mainList), 4);
  // Polled, since the QuickInputWindow may take its docked place only after it appears: its left
  // edge on the ProfileWindow's right edge and both tops equal.
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const RECT p = RectOf(profile);
    const RECT q = RectOf(quick);
    return q.left == p.right && q.top == p.top;
  }));
  const RECT q = RectOf(quick);
  EXPECT_EQ(q.right - q.left, 388);
  EXPECT_EQ(q.bottom - q.top, 800);
}

// The message and wParam are posted to the QuickInputWindow as they stand; whileSearching fills
// the library first so a search can still be running at the close.
struct CloseCase {
  const char* name;
  bool whileSearching;
  UINT message;
  WPARAM wParam;
};

// Lets gtest print a case by its name.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase kCloseCases[] = {
    {"CloseMessage", false, WM_CLOSE, 0},
    {"CloseBoxCommand", false, WM_SYSCOMMAND, SC_CLOSE},
    {"CloseMessageWhileSearching", true, WM_CLOSE, 0},
    {"CloseBoxCommandWhileSearching", true, WM_SYSCOMMAND, SC_CLOSE},
};

class ClosingQuickInputWindow : public testing::TestWithParam<CloseCase> {};

TEST_P(ClosingQuickInputWindow, EndsTheProgramWithExitCodeZero) {
  // Enough titles that a search over them lasts long enough to be caught while it runs.
  constexpr int kEntries = 5000;
  ChatDockRun run;
  ASSERT_TRUE(run.folder().ok());
  if (GetParam().whileSearching) {
    for (int i = 0; i < kEntries; ++i) {
      ASSERT_TRUE(e2e::WriteWholeFile(run.folder().textDir() + "\\k" + std::to_string(i) + ".txt", "x"));
    }
  }
  ASSERT_TRUE(run.Start());
  ASSERT_NE(run.WaitForProfileWindow(), nullptr);
  HWND quick = e2e::WaitForTopLevelWindow(run.process().id(), kQuickInputCaption);
  ASSERT_NE(quick, nullptr);
  if (GetParam().whileSearching) {
    HWND mainList = e2e::FindControl(quick, QuickInputControlId(QuickControl::MainList));
    HWND searchList = e2e::FindControl(quick, QuickInputControlId(QuickControl::SearchList));
    // Waits up to 30 seconds for the main list to hold every entry before searching.
    ASSERT_TRUE(e2e::WaitUntil([&] { return RowCount(mainList) == kEntries; }, 30000));
    // Every title matches "k": the search adds rows until its end. On a busy machine a search may
    // end before the test looks again; the keyword is then typed anew, starting a new search.
    HWND searchBox = e2e::FindControl(quick, QuickInputControlId(QuickControl::SearchBox));
    bool caughtRunning = false;
    for (int attempt = 0; attempt < 5 && !caughtRunning; ++attempt) {
      // Emptying the box first makes writing "k" again a change of text, which starts a new
      // search.
      ASSERT_TRUE(e2e::WriteText(searchBox, ""));
      ASSERT_TRUE(e2e::WriteText(searchBox, "k"));
      ASSERT_TRUE(e2e::WaitUntil([&] { return RowCount(searchList) > 0; }));
      // Fewer rows than entries means the search was still adding rows, e.g. 1200 of 5000.
      caughtRunning = RowCount(searchList) < kEntries;
    }
    ASSERT_TRUE(caughtRunning) << "each search ended before the window could be closed";
  }
  // Posted rather than sent, so the test never waits on the closing window's handler.
  PostMessageA(quick, GetParam().message, GetParam().wParam, 0);
  ASSERT_TRUE(run.process().WaitForExit(10000));
  EXPECT_EQ(run.process().exitCode(), 0u);
}

// Each instance is named by its case, e.g. the suffix CloseBoxCommandWhileSearching.
INSTANTIATE_TEST_SUITE_P(Ways, ClosingQuickInputWindow, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
