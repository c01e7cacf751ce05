// The QuickInputWindow in this process, over a program folder of the test's own: its frame and
// controls, saving and deleting entries, the keyword search on its worker thread, refreshes
// nested in a filling, docking to the ProfileWindow and the end of the window.
#include "app/quick_input_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/message_pump.h"
#include "platform/scoped.h"
#include "library/library_search.h"
#include "library/search_rules.h"
#include "app/quick_input_state.h"
#include "support/message_box_watcher.h"
#include "support/message_counter.h"
#include "support/popup_menu.h"
#include "support/library_fixture.h"

namespace {

using library_test::FileExists;
using library_test::ReadBytes;
using library_test::ReadRows;
using library_test::TempLibrary;
using library_test::Titles;
using library_test::WaitFor;

constexpr char kMissingInput[] = "请填写要保存的标题和内容";
constexpr char kOverwriteQuestion[] = "保存的标题已存在，是否覆盖？";

int g_destroyedCalls = 0;
void CountDestruction() { ++g_destroyedCalls; }

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

bool IsChecked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

RECT RectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

// Answers every message box "信息：" as a user would, keeping what each said and which buttons it had.
using MessageBoxAnswerer = support::MessageBoxWatcher;

// The window over a library of the test's own; destroyed, with any search worker finished, at the end.
class QuickInputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.ok());
    g_destroyedCalls = 0;
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    EXPECT_TRUE(WaitFor([] { return LiveSearchWorkers() == 0; }, 30000));
    if (profile_) DestroyWindow(profile_);
  }

  // Over the test's program folder, docked to the stand-in ProfileWindow when there is one.
  void Open() {
    QuickInputLinks links;
    links.appDir = library_.root();
    links.dockTo = profile_;
    links.onDestroyed = CountDestruction;
    window_ = CreateQuickInputWindow(links);
    ASSERT_NE(window_, nullptr);
  }
  HWND C(QuickControl control) const { return QuickInputControl(window_, control); }
  void Click(QuickControl control) const { SendMessageA(C(control), BM_CLICK, 0, 0); }
  std::vector<LibraryEntry> MainRows() const { return ReadRows(C(QuickControl::MainList)); }
  std::vector<LibraryEntry> SearchRows() const { return ReadRows(C(QuickControl::SearchList)); }
  std::string Path(const std::string& relative) const { return library_.PathOf(relative); }

  // A stand-in for the ProfileWindow, the window the QuickInputWindow docks to.
  void OpenProfileStandIn(int left, int top) {
    profile_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, left, top, 325, 559, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(profile_, nullptr);
  }
  bool Docked() const {
    const RECT profile = RectOf(profile_);
    const RECT own = RectOf(window_);
    return own.left == profile.right && own.top == profile.top && own.right - own.left == 388 &&
           own.bottom - own.top == 800;
  }

  // Sets the keyword as typing would change it, and waits until the search has finished.
  void Search(const std::string& keyword) {
    SetWindowTextA(C(QuickControl::SearchBox), keyword.c_str());
    ASSERT_TRUE(WaitFor([this] { return !SearchRunning(window_); }, 30000)) << keyword;
  }

  // The rows of the main list that match, in reverse main-list order: what the search list must hold.
  std::vector<LibraryEntry> ExpectedMatches(const std::string& keyword, const std::string& filter) const {
    std::vector<LibraryEntry> matches;
    for (const LibraryEntry& row : MainRows()) {
      if (RowMatchesSearch(row.title, row.kind, keyword, filter)) matches.insert(matches.begin(), row);
    }
    return matches;
  }

  TempLibrary library_;
  HWND window_ = nullptr;
  HWND profile_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Frame and controls

TEST_F(QuickInputTest, OpensAsAFixedNonTopmostWindowWithoutOwnerCentredOnTheScreen) {
  Open();
  EXPECT_EQ(TextOf(window_), "快捷输入");
  const RECT rect = RectOf(window_);
  EXPECT_EQ(rect.right - rect.left, 388);
  EXPECT_EQ(rect.bottom - rect.top, 800);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 388) / 2);
  const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
  for (LONG_PTR bit : {WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_VISIBLE}) EXPECT_EQ(style & bit, bit) << bit;
  for (LONG_PTR bit : {WS_MAXIMIZEBOX, WS_THICKFRAME, WS_CHILD}) EXPECT_EQ(style & bit, 0) << bit;
  EXPECT_EQ(GetWindowLongPtrA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);
  EXPECT_EQ(GetMenu(window_), nullptr);  // 菜单 is never shown as a menu bar
}

TEST_F(QuickInputTest, EveryControlSitsAtItsPlaceWithItsTextAndFont) {
  Open();
  struct Expected {
    QuickControl control;
    const char* className;
    const char* text;
    bool inGroup;
    int left, top, width, height;
  };
  const Expected controls[] = {
      {QuickControl::Following, "Button", "置顶跟随", false, 7, 2, 113, 22},
      {QuickControl::Refresh, "Button", "刷新", false, 103, 3, 40, 20},
      {QuickControl::DirectSend, "Button", "双击直接发送", false, 152, 2, 113, 22},
      {QuickControl::Group, "Button", "", false, -1, 18, 385, 753},
      {QuickControl::SearchLabel, "Static", "查找：", false, 189, 313, 28, 16},
      {QuickControl::SearchBox, "Edit", "", false, 220, 311, 105, 22},
      {QuickControl::KindFilter, "ComboBox", "全部", false, 328, 309, 56, 22},
      {QuickControl::MainList, "SysListView32", "", true, 3, 7, 185, 743},
      {QuickControl::TitleLabel, "Static", "标题：", true, 190, 10, 28, 16},
      {QuickControl::TitleBox, "Edit", "", true, 225, 8, 155, 22},
      {QuickControl::ContentLabel, "Static", "内容：", true, 190, 35, 32, 16},
      {QuickControl::Save, "Button", "保存", true, 339, 33, 40, 20},
      {QuickControl::ContentBox, "Edit", "", true, 190, 57, 190, 197},
      {QuickControl::AddMedia, "Button", "添加图片或视频", true, 193, 263, 184, 20},
      {QuickControl::SearchList, "SysListView32", "", true, 190, 318, 190, 432},
  };
  POINT client = {0, 0};
  ClientToScreen(window_, &client);
  const RECT group = RectOf(C(QuickControl::Group));
  for (const Expected& e : controls) {
    HWND control = C(e.control);
    ASSERT_NE(control, nullptr) << e.text;
    EXPECT_EQ(GetParent(control), window_);
    EXPECT_EQ(GetDlgItem(window_, QuickInputControlId(e.control)), control);
    char className[64] = {};
    GetClassNameA(control, className, sizeof(className));
    EXPECT_EQ(lstrcmpiA(className, e.className), 0) << className;
    EXPECT_EQ(TextOf(control), e.text);
    EXPECT_TRUE(IsWindowVisible(control)) << e.text;
    const RECT rect = RectOf(control);
    const int originX = e.inGroup ? group.left : client.x;
    const int originY = e.inGroup ? group.top : client.y;
    EXPECT_EQ(rect.left - originX, e.left) << e.text << " " << className;
    EXPECT_EQ(rect.top - originY, e.top) << e.text << " " << className;
    EXPECT_EQ(rect.right - rect.left, e.width) << e.text << " " << className;
    EXPECT_EQ(rect.bottom - rect.top, e.height) << e.text << " " << className;
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof(font), &font));
    EXPECT_STREQ(font.lfFaceName, "微软雅黑");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  }

  // Where 刷新_按钮 overlaps the wide 置顶_选择框, a click reaches the button.
  POINT overlap = {108, 12};
  ClientToScreen(window_, &overlap);
  EXPECT_EQ(WindowFromPoint(overlap), C(QuickControl::Refresh));

  EXPECT_TRUE(IsChecked(C(QuickControl::Following)));
  EXPECT_FALSE(IsChecked(C(QuickControl::DirectSend)));
  HWND filter = C(QuickControl::KindFilter);
  EXPECT_EQ(GetWindowLongPtrA(filter, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  ASSERT_EQ(SendMessageA(filter, CB_GETCOUNT, 0, 0), 4);
  const char* items[] = {"全部", "文本", "图片", "视频"};
  for (int i = 0; i < 4; ++i) {
    char item[32] = {};
    SendMessageA(filter, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, items[i]);
  }
  EXPECT_EQ(SendMessageA(filter, CB_GETCURSEL, 0, 0), 0);
  const LONG_PTR content = GetWindowLongPtrA(C(QuickControl::ContentBox), GWL_STYLE);
  for (LONG_PTR bit : {ES_MULTILINE, ES_WANTRETURN, WS_VSCROLL}) EXPECT_EQ(content & bit, bit) << bit;
  EXPECT_EQ(content & (ES_AUTOHSCROLL | WS_HSCROLL), 0);  // words wrap
  EXPECT_EQ(GetWindowLongPtrA(C(QuickControl::TitleBox), GWL_STYLE) & ES_MULTILINE, 0);
  EXPECT_EQ(GetWindowLongPtrA(C(QuickControl::SearchBox), GWL_STYLE) & ES_MULTILINE, 0);
}

TEST_F(QuickInputTest, MainListIsFilledWhenTheWindowOpens) {
  for (const char* file : {"文本\\a.txt", "文本\\b.txt", "图片\\p.png", "视频\\v.mp4"}) ASSERT_TRUE(library_.AddFile(file));
  Open();
  EXPECT_EQ(Titles(MainRows()), (std::vector<std::string>{"b", "a", "p", "v"}));
  EXPECT_TRUE(SearchRows().empty());
}

// ---------------------------------------------------------------------------------------------
// Saving a text entry

struct SaveCase {
  const char* what;
  std::string title;
  std::string content;
  std::string file;   // below the resource folder
  std::string bytes;  // what the file must hold
};

TEST_F(QuickInputTest, SavedTextIsUtf8WithoutByteOrderMarkAndShowsInTheList) {
  const SaveCase cases[] = {
      {"Chinese and a line break", "问候", "你好\r\nab", "文本\\问候.txt", "\xE4\xBD\xA0\xE5\xA5\xBD\r\nab"},
      {"spaces only", "空格", "  ", "文本\\空格.txt", "  "},
      {"a dot inside the title", "a.b", "x", "文本\\a.b.txt", "x"},
      // 0x81 0x5C is one character whose trail byte is the code of "\": the title stays in the folder.
      {"trail byte like a backslash", "\x81\x5C", "y", "文本\\\x81\x5C.txt", "y"},
  };
  Open();
  MessageBoxAnswerer answerer(IDNO);
  for (const SaveCase& c : cases) {
    SetWindowTextA(C(QuickControl::TitleBox), c.title.c_str());
    SetWindowTextA(C(QuickControl::ContentBox), c.content.c_str());
    Click(QuickControl::Save);
    bool missing = true;
    EXPECT_EQ(ReadBytes(Path(c.file), &missing), c.bytes) << c.what;
    EXPECT_FALSE(missing) << c.what;
    bool listed = false;
    for (const LibraryEntry& row : MainRows()) {
      if (row.path == Path(c.file)) listed = row.title == c.title && row.kind == "文本";
    }
    EXPECT_TRUE(listed) << c.what;
  }
  EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(QuickInputTest, ExistingTitleAsksAndNoKeepsTheOldFileWhileYesReplacesItWhole) {
  const std::string old = "\xEF\xBB\xBFold text that is long\r\n\x01\x02";  // any bytes at all
  ASSERT_TRUE(library_.AddFile("文本\\t.txt", old));
  Open();
  SetWindowTextA(C(QuickControl::TitleBox), "t");
  SetWindowTextA(C(QuickControl::ContentBox), "新");
  {
    MessageBoxAnswerer answerer(IDNO);
    Click(QuickControl::Save);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text, kOverwriteQuestion);
    EXPECT_TRUE(answerer.Boxes()[0].yesNo);
  }
  EXPECT_EQ(ReadBytes(Path("文本\\t.txt")), old);
  {
    MessageBoxAnswerer answerer(IDYES);
    Click(QuickControl::Save);
    EXPECT_EQ(answerer.Texts(), std::vector<std::string>{kOverwriteQuestion});
  }
  EXPECT_EQ(ReadBytes(Path("文本\\t.txt")), "\xE6\x96\xB0");  // shorter than before, nothing of it left
  EXPECT_EQ(Titles(MainRows()), std::vector<std::string>{"t"});
}

TEST_F(QuickInputTest, EmptyTitleOrContentShowsTheMessageAndWritesNothing) {
  struct Case {
    const char* title;
    const char* content;
  };
  const Case cases[] = {{"", "content"}, {"title", ""}, {"", ""}};
  Open();
  const std::vector<std::string> before = library_.Tree();
  for (const Case& c : cases) {
    SetWindowTextA(C(QuickControl::TitleBox), c.title);
    SetWindowTextA(C(QuickControl::ContentBox), c.content);
    MessageBoxAnswerer answerer(IDYES);
    Click(QuickControl::Save);
    ASSERT_EQ(answerer.Boxes().size(), 1u) << c.title << "/" << c.content;
    EXPECT_EQ(answerer.Boxes()[0].text, kMissingInput);
    EXPECT_FALSE(answerer.Boxes()[0].yesNo);
    EXPECT_EQ(library_.Tree(), before);
  }
}

TEST_F(QuickInputTest, TitleThatWouldLeaveTheTextFolderWritesNothingAndSaysNothing) {
  ASSERT_TRUE(library_.AddFolder("文本\\sub.txt"));  // a folder that a title names
  ASSERT_TRUE(library_.AddFolder("文本\\a"));
  const char* titles[] = {"..\\x", "a\\b", "c:d", "sub", "..", "../y", "a/b", "x*", "CON", "q?", "\\abs"};
  Open();
  const std::vector<std::string> before = library_.Tree();
  MessageBoxAnswerer answerer(IDYES);
  for (const char* title : titles) {
    SetWindowTextA(C(QuickControl::TitleBox), title);
    SetWindowTextA(C(QuickControl::ContentBox), "payload");
    Click(QuickControl::Save);
    EXPECT_EQ(library_.Tree(), before) << title;
  }
  EXPECT_TRUE(answerer.Boxes().empty());
  EXPECT_FALSE(FileExists(library_.resourceDir() + "\\x.txt"));
  EXPECT_FALSE(FileExists(library_.root() + "\\y.txt"));
  EXPECT_TRUE(MainRows().empty());
}

// ---------------------------------------------------------------------------------------------
// Deleting through the pop-up menu

// A real right-click at a point of the main list, then "删除" chosen from the menu it opens.
using support::RightClickAndChooseFirst;

POINT RowPoint(HWND list, int row) {
  RECT item = {};
  item.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
  POINT point = {item.left + 5, (item.top + item.bottom) / 2};
  ClientToScreen(list, &point);
  return point;
}

TEST_F(QuickInputTest, DeleteFromThePopUpMenuMovesTheRowsFileIntoTheRecycleBinWithoutAQuestion) {
  for (const char* file : {"文本\\b.txt", "图片\\p.png"}) ASSERT_TRUE(library_.AddFile(file, "x"));
  // Bytes of this run alone, to know the file again in the Recycle Bin.
  const std::string bytes = "deleted " + std::to_string(GetCurrentProcessId()) + " " + std::to_string(GetTickCount64());
  ASSERT_TRUE(library_.AddFile("文本\\a.txt", bytes));
  Open();
  ASSERT_EQ(Titles(MainRows()), (std::vector<std::string>{"b", "a", "p"}));
  MessageBoxAnswerer answerer(IDYES);
  const POINT point = RowPoint(C(QuickControl::MainList), 1);  // "a", not selected before
  RECT menu = {};
  ASSERT_TRUE(RightClickAndChooseFirst(window_, point, &menu));
  EXPECT_EQ(menu.left, point.x + 3);
  EXPECT_EQ(menu.top, point.y + 3);
  ASSERT_TRUE(WaitFor([&] { return !FileExists(Path("文本\\a.txt")); }));
  EXPECT_TRUE(support::InRecycleBin("a.txt", bytes)) << "not in the Recycle Bin";
  EXPECT_TRUE(FileExists(Path("文本\\b.txt")));
  EXPECT_TRUE(FileExists(Path("图片\\p.png")));
  EXPECT_EQ(Titles(MainRows()), (std::vector<std::string>{"b", "p"}));
  EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(QuickInputTest, RecyclingRefusesWhatItCouldNotUndo) {
  ASSERT_TRUE(library_.AddFile("文本\\keep.txt", "x"));
  EXPECT_FALSE(RecycleFileAt(""));
  EXPECT_FALSE(RecycleFileAt("keep.txt"));  // relative: the shell could not put it back
  EXPECT_FALSE(RecycleFileAt(Path("文本\\gone.txt")));
  EXPECT_FALSE(RecycleFileAt(Path("文本")));  // a folder is no entry
  EXPECT_TRUE(FileExists(Path("文本\\keep.txt")));
  const std::string bytes = "recycled " + std::to_string(GetTickCount64());
  ASSERT_TRUE(library_.AddFile("文本\\回收.txt", bytes));
  EXPECT_TRUE(RecycleFileAt(Path("文本\\回收.txt")));
  EXPECT_FALSE(FileExists(Path("文本\\回收.txt")));
  EXPECT_TRUE(support::InRecycleBin("回收.txt", bytes));
}

TEST_F(QuickInputTest, DeleteWithNoRowSelectedDeletesNothing) {
  for (const char* file : {"文本\\a.txt", "图片\\p.png"}) ASSERT_TRUE(library_.AddFile(file, "x"));
  Open();
  const std::vector<std::string> before = library_.Tree();
  // Below the last row: no row is selected by the click.
  HWND list = C(QuickControl::MainList);
  RECT client;
  GetClientRect(list, &client);
  POINT point = {40, client.bottom - 40};
  ClientToScreen(list, &point);
  RECT menu = {};
  support::MessageCounter deletes(window_, WM_COMMAND, kDeleteCommand);
  ASSERT_TRUE(RightClickAndChooseFirst(window_, point, &menu));
  ASSERT_TRUE(WaitFor([&] { return deletes.count() == 1; }));  // the command came and was handled
  EXPECT_EQ(menu.left, point.x + 3);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  EXPECT_EQ(library_.Tree(), before);
  EXPECT_EQ(Titles(MainRows()), (std::vector<std::string>{"a", "p"}));
}

// Each 删除 removes exactly the file of the row clicked, by its real path: names code page 936
// cannot spell (two rows that both read "??") and a path longer than MAX_PATH.
TEST_F(QuickInputTest, DeleteRemovesExactlyTheClickedRowsFileWhateverItsNameOrPathLength) {
  const std::wstring longName = library_.NameForPathLength("文本", 305, L".txt");
  ASSERT_FALSE(longName.empty());
  std::vector<std::wstring> left = {L"\uC548\uB155.txt", L"\uC798\uAC00.txt", longName};  // 안녕, 잘가
  for (const std::wstring& name : left) ASSERT_TRUE(library_.AddFileWide("文本", name, "x"));
  ASSERT_TRUE(library_.AddFile("文本\\a.txt", "x"));
  Open();
  ASSERT_EQ(MainRows().size(), 4u);
  const auto present = [&] {
    std::vector<std::wstring> found;
    for (const std::wstring& name : left) {
      if (support::FileExistsWide(library_.WidePathOf("文本", name))) found.push_back(name);
    }
    return found;
  };
  while (!left.empty()) {
    SCOPED_TRACE(left.size());
    const std::vector<std::string> titles = Titles(MainRows());
    const int row = titles[0] == "a" ? 1 : 0;  // the top row that is not "a"
    // Two right-clicks at one point would make a double-click, which opens no menu.
    POINT point = RowPoint(C(QuickControl::MainList), row);
    point.x += 10 * static_cast<int>(left.size());
    RECT menu = {};
    ASSERT_TRUE(RightClickAndChooseFirst(window_, point, &menu));
    ASSERT_TRUE(WaitFor([&] { return present().size() == left.size() - 1; }));
    left = present();
    EXPECT_TRUE(FileExists(Path("文本\\a.txt")));
    EXPECT_EQ(MainRows().size(), left.size() + 1);
  }
  EXPECT_EQ(Titles(MainRows()), std::vector<std::string>{"a"});
}

// ---------------------------------------------------------------------------------------------
// Refreshing

TEST_F(QuickInputTest, RefreshesAskedForDuringAFillingLeaveEachFileOnce) {
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(library_.AddFile("文本\\e" + std::to_string(i) + ".txt"));
  Open();
  ASSERT_EQ(MainRows().size(), 300u);
  // Clicks waiting in the queue run inside the next filling's message pump: three more refreshes
  // and a save that adds an entry, which refreshes once more.
  HWND refresh = C(QuickControl::Refresh);
  const WPARAM refreshClick = MAKEWPARAM(QuickInputControlId(QuickControl::Refresh), BN_CLICKED);
  SetWindowTextA(C(QuickControl::TitleBox), "new");
  SetWindowTextA(C(QuickControl::ContentBox), "x");
  for (int i = 0; i < 3; ++i) PostMessageA(window_, WM_COMMAND, refreshClick, reinterpret_cast<LPARAM>(refresh));
  PostMessageA(window_, WM_COMMAND, MAKEWPARAM(QuickInputControlId(QuickControl::Save), BN_CLICKED),
               reinterpret_cast<LPARAM>(C(QuickControl::Save)));
  Click(QuickControl::Refresh);
  EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE) & 0xFFFF, 0u);  // all of them ran inside the filling
  const std::vector<LibraryEntry> rows = MainRows();
  ASSERT_EQ(rows.size(), 301u);
  std::vector<std::string> paths;
  for (std::size_t top = 0; top < rows.size(); ++top) {
    EXPECT_EQ(rows[top].serial, std::to_string(top + 1));
    paths.push_back(rows[top].path);
  }
  std::vector<std::string> unique = paths;
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), Path("文本\\new.txt")), paths.end());
}

// ---------------------------------------------------------------------------------------------
// Keyword search

class SearchTest : public QuickInputTest {
 protected:
  void SetUp() override {
    QuickInputTest::SetUp();
    // From the top the main list reads: 中文, 你好世界, b, abc, 回复你好, xaby, ABc, ab.
    for (const char* file : {"文本\\abc.txt", "图片\\xaby.png", "图片\\ABc.bmp", "视频\\ab.mp4", "文本\\你好世界.txt",
                             "图片\\回复你好.png", "文本\\中文.txt", "文本\\b.txt"}) {
      ASSERT_TRUE(library_.AddFile(file));
    }
    Open();
  }
  void SetFilter(int item) { SendMessageA(C(QuickControl::KindFilter), CB_SETCURSEL, item, 0); }
};

TEST_F(SearchTest, FindsTheKeywordInTitlesOnCharacterBoundariesInReverseListOrder) {
  ASSERT_EQ(Titles(MainRows()), (std::vector<std::string>{"中文", "你好世界", "b", "abc", "回复你好", "xaby", "ABc", "ab"}));
  struct Case {
    const char* keyword;
    int filter;  // 全部, 文本, 图片, 视频
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      // A keyword of letters ignores letter case and also finds pinyin initials.
      {"ab", 0, {"ab", "ABc", "xaby", "abc"}},
      {"ab", 1, {"abc"}},
      {"ab", 2, {"ABc", "xaby"}},
      {"ab", 3, {"ab"}},
      {"AB", 0, {"ab", "ABc", "xaby", "abc"}},
      {"nh", 0, {"回复你好", "你好世界"}},
      {"ZW", 2, {}},
      {"zw", 0, {"中文"}},
      {"好", 0, {"回复你好", "你好世界"}},
      {"文", 0, {"中文"}},
      {"形", 0, {}},  // D0 CE: only across the two characters of 中文 (D6 D0 CE C4)
      {"文本", 0, {}},  // the kind is not searched
      {"txt", 0, {}},   // nor the path
      {"zzz", 0, {}},
  };
  for (const Case& c : cases) {
    SetFilter(c.filter);
    Search(c.keyword);
    const std::vector<LibraryEntry> rows = SearchRows();
    EXPECT_EQ(Titles(rows), c.titles) << c.keyword << " " << c.filter;
    // Each row is a copy of its main-list row, serial number included.
    const char* filters[] = {"全部", "文本", "图片", "视频"};
    EXPECT_EQ(rows, ExpectedMatches(c.keyword, filters[c.filter])) << c.keyword;
  }
}

TEST_F(SearchTest, EmptiedKeywordEmptiesTheListForGood) {
  Search("ab");
  ASSERT_EQ(SearchRows().size(), 4u);
  SetWindowTextA(C(QuickControl::SearchBox), "a");
  SetWindowTextA(C(QuickControl::SearchBox), "");
  EXPECT_TRUE(SearchRows().empty());
  // The worker started for "a" ends without adding a row.
  ASSERT_TRUE(WaitFor([] { return LiveSearchWorkers() == 0; }));
  PumpMessagesOnce();
  EXPECT_TRUE(SearchRows().empty());
  EXPECT_FALSE(SearchRunning(window_));
}

// The user's choice of a kind: the selection, then the notification the drop-down list sends.
void ChooseKind(HWND window, HWND filter, int item) {
  SendMessageA(filter, CB_SETCURSEL, item, 0);
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(filter), CBN_SELCHANGE), reinterpret_cast<LPARAM>(filter));
}

TEST_F(SearchTest, ChoosingAnotherKindSearchesTheKeywordAgain) {
  Search("ab");
  ASSERT_EQ(Titles(SearchRows()), (std::vector<std::string>{"ab", "ABc", "xaby", "abc"}));
  const int kinds[] = {2, 1, 3, 0};  // 图片, 文本, 视频, 全部
  const char* filters[] = {"全部", "文本", "图片", "视频"};
  for (int kind : kinds) {
    ChooseKind(window_, C(QuickControl::KindFilter), kind);
    ASSERT_TRUE(WaitFor([this] { return !SearchRunning(window_); }, 30000));
    EXPECT_EQ(SearchRows(), ExpectedMatches("ab", filters[kind])) << filters[kind];
  }
}

TEST_F(SearchTest, ChoosingAKindWithoutKeywordSearchesNothing) {
  ChooseKind(window_, C(QuickControl::KindFilter), 2);
  EXPECT_FALSE(SearchRunning(window_));
  PumpMessagesFor(200);
  EXPECT_TRUE(SearchRows().empty());
  // The next keyword uses the kind chosen.
  Search("a");
  EXPECT_EQ(Titles(SearchRows()), (std::vector<std::string>{"ABc", "xaby"}));
}

TEST_F(SearchTest, RefreshLeavesTheSearchListAlone) {
  Search("ab");
  const std::vector<LibraryEntry> before = SearchRows();
  ASSERT_TRUE(library_.AddFile("文本\\abz.txt"));
  Click(QuickControl::Refresh);
  // No search was started by it: nothing can add to or empty the list later.
  EXPECT_FALSE(SearchRunning(window_));
  EXPECT_EQ(LiveSearchWorkers(), 0);
  EXPECT_EQ(SearchRows(), before);
  EXPECT_EQ(MainRows().size(), 9u);
}

// What the window shows, frame included, read from its own device context after every message
// waiting has been handled (the paints included): the pixels the user sees.
std::vector<unsigned char> ShownPixels(HWND window) {
  EXPECT_TRUE(WaitFor([] {
    PumpMessagesOnce();
    return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0;
  }));
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const ScopedWindowDc source(window, GetWindowDC(window));
  const ScopedMemoryDc memory(CreateCompatibleDC(source.get()));
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const ScopedBitmap bitmap(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return {};
  const ScopedSelectObject selected(memory.get(), bitmap.get());
  BitBlt(memory.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
  GdiFlush();
  const auto* first = static_cast<const unsigned char*>(bits);
  return std::vector<unsigned char>(first, first + static_cast<std::size_t>(width) * height * 4);
}

// The search list takes its painting back in steps (scroll bars set unseen, then the frame, then the
// rows and header): whatever the rows did to its scroll bars, it ends showing exactly what a full
// repaint of it shows.
TEST_F(QuickInputTest, SearchListEndsShowingWhatAFullRepaintShows) {
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(library_.AddFile("文本\\a" + std::to_string(i) + ".txt"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(library_.AddFile("文本\\b" + std::to_string(i) + ".txt"));
  Open();
  const HWND list = C(QuickControl::SearchList);
  // Rows enough for a scroll bar, none, a few, a scroll bar again, and a keyword erased.
  for (const char* keyword : {"a", "", "b", "a", "a1", ""}) {
    Search(keyword);
    const std::vector<unsigned char> shown = ShownPixels(list);
    ASSERT_FALSE(shown.empty());
    RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(shown == ShownPixels(list)) << "after '" << keyword << "'";
  }
  const LONG style = GetWindowLongA(list, GWL_STYLE);
  EXPECT_EQ(style & WS_VSCROLL, 0) << "an empty list has no vertical scroll bar";
}

// Keywords typed and erased as fast as messages flow, over 5,000 entries: the list ends with exactly
// the matches of the final keyword, and the GUI thread never waits on a worker.
TEST_F(QuickInputTest, RapidTypingEndsWithExactlyTheFinalKeywordsMatches) {
  std::mt19937 random(4);
  const char* const pieces[] = {"a", "b", "c", "中", "文"};
  const char* const folders[] = {"文本\\", "图片\\", "视频\\"};
  const char* const extensions[] = {".txt", ".png", ".mp4"};
  for (int i = 0; i < 5000; ++i) {
    std::string title = std::to_string(i);
    for (int n = 0; n < 4; ++n) title += pieces[random() % 5];
    const int kind = static_cast<int>(random() % 3);
    ASSERT_TRUE(library_.AddFile(std::string(folders[kind]) + title + extensions[kind]));
  }
  Open();
  ASSERT_EQ(MainRows().size(), 5000u);
  HWND box = C(QuickControl::SearchBox);

  struct Round {
    const char* finalKeyword;
    int filter;
  };
  const Round rounds[] = {{"ab", 0}, {"中", 2}, {"", 0}, {"c", 1}};
  for (const Round& round : rounds) {
    SendMessageA(C(QuickControl::KindFilter), CB_SETCURSEL, round.filter, 0);
    const ULONGLONG end = GetTickCount64() + 2000;
    int changes = 0;
    while (GetTickCount64() < end) {
      const int burst = 1 + static_cast<int>(random() % 3);
      for (int k = 0; k < burst; ++k) {
        const int length = GetWindowTextLengthA(box);
        if (length > 0 && (random() % 3 == 0 || length > 4)) {
          PostMessageA(box, WM_CHAR, VK_BACK, 0);
        } else {
          PostMessageA(box, WM_CHAR, "abc"[random() % 3], 0);
        }
      }
      PumpMessagesOnce();
      changes += burst;
    }
    SetWindowTextA(box, round.finalKeyword);
    ASSERT_TRUE(WaitFor([this] { return !SearchRunning(window_); }, 60000)) << "the search never finished";
    // Every worker, also the abandoned ones, has ended: nothing can add a row any more.
    ASSERT_TRUE(WaitFor([] { return LiveSearchWorkers() == 0; }, 60000));
    PumpMessagesOnce();
    const std::vector<LibraryEntry> rows = SearchRows();
    const char* filters[] = {"全部", "文本", "图片", "视频"};
    EXPECT_EQ(rows, ExpectedMatches(round.finalKeyword, filters[round.filter])) << round.finalKeyword;
    EXPECT_EQ(rows.empty(), std::string(round.finalKeyword).empty()) << round.finalKeyword;
    std::printf("[ figures  ] %d keyword changes in 2 s, final keyword '%s' with %zu matches\n", changes,
                round.finalKeyword, rows.size());
  }
}

// ---------------------------------------------------------------------------------------------
// Docking and the check boxes

int g_followTicks = 0;

// Ticks of 时钟_窗口跟随微信 (timer 1), not of the window's other timers.
LRESULT CALLBACK CountTicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_TIMER && wParam == 1) ++g_followTicks;
  return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(QuickInputTest, FollowsTheProfileWindowsRightEdgeOnTheNextTick) {
  OpenProfileStandIn(100, 80);
  Open();
  ASSERT_TRUE(WaitFor([this] { return Docked(); }, 2000));
  ASSERT_TRUE(SetWindowSubclass(window_, CountTicks, 1, 0));
  for (POINT to : {POINT{300, 40}, POINT{20, 150}, POINT{0, 0}}) {
    g_followTicks = 0;
    const ULONGLONG moved = GetTickCount64();
    MoveWindow(profile_, to.x, to.y, 325, 559, FALSE);
    ASSERT_TRUE(WaitFor([this] { return Docked() || g_followTicks > 1; }, 2000));
    EXPECT_TRUE(Docked());
    EXPECT_EQ(g_followTicks, 1);  // the first tick after the move docked it
    std::printf("[ figures  ] docked %llu ms after the move\n", GetTickCount64() - moved);
  }
  RemoveWindowSubclass(window_, CountTicks, 1);
}

TEST_F(QuickInputTest, UntickedFollowingLeavesTheWindowWhereItIs) {
  OpenProfileStandIn(100, 80);
  Open();
  ASSERT_TRUE(WaitFor([this] { return Docked(); }, 2000));
  Click(QuickControl::Following);
  ASSERT_FALSE(IsChecked(C(QuickControl::Following)));
  MoveWindow(profile_, 200, 120, 325, 559, FALSE);
  MoveWindow(window_, 600, 50, 388, 800, FALSE);  // moved by hand
  support::MessageCounter followTicks(window_, WM_TIMER, 1);
  ASSERT_TRUE(support::WaitForTimerTicks(4, 100));  // four periods of the docking timer
  EXPECT_EQ(followTicks.count(), 0);
  EXPECT_EQ(RectOf(window_).left, 600);
  EXPECT_EQ(RectOf(window_).top, 50);
  Click(QuickControl::Following);  // ticked again: it follows again
  EXPECT_TRUE(WaitFor([this] { return Docked(); }, 2000));
}

TEST_F(QuickInputTest, TickingDirectSendTicksFollowingWithoutStartingTheTimer) {
  OpenProfileStandIn(100, 80);
  Open();
  Click(QuickControl::Following);
  MoveWindow(profile_, 200, 120, 325, 559, FALSE);
  const RECT before = RectOf(window_);
  Click(QuickControl::DirectSend);
  EXPECT_TRUE(IsChecked(C(QuickControl::DirectSend)));
  EXPECT_TRUE(IsChecked(C(QuickControl::Following)));
  support::MessageCounter followTicks(window_, WM_TIMER, 1);
  ASSERT_TRUE(support::WaitForTimerTicks(4, 100));
  EXPECT_EQ(followTicks.count(), 0);
  EXPECT_EQ(RectOf(window_).left, before.left);
  EXPECT_EQ(RectOf(window_).top, before.top);
  // Unticking it changes nothing else.
  Click(QuickControl::DirectSend);
  EXPECT_FALSE(IsChecked(C(QuickControl::DirectSend)));
  EXPECT_TRUE(IsChecked(C(QuickControl::Following)));
  // Only clicking 置顶跟随 off and on starts docking.
  Click(QuickControl::Following);
  Click(QuickControl::Following);
  EXPECT_TRUE(WaitFor([this] { return Docked(); }, 2000));
}

TEST_F(QuickInputTest, NoProfileWindowMeansNoMove) {
  Open();
  const RECT before = RectOf(window_);
  support::MessageCounter followTicks(window_, WM_TIMER, 1);
  ASSERT_TRUE(WaitFor([&] { return followTicks.count() >= 3; }));  // the timer runs, with nothing to follow
  EXPECT_EQ(RectOf(window_).left, before.left);
  EXPECT_EQ(RectOf(window_).top, before.top);
}

// ---------------------------------------------------------------------------------------------
// The end of the window

TEST_F(QuickInputTest, DestroyingTheWindowReportsOnceEvenWhileASearchRuns) {
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(library_.AddFile("文本\\k" + std::to_string(i) + ".txt"));
  Open();
  SetWindowTextA(C(QuickControl::SearchBox), "k");
  // No message has been handled since the keyword changed, so the worker cannot have reported
  // its end yet: the window goes while the search runs.
  ASSERT_TRUE(SearchRunning(window_));
  DestroyWindow(window_);
  EXPECT_EQ(g_destroyedCalls, 1);
  EXPECT_EQ(QuickInputControl(window_, QuickControl::MainList), nullptr);
  // The worker notices by itself and ends; the GUI thread did not wait for it.
  EXPECT_TRUE(WaitFor([] { return LiveSearchWorkers() == 0; }, 10000));
  EXPECT_EQ(g_destroyedCalls, 1);
}

}  // namespace
