// The wide file functions over names code page 936 cannot spell and paths longer than MAX_PATH:
// what the 8-bit functions cannot reach, the wide ones read, measure, list and delete; the picture
// reader and the dropped-file list on the clipboard take such paths too.
#include "platform/files.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/drop_files.h"
#include "platform/picture.h"
#include "platform/picture_format.h"
#include "platform/text_convert.h"
#include "support/files.h"
#include "support/pixels.h"

namespace {

using support::TempFolder;

// The names the wide folder search finds, in its order.
std::vector<std::wstring> ListFolderWide(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  ForEachFileInFolderWide(folder, pattern, [&](const std::wstring& name) { names.push_back(name); });
  return names;
}

struct AwkwardName {
  const char* what;
  std::wstring name;
  bool deepFolder;      // in a folder whose own path is longer than MAX_PATH
  bool reachableIn936;  // the 8-bit functions find the file too
};

void PrintTo(const AwkwardName& c, std::ostream* os) { *os << c.what; }

const AwkwardName kAwkwardNames[] = {
    {"Korean", L"\uC548\uB155.txt", false, false},     // 안녕
    {"Emoji", L"\U0001F600\u8BF4.txt", false, false},  // a smiling face and 说
    {"LongPath", L"long.txt", true, false},
    {"Chinese", L"\u95EE\u5019.txt", false, true},     // 问候: the control case
};

class WidePaths : public testing::TestWithParam<AwkwardName> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    folder = GbkToWide(folder_.path());
    if (GetParam().deepFolder) {
      for (wchar_t letter : {L'd', L'e'}) {
        folder += L"\\" + std::wstring(150, letter);
        ASSERT_TRUE(support::MakeFolderWide(folder));
      }
      ASSERT_GT(folder.size(), static_cast<std::size_t>(MAX_PATH));
    }
    name = GetParam().name;
    path = folder + L"\\" + name;
    ASSERT_TRUE(support::WriteWholeFileWide(path, kContent));
  }

  const std::string kContent = "first line\r\nsecond line";
  TempFolder folder_{"chatdock-wide"};
  std::wstring folder;
  std::wstring name;
  std::wstring path;
};

TEST_P(WidePaths, AreReadMeasuredListedAndDeletedByTheirRealPath) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFileWide(path, &bytes));
  EXPECT_EQ(bytes, kContent);
  EXPECT_TRUE(ReadFileStartWide(path, 5, &bytes));
  EXPECT_EQ(bytes, "first");
  EXPECT_EQ(FileSizeAtWide(path), static_cast<long long>(kContent.size()));
  EXPECT_EQ(KindOfPathWide(path), PathKind::kFile);
  EXPECT_EQ(KindOfPathWide(folder), PathKind::kFolder);
  EXPECT_EQ(ListFolderWide(folder + L"\\", L"*.txt"), std::vector<std::wstring>{name});
  EXPECT_TRUE(ReadPictureFileWide(path, &bytes));
  EXPECT_EQ(bytes, kContent);

  // The code page 936 spelling of the path reaches the file only where it spells it exactly.
  EXPECT_EQ(ReadWholeFile(WideToGbk(path), &bytes), GetParam().reachableIn936);

  EXPECT_TRUE(DeleteFileWide(path));
  EXPECT_FALSE(support::FileExistsWide(path));
  EXPECT_EQ(KindOfPathWide(path), PathKind::kNothing);
  EXPECT_EQ(FileSizeAtWide(path), -1);
  EXPECT_FALSE(ReadWholeFileWide(path, &bytes));
  EXPECT_FALSE(ReadFileStartWide(path, 5, &bytes));
  EXPECT_FALSE(ReadPictureFileWide(path, &bytes));
  EXPECT_FALSE(DeleteFileWide(path));
}

INSTANTIATE_TEST_SUITE_P(Names, WidePaths, testing::ValuesIn(kAwkwardNames),
                         [](const testing::TestParamInfo<AwkwardName>& info) { return info.param.what; });

TEST(WidePathEdges, EmptyPathsAndWildcardsNameNoFile) {
  TempFolder folder("chatdock-wide");
  const std::wstring base = GbkToWide(folder.path());
  ASSERT_TRUE(support::WriteWholeFileWide(base + L"\\ab.txt", "x"));
  std::string bytes;
  EXPECT_FALSE(ReadWholeFileWide(L"", &bytes));
  EXPECT_FALSE(ReadPictureFileWide(L"", &bytes));
  EXPECT_EQ(FileSizeAtWide(L""), -1);
  EXPECT_EQ(KindOfPathWide(L""), PathKind::kNothing);
  EXPECT_FALSE(DeleteFileWide(L""));
  // "??.txt", as code page 936 spells two Korean letters, is no pattern matching "ab.txt".
  EXPECT_EQ(KindOfPathWide(base + L"\\??.txt"), PathKind::kNothing);
  EXPECT_EQ(ListFolderWide(base + L"\\", L"*.txt"), std::vector<std::wstring>{L"ab.txt"});
  EXPECT_TRUE(ListFolderWide(base + L"\\missing\\", L"*.*").empty());
}

TEST(WidePathEdges, PicturesTooLargeReadAsNoBytesAndFilesHeldByAnotherProgramAsNothing) {
  TempFolder folder("chatdock-wide");
  const std::wstring large = GbkToWide(folder.path()) + L"\\\uC548.png";
  ASSERT_TRUE(support::WriteWholeFileWide(large, std::string(kMaxPictureFileBytes + 1, 'x')));
  std::string bytes = "left over";
  EXPECT_TRUE(ReadPictureFileWide(large, &bytes));
  EXPECT_TRUE(bytes.empty());

  const std::wstring held = GbkToWide(folder.path()) + L"\\\uB155.txt";
  ASSERT_TRUE(support::WriteWholeFileWide(held, "text"));
  HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReadWholeFileWide(held, &bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadFileStartWide(held, 2, &bytes));
  EXPECT_FALSE(ReadPictureFileWide(held, &bytes));
  EXPECT_EQ(KindOfPathWide(held), PathKind::kFile);
  CloseHandle(holder);
}

struct LongPathCase {
  const char* what;
  std::wstring path;
  std::wstring expected;
};

void PrintTo(const LongPathCase& c, std::ostream* os) { *os << c.what; }

TEST(LongPathForm, OnlyPathsTooLongForThePlainFunctionsGetThePrefixBeforeTheirFullForm) {
  const std::wstring tail(300, L'x');
  const LongPathCase cases[] = {
      {"short", L"C:\\a\\b.txt", L"C:\\a\\b.txt"},
      {"just short enough", L"C:\\" + std::wstring(244, L'y'), L"C:\\" + std::wstring(244, L'y')},
      {"long", L"C:\\" + tail, L"\\\\?\\C:\\" + tail},
      {"long, prefixed already", L"\\\\?\\C:\\" + tail, L"\\\\?\\C:\\" + tail},
      {"long on a share", L"\\\\server\\share\\" + tail, L"\\\\?\\UNC\\server\\share\\" + tail},
      {"long with slashes and dots", L"C:/dir/../" + tail, L"\\\\?\\C:\\" + tail},
  };
  for (const LongPathCase& c : cases) EXPECT_EQ(LongPathForm(c.path), c.expected) << c.what;
}

// The dropped-file list names each file by its real path: in code page 936 as before when that
// spells it, in UTF-16 when it cannot.
TEST(ClipboardFilesWide, NamesCodePage936CannotSpellGoAsUtf16AndOthersAsBefore) {
  const std::wstring chinese = L"C:\\ChatDock\\\u8D44\u6E90\\\u89C6\u9891\\\u4ECB\u7ECD.mp4";  // 资源\视频\介绍.mp4
  ASSERT_TRUE(SetClipboardFilesWide({chinese}));
  EXPECT_EQ(support::ClipboardBlock(CF_HDROP), DropFilesBlock({WideToGbk(chinese)}));

  const std::wstring korean = L"C:\\ChatDock\\\u8D44\u6E90\\\u89C6\u9891\\\uC548\uB155.mp4";
  ASSERT_TRUE(SetClipboardFilesWide({korean}));
  EXPECT_EQ(support::ClipboardBlock(CF_HDROP), DropFilesBlockWide({korean}));
  EXPECT_EQ(support::ClipboardFormats(), std::vector<UINT>{CF_HDROP});
  ASSERT_TRUE(support::OpenClipboardSoon());
  HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
  wchar_t name[MAX_PATH] = {};
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 1u);
  DragQueryFileW(drop, 0, name, MAX_PATH);
  CloseClipboard();
  EXPECT_EQ(std::wstring(name), korean);
}

}  // namespace
