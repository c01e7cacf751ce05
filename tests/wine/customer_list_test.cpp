// The customer list in this process, over a store of its own: what it lists and finds as the user
// types, what a double-click hands on and how the ProfileWindow then shows the profile, the table
// 导出表格 writes over both engines, and what a failed export leaves behind (nothing).
#include "app/customer_list_window.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ado_standin_registry.h"
#include "app/library_list_view.h"
#include "app/profile_window.h"
#include "common/csv.h"
#include "platform/database.h"
#include "platform/message_pump.h"
#include "platform/scoped.h"
#include "platform/text_convert.h"
#include "store/profile_export.h"
#include "store/profile_store.h"
#include "store_fixture.h"
#include "support/csv_reader.h"
#include "support/desktop.h"
#include "support/files.h"
#include "support/message_box_watcher.h"
#include "support/wait.h"

namespace {

using store_test::Row;

// Quotes, commas, line breaks inside notes and a value a spreadsheet would run as a formula.
const std::vector<Row> kAwkwardRows = {
    {"0123456789abcdef0123456789abcdef", "说\"好的\"，然后走了", "张三", "13800138000",
     "第一行, 带逗号\r\n第二行 \"引号\"\r\n2026-3-6/02:05\r\n"},
    {"李四", "=1+1", "李,四", "+86 139", "\r\n2026-3-7/10:00\r\n"},
    {"wang", "", "", "", ""},
};

void StoreAll(const std::vector<Row>& rows) {
  for (const Row& row : rows) store_test::Store(row);
}

// Many profiles in one transaction: separately committed statements would take minutes.
std::vector<Row> StoreMany(int count) {
  std::vector<Row> rows;
  DbExecute("begin");
  for (int i = 0; i < count; ++i) {
    Row row{"key" + std::to_string(i), (i % 7 == 0 ? "VIP客户" : "客户") + std::to_string(i), "姓名" + std::to_string(i),
            "138" + std::to_string(10000000 + i * 37), "问价格 " + std::to_string(i % 100) + "\r\n2026-3-6/02:05\r\n"};
    InsertKey(row.key);
    UpdateField(row.key, ProfileField::kRemark, row.remark);
    UpdateField(row.key, ProfileField::kName, row.name);
    UpdateField(row.key, ProfileField::kMobile, row.mobile);
    UpdateField(row.key, ProfileField::kLog, row.log);
    rows.push_back(row);
  }
  DbExecute("commit");
  return rows;
}

// The table as an export of `rows` must read back: header, then the stored values in UTF-8 with
// formulas guarded, the key last.
std::vector<std::vector<std::string>> ExpectedTable(const std::vector<Row>& rows) {
  auto cell = [](const std::string& value) {
    return GbkToUtf8(LooksLikeFormula(value) ? "'" + value : value);
  };
  std::vector<std::vector<std::string>> table = {
      {GbkToUtf8("备注"), GbkToUtf8("姓名"), GbkToUtf8("手机"), GbkToUtf8("记录"), GbkToUtf8("绝对识别值")}};
  for (const Row& row : rows) {
    table.push_back({cell(row.remark), cell(row.name), cell(row.mobile), cell(row.log), cell(row.key)});
  }
  return table;
}

std::vector<std::string> g_statements;
void KeepStatement(const std::string& statement) { g_statements.push_back(statement); }

class CustomerListTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProfileDatabase(databasePath_));
    ASSERT_TRUE(OpenStore(databasePath_));
  }
  void TearDown() override {
    DbSetStatementObserver(nullptr);
    if (IsWindow(window_)) DestroyWindow(window_);
    if (IsWindow(profileWindow_)) DestroyWindow(profileWindow_);
    PumpMessagesOnce();
    CloseStore();
  }

  HWND Open() {
    CustomerListLinks links;
    links.onOpenProfile = [this](const std::string& key) { opened_.push_back(key); };
    window_ = ShowCustomerListWindow(links);
    EXPECT_TRUE(support::WaitUntil([this] { return CustomerSearchSettled(window_); }));
    return window_;
  }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  int Count() const { return static_cast<int>(SendMessageA(Control(kCustomerListViewId), LVM_GETITEMCOUNT, 0, 0)); }
  std::string Cell(int row, int column) const { return ListCellText(Control(kCustomerListViewId), row, column); }
  std::vector<std::string> ShownKeys() const {
    std::vector<std::string> keys;
    for (int row = 0; row < Count(); ++row) keys.push_back(Cell(row, kColumnKey));
    return keys;
  }
  // Text put into the search box, as a paste would; true once the list shows the search's result.
  bool Search(const std::string& text) {
    SetWindowTextA(Control(kCustomerSearchBoxId), text.c_str());
    return support::WaitUntil([this] { return CustomerSearchSettled(window_); });
  }

  store_test::TempResourceDir dir_{"客户列表测试"};
  const std::string databasePath_ = dir_.Path();
  HWND window_ = nullptr;
  HWND profileWindow_ = nullptr;
  std::vector<std::string> opened_;
};

TEST_F(CustomerListTest, ListsEveryProfileWithItsLastNote) {
  StoreAll(kAwkwardRows);
  Open();
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(support::ReadText(window_), "客户列表");
  EXPECT_EQ(support::ReadText(Control(kCustomerExportButtonId)), "导出表格");
  EXPECT_TRUE(IsWindowVisible(Control(kCustomerProgressBarId)));
  const std::string first[] = {kAwkwardRows[0].remark, "张三", "13800138000", "第一行, 带逗号", "2026-3-6",
                               kAwkwardRows[0].key};
  for (int column = 0; column < 6; ++column) EXPECT_EQ(Cell(0, column), first[column]) << column;
  EXPECT_EQ(Cell(1, kColumnLastNote), "");
  EXPECT_EQ(Cell(1, kColumnNoteDate), "2026-3-7");
  EXPECT_EQ(support::ReadText(Control(kCustomerStatusLabelId)), "共 3 个客户");
}

struct FragmentCase {
  const char* what;
  std::string typed;
  bool (*holds)(const Row& row);  // decided on the stored values, independently of the search
};

const FragmentCase kFragments[] = {
    {"mobile fragment", "0037", [](const Row& r) { return r.mobile.find("0037") != std::string::npos; }},
    {"mobile fragment typed with blanks", " 1381000 ", [](const Row& r) { return r.mobile.find("1381000") != std::string::npos; }},
    {"remark in other letter case", "vip客户9", [](const Row& r) { return r.remark.find("VIP客户9") == 0; }},
    {"note", "问价格 42", [](const Row& r) { return r.log.find("问价格 42") == 0; }},
    {"nothing", "没有这个人", [](const Row&) { return false; }},
    {"empty shows all", "", [](const Row&) { return true; }},
};

TEST_F(CustomerListTest, FilteringTenThousandProfilesShowsTheRightRows) {
  const std::vector<Row> rows = StoreMany(10000);
  Open();
  ASSERT_EQ(Count(), 10000);
  for (const FragmentCase& c : kFragments) {
    std::vector<std::string> expected;
    for (const Row& row : rows) {
      if (c.holds(row)) expected.push_back(row.key);
    }
    ASSERT_TRUE(Search(c.typed)) << c.what;
    EXPECT_EQ(ShownKeys(), expected) << c.what;
  }
}

TEST_F(CustomerListTest, FollowsTheStoresWritesWithoutReadingAgain) {
  StoreAll(kAwkwardRows);
  Open();
  g_statements.clear();
  DbSetStatementObserver(KeepStatement);
  // A new contact, as the tracking cycle stores it, shows at the end at once.
  store_test::Store({"新客户", "", "", "", ""});
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{kAwkwardRows[0].key, "李四", "wang", "新客户"}));
  // An edit shows in its cell; the key matches in any letter case, as the table compares it.
  ASSERT_TRUE(UpdateField("WANG", ProfileField::kRemark, "改过"));
  EXPECT_EQ(Cell(2, kColumnRemark), "改过");
  ASSERT_TRUE(UpdateField("新客户", ProfileField::kLog, "刚加的\r\n2026-12-12/09:00\r\n"));
  EXPECT_EQ(Cell(3, kColumnLastNote), "刚加的");
  EXPECT_EQ(Cell(3, kColumnNoteDate), "2026-12-12");
  // Under a search, a row that comes to match joins in its place, the selection staying on its row.
  ASSERT_TRUE(Search("139"));
  ASSERT_EQ(ShownKeys(), std::vector<std::string>{"李四"});
  LVITEMA select = {};
  select.stateMask = select.state = LVIS_SELECTED;
  SendMessageA(Control(kCustomerListViewId), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
  ASSERT_TRUE(UpdateField(kAwkwardRows[0].key, ProfileField::kMobile, "13900000000"));
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{kAwkwardRows[0].key, "李四"}));
  EXPECT_EQ(SendMessageA(Control(kCustomerListViewId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  // One that no longer matches stays until the next search.
  ASSERT_TRUE(UpdateField("李四", ProfileField::kMobile, ""));
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{kAwkwardRows[0].key, "李四"}));
  ASSERT_TRUE(Search(" 139"));
  EXPECT_EQ(ShownKeys(), std::vector<std::string>{kAwkwardRows[0].key});
  // Nothing was read from the store for any of it: the rows read at the start were kept current.
  DbSetStatementObserver(nullptr);
  for (const std::string& statement : g_statements) EXPECT_NE(statement.compare(0, 6, "select"), 0) << statement;
}

TEST_F(CustomerListTest, ReadsTheProfilesAgainWhenShownAgainKeepingTheSearch) {
  StoreAll(kAwkwardRows);
  Open();
  ASSERT_TRUE(Search("139"));
  ASSERT_EQ(ShownKeys(), std::vector<std::string>{"李四"});
  // Written behind the store's back (another program), so only a new reading finds it.
  ASSERT_TRUE(DbExecute("insert into 用户画像 (绝对识别值, 手机) values ('别处来的', '1390000')"));
  EXPECT_EQ(ShownKeys(), std::vector<std::string>{"李四"});
  ShowCustomerListWindow(CustomerListLinks());
  ASSERT_TRUE(support::WaitUntil([this] { return CustomerSearchSettled(window_); }));
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"李四", "别处来的"}));
}

TEST_F(CustomerListTest, DoubleClickHandsOverTheKeyOfTheRow) {
  StoreAll(kAwkwardRows);
  Open();
  ASSERT_TRUE(Search("李"));
  ASSERT_EQ(Count(), 1);
  ASSERT_TRUE(support::BringToFront(window_));
  RECT cell = {};
  cell.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageA(Control(kCustomerListViewId), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&cell)));
  POINT centre = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  ClientToScreen(Control(kCustomerListViewId), &centre);
  support::DoubleClickAt(centre);
  EXPECT_TRUE(support::WaitUntil([this] { return !opened_.empty(); }));
  EXPECT_EQ(opened_, std::vector<std::string>{"李四"});
}

TEST_F(CustomerListTest, ProfileWindowShowsTheProfileOfAKeyAndStoresEditsUnderIt) {
  StoreAll(kAwkwardRows);
  ProfileWindowLinks links;
  profileWindow_ = CreateProfileWindow(links);
  ASSERT_NE(profileWindow_, nullptr);
  ShowProfileOf(profileWindow_, "李四");
  EXPECT_EQ(ProfileBoxText(profileWindow_, ProfileBox::Md5), "李四");
  EXPECT_EQ(ProfileBoxText(profileWindow_, ProfileBox::Remark), "=1+1");
  EXPECT_EQ(ProfileBoxText(profileWindow_, ProfileBox::Name), "李,四");
  EXPECT_EQ(ProfileBoxText(profileWindow_, ProfileBox::Log), kAwkwardRows[1].log);
  // An edit of the user's is stored under the row's key and nowhere else.
  SetWindowTextA(ProfileBoxControl(profileWindow_, ProfileBox::Remark), "改过的备注");
  EXPECT_EQ(ReadField("李四", ProfileField::kRemark), "改过的备注");
  EXPECT_EQ(store_test::Load(kAwkwardRows[0].key), kAwkwardRows[0]);
  EXPECT_EQ(store_test::RowCount(), "3");
  // A key without a row gets one, as a new contact under the pointer does.
  ShowProfileOf(profileWindow_, "已删除的客户");
  EXPECT_EQ(store_test::RowCount(), "4");
  EXPECT_EQ(ProfileBoxText(profileWindow_, ProfileBox::Remark), "");
}

TEST(CustomerExport, DefaultFileNameCarriesTheDay) {
  EXPECT_EQ(DefaultExportFileName(2026, 12, 12), "用户画像-2026-12-12.csv");
  EXPECT_EQ(DefaultExportFileName(2027, 3, 5), "用户画像-2027-03-05.csv");
}

enum class Engine { kSqlite, kAdo };

class CustomerExportTest : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::kAdo) {
      ASSERT_TRUE(ado_.ok());
      // A Jet file whose rows the stand-in ADO server keeps in a SQLite twin.
      ASSERT_TRUE(store_test::WriteBytes(databasePath_, store_test::JetFileBytes()));
      ASSERT_TRUE(CreateProfileDatabase(databasePath_ + ".standin"));
    } else {
      ASSERT_TRUE(CreateProfileDatabase(databasePath_));
    }
    ASSERT_TRUE(OpenStore(databasePath_));
    StoreAll(kAwkwardRows);
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    PumpMessagesOnce();
    CloseStore();
  }

  ScopedCom com_;
  support::AdoRegistration ado_;
  store_test::TempResourceDir dir_{"导出测试"};
  const std::string databasePath_ = dir_.Path();
  support::TempFolder out_{"导出表格"};
  HWND window_ = nullptr;
};

TEST_P(CustomerExportTest, TableReadsBackAsTheStoredValuesInUtf8) {
  window_ = ShowCustomerListWindow(CustomerListLinks());
  ASSERT_NE(window_, nullptr);
  const std::string path = out_ / "用户画像-2026-12-12.csv";
  support::MessageBoxWatcher watcher;
  ASSERT_TRUE(ExportCustomerTable(window_, path));
  EXPECT_TRUE(watcher.Texts().empty());
  const std::string bytes = support::ReadWholeFile(path);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  const support::CsvTable table = support::ParseCsv(bytes.substr(3));
  ASSERT_TRUE(table.ok);
  EXPECT_EQ(table.records, ExpectedTable(kAwkwardRows));
  EXPECT_EQ(support::CollectFiles(out_.path()), std::vector<std::string>{"用户画像-2026-12-12.csv"});
  EXPECT_EQ(SendMessageA(GetDlgItem(window_, kCustomerProgressBarId), PBM_GETPOS, 0, 0), 1000);
  EXPECT_EQ(support::ReadText(GetDlgItem(window_, kCustomerStatusLabelId)), "已导出 3 个客户");
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerExportTest, testing::Values(Engine::kSqlite, Engine::kAdo),
                         [](const testing::TestParamInfo<Engine>& info) {
                           return std::string(info.param == Engine::kSqlite ? "Sqlite" : "Ado");
                         });

class FailedExportTest : public CustomerListTest {
 protected:
  // Exports through the window; the message box it shows is answered and its text returned.
  std::string ExportExpectingMessage(const std::string& path) {
    support::MessageBoxWatcher watcher;
    EXPECT_FALSE(ExportCustomerTable(window_, path));
    const std::vector<std::string> texts = watcher.Texts();
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(SendMessageA(Control(kCustomerProgressBarId), PBM_GETPOS, 0, 0), 0);
    return texts.empty() ? std::string() : texts[0];
  }

  support::TempFolder out_{"export-failures"};
};

TEST_F(FailedExportTest, FolderThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  StoreAll(kAwkwardRows);
  Open();
  const std::string locked = out_ / "locked";
  ASSERT_TRUE(support::MakeFolder(locked));
  {
    support::LockedFolder lock(locked);
    ASSERT_TRUE(lock.ok()) << "the folder could not be made unwritable here";
    EXPECT_EQ(ExportExpectingMessage(locked + "\\a.csv"), "无法写入文件夹“" + locked + "”，表格没有导出。");
  }
  EXPECT_TRUE(support::CollectFiles(locked).empty());
  const std::string missing = out_ / "missing";
  EXPECT_EQ(ExportExpectingMessage(missing + "\\a.csv"), "无法写入文件夹“" + missing + "”，表格没有导出。");
  EXPECT_EQ(support::CollectFiles(out_.path()), std::vector<std::string>{"locked\\"});
}

TEST_F(FailedExportTest, NameTakenByAFolderIsNamedAndNothingIsLeft) {
  StoreAll(kAwkwardRows);
  Open();
  const std::string taken = out_ / "taken.csv";
  ASSERT_TRUE(support::MakeFolder(taken));
  EXPECT_EQ(ExportExpectingMessage(taken), "无法替换文件“" + taken + "”，表格没有导出。");
  EXPECT_EQ(support::CollectFiles(out_.path()), std::vector<std::string>{"taken.csv\\"});
}

TEST_F(FailedExportTest, UnreadableStoreWritesNothing) {
  StoreAll(kAwkwardRows);
  Open();
  CloseStore();
  EXPECT_EQ(ExportExpectingMessage(out_ / "a.csv"), "无法读取用户画像，表格没有导出。");
  EXPECT_TRUE(support::CollectFiles(out_.path()).empty());
}

TEST_F(CustomerListTest, ExportReplacesAnEarlierFileAndReportsProgressUpToTheTotal) {
  StoreMany(1200);
  support::TempFolder out("export-progress");
  const std::string path = out / "t.csv";
  ASSERT_TRUE(support::WriteWholeFile(path, "old contents"));
  std::vector<std::pair<std::size_t, std::size_t>> reports;
  EXPECT_EQ(ExportProfiles(path, [&](std::size_t written, std::size_t total) { reports.push_back({written, total}); }),
            ExportResult::kDone);
  EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{500, 1200}, {1000, 1200}, {1200, 1200}}));
  const support::CsvTable table = support::ParseCsv(support::ReadWholeFile(path).substr(3));
  ASSERT_TRUE(table.ok);
  EXPECT_EQ(table.records.size(), 1201u);
  EXPECT_EQ(support::CollectFiles(out.path()), std::vector<std::string>{"t.csv"});
}

}  // namespace
