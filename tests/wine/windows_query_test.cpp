#include "platform/windows_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/standin_control.h"

namespace {

// Top-level windows of this process with a chosen class and title, gone at the end of the test.
class OwnWindows {
 public:
  // Destroys only the windows still alive, so a test may destroy one itself first. Registered
  // classes stay registered, and a later Open with the same class name reuses them.
  ~OwnWindows() {
    for (HWND window : windows_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
  }
  // WS_EX_TOPMOST with WS_EX_NOACTIVATE keeps the windows above others without taking the focus. A
  // failed creation returns null, and that null is still recorded; the destructor's IsWindow check
  // skips it.
  HWND Open(const std::string& className, const std::string& title, int x = 0, int y = 0, int width = 100,
            int height = 60, DWORD style = WS_POPUP) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className.c_str();
    RegisterClassA(&windowClass);  // fails harmlessly when the class is there already
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, className.c_str(), title.c_str(), style, x, y,
                                  width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    windows_.push_back(window);
    return window;
  }

 private:
  std::vector<HWND> windows_;
};

struct ExeNameCase {
  const char* exeName;
};

class ProcessExeNameOfStandin : public ::testing::TestWithParam<ExeNameCase> {};

// The executable name must come back exactly as the process was started, letter case included
// ("qq.exe" and "QQ.exe" are separate cases).
TEST_P(ProcessExeNameOfStandin, IsTheExecutableFileNameExactly) {
  standin::TempFolder folder;
  standin::Options options;
  options.exeName = GetParam().exeName;
  options.className = "TXGuiFoundation";
  options.title = "张三";
  options.width = 300;
  options.height = 120;
  standin::Process messenger;
  ASSERT_TRUE(messenger.Start(folder.path(), options));

  EXPECT_EQ(ProcessExeName(messenger.window()), GetParam().exeName);
  EXPECT_EQ(WindowClassName(messenger.window()), "TXGuiFoundation");
  EXPECT_EQ(WindowTitle(messenger.window()), "张三");
}

INSTANTIATE_TEST_SUITE_P(Messengers, ProcessExeNameOfStandin,
                         ::testing::Values(ExeNameCase{"WeChat.exe"}, ExeNameCase{"qq.exe"}, ExeNameCase{"QQ.exe"},
                                           ExeNameCase{"AliIM.exe"}, ExeNameCase{"DingTalk.exe"}));

TEST(ProcessExeName, NullOrClosedWindowHasNoProcess) {
  OwnWindows windows;
  HWND closed = windows.Open("QueryTestClosed", "closed");
  DestroyWindow(closed);

  EXPECT_EQ(ProcessExeName(nullptr), "");
  EXPECT_EQ(ProcessExeName(closed), "");
  // A live window of this process gives the test program's own executable name.
  EXPECT_EQ(ProcessExeName(windows.Open("QueryTestOwn", "own")), "wine_tests.exe");
}

TEST(WindowClassName, KeepsAtMostFortyNineCharacters) {
  OwnWindows windows;
  const std::string longName(60, 'K');
  HWND window = windows.Open(longName, "long");
  ASSERT_NE(window, nullptr);

  // A 60-letter class name comes back as its first 49 letters.
  EXPECT_EQ(WindowClassName(window), longName.substr(0, 49));
  EXPECT_EQ(WindowClassName(nullptr), "");
}

TEST(WindowTitle, ReadsTheWholeTitleAndNothingForNoWindow) {
  OwnWindows windows;
  // A title of more than 300 characters must come back whole, and an empty title and a null window
  // both give "".
  const std::string title = "阿里旺旺 - 张三 (O'Brien) " + std::string(300, 'x');
  EXPECT_EQ(WindowTitle(windows.Open("QueryTestTitle", title)), title);
  EXPECT_EQ(WindowTitle(windows.Open("QueryTestTitle", "")), "");
  EXPECT_EQ(WindowTitle(nullptr), "");
}

struct TitledCase {
  const char* name;
  // A null entry opens no window, so a case can have fewer than three windows.
  const char* titles[3];  // windows of the class, in creation order
  const char* part;
  // -1 means FindTitledWindow must return null.
  int expected;  // index into titles, or -1 for no window
};

const TitledCase kTitledCases[] = {
    {"FirstWindowWhoseTitleHoldsThePart", {"其他窗口", "阿里旺旺 - 张三", "阿里旺旺 - 李四"}, "阿里旺旺 - ", 1},
    {"CaseOfAsciiLettersIgnoredOnBothSides", {"Chat WITH Bob", nullptr, nullptr}, "with BOB", 0},
    {"DingTalkTitleAnywhereInTheTitle", {"工作台", "张三 - 钉钉", nullptr}, "钉钉", 1},
    {"PartWithoutItsBlankIsNotTheTitle", {"阿里旺旺 -张三", nullptr, nullptr}, "阿里旺旺 - ", -1},
    // 啊啊 is B0 A1 B0 A1: the part A1 B0 (“) occurs only across the two characters.
    {"BytesAcrossTwoCharactersAreNoMatch", {"啊啊", nullptr, nullptr}, "“", -1},
    // 丄 is 81 41; folding must not turn its trail byte 'A' into 'a' and so into 乤 (81 61).
    {"TrailBytesAreNotFolded", {"丄", nullptr, nullptr}, "乤", -1},
    {"NoWindowOfTheClass", {nullptr, nullptr, nullptr}, "钉钉", -1},
};

class FindTitledWindowCase : public ::testing::TestWithParam<TitledCase> {};

TEST_P(FindTitledWindowCase, Finds) {
  const TitledCase& c = GetParam();
  OwnWindows windows;
  // A class of its own per case, so windows of other cases or programs never answer.
  const std::string className = std::string("QueryTitled_") + c.name;
  HWND opened[3] = {};
  // FindWindowExA visits the newest window first; open in reverse so the table reads in order.
  for (int i = 2; i >= 0; --i) {
    // opened keeps each window at its table index, whatever the creation order, so expected can
    // index it directly.
    if (c.titles[i]) opened[i] = windows.Open(className, c.titles[i]);
  }

  const HWND found = FindTitledWindow(className, c.part);

  if (c.expected < 0) {
    EXPECT_EQ(found, nullptr);
  } else {
    EXPECT_EQ(found, opened[c.expected]) << "found \"" << WindowTitle(found) << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Titles, FindTitledWindowCase, ::testing::ValuesIn(kTitledCases),
                         [](const ::testing::TestParamInfo<TitledCase>& info) { return info.param.name; });

TEST(FindTitledWindow, FindsAnotherProcessWindowByClassAndTitlePart) {
  standin::TempFolder folder;
  standin::Options decoy;
  decoy.exeName = "AliIM.exe";
  decoy.className = "StandardFrame";
  decoy.title = "阿里旺旺";
  decoy.width = 300;
  decoy.height = 100;
  standin::Options chat = decoy;
  chat.title = "阿里旺旺 - 张三";
  chat.y = 120;
  standin::Process decoyProcess;
  standin::Process chatProcess;
  ASSERT_TRUE(decoyProcess.Start(folder.path(), decoy));
  ASSERT_TRUE(chatProcess.Start(folder.path(), chat));

  // Both processes use the same class; the decoy's title lacks " - ", so only the chat window
  // holds the part. After the chat window is retitled no window matches, so the search reads the
  // titles as they are now.
  EXPECT_EQ(FindTitledWindow("StandardFrame", "阿里旺旺 - "), chatProcess.window());
  ASSERT_TRUE(chatProcess.SetTitle("阿里旺旺"));
  EXPECT_EQ(FindTitledWindow("StandardFrame", "阿里旺旺 - "), nullptr);
}

TEST(GetWindowBox, IsTheWindowRectangleOrZerosWithoutAWindow) {
  OwnWindows windows;
  HWND window = windows.Open("QueryTestBox", "box", 30, 70, 320, 240);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window, &rect));

  // Left and top must equal GetWindowRect's; width and height must equal the 320 x 240 the window
  // was created with.
  const WindowBox box = GetWindowBox(window);
  EXPECT_EQ(box.left, rect.left);
  EXPECT_EQ(box.top, rect.top);
  EXPECT_EQ(box.width, 320);
  EXPECT_EQ(box.height, 240);

  DestroyWindow(window);
  // A destroyed window and a null handle both give four zeros.
  for (HWND gone : {window, static_cast<HWND>(nullptr)}) {
    const WindowBox zeros = GetWindowBox(gone);
    EXPECT_EQ(zeros.left, 0);
    EXPECT_EQ(zeros.top, 0);
    EXPECT_EQ(zeros.width, 0);
    EXPECT_EQ(zeros.height, 0);
  }
}

TEST(IsShowingWindow, OnlyAWindowStillThereVisibleAndNotMinimisedWithEveryParentVisible) {
  OwnWindows windows;
  HWND shown = windows.Open("QueryTestShowing", "shown", 0, 0, 100, 60, WS_POPUP | WS_VISIBLE);
  HWND hidden = windows.Open("QueryTestShowing", "hidden", 0, 0, 100, 60, WS_POPUP);
  HWND minimised = windows.Open("QueryTestShowing", "minimised", 0, 0, 100, 60, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(minimised, SW_SHOWMINNOACTIVE);
  HWND gone = windows.Open("QueryTestShowing", "gone", 0, 0, 100, 60, WS_POPUP | WS_VISIBLE);
  DestroyWindow(gone);
  // A visible STATIC child; OwnWindows destroys it with its parent.
  const auto childOf = [](HWND parent) {
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  };
  const struct {
    const char* what;
    HWND window;
    bool showing;
  } cases[] = {
      {"shown", shown, true},
      {"hidden", hidden, false},
      {"minimised", minimised, false},
      {"gone", gone, false},
      {"none", nullptr, false},
      {"visible child of a shown window", childOf(shown), true},
      {"visible child of a hidden window", childOf(hidden), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsShowingWindow(c.window), c.showing) << c.what;
}

TEST(WindowUnderCursor, IsTheChildControlUnderThePointer) {
  OwnWindows windows;
  // A borderless popup, so its client area starts at the window's corner (200, 300); the child at
  // client (100, 50), sized 80 x 40, covers screen x 300 to 380 and y 350 to 390.
  HWND parent = windows.Open("QueryTestPointer", "pointer", 200, 300, 300, 200);
  ShowWindow(parent, SW_SHOWNOACTIVATE);
  HWND child = CreateWindowExA(0, "EDIT", "child", WS_CHILD | WS_VISIBLE, 100, 50, 80, 40, parent, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(child, nullptr);
  UpdateWindow(parent);

  // (340, 370) lies inside the child. Each check polls for up to 3 s for the pointer to land
  // there; (220, 320) is on the parent but outside the child.
  SetCursorPos(200 + 140, 300 + 70);
  EXPECT_TRUE(standin::WaitUntil([&] { return WindowUnderCursor() == child; }, 3000));
  SetCursorPos(200 + 20, 300 + 20);
  EXPECT_TRUE(standin::WaitUntil([&] { return WindowUnderCursor() == parent; }, 3000));
}

}  // namespace
