// The library listing in this process, over real folders: the main list's rows, serial numbers
// and kinds, what is left out, and the layout shared by both library lists.
#include "library/library_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/library_list_view.h"
#include "delivery/chat_delivery.h"
#include "library/listing_rules.h"
#include "platform/message_pump.h"
#include "platform/text_convert.h"
#include "support/library_fixture.h"

namespace {

using library_test::ReadRows;

// The QuickInputWindow's filling: the listing, its folder scans pumping messages, into the list.
void FillMainList(HWND list, const std::string& resourceDir) {
  InsertRowsAtTop(list, ListLibrary(resourceDir, PumpMessagesOnce));
}

using library_test::TempLibrary;
using library_test::Titles;

// A hidden parent window holding one library list.
class ListingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.ok());
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 800, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "微软雅黑");
    list_ = CreateLibraryList(parent_, 100, 3, 7, 185, 743, font_);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    ReleaseLibraryList(list_);
    if (parent_) DestroyWindow(parent_);
    if (font_) DeleteObject(font_);
  }
  std::vector<LibraryEntry> Fill() {
    FillMainList(list_, library_.resourceDir());
    return ReadRows(list_);
  }
  std::string Path(const std::string& relative) const { return library_.PathOf(relative); }

  TempLibrary library_;
  HWND parent_ = nullptr;
  HWND list_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(ListingTest, MixedLibraryReadsTextsThenPicturesThenVideosWithSerialsFromOne) {
  for (const char* file : {"文本\\a.txt", "文本\\b.txt", "图片\\p.png", "视频\\v.mp4"}) ASSERT_TRUE(library_.AddFile(file));
  const std::vector<LibraryEntry> expected = {
      {"1", "b", "文本", Path("文本\\b.txt")},
      {"2", "a", "文本", Path("文本\\a.txt")},
      {"3", "p", "图片", Path("图片\\p.png")},
      {"4", "v", "视频", Path("视频\\v.mp4")},
  };
  EXPECT_EQ(Fill(), expected);
}

TEST_F(ListingTest, ManyRowsKeepTheirOrderOnceTheSerialNumbersAreWritten) {
  // With 25 rows the texts "10" and "2" would trade places if writing a cell re-sorted the list.
  std::vector<std::string> names;
  for (int i = 0; i < 25; ++i) {
    const std::string name = std::string(1, static_cast<char>('a' + i));
    names.push_back(name);
    ASSERT_TRUE(library_.AddFile("图片\\" + name + ".png"));
  }
  const std::vector<LibraryEntry> rows = Fill();
  ASSERT_EQ(rows.size(), names.size());
  for (std::size_t top = 0; top < rows.size(); ++top) {
    const std::string& name = names[names.size() - 1 - top];  // descending by path from the top
    EXPECT_EQ(rows[top], (LibraryEntry{std::to_string(top + 1), name, "图片", Path("图片\\" + name + ".png")}));
  }
}

TEST_F(ListingTest, KindComesFromTheExtensionAndNotFromTheFolder) {
  struct Case {
    const char* file;
    const char* title;
    const char* kind;
  };
  // Listed from the top: texts, then pictures, then videos, each descending by path.
  const Case cases[] = {
      {"文本\\说明.TXT", "说明", "图片"},  // the pattern ignores case, the kind rule does not
      {"文本\\a.txt", "a", "文本"},
      {"文本\\B.txt", "B", "文本"},
      {"图片\\note.txt", "note", "文本"},
      {"图片\\noext", "noext", "图片"},
      {"图片\\clip2.Mp4", "clip2", "图片"},  // file names ignore case: a second name is needed
      {"图片\\clip.mp4", "clip", "视频"},
      {"图片\\a.b.png", "a.b", "图片"},
      {"视频\\v.MP4", "v", "视频"},
  };
  for (const Case& c : cases) ASSERT_TRUE(library_.AddFile(c.file)) << c.file;
  const std::vector<LibraryEntry> rows = Fill();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t top = 0; top < rows.size(); ++top) {
    const Case& c = cases[top];
    EXPECT_EQ(rows[top], (LibraryEntry{std::to_string(top + 1), c.title, c.kind, Path(c.file)})) << c.file;
  }
}

TEST_F(ListingTest, HiddenAndSystemFilesAreListedLikeAnyOther) {
  ASSERT_TRUE(library_.AddFile("图片\\Thumbs.db", "x", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(library_.AddFile("文本\\隐藏.txt", "x", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  const std::vector<LibraryEntry> expected = {
      {"1", "隐藏", "文本", Path("文本\\隐藏.txt")},
      {"2", "Thumbs", "图片", Path("图片\\Thumbs.db")},
  };
  EXPECT_EQ(Fill(), expected);
}

TEST_F(ListingTest, SubfoldersAndTheirFilesNeverAppear) {
  // Folders whose names match the patterns, holding files that match them too.
  for (const char* folder : {"文本\\sub.txt", "文本\\sub", "图片\\dir", "图片\\dir.png", "视频\\clips.mp4"}) {
    ASSERT_TRUE(library_.AddFolder(folder)) << folder;
  }
  for (const char* file : {"文本\\sub.txt\\in.txt", "文本\\sub\\in.txt", "图片\\dir\\in.png", "图片\\dir.png\\in.png",
                           "视频\\clips.mp4\\in.mp4", "文本\\top.txt"}) {
    ASSERT_TRUE(library_.AddFile(file)) << file;
  }
  const std::vector<LibraryEntry> expected = {{"1", "top", "文本", Path("文本\\top.txt")}};
  EXPECT_EQ(Fill(), expected);
}

TEST(ListingFolders, MissingFoldersListNothing) {
  struct Case {
    const char* what;
    std::vector<const char*> folders;
  };
  const Case cases[] = {
      {"no resource folder content", {}},
      {"only the text folder", {"文本"}},
      {"only the picture and video folders", {"图片", "视频"}},
  };
  for (const Case& c : cases) {
    TempLibrary library(false);
    ASSERT_TRUE(library.ok());
    for (const char* folder : c.folders) ASSERT_TRUE(library.AddFolder(folder));
    EXPECT_TRUE(ListFolderFiles(library.PathOf("文本"), "*.txt").empty()) << c.what;
    EXPECT_TRUE(ListFolderFiles(library.PathOf("不存在"), "*.*").empty()) << c.what;
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateLibraryList(parent, 100, 0, 0, 185, 300, nullptr);
    FillMainList(list, library.resourceDir());
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0) << c.what;
    ReleaseLibraryList(list);
    DestroyWindow(parent);
  }
  // Without even the resource folder.
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateLibraryList(parent, 100, 0, 0, 185, 300, nullptr);
  FillMainList(list, "C:\\chatdock-no-such-folder\\资源");
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
  ReleaseLibraryList(list);
  DestroyWindow(parent);
}

constexpr UINT kProbe = WM_APP + 7;
int g_probes = 0;

LRESULT CALLBACK CountProbes(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == kProbe) ++g_probes;
  return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(ListingTest, FolderScanIsSortedByBytesAndKeepsMessagesFlowing) {
  for (const char* file : {"文本\\中.txt", "文本\\a.txt", "文本\\B.txt", "文本\\ab.txt", "文本\\1.txt", "文本\\skip.doc"}) {
    ASSERT_TRUE(library_.AddFile(file));
  }
  // A message waiting before the scan is dispatched by the scan's own pump.
  g_probes = 0;
  ASSERT_TRUE(SetWindowSubclass(parent_, CountProbes, 1, 0));
  ASSERT_TRUE(PostMessageA(parent_, kProbe, 0, 0));
  const std::vector<std::string> paths = ListFolderFiles(library_.PathOf("文本"), "*.txt", PumpMessagesOnce);
  EXPECT_EQ(g_probes, 1);
  RemoveWindowSubclass(parent_, CountProbes, 1);
  const std::vector<std::string> expected = {Path("文本\\1.txt"), Path("文本\\B.txt"), Path("文本\\a.txt"),
                                             Path("文本\\ab.txt"), Path("文本\\中.txt")};
  EXPECT_EQ(paths, expected);
  // The folder may be given with or without its final backslash.
  EXPECT_EQ(ListFolderFiles(library_.PathOf("文本\\"), "*.txt"), expected);
}

TEST_F(ListingTest, BothListsShareTheLayout) {
  const LONG_PTR style = GetWindowLongPtrA(list_, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  for (LONG_PTR bit : {LVS_SORTASCENDING, LVS_SINGLESEL, LVS_NOSORTHEADER}) EXPECT_TRUE(style & bit) << bit;
  for (LONG_PTR bit : {LVS_EDITLABELS, LVS_NOCOLUMNHEADER, LVS_SORTDESCENDING}) EXPECT_FALSE(style & bit) << bit;
  const LRESULT extended = SendMessageA(list_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
  EXPECT_FALSE(extended & (LVS_EX_CHECKBOXES | LVS_EX_TRACKSELECT));

  struct Column {
    const char* header;
    int width;
    int format;
  };
  const Column columns[] = {{"序号", 40, LVCFMT_LEFT}, {"标题", 100, LVCFMT_CENTER}, {"类型", 40, LVCFMT_CENTER},
                            {"路径", 50, LVCFMT_LEFT}};
  HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 4);
  for (int index = 0; index < 4; ++index) {
    char text[32] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = text;
    column.cchTextMax = sizeof(text);
    ASSERT_TRUE(SendMessageA(list_, LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(text, columns[index].header);
    EXPECT_EQ(column.cx, columns[index].width) << index;
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[index].format) << index;
  }

  LOGFONTA font = {};
  ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(list_, WM_GETFONT, 0, 0)), sizeof(font), &font));
  EXPECT_STREQ(font.lfFaceName, "微软雅黑");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
}

// A name code page 936 cannot spell shows "?" for each such character in its title and path cells,
// a path longer than MAX_PATH is listed whole, and every row keeps its file's real path: two rows
// that read alike ("??") still name two files.
TEST_F(ListingTest, EachRowKeepsItsRealPathWhateverCodePage936MakesOfItsName) {
  const std::wstring greeting = L"\uC548\uB155.txt";  // 안녕
  const std::wstring farewell = L"\uC798\uAC00.txt";  // 잘가
  const std::wstring longName = library_.NameForPathLength("文本", 305, L".txt");
  const std::wstring picture = L"\uD55C.png";  // 한
  ASSERT_FALSE(longName.empty());
  for (const std::wstring& name : {greeting, farewell, longName}) ASSERT_TRUE(library_.AddFileWide("文本", name, "x"));
  ASSERT_TRUE(library_.AddFileWide("图片", picture, "x"));

  const std::vector<LibraryEntry> rows = Fill();
  ASSERT_EQ(rows.size(), 4u);
  // From the top, descending by the shown path: the long name's letters order after "?".
  const std::string longTitle = WideToGbk(longName.substr(0, longName.size() - 4));
  EXPECT_EQ(rows[0], (LibraryEntry{"1", longTitle, "文本", Path("文本\\" + longTitle + ".txt")}));
  EXPECT_EQ(rows[0].widePath, library_.WidePathOf("文本", longName));
  EXPECT_GT(rows[0].widePath.size(), 300u);
  EXPECT_EQ(rows[1], (LibraryEntry{"2", "??", "文本", Path("文本\\??.txt")}));
  EXPECT_EQ(rows[2], (LibraryEntry{"3", "??", "文本", Path("文本\\??.txt")}));
  const std::vector<std::wstring> alike = {rows[1].widePath, rows[2].widePath};
  EXPECT_TRUE(std::is_permutation(alike.begin(), alike.end(),
                                  std::vector<std::wstring>{library_.WidePathOf("文本", greeting),
                                                            library_.WidePathOf("文本", farewell)}.begin()));
  EXPECT_EQ(rows[3], (LibraryEntry{"4", "?", "图片", Path("图片\\?.png")}));
  EXPECT_EQ(rows[3].widePath, library_.WidePathOf("图片", picture));

  // Rows deleted and filled again keep theirs, and a row copied to another list takes its path along.
  SendMessageA(list_, LVM_DELETEITEM, 1, 0);
  EXPECT_EQ(ReadRows(list_)[1].widePath, alike[1]);
  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Fill()[2].widePath, alike[1]);
  HWND copy = CreateLibraryList(parent_, 101, 0, 0, 185, 300, font_);
  InsertRowAtTop(copy, rows[2]);
  EXPECT_EQ(RowEntry(copy, 0).widePath, alike[1]);
  // Emptied through the program's way, a list forgets its rows' paths with them.
  EmptyLibraryList(copy);
  InsertRowAtTop(copy, {"1", "问候", "文本", Path("文本\\问候.txt")});
  EXPECT_EQ(RowEntry(copy, 0).widePath, GbkToWide(Path("文本\\问候.txt")));
  ReleaseLibraryList(copy);
}

// The listing keeps a second, UTF-16 copy of a path only where code page 936 cannot spell the name;
// every entry still names its own file.
TEST_F(ListingTest, OnlyNamesCodePage936CannotSpellKeepASecondPath) {
  const std::wstring spelled = L"\u95EE\u5019 1.txt";  // 问候 1
  const std::wstring unspelled = L"\uC548.txt";         // 안
  for (const std::wstring& name : {spelled, unspelled}) ASSERT_TRUE(library_.AddFileWide("文本", name, "x"));

  const std::vector<LibraryEntry> entries = ListLibrary(library_.resourceDir());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, Path("文本\\问候 1.txt"));
  EXPECT_EQ(entries[0].widePath, L"");
  EXPECT_EQ(RealPathOf(entries[0]), library_.WidePathOf("文本", spelled));
  EXPECT_EQ(entries[1].path, Path("文本\\?.txt"));
  EXPECT_EQ(entries[1].widePath, library_.WidePathOf("文本", unspelled));
  EXPECT_EQ(RealPathOf(entries[1]), library_.WidePathOf("文本", unspelled));
}

// A row made without a real path (an entry known only by its code page 936 path) reads its path cell.
TEST_F(ListingTest, ARowWithoutARealPathHasItsPathCellsConversion) {
  InsertRowAtTop(list_, {"1", "问候", "文本", Path("文本\\问候.txt")});
  EXPECT_EQ(RowEntry(list_, 0).widePath, GbkToWide(Path("文本\\问候.txt")));
  EXPECT_EQ(RowEntry(list_, 1).widePath, L"");
  EXPECT_EQ(RowEntry(list_, -1).widePath, L"");
}

TEST_F(ListingTest, FillingTwiceWithoutEmptyingDoublesTheRows) {
  ASSERT_TRUE(library_.AddFile("文本\\a.txt"));
  ASSERT_TRUE(library_.AddFile("图片\\p.png"));
  FillMainList(list_, library_.resourceDir());
  const std::vector<LibraryEntry> rows = Fill();
  EXPECT_EQ(Titles(rows), (std::vector<std::string>{"a", "p", "a", "p"}));
}

}  // namespace
