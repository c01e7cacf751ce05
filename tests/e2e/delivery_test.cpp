// Delivery seen from outside: ChatDock.exe beside a stand-in WeChat, real double-clicks on the rows
// of the QuickInputWindow, the stand-in's input box and log, the clipboard as a messenger reads it,
// and every key typed on the desktop. One ChatDock run serves all delivery checks.
#include <windows.h>
#include <commctrl.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "e2e/driver.h"
#include "support/standin_control.h"
#include "support/picture_fixtures.h"
#include "support/refused_pictures.h"
#include "support/pixels.h"
#include "app/quick_input_window.h"
#include "support/key_recorder.h"
#include "support/popup_menu.h"
#include "support/wic_encode.h"

namespace {

using fixtures::Bgra;

using e2e::RemoteList;

using e2e::DoubleClickAt;

using support::ClipboardBitmap;
using support::ClipboardBlock;
using support::ClipboardFormats;
using support::PutTextOnClipboard;

struct PictureFixture {
  const char* file;
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint8_t> bgra;  // expected, alpha ignored
  int tolerance;                   // JPEG is lossy
  std::string bytes;
};

std::vector<std::uint8_t> PixelsOf(std::uint32_t width, std::uint32_t height, Bgra (*pixel)(std::uint32_t, std::uint32_t)) {
  std::vector<std::uint8_t> bgra;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Bgra c = pixel(x, y);
      bgra.insert(bgra.end(), {c.b, c.g, c.r, 255});
    }
  }
  return bgra;
}

Bgra Bmp24(std::uint32_t x, std::uint32_t y) { return fixtures::BmpPixel(24, x, y); }
Bgra GifPixel(std::uint32_t x, std::uint32_t y) { return fixtures::GifPaletteColour(fixtures::GifIndex(x, y)); }
Bgra Blocks(std::uint32_t x, std::uint32_t y) {
  const Bgra c = fixtures::PatternPixel(x / 16 * 3, y / 16 * 5);
  return Bgra{c.b, c.g, c.r, 255};
}

std::vector<PictureFixture> MakePictures() {
  std::vector<PictureFixture> pictures;
  const fixtures::PngPicture png = fixtures::PatternPng(37, 23, fixtures::kRgb, 8, false);
  pictures.push_back({"p.png", 37, 23, fixtures::ExpectedPngPixels(png), 0, fixtures::EncodePng(png)});
  pictures.push_back({"b.bmp", 21, 13, PixelsOf(21, 13, Bmp24), 0, fixtures::EncodeBmp(21, 13, 24, false)});
  pictures.push_back({"g.gif", 45, 30, PixelsOf(45, 30, GifPixel), 0, fixtures::EncodeGif(45, 30)});
  PictureFixture jpeg = {"j.jpg", 64, 48, PixelsOf(64, 48, Blocks), 8, std::string()};
  CoInitialize(nullptr);
  jpeg.bytes = wic::Encode(GUID_ContainerFormatJpeg, 64, 48, jpeg.bgra);
  CoUninitialize();
  pictures.push_back(jpeg);
  return pictures;
}

int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int largest = a.size() == b.size() ? 0 : 256;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (i % 4 != 3) largest = std::max(largest, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
  }
  return largest;
}

// Files in the picture folder that are no BMP, GIF, JPEG or PNG.
struct NoPictureFile {
  const char* file;
  const char* title;
  std::string (*make)();
};

std::string SomeRandomBytes() { return fixtures::RandomBytes(11, 4096); }

const NoPictureFile kNoPictures[] = {{"坏图标.ico", "坏图标", fixtures::IconWithWrappingEntry},
                                     {"图元.wmf", "图元", fixtures::PlaceableMetafile},
                                     {"乱码.png", "乱码", SomeRandomBytes}};

const std::string kGreeting = "您好，请问有什么可以帮您？";
const std::string kAddress = "浙江省杭州市西湖区";

// Text entries that code page 936 cannot name: two Korean names that both show as "??", and one
// whose full path is longer than 300 characters (its name made to fit the program folder).
struct AwkwardEntry {
  std::wstring name;
  std::string text;
};

std::vector<AwkwardEntry> AwkwardEntries(const std::wstring& textDir) {
  return {{L"\uC548\uB155.txt", "韩文名字的回复"},  // 안녕
          {L"\uC798\uAC00.txt", "另一个韩文名字"},  // 잘가
          {support::NameForPathLength(textDir, 305, L".txt"), "很长路径里的回复"}};
}

class DeliveryRun : public testing::Test {
 protected:
  static void SetUpTestSuite() { shared_ = new Shared; }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  // ChatDock with a library of every kind, a stand-in WeChat that the tracker has taken as the chat
  // window, and the QuickInputWindow docked beside the ProfileWindow.
  struct Shared {
    Shared() {
      if (!run.folder().ok() || programs.path().empty()) return;
      const e2e::ProgramFolder& folder = run.folder();
      bool written = e2e::WriteWholeFile(folder.textDir() + "\\问候.txt", GbkToUtf8(kGreeting)) &&
                     e2e::WriteWholeFile(folder.textDir() + "\\地址.txt", GbkToUtf8(kAddress)) &&
                     e2e::WriteWholeFile(folder.textDir() + "\\空白.txt", "") &&
                     e2e::WriteWholeFile(folder.videoDir() + "\\介绍.mp4", "not really a video");
      const std::wstring textDir = GbkToWide(folder.textDir());
      for (const AwkwardEntry& entry : AwkwardEntries(textDir)) {
        written = written && !entry.name.empty() && support::WriteWholeFileWide(textDir + L"\\" + entry.name, GbkToUtf8(entry.text));
      }
      pictures = MakePictures();
      for (const PictureFixture& picture : pictures) {
        written = written && !picture.bytes.empty() && e2e::WriteWholeFile(folder.pictureDir() + "\\" + picture.file, picture.bytes);
      }
      for (const NoPictureFile& file : kNoPictures) {
        written = written && e2e::WriteWholeFile(folder.pictureDir() + "\\" + file.file, file.make());
      }
      if (!written) return;
      standin::Options options;
      options.title = "微信";
      options.x = 0;
      options.y = 0;
      options.width = 560;
      options.height = 150;
      if (!chat.Start(programs.path(), options)) return;
      if (!run.Start()) return;
      profile = run.WaitForProfileWindow();
      quick = e2e::WaitForTopLevelWindow(run.process().id(), "快捷输入");
      if (!profile || !quick) return;
      // The pointer over the stand-in makes it the chat window: the ProfileWindow docks to it.
      POINT over = {100, 40};
      ClientToScreen(chat.window(), &over);
      e2e::MovePointer(over.x, over.y);
      RECT chatRect = {};
      GetWindowRect(chat.window(), &chatRect);
      ready = e2e::WaitUntil([&] {
        RECT p = {};
        RECT q = {};
        GetWindowRect(profile, &p);
        GetWindowRect(quick, &q);
        return p.left == chatRect.right && q.left == p.right;
      });
      input = FindWindowExA(chat.window(), nullptr, "Edit", nullptr);
    }
    e2e::ChatDockRun run;
    standin::TempFolder programs;
    standin::Process chat;
    std::vector<PictureFixture> pictures;
    HWND profile = nullptr;
    HWND quick = nullptr;
    HWND input = nullptr;
    bool ready = false;
  };

  void SetUp() override {
    ASSERT_NE(shared_, nullptr);
    ASSERT_TRUE(shared_->ready);
    ASSERT_NE(shared_->input, nullptr);
    ASSERT_TRUE(keys_.ok());
    SetTicked(QuickControl::DirectSend, false);
    SetTicked(QuickControl::Following, true);
    e2e::WriteText(shared_->input, "");
  }

  HWND Control(QuickControl control) const { return e2e::FindControl(shared_->quick, QuickInputControlId(control)); }
  void SetTicked(QuickControl box, bool ticked) const {
    SendMessageA(Control(box), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  RemoteList List(QuickControl list) const { return RemoteList(Control(list), shared_->run.process().id()); }
  // Double-clicks the row titled `title` of the list; false when there is no such row.
  bool DoubleClickRow(QuickControl list, const std::string& title) const {
    const RemoteList remote = List(list);
    const int row = remote.RowTitled(title);
    if (row < 0) return false;
    const POINT centre = remote.RowCentre(row);
    e2e::ClickAt(centre.x, centre.y, 2);
    return true;
  }
  std::string InputText() const { return e2e::ReadText(shared_->input); }
  std::string TitleBox() const { return e2e::ReadText(Control(QuickControl::TitleBox)); }
  std::string ContentBox() const { return e2e::ReadText(Control(QuickControl::ContentBox)); }
  bool ClipboardHoldsText(const std::string& text) const {
    return ClipboardBlock(CF_TEXT) == text + std::string(1, '\0');
  }
  // Waits until the double-click has been handled: the title box shows the row's title.
  bool Handled(const std::string& title) const {
    return e2e::WaitUntil([&] { return TitleBox() == title; });
  }
  void ResetBoxes() const {
    e2e::WriteText(Control(QuickControl::TitleBox), "");
    e2e::WriteText(Control(QuickControl::ContentBox), "");
  }

  static Shared* shared_;
  support::KeyRecorder keys_;
};

DeliveryRun::Shared* DeliveryRun::shared_ = nullptr;

TEST_F(DeliveryRun, FollowingPastesTheTextIntoTheChatAndDirectSendSendsIt) {
  ResetBoxes();
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "问候"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return InputText() == kGreeting; })) << InputText();
  EXPECT_TRUE(ClipboardHoldsText(kGreeting));
  EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kGreeting; }));

  e2e::WriteText(shared_->input, "");
  SetTicked(QuickControl::DirectSend, true);
  ResetBoxes();
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "地址"));
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const std::vector<std::string> lines = shared_->chat.LogLines();
    return std::find(lines.begin(), lines.end(), "sent " + kAddress) != lines.end();
  }));
  EXPECT_EQ(InputText(), "");
}

TEST_F(DeliveryRun, WithoutFollowingNoKeyIsTypedAndTheClipboardHoldsTheEntry) {
  SetTicked(QuickControl::Following, false);
  SetTicked(QuickControl::DirectSend, true);
  ASSERT_TRUE(PutTextOnClipboard("earlier"));
  ResetBoxes();
  keys_.Clear();
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "地址"));
  ASSERT_TRUE(Handled("地址"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kAddress; }));
  EXPECT_TRUE(ClipboardHoldsText(kAddress));
  EXPECT_TRUE(keys_.events().empty());
  EXPECT_EQ(InputText(), "");
}

TEST_F(DeliveryRun, PicturesBecomeBitmapsOfTheirSizeAndPixels) {
  SetTicked(QuickControl::Following, false);
  for (const PictureFixture& picture : shared_->pictures) {
    SCOPED_TRACE(picture.file);
    const std::string title = std::string(picture.file).substr(0, 1);
    ASSERT_TRUE(PutTextOnClipboard("earlier"));
    ResetBoxes();
    ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, title));
    ASSERT_TRUE(Handled(title));
    ASSERT_TRUE(e2e::WaitUntil([] { return IsClipboardFormatAvailable(CF_BITMAP) != 0; }));
    const support::BitmapPixels pixels = ClipboardBitmap();
    EXPECT_EQ(pixels.width, static_cast<int>(picture.width));
    EXPECT_EQ(pixels.height, static_cast<int>(picture.height));
    EXPECT_LE(LargestDifference(pixels.bgra, picture.bgra), picture.tolerance);
  }
}

// A damaged icon crashed ChatDock, a metafile became a bitmap and random bytes emptied the
// clipboard. Now a double-click on each, with following ticked, leaves the clipboard as it was and
// types nothing, and ChatDock goes on answering.
TEST_F(DeliveryRun, NoPictureLeavesTheClipboardAsItWasAndTypesNothing) {
  for (const NoPictureFile& file : kNoPictures) {
    SCOPED_TRACE(file.file);
    ASSERT_TRUE(PutTextOnClipboard("earlier"));
    ResetBoxes();
    keys_.Clear();
    ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, file.title));
    ASSERT_TRUE(Handled(file.title));
    // The window answers a message of its own once the double-click's handler has ended.
    ASSERT_TRUE(e2e::Responds(shared_->quick));
    EXPECT_TRUE(shared_->run.process().running());
    EXPECT_TRUE(ClipboardHoldsText("earlier"));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(keys_.events().empty());
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(DeliveryRun, VideoIsOneDropBlockAndAnEmptyTextOneZeroByte) {
  SetTicked(QuickControl::Following, false);
  ASSERT_TRUE(PutTextOnClipboard("earlier"));
  ResetBoxes();
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "介绍"));
  ASSERT_TRUE(Handled("介绍"));
  ASSERT_TRUE(e2e::WaitUntil([] { return IsClipboardFormatAvailable(CF_HDROP) != 0; }));
  EXPECT_EQ(ClipboardFormats(), std::vector<UINT>{CF_HDROP});
  const std::string path = shared_->run.folder().videoDir() + "\\介绍.mp4";
  std::string expected("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);
  expected += path + std::string(2, '\0');
  EXPECT_EQ(ClipboardBlock(CF_HDROP), expected);
  EXPECT_EQ(expected.size(), 22 + path.size());

  ResetBoxes();
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "空白"));
  ASSERT_TRUE(Handled("空白"));
  ASSERT_TRUE(e2e::WaitUntil([] { return IsClipboardFormatAvailable(CF_TEXT) != 0; }));
  EXPECT_EQ(ClipboardBlock(CF_TEXT), std::string(1, '\0'));
}

// The rows of the main list that show `title`, from the top.
std::vector<int> RowsTitled(const RemoteList& list, const std::string& title) {
  std::vector<int> rows;
  for (int row = 0, count = list.Count(); row < count; ++row) {
    if (list.Cell(row, 1) == title) rows.push_back(row);
  }
  return rows;
}

// Each Korean-named entry (both rows read "??") and the entry whose path is over 300 characters long
// pastes its own text into the chat; then 删除 on a row removes exactly the file whose text that
// row pastes, and nothing else.
TEST_F(DeliveryRun, EntriesNamedBeyondTheCodePageOrWithLongPathsPasteTheirOwnTextAndDeleteRemovesExactlyThem) {
  const std::wstring textDir = GbkToWide(shared_->run.folder().textDir());
  std::vector<AwkwardEntry> left = AwkwardEntries(textDir);
  const std::string longTitle = WideToGbk(left[2].name.substr(0, left[2].name.size() - 4));
  ASSERT_GT(textDir.size() + 1 + left[2].name.size(), 300u);
  const auto awkwardRows = [&] {
    std::vector<int> rows = RowsTitled(List(QuickControl::MainList), "??");
    for (int row : RowsTitled(List(QuickControl::MainList), longTitle)) rows.push_back(row);
    return rows;
  };
  // The row's paste: the text that reached the chat's input box, or "" when none did.
  const auto pasteOf = [&](int row) {
    e2e::WriteText(shared_->input, "");
    if (!PutTextOnClipboard("earlier")) return std::string();
    ResetBoxes();
    DoubleClickAt(List(QuickControl::MainList).RowCentre(row));
    if (!e2e::WaitUntil([&] { return !InputText().empty(); })) return std::string();
    EXPECT_TRUE(ClipboardHoldsText(InputText()));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == InputText(); })) << ContentBox();
    return InputText();
  };

  std::vector<std::string> pasted;
  for (int row : awkwardRows()) pasted.push_back(pasteOf(row));
  const std::vector<std::string> texts = {left[0].text, left[1].text, left[2].text};
  EXPECT_TRUE(std::is_permutation(pasted.begin(), pasted.end(), texts.begin(), texts.end()))
      << testing::PrintToString(pasted);

  while (!left.empty()) {
    SCOPED_TRACE(left.size());
    const std::vector<int> rows = awkwardRows();
    ASSERT_EQ(rows.size(), left.size());
    const int countBefore = List(QuickControl::MainList).Count();
    const std::string text = pasteOf(rows[0]);
    const auto entry = std::find_if(left.begin(), left.end(), [&](const AwkwardEntry& e) { return e.text == text; });
    ASSERT_NE(entry, left.end()) << text;
    POINT point = List(QuickControl::MainList).RowCentre(rows[0]);
    point.x += 10;  // not where the double-click was
    RECT menu = {};
    ASSERT_TRUE(support::RightClickAndChooseFirst(shared_->quick, point, &menu));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !support::FileExistsWide(textDir + L"\\" + entry->name); }));
    left.erase(entry);
    for (const AwkwardEntry& other : left) EXPECT_TRUE(support::FileExistsWide(textDir + L"\\" + other.name));
    EXPECT_TRUE(e2e::WaitUntil([&] { return List(QuickControl::MainList).Count() == countBefore - 1; }));
  }
  EXPECT_TRUE(e2e::FileExists(shared_->run.folder().textDir() + "\\问候.txt"));
}

// A Korean-named entry whose file another program holds open when it is double-clicked: the
// clipboard keeps what it had and nothing is pasted or sent.
TEST_F(DeliveryRun, AnEntryWhoseFileCannotBeReadLeavesTheClipboardAndTypesNothing) {
  const std::wstring path = GbkToWide(shared_->run.folder().textDir()) + L"\\\uD55C.txt";  // 한
  ASSERT_TRUE(support::WriteWholeFileWide(path, GbkToUtf8("读不到的回复")));
  SendMessageA(Control(QuickControl::Refresh), BM_CLICK, 0, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return List(QuickControl::MainList).RowTitled("?") >= 0; }));
  SetTicked(QuickControl::DirectSend, true);
  ASSERT_TRUE(PutTextOnClipboard("earlier"));
  ResetBoxes();
  HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const auto sentLines = [&] {
    const std::vector<std::string> lines = shared_->chat.LogLines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("sent", 0) == 0; });
  };
  const auto sentBefore = sentLines();
  keys_.Clear();
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "?"));
  const bool handled = Handled("?");
  CloseHandle(holder);
  ASSERT_TRUE(handled);
  EXPECT_TRUE(ClipboardHoldsText("earlier"));
  EXPECT_TRUE(keys_.events().empty());
  EXPECT_EQ(InputText(), "");
  EXPECT_EQ(sentLines(), sentBefore);
  DeleteFileW(path.c_str());
}

// The chat window's thread held still, so that ChatDock waits for it to come to the front inside the
// paste: the content box shows then what the handler wrote before the delivery.
class HeldChat {
 public:
  explicit HeldChat(HWND window) {
    thread_ = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(window, nullptr));
    if (thread_) SuspendThread(thread_);
  }
  ~HeldChat() { Release(); }
  void Release() {
    if (!thread_) return;
    ResumeThread(thread_);
    CloseHandle(thread_);
    thread_ = nullptr;
  }

 private:
  HANDLE thread_ = nullptr;
};

TEST_F(DeliveryRun, SearchListFillsTheContentBoxBeforeDeliveringTheMainListAfter) {
  // The stand-in is brought to the front by the paste; the QuickInputWindow goes back in front.
  ASSERT_TRUE(e2e::WriteText(Control(QuickControl::SearchBox), "问"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return List(QuickControl::SearchList).RowTitled("问候") >= 0; }));

  for (const bool search : {true, false}) {
    SCOPED_TRACE(search ? "search list" : "main list");
    ASSERT_TRUE(e2e::BringToFront(shared_->quick));
    ASSERT_TRUE(PutTextOnClipboard("earlier"));
    e2e::WriteText(Control(QuickControl::ContentBox), "before");
    std::string contentDuringPaste;
    {
      HeldChat held(shared_->chat.window());
      ASSERT_TRUE(DoubleClickRow(search ? QuickControl::SearchList : QuickControl::MainList, "问候"));
      ASSERT_TRUE(e2e::WaitUntil([&] { return ClipboardHoldsText(kGreeting); }));
      contentDuringPaste = ContentBox();
    }
    EXPECT_EQ(contentDuringPaste, search ? kGreeting : "before");
    EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kGreeting; }));
    e2e::WaitUntil([&] { return InputText() == kGreeting; }, 3000);
    e2e::WriteText(shared_->input, "");
  }
}

}  // namespace
