// Importing pictures and videos seen from outside: the add button of a running ChatDock.exe, the
// real open-file dialog "选择文件" with a path typed into it, the MediaTitleWindow, what lands in
// the picture folder, the main list, the duplicate message and ChatDock's current directory.
// One ChatDock run serves all checks.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "delivery/media_title_window.h"
#include "e2e/driver.h"
#include "app/quick_input_window.h"

namespace {

constexpr char kQuickInputCaption[] = "快捷输入";
constexpr char kDialogCaption[] = "选择文件";
constexpr char kTitleWindowCaption[] = "图片视频保存标题";
constexpr char kDuplicateMessage[] = "标题文件已重复请修改保存标题";
constexpr UINT kSendTimeoutMs = 5000;

using e2e::RemoteList;

// The current directory of another process, from its process parameters (32-bit layout: the
// parameters at PEB + 0x10, the directory's UNICODE_STRING at parameters + 0x24).
std::string RemoteCurrentDirectory(HANDLE process) {
  struct BasicInformation {
    LONG exitStatus;
    PVOID pebBaseAddress;
    ULONG_PTR affinityMask;
    LONG basePriority;
    ULONG_PTR uniqueProcessId;
    ULONG_PTR parentProcessId;
  };
  using QueryFunction = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  BasicInformation basic = {};
  if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0) return std::string();
  const char* peb = static_cast<const char*>(basic.pebBaseAddress);
  const char* parameters = nullptr;
  struct {
    USHORT length;
    USHORT maximumLength;
    const wchar_t* buffer;
  } directory = {};
  if (!ReadProcessMemory(process, peb + 0x10, &parameters, sizeof parameters, nullptr) ||
      !ReadProcessMemory(process, parameters + 0x24, &directory, sizeof directory, nullptr) || directory.length == 0) {
    return std::string();
  }
  std::wstring wide(directory.length / sizeof(wchar_t), L'\0');
  if (!ReadProcessMemory(process, directory.buffer, &wide[0], directory.length, nullptr)) return std::string();
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &text[0], bytes, nullptr, nullptr);
  return text;
}

// A folder path in one spelling: full, lower case, without a trailing backslash.
std::string SameFolder(const std::string& path) {
  char full[MAX_PATH * 2] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  std::string text = length > 0 && length < sizeof full ? std::string(full, length) : path;
  while (!text.empty() && text.back() == '\\') text.pop_back();
  CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

// The names in a folder, "." and ".." left out.
std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.insert(name);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// Bytes no text conversion would keep: zeros, CR LF and bytes above 0x7f.
std::string MediaBytes(char seed, std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 37 + seed) % 256));
  bytes += std::string("\0\r\n\xff", 4);
  return bytes;
}

struct SourceFile {
  const char* name;
  char seed;
};

const SourceFile kSources[] = {
    {"clip.mp4", 1}, {"still.gif", 2}, {"A.JPEG", 3}, {"again.mp4", 4}, {"shut.jpg", 5}, {"later.bmp", 6},
    {"A.JPG", 7}, {"B.MP4", 8},
};

class MediaImportRun : public testing::Test {
 protected:
  struct Shared {
    e2e::ChatDockRun run;
    e2e::TempFolder sources;
    HWND profile = nullptr;
    HWND quick = nullptr;
    std::set<std::string> programFolderNames;
    bool ready = false;
  };

  static void SetUpTestSuite() {
    shared_ = new Shared;
    for (const SourceFile& source : kSources) {
      if (!e2e::WriteWholeFile(shared_->sources.path() + "\\" + source.name, MediaBytes(source.seed, 3000))) return;
    }
    if (!shared_->run.folder().ok() || !shared_->run.Start()) return;
    shared_->profile = shared_->run.WaitForProfileWindow();
    shared_->quick = e2e::WaitForTopLevelWindow(shared_->run.process().id(), kQuickInputCaption);
    shared_->programFolderNames = NamesIn(shared_->run.folder().path());
    shared_->ready = shared_->profile != nullptr && shared_->quick != nullptr;
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(shared_, nullptr);
    ASSERT_TRUE(shared_->ready);
  }

  // Whatever a test left open is closed; nothing ever lands outside the picture folder.
  void TearDown() override {
    if (shared_ == nullptr || !shared_->ready) return;
    for (HWND box : e2e::MessageBoxes(pid())) e2e::DismissMessageBox(box);
    if (HWND window = TitleWindow()) {
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      e2e::WaitUntil([window] { return !IsWindow(window); });
    }
    if (HWND dialog = Dialog()) {
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      e2e::WaitUntil([dialog] { return !IsWindow(dialog); });
    }
    std::set<std::string> sourceNames;
    for (const SourceFile& source : kSources) sourceNames.insert(source.name);
    EXPECT_EQ(NamesIn(shared_->sources.path()), sourceNames);
    EXPECT_EQ(NamesIn(shared_->run.folder().path()), shared_->programFolderNames);
    EXPECT_TRUE(NamesIn(shared_->run.folder().videoDir()).empty());
    EXPECT_TRUE(NamesIn(shared_->run.folder().textDir()).empty());
  }

  static DWORD pid() { return shared_->run.process().id(); }
  static std::string SourcePath(const std::string& name) { return shared_->sources.path() + "\\" + name; }
  static std::string SourceBytes(const std::string& name) { return e2e::ReadWholeFile(SourcePath(name)); }
  static std::string PicturePath(const std::string& name) { return shared_->run.folder().pictureDir() + "\\" + name; }
  static HWND Dialog() { return e2e::FindTopLevelWindow(pid(), kDialogCaption, "#32770"); }
  static HWND TitleWindow() { return e2e::FindTopLevelWindow(pid(), kTitleWindowCaption); }
  static HWND TitleBox(HWND window) { return MediaTitleControlWindow(window, MediaTitleControl::TitleBox); }
  static HWND SaveButton(HWND window) { return MediaTitleControlWindow(window, MediaTitleControl::Save); }

  static bool CurrentDirectoryIsTheProgramFolder() {
    return SameFolder(RemoteCurrentDirectory(shared_->run.process().handle())) ==
           SameFolder(shared_->run.folder().path());
  }

  // The kind column of the row whose path column names the picture folder's file `name`.
  static std::string KindListedFor(const std::string& name) {
    const RemoteList list(e2e::FindControl(shared_->quick, QuickInputControlId(QuickControl::MainList)), pid());
    const std::string tail = "\\图片\\" + name;
    for (int row = 0, rows = list.Count(); row < rows; ++row) {
      const std::string path = list.Cell(row, 3);
      if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
        return list.Cell(row, 2);
      }
    }
    return std::string();
  }

  // Clicks 按钮_添加图片或视频 and waits for the open-file dialog, which the ProfileWindow owns.
  static HWND OpenDialog() {
    HWND button = e2e::FindControl(shared_->quick, QuickInputControlId(QuickControl::AddMedia));
    if (button == nullptr) return nullptr;
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND dialog = e2e::WaitForTopLevelWindow(pid(), kDialogCaption);
    EXPECT_NE(dialog, nullptr) << "no open-file dialog";
    if (dialog != nullptr) EXPECT_EQ(GetWindow(dialog, GW_OWNER), shared_->profile);
    return dialog;
  }

  // Types `path` into the dialog's file name box and presses its Open button.
  static bool ChooseInDialog(HWND dialog, const std::string& path) { return e2e::ChooseInFileDialog(dialog, path); }

  // The add button, the source chosen in the real dialog, and the MediaTitleWindow that follows
  // (null when none came). ChatDock's current directory is its folder again once the dialog is gone.
  static HWND OpenTitleWindowFor(const std::string& sourceName) {
    HWND dialog = OpenDialog();
    if (dialog == nullptr) return nullptr;
    EXPECT_TRUE(ChooseInDialog(dialog, SourcePath(sourceName))) << "the dialog did not take " << sourceName;
    HWND window = e2e::WaitForTopLevelWindow(pid(), kTitleWindowCaption);
    EXPECT_NE(window, nullptr) << "no title window for " << sourceName;
    if (window == nullptr) return nullptr;
    EXPECT_EQ(e2e::ReadText(TitleBox(window)), "") << "each title window starts empty";
    EXPECT_TRUE(CurrentDirectoryIsTheProgramFolder()) << RemoteCurrentDirectory(shared_->run.process().handle());
    return window;
  }

  // Clicks the save button and waits until the save has run; true when no message box held it up.
  static bool SaveAndReturn(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(SaveButton(window), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) != 0;
  }

  static Shared* shared_;
};

MediaImportRun::Shared* MediaImportRun::shared_ = nullptr;

struct CopyCase {
  const char* source;
  const char* title;
  const char* savedAs;
  const char* kind;
  bool byEnter;  // Enter in the title box instead of the save button
};

const CopyCase kCopyCases[] = {
    {"clip.mp4", "影片一", "影片一.mp4", "视频", false},
    {"still.gif", "动图 2", "动图 2.gif", "图片", true},
    // A camera's capital extensions: the copy is spelt in small letters and listed by its kind.
    {"A.JPG", "标题", "标题.jpg", "图片", false},
    {"B.MP4", "标题", "标题.mp4", "视频", false},
};

TEST_F(MediaImportRun, ChosenFileIsCopiedUnderItsTitleIntoThePictureFolderAndListed) {
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.source);
    HWND window = OpenTitleWindowFor(c.source);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(e2e::WriteText(TitleBox(window), c.title));
    if (c.byEnter) {
      ASSERT_TRUE(e2e::ClickIntoControl(TitleBox(window)));
      e2e::PressKey(VK_RETURN);
    } else {
      ASSERT_TRUE(SaveAndReturn(window));
    }
    EXPECT_TRUE(e2e::WaitUntil([window] { return !IsWindow(window); })) << "the title window stayed after the copy";
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadWholeFile(PicturePath(c.savedAs)) == SourceBytes(c.source); }));
    EXPECT_TRUE(e2e::WaitUntil([&] { return KindListedFor(c.savedAs) == c.kind; })) << KindListedFor(c.savedAs);
    EXPECT_TRUE(e2e::MessageBoxes(pid()).empty());
  }
}

TEST_F(MediaImportRun, UnacceptedExtensionCopiesNothingAndShowsNoMessage) {
  const std::set<std::string> before = NamesIn(shared_->run.folder().pictureDir());
  HWND window = OpenTitleWindowFor("A.JPEG");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(e2e::WriteText(TitleBox(window), "大写"));
  ASSERT_TRUE(SaveAndReturn(window)) << "the save waited on something, a message box perhaps";
  EXPECT_TRUE(e2e::MessageBoxes(pid()).empty());
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(NamesIn(shared_->run.folder().pictureDir()), before);
}

struct DuplicateCase {
  const char* name;
  bool folder;  // the target's name is taken by a folder, else by a file
};

const DuplicateCase kDuplicateCases[] = {{"file", false}, {"folder", true}};

TEST_F(MediaImportRun, TakenTitleShowsTheDuplicateMessageAndKeepsThePathForANewTitle) {
  for (const DuplicateCase& c : kDuplicateCases) {
    SCOPED_TRACE(c.name);
    const std::string taken = std::string("占用") + c.name;
    const std::string takenPath = PicturePath(taken + ".mp4");
    const std::string earlier = "earlier bytes";
    ASSERT_TRUE(c.folder ? CreateDirectoryA(takenPath.c_str(), nullptr) != 0 : e2e::WriteWholeFile(takenPath, earlier));

    HWND window = OpenTitleWindowFor("again.mp4");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(e2e::WriteText(TitleBox(window), taken));
    PostMessageA(SaveButton(window), BM_CLICK, 0, 0);
    HWND box = e2e::WaitForMessageBox(pid());
    ASSERT_NE(box, nullptr) << "no duplicate message";
    EXPECT_EQ(e2e::MessageBoxText(box), kDuplicateMessage);
    ASSERT_TRUE(e2e::DismissMessageBox(box));
    EXPECT_TRUE(IsWindow(window) && IsWindowVisible(window)) << "the title window went with the message";
    if (c.folder) {
      EXPECT_TRUE(NamesIn(takenPath).empty());
    } else {
      EXPECT_EQ(e2e::ReadWholeFile(takenPath), earlier);
    }

    // The chosen path is still there: a free title copies it now.
    const std::string freeTitle = std::string("改名") + c.name;
    ASSERT_TRUE(e2e::WriteText(TitleBox(window), freeTitle));
    ASSERT_TRUE(SaveAndReturn(window));
    EXPECT_TRUE(e2e::WaitUntil([window] { return !IsWindow(window); }));
    EXPECT_EQ(e2e::ReadWholeFile(PicturePath(freeTitle + ".mp4")), SourceBytes("again.mp4"));
    EXPECT_TRUE(e2e::WaitUntil([&] { return KindListedFor(freeTitle + ".mp4") == "视频"; }));
  }
}

TEST_F(MediaImportRun, ClosingTheTitleWindowCopiesNothingAndTheNextImportStillWorks) {
  const std::set<std::string> before = NamesIn(shared_->run.folder().pictureDir());
  HWND window = OpenTitleWindowFor("shut.jpg");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(e2e::WriteText(TitleBox(window), "关掉"));
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(e2e::WaitUntil([window] { return !IsWindow(window); }));
  ASSERT_TRUE(e2e::Responds(shared_->quick));
  EXPECT_EQ(NamesIn(shared_->run.folder().pictureDir()), before);
  EXPECT_TRUE(e2e::MessageBoxes(pid()).empty());

  HWND next = OpenTitleWindowFor("later.bmp");
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(e2e::WriteText(TitleBox(next), "之后"));
  ASSERT_TRUE(SaveAndReturn(next));
  EXPECT_EQ(e2e::ReadWholeFile(PicturePath("之后.bmp")), SourceBytes("later.bmp"));
  EXPECT_FALSE(e2e::FileExists(PicturePath("关掉.jpg")));
}

TEST_F(MediaImportRun, CancelledDialogShowsNoTitleWindowAndLeavesTheCurrentDirectory) {
  const std::set<std::string> before = NamesIn(shared_->run.folder().pictureDir());
  HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  ASSERT_TRUE(e2e::WaitUntil([dialog] { return !IsWindow(dialog); }));
  // The click's handler has returned, or is in the title window's loop, once ChatDock answers.
  ASSERT_TRUE(e2e::Responds(shared_->quick));
  EXPECT_EQ(TitleWindow(), nullptr);
  EXPECT_TRUE(CurrentDirectoryIsTheProgramFolder()) << RemoteCurrentDirectory(shared_->run.process().handle());
  EXPECT_EQ(NamesIn(shared_->run.folder().pictureDir()), before);

  // A chosen file after the cancel is imported as ever.
  HWND window = OpenTitleWindowFor("clip.mp4");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(e2e::WriteText(TitleBox(window), "取消之后"));
  ASSERT_TRUE(SaveAndReturn(window));
  EXPECT_EQ(e2e::ReadWholeFile(PicturePath("取消之后.mp4")), SourceBytes("clip.mp4"));
  EXPECT_TRUE(CurrentDirectoryIsTheProgramFolder());
}

}  // namespace
