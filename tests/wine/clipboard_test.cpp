// The clipboard payloads of the delivery, read back as a messenger would read them.
#include "platform/clipboard.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/drop_files.h"
#include "support/picture_fixtures.h"
#include "platform/scoped.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/wait.h"

namespace {

// Formats the system adds next to CF_TEXT by itself.
const std::set<UINT> kTextFormats = {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT, CF_LOCALE};

// Lists the formats in the order EnumClipboardFormats yields them, feeding each result back until
// it returns 0; a clipboard that cannot be opened yields an empty list.
std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> formats;
  if (!OpenClipboard(nullptr)) return formats;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) formats.push_back(format);
  CloseClipboard();
  return formats;
}

// The bytes of a memory-block format on the clipboard, as many as the block holds.
std::string ClipboardBlock(UINT format) {
  std::string bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  HANDLE block = GetClipboardData(format);
  if (block) {
    // The length comes from GlobalSize rather than a terminating zero, so the zero is part of the
    // result, which is why the expected blocks include it.
    const SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    // A failed lock leaves the result empty.
    if (data) bytes.assign(static_cast<const char*>(data), size);
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

class Clipboard : public testing::Test {
 protected:
  // Every test starts from an emptied clipboard, and fails at once if the clipboard cannot be
  // opened.
  void SetUp() override {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
};

TEST_F(Clipboard, TextIsOneBlockOfItsBytesAndAZero) {
  const std::string text = "您好，这是回复 No.1";
  ASSERT_TRUE(SetClipboardText(text));
  EXPECT_EQ(ClipboardBlock(CF_TEXT), TextBlock(text));
  // Any format beyond those the system adds next to CF_TEXT on its own would fail here.
  for (UINT format : ClipboardFormats()) EXPECT_TRUE(kTextFormats.count(format)) << "format " << format;
}

TEST_F(Clipboard, EmptyTextIsOneZeroByte) {
  ASSERT_TRUE(SetClipboardText(""));
  // Even empty text is one block: its only byte is the terminating zero.
  EXPECT_EQ(ClipboardBlock(CF_TEXT), std::string(1, '\0'));
}

TEST_F(Clipboard, FilesAreOneDropBlockOfExactlyTwentyTwoPlusLBytes) {
  const std::string path = "C:\\ChatDock\\资源\\图片\\产品演示.mp4";
  ASSERT_TRUE(SetClipboardText("earlier"));
  ASSERT_TRUE(SetClipboardFiles({path}));

  const std::string block = ClipboardBlock(CF_HDROP);
  // A DROPFILES header is 20 bytes, then the path of L bytes, its zero, and the zero ending the
  // list: 20 + L + 1 + 1 = 22 + L.
  ASSERT_EQ(block.size(), 22 + path.size());
  EXPECT_EQ(block, DropFilesBlock({path}));
  // The earlier text must be gone; the drop block replaces the clipboard's whole content.
  EXPECT_EQ(ClipboardFormats(), std::vector<UINT>{CF_HDROP});  // no text, no drop effect

  ASSERT_TRUE(OpenClipboard(nullptr));
  HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
  char name[MAX_PATH] = {};
  // An index of 0xFFFFFFFF asks DragQueryFileA for the number of files, not a name.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 1u);
  DragQueryFileA(drop, 0, name, MAX_PATH);
  CloseClipboard();
  EXPECT_EQ(std::string(name), path);
}

TEST_F(Clipboard, PictureBecomesABitmapOfItsSizeAndPixels) {
  const fixtures::PngPicture picture = fixtures::PatternPng(37, 23, fixtures::kRgb, 8, false);
  ASSERT_TRUE(SetClipboardBitmap(fixtures::EncodePng(picture)));

  ASSERT_TRUE(OpenClipboard(nullptr));
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  const support::BitmapPixels pixels = support::ReadBitmap(bitmap);
  CloseClipboard();
  EXPECT_EQ(pixels.width, 37);
  EXPECT_EQ(pixels.height, 23);
  const std::vector<std::uint8_t> expected = fixtures::ExpectedPngPixels(picture);
  ASSERT_EQ(pixels.bgra.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Every fourth byte is the alpha of a BGRA pixel and is not compared; only blue, green and red
    // must match.
    if (i % 4 != 3) ASSERT_EQ(pixels.bgra[i], expected[i]) << "byte " << i;
  }
}

TEST_F(Clipboard, UndecodablePictureLeavesTheClipboardAsItWas) {
  ASSERT_TRUE(SetClipboardText("earlier"));
  EXPECT_FALSE(SetClipboardBitmap("not a picture at all"));
  EXPECT_EQ(ClipboardBlock(CF_TEXT), TextBlock("earlier"));
  // A failed decode must not leave the clipboard announcing a bitmap to be rendered later.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));  // not even announced for later rendering
}

// Another thread holds the clipboard open until told to let go (or a time limit passes).
class ClipboardHolder {
 public:
  explicit ClipboardHolder(DWORD holdMs) : holdMs_(holdMs) {
    // Both events are manual-reset, so once set they stay set for every later wait on them.
    opened_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    // The test's own calls start only after the holder thread has made its attempt to open the
    // clipboard.
    WaitForSingleObject(opened_, 5000);
  }
  ~ClipboardHolder() {
    // After Release the event is already set and the thread already joined, so the second wait
    // returns at once.
    SetEvent(release_);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(opened_);
    CloseHandle(release_);
  }
  void Release() { SetEvent(release_); WaitForSingleObject(thread_, 5000); }

 private:
  static DWORD WINAPI Run(void* self) {
    ClipboardHolder* holder = static_cast<ClipboardHolder*>(self);
    // Opened for a window of its own, as another program would: the clipboard then refuses
    // everyone else until it is closed.
    HWND window = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const BOOL opened = OpenClipboard(window);
    // Signalled whether or not the open succeeded, so the constructor never waits out its full
    // five seconds.
    SetEvent(holder->opened_);
    // holdMs_ caps the hold: 50 ms lets go without a release, while INFINITE ends only when
    // release_ is set.
    WaitForSingleObject(holder->release_, holder->holdMs_);
    if (opened) CloseClipboard();
    DestroyWindow(window);
    return 0;
  }
  DWORD holdMs_;
  HANDLE opened_;
  HANDLE release_;
  HANDLE thread_;
};

TEST_F(Clipboard, ClipboardHeldBrieflyElsewhereIsWaitedFor) {
  ClipboardHolder holder(50);
  // This succeeds only if the setter keeps retrying for as long as the 50 ms hold lasts.
  EXPECT_TRUE(SetClipboardText("after the wait"));
  holder.Release();
  EXPECT_EQ(ClipboardBlock(CF_TEXT), TextBlock("after the wait"));
}

TEST_F(Clipboard, ClipboardHeldElsewhereGivesUpAndKeepsTheOldContent) {
  ASSERT_TRUE(SetClipboardText("earlier"));
  {
    // With no time limit the clipboard stays held for the whole scope, so each of the three
    // setters has to give up on its own.
    ClipboardHolder holder(INFINITE);
    const double start = support::Now();
    EXPECT_FALSE(SetClipboardText("later"));
    EXPECT_FALSE(SetClipboardFiles({"C:\\x.mp4"}));
    EXPECT_FALSE(SetClipboardBitmap(fixtures::EncodeBmp(2, 2, 24, false)));
    // The elapsed time is printed, not asserted.
    std::printf("three calls gave up after %.0f ms\n", (support::Now() - start) * 1000);
  }
  // The holder let go when the scope ended; the text from before the failed calls is still there.
  EXPECT_EQ(ClipboardBlock(CF_TEXT), TextBlock("earlier"));
}

}  // namespace
