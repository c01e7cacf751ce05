// ChatDelivery in this process: the QuickInputWindow over a library of the test's own, a chat
// window run by another thread (standing for the messenger), and a keyboard hook that sees every
// key typed anywhere. Covers what a double-click types, and where, when there is nothing to deliver,
// when the search list is older than the main list, and when the chat window cannot take the keys.
#include "delivery/chat_delivery.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "app/library_list_view.h"
#include "app/quick_input_window.h"
#include "platform/clipboard.h"
#include "platform/drop_files.h"
#include "platform/keyboard.h"
#include "platform/window_kit.h"
#include "support/key_recorder.h"
#include "support/library_fixture.h"
#include "support/files.h"
#include "support/picture_fixtures.h"
#include "support/pixels.h"
#include "support/message_box_watcher.h"
#include "support/stall_probe.h"
#include "support/typing_window.h"
#include "support/wait.h"

namespace {

using support::KeyEvent;
using library_test::TempLibrary;

std::string TextOf(HWND window) {
  char buffer[1024] = {};
  SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// The whole text block of the clipboard, its zero byte included.
std::string ClipboardText() { return support::ClipboardBlock(CF_TEXT); }

std::string Block(const std::string& text) { return text + std::string(1, '\0'); }

// The chat window, run by a thread of its own, as another program's window would be.
class ChatWindow : public support::TypingWindowThread {
 public:
  ChatWindow() : TypingWindowThread("chat", 20, 20, false) {}
};

void SelectRow(HWND list, int row) {
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row < 0) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The row of `list` whose title cell is `title`; -1 when there is none.
int RowTitled(HWND list, const std::string& title) {
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    if (ListCellText(list, row, kColumnTitle) == title) return row;
  }
  return -1;
}

const std::vector<KeyEvent> kPasteKeys = {{VK_CONTROL, false}, {'V', false}, {'V', true}, {VK_CONTROL, true}};
const std::vector<KeyEvent> kPasteAndSendKeys = {{VK_CONTROL, false}, {'V', false},      {'V', true},
                                                 {VK_CONTROL, true},  {VK_RETURN, false}, {VK_RETURN, true}};

// Left and right Ctrl arrive as VK_LCONTROL / VK_RCONTROL in the hook.
std::vector<KeyEvent> Normalised(std::vector<KeyEvent> events) {
  for (KeyEvent& event : events) {
    if (event.virtualKey == VK_LCONTROL || event.virtualKey == VK_RCONTROL) event.virtualKey = VK_CONTROL;
  }
  return events;
}

class ChatDelivery : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.ok());
    ASSERT_TRUE(keys_.ok());
    // Byte-wise in code page 936 the titles order 阿姨, 地址, 问候: serial numbers 1, 2, 3.
    ASSERT_TRUE(library_.AddFile("文本\\阿姨.txt", GbkToUtf8("阿姨好")));
    ASSERT_TRUE(library_.AddFile("文本\\地址.txt", GbkToUtf8("浙江省杭州市")));
    ASSERT_TRUE(library_.AddFile("文本\\问候.txt", GbkToUtf8("您好，请问有什么可以帮您？")));
    ASSERT_NE(chat_.window(), nullptr);
    chatTarget_ = chat_.window();
    QuickInputLinks links;  // no docking in these tests
    links.appDir = library_.root();
    links.chatWindow = [this] { return chatTarget_; };
    quick_ = CreateQuickInputWindow(links);
    ASSERT_NE(quick_, nullptr);
    ASSERT_TRUE(BringToForeground(quick_, 3000));
    ASSERT_TRUE(SetClipboardText("earlier"));
    keys_.Clear();
  }
  void TearDown() override {
    if (quick_ && IsWindow(quick_)) DestroyWindow(quick_);
  }

  HWND MainList() const { return QuickInputControl(quick_, QuickControl::MainList); }
  HWND SearchList() const { return QuickInputControl(quick_, QuickControl::SearchList); }
  std::string TitleBox() const { return TextOf(QuickInputControl(quick_, QuickControl::TitleBox)); }
  std::string ContentBox() const { return TextOf(QuickInputControl(quick_, QuickControl::ContentBox)); }
  std::string WholeContentBox() const { return WindowText(QuickInputControl(quick_, QuickControl::ContentBox)); }
  void SetTicked(QuickControl box, bool ticked) const {
    SendMessageA(QuickInputControl(quick_, box), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  // The notification a double-click in the list sends its window.
  void DoubleClick(HWND list) const {
    NMITEMACTIVATE activate = {};
    activate.hdr.hwndFrom = list;
    activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    SendMessageA(quick_, WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
  }
  void MainListDoubleClick() const { DoubleClick(MainList()); }
  void Click(QuickControl button) const { SendMessageA(QuickInputControl(quick_, button), BM_CLICK, 0, 0); }
  void SearchListDoubleClick() const { DoubleClick(SearchList()); }
  void TickBoth() {
    SetTicked(QuickControl::Following, true);
    SetTicked(QuickControl::DirectSend, true);
  }

  TempLibrary library_;
  support::KeyRecorder keys_;
  ChatWindow chat_;
  HWND quick_ = nullptr;
  HWND chatTarget_ = nullptr;  // where the window is told to paste
};

TEST_F(ChatDelivery, TextEntryIsPastedIntoTheChatAndSentWhenBothBoxesAreTicked) {
  TickBoth();
  SelectRow(MainList(), RowTitled(MainList(), "问候"));
  MainListDoubleClick();
  EXPECT_EQ(ClipboardText(), Block("您好，请问有什么可以帮您？"));
  EXPECT_EQ(Normalised(keys_.events()), kPasteAndSendKeys);
  EXPECT_EQ(GetForegroundWindow(), chat_.window());
  EXPECT_EQ(TitleBox(), "问候");
  EXPECT_EQ(ContentBox(), "您好，请问有什么可以帮您？");
}

TEST_F(ChatDelivery, WithoutDirectSendOnlyCtrlVIsTypedAndTheTextLandsInTheChatBox) {
  SetTicked(QuickControl::Following, true);
  SetTicked(QuickControl::DirectSend, false);
  SelectRow(MainList(), RowTitled(MainList(), "地址"));
  MainListDoubleClick();
  EXPECT_EQ(Normalised(keys_.events()), kPasteKeys);
  EXPECT_TRUE(support::WaitUntil([&] { return TextOf(chat_.box()) == "浙江省杭州市"; })) << TextOf(chat_.box());
}

// A double-click that puts nothing on the clipboard types nothing, whatever the check boxes say:
// a paste would send what the clipboard held before.
struct NothingCase {
  const char* name;
  bool searchList;
  bool emptyMainList;
  bool rowWithoutSerial;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

const NothingCase kNothingCases[] = {
    {"MainListEmptyArea", false, false, false},
    {"SearchListEmptyArea", true, false, false},
    {"EmptyMainList", false, true, false},
    {"MainListRowWithEmptyKey", false, false, true},
};

class DoubleClickDeliveringNothing : public ChatDelivery, public testing::WithParamInterface<NothingCase> {};

TEST_P(DoubleClickDeliveringNothing, TypesNoKeyAndKeepsTheClipboard) {
  TickBoth();
  if (GetParam().emptyMainList) SendMessageA(MainList(), LVM_DELETEALLITEMS, 0, 0);
  if (GetParam().rowWithoutSerial) {
    InsertRowAtTop(MainList(), {"", "无序号", "文本", library_.PathOf("文本\\问候.txt")});
    SelectRow(MainList(), RowTitled(MainList(), "无序号"));
  } else {
    SelectRow(GetParam().searchList ? SearchList() : MainList(), -1);
  }
  if (GetParam().searchList) {
    SearchListDoubleClick();
  } else {
    MainListDoubleClick();
  }
  EXPECT_TRUE(keys_.events().empty());
  EXPECT_EQ(ClipboardText(), Block("earlier"));
  EXPECT_EQ(TextOf(chat_.box()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickDeliveringNothing, testing::ValuesIn(kNothingCases),
                         [](const testing::TestParamInfo<NothingCase>& info) { return info.param.name; });

// A search row made before the main list was refreshed: its serial number may now name another
// entry, or none. The row delivers its own entry, or nothing once that entry's file is gone.
struct StaleSearchCase {
  const char* name;
  const char* removed;  // file removed before the refresh ("" for none)
  const char* added;    // file added before the refresh ("" for none)
  bool delivered;
};

void PrintTo(const StaleSearchCase& c, std::ostream* os) { *os << c.name; }

const StaleSearchCase kStaleSearchCases[] = {
    // 阿姨 is 3 (the list numbers from the top, the last file first): with 八 added it is 4 and 3
    // is 八; without 地址 the list ends at 2 and its top row is 问候.
    {"SerialNowNamesAnotherEntry", "", "文本\\八.txt", true},
    {"SerialNamesNoEntryAnyMore", "文本\\地址.txt", "", true},
    {"EntryFileIsGone", "文本\\阿姨.txt", "", false},
};

class StaleSearchRow : public ChatDelivery, public testing::WithParamInterface<StaleSearchCase> {};

TEST_P(StaleSearchRow, DeliversTheClickedRowsOwnEntryOrNothing) {
  TickBoth();
  const int row = RowTitled(MainList(), "阿姨");
  ASSERT_GE(row, 0);
  const LibraryEntry found = {ListCellText(MainList(), row, kColumnSerial), "阿姨", "文本",
                            ListCellText(MainList(), row, kColumnPath)};
  InsertRowAtTop(SearchList(), found);
  if (*GetParam().removed) ASSERT_TRUE(DeleteFileA(library_.PathOf(GetParam().removed).c_str()));
  if (*GetParam().added) ASSERT_TRUE(library_.AddFile(GetParam().added, GbkToUtf8("另一条")));
  RefreshMainList(quick_);
  if (GetParam().delivered) {
    // The serial number is the one the search copied; the main list now holds another row for it
    // (or none), so only delivering by path gives the clicked entry.
    const int same = RowTitled(MainList(), "阿姨");
    ASSERT_GE(same, 0);
    ASSERT_NE(ListCellText(MainList(), same, kColumnSerial), found.serial);
  }
  SelectRow(SearchList(), 0);
  SearchListDoubleClick();
  EXPECT_EQ(TitleBox(), "阿姨");
  if (GetParam().delivered) {
    EXPECT_EQ(ClipboardText(), Block("阿姨好"));
    EXPECT_EQ(Normalised(keys_.events()), kPasteAndSendKeys);
  } else {
    EXPECT_EQ(ClipboardText(), Block("earlier"));
    EXPECT_TRUE(keys_.events().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleSearchRow, testing::ValuesIn(kStaleSearchCases),
                         [](const testing::TestParamInfo<StaleSearchCase>& info) { return info.param.name; });

TEST_F(ChatDelivery, SearchListFillsTheContentBoxBeforeDelivering) {
  TickBoth();
  const int row = RowTitled(MainList(), "地址");
  InsertRowAtTop(SearchList(), {ListCellText(MainList(), row, kColumnSerial), "地址", "文本",
                                ListCellText(MainList(), row, kColumnPath)});
  SelectRow(SearchList(), 0);
  SearchListDoubleClick();
  EXPECT_EQ(ContentBox(), "浙江省杭州市");
  EXPECT_EQ(ClipboardText(), Block("浙江省杭州市"));
}

// Keys go to the chat window only: when there is none, it has closed, or it does not come to the
// front (which Wine, letting any window take the front, does not stage), nothing is typed, but the entry is on the clipboard for pasting by hand.
enum class ChatTarget { kNull, kClosed };

struct TargetCase {
  const char* name;
  ChatTarget target;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

const TargetCase kTargetCases[] = {
    {"NoChatWindow", ChatTarget::kNull},
    {"ChatWindowClosed", ChatTarget::kClosed},
};

class UnreachableChat : public ChatDelivery, public testing::WithParamInterface<TargetCase> {};

TEST_P(UnreachableChat, TypesNothingButFillsTheClipboard) {
  TickBoth();
  switch (GetParam().target) {
    case ChatTarget::kNull: chatTarget_ = nullptr; break;
    case ChatTarget::kClosed: chat_.Close(); break;
  }
  SelectRow(MainList(), RowTitled(MainList(), "问候"));
  MainListDoubleClick();
  EXPECT_TRUE(keys_.events().empty());
  EXPECT_EQ(ClipboardText(), Block("您好，请问有什么可以帮您？"));
  EXPECT_EQ(ContentBox(), "您好，请问有什么可以帮您？");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreachableChat, testing::ValuesIn(kTargetCases),
                         [](const testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

// Entries whose names code page 936 cannot spell, or whose paths are longer than MAX_PATH, deliver
// their own text from both lists: the two that read alike ("??") deliver two different texts.
TEST_F(ChatDelivery, EntriesNamedBeyondTheCodePageOrWithLongPathsDeliverTheirOwnText) {
  const std::wstring longName = library_.NameForPathLength("文本", 305, L".txt");
  ASSERT_FALSE(longName.empty());
  const std::string longTitle = WideToGbk(longName.substr(0, longName.size() - 4));
  struct Awkward {
    std::wstring name;
    std::string text;
  };
  const Awkward files[] = {
      {L"\uC548\uB155.txt", "韩文名字的回复"},  // 안녕
      {L"\uC798\uAC00.txt", "另一个韩文名字"},  // 잘가
      {longName, "很长路径里的回复"},
  };
  for (const Awkward& file : files) ASSERT_TRUE(library_.AddFileWide("文本", file.name, GbkToUtf8(file.text)));
  RefreshMainList(quick_);
  TickBoth();

  struct Pass {
    const char* keyword;  // "" for the main list
    std::vector<std::string> texts;
  };
  const Pass passes[] = {
      {"", {files[0].text, files[1].text, files[2].text}},
      {"?", {files[0].text, files[1].text}},
      {"abcdefg", {files[2].text}},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.keyword);
    const bool search = *pass.keyword != 0;
    if (search) {
      SetWindowTextA(QuickInputControl(quick_, QuickControl::SearchBox), pass.keyword);
      ASSERT_TRUE(support::WaitUntil([&] { return !SearchRunning(quick_); }, 30000));
    }
    HWND list = search ? SearchList() : MainList();
    std::vector<std::string> delivered;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      const std::string title = ListCellText(list, row, kColumnTitle);
      if (title != "??" && title != longTitle) continue;
      ASSERT_TRUE(SetClipboardText("earlier"));
      keys_.Clear();
      SelectRow(list, row);
      DoubleClick(list);
      EXPECT_EQ(TitleBox(), title);
      const std::string text = ClipboardText().substr(0, ClipboardText().size() - 1);
      delivered.push_back(text);
      EXPECT_EQ(ContentBox(), text);
      EXPECT_EQ(Normalised(keys_.events()), kPasteAndSendKeys);
    }
    EXPECT_TRUE(std::is_permutation(delivered.begin(), delivered.end(), pass.texts.begin(), pass.texts.end()))
        << testing::PrintToString(delivered);
  }
}

// A picture and a video whose names code page 936 cannot spell: the picture's own pixels become the
// bitmap, and the dropped file names the video by its real path (in UTF-16).
TEST_F(ChatDelivery, PictureAndVideoNamedBeyondTheCodePageAreDeliveredByTheirRealPaths) {
  const fixtures::PngPicture png = fixtures::PatternPng(37, 23, fixtures::kRgb, 8, false);
  ASSERT_TRUE(library_.AddFileWide("图片", L"\uC0AC\uC9C4.png", fixtures::EncodePng(png)));  // 사진
  ASSERT_TRUE(library_.AddFileWide("视频", L"\uC601\uC0C1.mp4", "not really a video"));      // 영상
  RefreshMainList(quick_);
  SetTicked(QuickControl::Following, false);
  for (const char* kind : {"图片", "视频"}) {
    SCOPED_TRACE(kind);
    int row = -1;
    for (int at = 0; at < static_cast<int>(SendMessageA(MainList(), LVM_GETITEMCOUNT, 0, 0)); ++at) {
      if (ListCellText(MainList(), at, kColumnTitle) == "??" && ListCellText(MainList(), at, kColumnKind) == kind) row = at;
    }
    ASSERT_GE(row, 0);
    SelectRow(MainList(), row);
    MainListDoubleClick();
    if (std::string(kind) == "图片") {
      const support::BitmapPixels pixels = support::ClipboardBitmap();
      EXPECT_EQ(pixels.width, 37);
      EXPECT_EQ(pixels.height, 23);
      const auto colours = [](std::vector<std::uint8_t> bgra) {  // alpha left out
        for (std::size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 0;
        return bgra;
      };
      EXPECT_EQ(colours(pixels.bgra), colours(fixtures::ExpectedPngPixels(png)));
    } else {
      EXPECT_EQ(support::ClipboardBlock(CF_HDROP), DropFilesBlockWide({library_.WidePathOf("视频", L"\uC601\uC0C1.mp4")}));
    }
  }
}

// A double-click whose entry's file cannot be read, because it has gone since the list was filled
// or another program holds it open, keeps the clipboard and types nothing, from either list.
struct UnreadableCase {
  const char* name;
  const char* file;
  const char* title;
  bool gone;  // else held open
  bool searchList;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

const UnreadableCase kUnreadableCases[] = {
    {"TextGoneSinceListing", "文本\\问候.txt", "问候", true, false},
    {"TextHeldByAnotherProgram", "文本\\问候.txt", "问候", false, false},
    {"TextHeldFromTheSearchList", "文本\\问候.txt", "问候", false, true},
    {"PictureGoneSinceListing", "图片\\照片.png", "照片", true, false},
    {"PictureHeldByAnotherProgram", "图片\\照片.png", "照片", false, false},
};

class UnreadableEntry : public ChatDelivery, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableEntry, KeepsTheClipboardAndTypesNothing) {
  const UnreadableCase& c = GetParam();
  ASSERT_TRUE(library_.AddFile("图片\\照片.png", "not decoded: never read"));
  RefreshMainList(quick_);
  TickBoth();
  if (c.searchList) {
    SetWindowTextA(QuickInputControl(quick_, QuickControl::SearchBox), c.title);
    ASSERT_TRUE(support::WaitUntil([&] { return !SearchRunning(quick_) && RowTitled(SearchList(), c.title) >= 0; }));
  }
  HWND list = c.searchList ? SearchList() : MainList();
  SelectRow(list, RowTitled(list, c.title));
  HANDLE holder = INVALID_HANDLE_VALUE;
  if (c.gone) {
    ASSERT_TRUE(DeleteFileA(library_.PathOf(c.file).c_str()));
  } else {
    holder = CreateFileA(library_.PathOf(c.file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  }
  DoubleClick(list);
  if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
  EXPECT_EQ(TitleBox(), c.title);
  EXPECT_TRUE(keys_.events().empty());
  EXPECT_EQ(ClipboardText(), Block("earlier"));
  EXPECT_EQ(TextOf(chat_.box()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableEntry, testing::ValuesIn(kUnreadableCases),
                         [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(ChatDelivery, FollowingUntickedTypesNothingEvenWithDirectSend) {
  SetTicked(QuickControl::Following, false);
  SetTicked(QuickControl::DirectSend, true);
  SelectRow(MainList(), RowTitled(MainList(), "问候"));
  MainListDoubleClick();
  EXPECT_TRUE(keys_.events().empty());
  EXPECT_EQ(ClipboardText(), Block("您好，请问有什么可以帮您？"));
}

// A 20 MB text entry: the clipboard gets all of it, 内容_编辑框 its first megabyte with a note, the
// window answers throughout, and the cut box cannot be saved over the entry.
TEST_F(ChatDelivery, HugeEntryGoesWholeToTheClipboardWithoutFreezingTheWindow) {
  std::string huge;
  const std::string line = GbkToUtf8("第") + "0123456789" + GbkToUtf8("行，很长的回复内容。") + "\r\n";
  while (huge.size() < 20u << 20) huge += line;
  ASSERT_TRUE(library_.AddFile("文本\\长文.txt", huge));
  RefreshMainList(quick_);
  SetTicked(QuickControl::Following, false);
  SelectRow(MainList(), RowTitled(MainList(), "长文"));

  support::StallProbe probe;
  ASSERT_TRUE(support::WaitUntil([&] { return probe.handled() >= 3; }));
  const DWORD clipboardBefore = GetClipboardSequenceNumber();
  probe.Restart();
  MainListDoubleClick();
  // Cheap checks only while the probe measures: reading 20 MB here would stall this thread itself.
  ASSERT_TRUE(support::WaitUntil([&] { return GetClipboardSequenceNumber() != clipboardBefore; }, 30000));
  ASSERT_TRUE(support::WaitUntil([&] { return probe.handled() >= 3 && GetWindowTextLengthA(QuickInputControl(quick_, QuickControl::ContentBox)) > 0; }));
  std::printf("[ figures  ] longest wait of a message during the double-click: %.0f ms\n", probe.LongestWaitMs());
  EXPECT_LE(probe.LongestWaitMs(), 250.0);
  const std::string whole = Utf8ToGbk(huge);
  EXPECT_EQ(ClipboardText(), whole + std::string(1, '\0'));
  const std::string shown = WholeContentBox();
  EXPECT_LE(shown.size(), 1u << 20);
  const std::size_t note = shown.find("……（内容过长，只显示了开头部分）");
  ASSERT_NE(note, std::string::npos);
  EXPECT_EQ(whole.compare(0, note - 2, shown, 0, note - 2), 0) << "the box shows the entry's start";

  support::MessageBoxWatcher watcher;
  Click(QuickControl::Save);
  EXPECT_EQ(watcher.Texts(), std::vector<std::string>{"内容过长，只显示了一部分，不能保存"});
  EXPECT_EQ(support::ReadWholeFile(library_.PathOf("文本\\长文.txt")), huge);
}

TEST(LibraryText, EndsAtTheFirstZeroByteAndIsConvertedFromUtf8) {
  TempLibrary library;
  ASSERT_TRUE(library.AddFile("文本\\a.txt", GbkToUtf8("前半") + std::string(1, '\0') + GbkToUtf8("后半")));
  EXPECT_EQ(ReadLibraryText(GbkToWide(library.PathOf("文本\\a.txt"))), "前半");
  EXPECT_EQ(ReadLibraryText(GbkToWide(library.PathOf("文本\\missing.txt"))), "");
  EXPECT_EQ(ReadLibraryText(L""), "");
}

}  // namespace
