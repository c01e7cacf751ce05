// The keyword box of the QuickInputWindow in this process, driven by its key messages: Down and Up
// walk the search list (the main list while the keyword is empty) and stop at the ends; Enter
// delivers the selected entry with its placeholders filled for the clipboard only, and nothing
// when no row is selected.
#include "app/quick_input_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/library_search.h"
#include "platform/text_convert.h"
#include "support/library_fixture.h"
#include "support/pixels.h"

namespace {

using library_test::ReadRows;
using library_test::TempLibrary;
using library_test::Titles;
using library_test::WaitFor;

int SelectedRowOf(HWND list) {
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

class ReplyKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.ok());
    for (const char* title : {"营业时间", "地址", "问候", "问候语"}) {
      ASSERT_TRUE(library_.AddFile(std::string("文本\\") + title + ".txt", GbkToUtf8(std::string(title) + "：{姓名|您}好")));
    }
    QuickInputLinks links;
    links.appDir = library_.root();
    links.replyValues = [] {
      ReplyValues values;
      values.name = "张三";
      return values;
    };
    window_ = CreateQuickInputWindow(links);
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(ReadRows(C(QuickControl::MainList)).size(), 4u);
    // No paste: the delivery ends on the clipboard.
    SendMessageA(C(QuickControl::Following), BM_SETCHECK, BST_UNCHECKED, 0);
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    EXPECT_TRUE(WaitFor([] { return LiveSearchWorkers() == 0; }, 30000));
  }

  HWND C(QuickControl control) const { return QuickInputControl(window_, control); }
  void Keys(WPARAM key, int times = 1) const {
    for (int i = 0; i < times; ++i) SendMessageA(C(QuickControl::SearchBox), WM_KEYDOWN, key, 0);
  }
  void Search(const char* keyword) const {
    SetWindowTextA(C(QuickControl::SearchBox), keyword);
    ASSERT_TRUE(WaitFor([this] { return !SearchRunning(window_); }, 30000));
  }
  std::string Text(QuickControl control) const {
    char text[256] = {};
    GetWindowTextA(C(control), text, sizeof text);
    return text;
  }

  TempLibrary library_;
  HWND window_ = nullptr;
};

struct Step {
  WPARAM key;
  int times;
  int row;  // selected afterwards
};

TEST_F(ReplyKeysTest, DownAndUpWalkTheMainListWhileTheKeywordIsEmptyAndStopAtTheEnds) {
  HWND mainList = C(QuickControl::MainList);
  EXPECT_EQ(SelectedRowOf(mainList), -1);
  const Step steps[] = {{VK_DOWN, 1, 0}, {VK_DOWN, 1, 1}, {VK_DOWN, 5, 3}, {VK_UP, 1, 2}, {VK_UP, 5, 0}};
  for (const Step& step : steps) {
    Keys(step.key, step.times);
    EXPECT_EQ(SelectedRowOf(mainList), step.row) << step.key << " x" << step.times;
  }
}

TEST_F(ReplyKeysTest, WithAKeywordTheKeysWalkTheSearchListAndLeaveTheMainListAlone) {
  Search("wh");  // 问候 and 问候语 by their initials
  HWND searchList = C(QuickControl::SearchList);
  ASSERT_EQ(ReadRows(searchList).size(), 2u);
  const Step steps[] = {{VK_UP, 1, 0}, {VK_DOWN, 1, 1}, {VK_DOWN, 5, 1}, {VK_UP, 1, 0}};
  for (const Step& step : steps) {
    Keys(step.key, step.times);
    EXPECT_EQ(SelectedRowOf(searchList), step.row) << step.key << " x" << step.times;
  }
  EXPECT_EQ(SelectedRowOf(C(QuickControl::MainList)), -1);
}

TEST_F(ReplyKeysTest, EnterDeliversTheSelectedRowFilledOnTheClipboardWhileTheBoxKeepsTheBraces) {
  ASSERT_TRUE(support::PutTextOnClipboard("earlier"));
  Search("why");
  ASSERT_EQ(Titles(ReadRows(C(QuickControl::SearchList))), std::vector<std::string>{"问候语"});
  Keys(VK_RETURN);  // nothing selected: nothing delivered
  EXPECT_EQ(support::ClipboardBlock(CF_TEXT), std::string("earlier") + '\0');
  EXPECT_EQ(Text(QuickControl::TitleBox), "");

  Keys(VK_DOWN);
  Keys(VK_RETURN);
  EXPECT_EQ(support::ClipboardBlock(CF_TEXT), std::string("问候语：张三好") + '\0');
  EXPECT_EQ(Text(QuickControl::TitleBox), "问候语");
  EXPECT_EQ(Text(QuickControl::ContentBox), "问候语：{姓名|您}好");

  // The main list while the keyword is empty.
  Search("");
  const std::vector<std::string> titles = Titles(ReadRows(C(QuickControl::MainList)));
  const int address = static_cast<int>(std::find(titles.begin(), titles.end(), "地址") - titles.begin());
  Keys(VK_DOWN, address + 1);
  Keys(VK_RETURN);
  EXPECT_EQ(support::ClipboardBlock(CF_TEXT), std::string("地址：张三好") + '\0');
  EXPECT_EQ(Text(QuickControl::ContentBox), "地址：{姓名|您}好");
}

}  // namespace
