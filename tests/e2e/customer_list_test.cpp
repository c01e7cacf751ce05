// The customer list of a running ChatDock.exe, seen from outside: opened by "客户列表" in the
// ProfileWindow, searched by typing, a real double-click that puts a profile into the
// ProfileWindow for editing until the pointer is on a chat again, and 导出表格 through the real save dialog, with the table read back
// field by field and a folder that cannot be written.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/customer_list_window.h"
#include "app/profile_controls.h"
#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "platform/text_convert.h"
#include "store/profile_export.h"
#include "support/csv_reader.h"
#include "support/standin_control.h"

namespace {

constexpr char kListCaption[] = "客户列表";
constexpr char kDialogCaption[] = "导出表格";

// Quotes, commas, CR LF inside notes and a value a spreadsheet would run as a formula.
const std::vector<e2e::ProfileRow> kRows = {
    {"0123456789abcdef0123456789abcdef", "说\"好的\"，然后走了", "张三", "13800138000",
     "第一行, 带逗号\r\n第二行 \"引号\"\r\n2026-3-6/02:05\r\n"},
    {"李四", "=1+1", "李,四", "+86 139", "要发票\r\n2026-3-7/10:00\r\n"},
    {"wang", "", "王五", "", ""},
};

std::string Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DefaultExportFileName(now.wYear, now.wMonth, now.wDay);
}

class CustomerListRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.folder().ok());
    for (const e2e::ProfileRow& row : kRows) ASSERT_TRUE(e2e::InsertProfileRow(run_.folder().databasePath(), row));
    ASSERT_TRUE(run_.Start());
    ASSERT_NE(run_.WaitForProfileWindow(), nullptr);
  }

  DWORD pid() { return run_.process().id(); }

  // Clicks "客户列表" in the ProfileWindow's bottom band; the list window once it shows every row.
  HWND OpenList() {
    HWND button = e2e::FindControl(run_.profileWindow(), kCustomerListButtonId);
    EXPECT_NE(button, nullptr);
    if (!button || !e2e::BringToFront(run_.profileWindow())) return nullptr;
    RECT rect = {};
    GetWindowRect(button, &rect);
    EXPECT_EQ(rect.right - rect.left, 73);
    // Under Wine a click that closely follows the activation is now and then lost: click again
    // then, as a user would.
    for (int attempt = 0; attempt < 3 && !list_; ++attempt) {
      e2e::ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
      list_ = e2e::WaitForTopLevelWindow(pid(), kListCaption, 5000);
    }
    EXPECT_NE(list_, nullptr);
    if (!list_) return nullptr;
    const e2e::RemoteList rows(ListView(), pid());
    EXPECT_TRUE(e2e::WaitUntil([&] { return rows.Count() == static_cast<int>(kRows.size()); }));
    return list_;
  }
  HWND ListView() const { return e2e::FindControl(list_, kCustomerListViewId); }

  // Clicks 导出表格, checks the name the save dialog proposes, and types `path` there.
  bool ExportThroughDialog(const std::string& path) {
    HWND button = e2e::FindControl(list_, kCustomerExportButtonId);
    if (!button || !e2e::BringToFront(list_)) return false;
    RECT rect = {};
    GetWindowRect(button, &rect);
    // Under a loaded Wine a click that lands while the activation settles can be lost: the user
    // clicks again.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
      if (!e2e::BringToFront(list_)) return false;
      e2e::ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
      dialog = e2e::WaitForTopLevelWindow(pid(), kDialogCaption, 5000);
    }
    if (!dialog) return false;
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), list_);
    EXPECT_EQ(e2e::FileDialogName(dialog), Today());
    return e2e::ChooseInFileDialog(dialog, path);
  }

  e2e::ChatDockRun run_;
  e2e::TempFolder out_{"export-e2e"};
  standin::Process qqChat_;  // stopped before the folders go
  HWND list_ = nullptr;
};

TEST_F(CustomerListRun, ExportedTableReadsBackAsTheStoredValues) {
  ASSERT_NE(OpenList(), nullptr);
  const std::string path = out_ / "客户表.csv";
  ASSERT_TRUE(ExportThroughDialog(path));
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::FileExists(path); }));
  const std::string bytes = e2e::ReadWholeFile(path);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  const support::CsvTable table = support::ParseCsv(bytes.substr(3));
  ASSERT_TRUE(table.ok);
  ASSERT_EQ(table.records.size(), kRows.size() + 1);
  EXPECT_EQ(table.records[0], (std::vector<std::string>{GbkToUtf8("备注"), GbkToUtf8("姓名"), GbkToUtf8("手机"),
                                                        GbkToUtf8("记录"), GbkToUtf8("绝对识别值")}));
  // The stored values exactly, in UTF-8; the two that start like formulas with their ' in front.
  const std::vector<std::vector<std::string>> expected = {
      {"说\"好的\"，然后走了", "张三", "13800138000", "第一行, 带逗号\r\n第二行 \"引号\"\r\n2026-3-6/02:05\r\n",
       "0123456789abcdef0123456789abcdef"},
      {"'=1+1", "李,四", "'+86 139", "要发票\r\n2026-3-7/10:00\r\n", "李四"},
      {"", "王五", "", "", "wang"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::vector<std::string> utf8;
    for (const std::string& value : expected[i]) utf8.push_back(GbkToUtf8(value));
    EXPECT_EQ(table.records[i + 1], utf8) << i;
  }
  // The formula came back with its mark; nothing else lies beside the table.
  EXPECT_EQ(table.records[2][0], "'=1+1");
  EXPECT_EQ(e2e::CollectFiles(out_.path()), std::vector<std::string>{"客户表.csv"});
  EXPECT_TRUE(e2e::MessageBoxes(pid()).empty());
}

TEST_F(CustomerListRun, SaveDialogStartsInTheDocumentsFolder) {
  ASSERT_NE(OpenList(), nullptr);
  char documents[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
  // A bare name lands where the dialog started.
  const std::string name = "导出-" + std::to_string(GetCurrentProcessId()) + ".csv";
  const std::string path = std::string(documents) + "\\" + name;
  ASSERT_FALSE(e2e::FileExists(path));
  ASSERT_TRUE(ExportThroughDialog(name));
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::FileExists(path); }));
  EXPECT_EQ(e2e::ReadWholeFile(path).substr(0, 3), "\xEF\xBB\xBF");
  DeleteFileA(path.c_str());
}

TEST_F(CustomerListRun, ExportToAFolderThatCannotBeWrittenNamesItAndLeavesNoFile) {
  ASSERT_NE(OpenList(), nullptr);
  const std::string locked = out_ / "locked";
  ASSERT_TRUE(e2e::MakeFolder(locked));
  {
    e2e::LockedFolder lock(locked);
    ASSERT_TRUE(lock.ok()) << "the folder could not be made unwritable here";
    ASSERT_TRUE(ExportThroughDialog(locked + "\\t.csv"));
    HWND box = e2e::WaitForMessageBox(pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(e2e::MessageBoxText(box), "无法写入文件夹“" + locked + "”，表格没有导出。");
    EXPECT_TRUE(e2e::DismissMessageBox(box));
  }
  EXPECT_EQ(e2e::CollectFiles(out_.path()), std::vector<std::string>{"locked\\"});
}

TEST_F(CustomerListRun, DoubleClickedRowShowsItsProfileAndAnEditIsStoredUnderItsKey) {
  ASSERT_NE(OpenList(), nullptr);
  // The search as the user types it: the mobile fragment "139" leaves one row.
  const HWND searchBox = e2e::FindControl(list_, kCustomerSearchBoxId);
  // Keys typed while a loaded Wine still settles the activation can be lost: the user types again.
  for (int attempt = 0; attempt < 3 && e2e::ReadText(searchBox) != "139"; ++attempt) {
    e2e::WriteText(searchBox, "");
    ASSERT_TRUE(e2e::ClickIntoControl(searchBox));
    for (WORD key : {'1', '3', '9'}) e2e::PressKey(key);
    e2e::WaitUntil([&] { return e2e::ReadText(searchBox) == "139"; }, 3000);
  }
  ASSERT_EQ(e2e::ReadText(searchBox), "139");
  const e2e::RemoteList rows(ListView(), pid());
  ASSERT_TRUE(e2e::WaitUntil([&] { return rows.Count() == 1 && rows.Cell(0, kColumnKey) == "李四"; }));
  e2e::DoubleClickAt(rows.RowCentre(0));
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Md5) == "李四"; }));
  EXPECT_EQ(run_.BoxText(ProfileBox::Remark), "=1+1");
  EXPECT_EQ(run_.BoxText(ProfileBox::Name), "李,四");
  EXPECT_EQ(run_.BoxText(ProfileBox::Mobile), "+86 139");
  EXPECT_EQ(run_.BoxText(ProfileBox::Log), kRows[1].log);

  ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(ProfileBox::Remark)));
  e2e::PressKey(VK_END);
  e2e::PressKey('7');
  // The box answers once ChatDock has handled the key, UPDATE included; the database is read
  // only then, so this test's reading never competes with ChatDock's writing.
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Remark) == "=1+17"; }));
  const std::string database = run_.folder().databasePath();
  const std::vector<e2e::ProfileRow> stored = e2e::ProfileRows(database);
  ASSERT_EQ(stored.size(), kRows.size());
  EXPECT_EQ(stored[1].key, "李四");
  EXPECT_EQ(stored[1].remark, "=1+17");
  EXPECT_EQ(stored[0].remark, kRows[0].remark);
  EXPECT_EQ(stored[2].remark, kRows[2].remark);

  // Pointing at a chat again shows that chat's contact; the row edited before keeps the edit.
  standin::Options qq;
  qq.exeName = "QQ.exe";
  qq.className = "TXGuiFoundation";
  qq.title = "王五";
  qq.width = 300;
  ASSERT_TRUE(qqChat_.Start(out_.path(), qq));
  // Tracking resumes once the user has left the ProfileWindow for another window.
  ASSERT_TRUE(e2e::BringToFront(qqChat_.window()));
  RECT chat = {};
  GetWindowRect(qqChat_.window(), &chat);
  e2e::MovePointer((chat.left + chat.right) / 2, (chat.top + chat.bottom) / 2);
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Md5) == "王五"; }));
  EXPECT_EQ(run_.BoxText(ProfileBox::Remark), "");
  const std::vector<e2e::ProfileRow> after = e2e::ProfileRows(database);
  ASSERT_EQ(after.size(), kRows.size() + 1);
  EXPECT_EQ(after[1].remark, "=1+17");
  EXPECT_EQ(after[3].key, "王五");
}

}  // namespace
