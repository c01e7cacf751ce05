// A library list that keeps its rows beside it, under a parent that passes its notifications
// through AnswerLibraryListNotify as the QuickInputWindow does: what the control shows and what
// is read from it are the rows given, whole, in their order, also as they change.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/library_list_view.h"
#include "platform/text_convert.h"
#include "support/library_fixture.h"

namespace {

LRESULT CALLBACK AnsweringParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (message == WM_NOTIFY && AnswerLibraryListNotify(*reinterpret_cast<NMHDR*>(lParam), &answer)) return answer;
  return DefWindowProcA(window, message, wParam, lParam);
}

LibraryEntry Entry(const std::string& serial, const std::string& path = "") {
  return {serial, "标题" + serial, "文本", path.empty() ? "C:\\资源\\文本\\" + serial + ".txt" : path};
}

class VirtualLibraryList : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = AnsweringParentProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VirtualLibraryListParent";
    RegisterClassA(&windowClass);
    parent_ = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 800, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    list_ = CreateVirtualLibraryList(parent_, 100, 3, 7, 185, 743, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    ReleaseLibraryList(list_);
    if (parent_) DestroyWindow(parent_);
  }
  int Count() const { return static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); }
  void Select(int row) const {
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(VirtualLibraryList, ShowsTheRowsGivenAndRowsAddedAboveThemWithTheSelection) {
  auto listing = std::make_shared<const std::vector<LibraryEntry>>(std::vector<LibraryEntry>{Entry("1"), Entry("2")});
  ShowLibraryRows(list_, listing);
  EXPECT_EQ(library_test::ReadRows(list_), *listing);
  EXPECT_EQ(ListCellText(list_, 1, kColumnTitle), "标题2");
  EXPECT_EQ(ListCellText(list_, 2, kColumnTitle), "");
  Select(1);
  AddRowsAtTop(list_, {Entry("a"), Entry("b")});
  InsertRowAtTop(list_, Entry("c"));
  const std::vector<std::string> serials = {"c", "a", "b", "1", "2"};
  ASSERT_EQ(Count(), 5);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(ListCellText(list_, row, kColumnSerial), serials[row]) << row;
  EXPECT_EQ(SelectedRow(list_), 4);  // still "2"
  EXPECT_EQ(RowEntry(list_, 4).widePath, GbkToWide(Entry("2").path));
  // Typing in the list finds a row by its serial number, from the row given round to it.
  LVFINDINFOA find = {};
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  find.psz = "B";
  EXPECT_EQ(SendMessageA(list_, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
  find.psz = "x";
  EXPECT_EQ(SendMessageA(list_, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);
}

// A cell longer than the first buffer ListCellText tries, Chinese characters straddling its end.
TEST_F(VirtualLibraryList, LongCellsAreReadWhole) {
  std::string path = "C:\\资源\\文本\\";
  while (path.size() < 1500) path += "很长的名字";
  path += ".txt";
  ShowLibraryRows(list_, std::make_shared<const std::vector<LibraryEntry>>(std::vector<LibraryEntry>{Entry("1", path)}));
  EXPECT_EQ(ListCellText(list_, 0, kColumnPath), path);
}

// Rows deleted through the control leave the rows beside it too, wherever the deletion came from.
TEST_F(VirtualLibraryList, RowsDeletedThroughTheControlAreGoneFromTheRows) {
  auto listing =
      std::make_shared<const std::vector<LibraryEntry>>(std::vector<LibraryEntry>{Entry("1"), Entry("2"), Entry("3")});
  ShowLibraryRows(list_, listing);
  SendMessageA(list_, LVM_DELETEITEM, 1, 0);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(RowEntry(list_, 1).serial, "3");
  EXPECT_EQ(listing->size(), 3u);  // the shared listing is not touched
  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Count(), 0);
  InsertRowAtTop(list_, Entry("9"));
  EXPECT_EQ(library_test::ReadRows(list_), std::vector<LibraryEntry>{Entry("9")});
  EmptyLibraryList(list_);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(RowEntry(list_, 0).serial, "");
}

}  // namespace
