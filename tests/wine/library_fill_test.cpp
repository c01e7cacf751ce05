// Filling a library list with many rows at once: the rows keep the order they are given in (the
// list's own sorting is held off, not dropped), and a long filling stops at once when told to.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/library_list_view.h"
#include "support/library_fixture.h"

namespace {

std::vector<LibraryEntry> Entries(int count) {
  std::vector<LibraryEntry> entries;
  for (int i = 1; i <= count; ++i) {
    entries.push_back({std::to_string(i), "标题" + std::to_string(i), "文本", "C:\\资源\\文本\\" + std::to_string(i) + ".txt"});
  }
  return entries;
}

class LibraryFill : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 800, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    list_ = CreateLibraryList(parent_, 100, 3, 7, 185, 743, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    ReleaseLibraryList(list_);
    if (parent_) DestroyWindow(parent_);
  }
  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(LibraryFill, RowsKeepTheGivenOrderAndTheListStillSortsLaterRows) {
  const std::vector<LibraryEntry> entries = Entries(1000);
  int steps = 0;
  ASSERT_TRUE(InsertRowsAtTop(list_, entries, [&] {
    ++steps;
    return true;
  }));
  EXPECT_EQ(library_test::ReadRows(list_), entries);  // "10" after "9", not after "1"
  EXPECT_GE(steps, 2);
  EXPECT_NE(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_SORTASCENDING, 0);
  // More rows go above the rows there, in their order; a single row lands at the top.
  const std::vector<LibraryEntry> more = {{"x1", "甲", "图片", "p1"}, {"x2", "乙", "视频", "p2"}};
  ASSERT_TRUE(AddRowsAtTop(list_, more));
  InsertRowAtTop(list_, {"y", "丙", "文本", "p3"});
  const std::vector<LibraryEntry> rows = library_test::ReadRows(list_);
  ASSERT_EQ(rows.size(), 1003u);
  EXPECT_EQ(rows[0].serial, "y");
  EXPECT_EQ(rows[1], more[0]);
  EXPECT_EQ(rows[2], more[1]);
  EXPECT_EQ(rows[3], entries[0]);
}

TEST_F(LibraryFill, StopsAtOnceWhenAStepSaysSo) {
  int steps = 0;
  EXPECT_FALSE(InsertRowsAtTop(list_, Entries(1000), [&] { return ++steps < 2; }));
  EXPECT_EQ(steps, 2);
  const int rows = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 1000);
}

}  // namespace
