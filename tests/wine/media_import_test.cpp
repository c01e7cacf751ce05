// Media import: the copy under a title, the MediaTitleWindow, and the open-file dialog, each in a
// program folder of its own under the temporary directory.
#include "delivery/media_title_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "delivery/media_rules.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "support/files.h"
#include "support/message_box_watcher.h"
#include "support/pixels.h"
#include "support/wait.h"

namespace {

using support::FileExists;
using support::WaitUntil;
using support::ReadWholeFile;
using support::TempFolder;
using support::WriteWholeFile;

// Reads at most 1023 characters into a zeroed buffer, so an empty or failed read gives an empty
// string.
std::string TextOf(HWND window) {
  char buffer[1024] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

// Every file and folder below `root`, relative to it, sorted.
void Collect(const std::string& root, const std::string& prefix, std::vector<std::string>& out) {
  WIN32_FIND_DATAA found;
  // Matches everything directly under root plus prefix. The prefix is empty at the top and
  // otherwise ends in a backslash, so "资源\\" searches root\\资源\\*.
  HANDLE search = FindFirstFileA((root + "\\" + prefix + "*").c_str(), &found);
  // A folder that cannot be listed adds nothing instead of failing the test.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // The self and parent entries are skipped; recursing into them would never end.
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Folders carry a trailing backslash, so a folder and a file of the same name stay distinct;
      // the duplicate-folder row relies on this.
      out.push_back(prefix + name + "\\");
      Collect(root, prefix + name + "\\", out);
    } else {
      out.push_back(prefix + name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

std::vector<std::string> TreeOf(const std::string& root) {
  std::vector<std::string> tree;
  Collect(root, "", tree);
  // Sorting removes the dependence on the order FindNextFileA returns entries, so the result
  // compares directly with LibraryWith.
  std::sort(tree.begin(), tree.end());
  return tree;
}

// Builds the expected tree: the four folders that SetUp creates plus extra, sorted like TreeOf so
// the two vectors compare element by element.
std::vector<std::string> LibraryWith(const std::vector<std::string>& extra) {
  std::vector<std::string> tree = {"资源\\", "资源\\图片\\", "资源\\文本\\", "资源\\视频\\"};
  tree.insert(tree.end(), extra.begin(), extra.end());
  std::sort(tree.begin(), tree.end());
  return tree;
}

// A program folder with the three library folders, and a folder elsewhere holding the chosen files.
class MediaImportTest : public testing::Test {
 protected:
  // Only the program folder gets the library folders. chosen_ stays empty until Chosen writes into
  // it, and the file-count check in the copy test depends on that.
  void SetUp() override {
    for (const char* folder : {"\\资源", "\\资源\\图片", "\\资源\\文本", "\\资源\\视频"}) {
      CreateDirectoryA((app_.path() + folder).c_str(), nullptr);
    }
  }

  // A file in the chosen-files folder with bytes that tell it apart.
  std::string Chosen(const std::string& name) {
    // The content is "content of " plus the name, so reading a copy tells which source it came
    // from.
    const std::string path = chosen_.path() + "\\" + name;
    WriteWholeFile(path, "content of " + name);
    return path;
  }
  // Ends in a backslash so a file name can be appended directly.
  std::string PictureFolder() const { return app_.path() + "\\资源\\图片\\"; }

  // Two separate temporary folders keep source and target apart, so the tree of app_ shows only
  // what was copied.
  TempFolder app_;
  TempFolder chosen_;
};

// ---- SaveMediaCopy -------------------------------------------------------------------------------

enum class Existing { kNone, kFile, kFolder };

// One row of the SaveMediaCopy table. name becomes the test name, and an empty source makes the
// test pass a path that was never written.
struct CopyCase {
  const char* name;
  const char* source;  // in the chosen-files folder
  const char* title;
  Existing existing;   // what the picture folder already holds under the target's name
  MediaSaveResult result;
  std::vector<std::string> library;  // the program folder afterwards
};

// Prints only the row name, which keeps failure output short.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

// The rows set out the expected rules. Only bmp, gif, jpg, png and mp4 are copied, in any letter
// case, and the copy's extension is written in small letters. A title that is empty or holds a
// backslash, slash, colon or parent step copies nothing. An existing file or folder of the target
// name is a duplicate and is left as it was.
const CopyCase kCopyCases[] = {
    {"VideoGoesToThePictureFolder", "clip.mp4", "问候视频", Existing::kNone, MediaSaveResult::kCopied,
     {"资源\\图片\\问候视频.mp4"}},
    {"Bmp", "a.bmp", "位图", Existing::kNone, MediaSaveResult::kCopied, {"资源\\图片\\位图.bmp"}},
    {"Gif", "a.gif", "动图", Existing::kNone, MediaSaveResult::kCopied, {"资源\\图片\\动图.gif"}},
    {"Jpg", "a.jpg", "照片", Existing::kNone, MediaSaveResult::kCopied, {"资源\\图片\\照片.jpg"}},
    {"Png", "a.png", "logo", Existing::kNone, MediaSaveResult::kCopied, {"资源\\图片\\logo.png"}},
    {"CameraJpgIsCopiedSpeltSmall", "A.JPG", "标题", Existing::kNone, MediaSaveResult::kCopied, {"资源\\图片\\标题.jpg"}},
    {"MixedCaseVideoIsCopiedSpeltSmall", "b.Mp4", "视频", Existing::kNone, MediaSaveResult::kCopied, {"资源\\图片\\视频.mp4"}},
    {"UnacceptedExtensionIsNotCopied", "a.jpeg", "照片", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"OtherExtensionIsNotCopied", "notes.txt", "文字", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"EmptyTitleCopiesNothing", "a.png", "", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"TitleClimbingOutCopiesNothing", "a.png", "..\\..\\逃出", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"TitleIntoASubfolderCopiesNothing", "a.png", "文本\\x", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"TitleWithSlashCopiesNothing", "a.png", "../x", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"TitleWithDriveCopiesNothing", "a.png", "c:x", Existing::kNone, MediaSaveResult::kNothing, {}},
    {"ExistingFileIsADuplicate", "a.png", "已有", Existing::kFile, MediaSaveResult::kDuplicate, {"资源\\图片\\已有.png"}},
    {"ExistingFolderIsADuplicate", "a.png", "已有", Existing::kFolder, MediaSaveResult::kDuplicate, {"资源\\图片\\已有.png\\"}},
    {"MissingSourceFailsTheCopy", "", "无源", Existing::kNone, MediaSaveResult::kCopyFailed, {}},
};

class SaveMediaCopyTest : public MediaImportTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(SaveMediaCopyTest, CopiesIntoThePictureFolderOnly) {
  const CopyCase& c = GetParam();
  // *c.source is false for an empty name. The source is then a path inside chosen_ that is never
  // created, which gives kCopyFailed.
  const std::string source = *c.source ? Chosen(c.source) : chosen_.path() + "\\gone.mp4";
  // The target is always built with .png, which matches the source of both duplicate rows. It is
  // only written to when existing is kFile or kFolder.
  const std::string target = PictureFolder() + c.title + ".png";
  if (c.existing == Existing::kFile) WriteWholeFile(target, "the older file");
  if (c.existing == Existing::kFolder) CreateDirectoryA(target.c_str(), nullptr);

  EXPECT_EQ(SaveMediaCopy(app_.path(), c.title, source), c.result);
  // The whole program folder is compared, so a stray copy shows up as an extra entry. For
  // "..\\..\\逃出", the two parent steps from the picture folder would land in app_ itself.
  EXPECT_EQ(TreeOf(app_.path()), LibraryWith(c.library));
  // chosen_ must still hold exactly the one source file, or nothing when the source was missing,
  // so moving instead of copying fails here.
  EXPECT_EQ(TreeOf(chosen_.path()).size(), *c.source ? 1u : 0u);  // the chosen file stays
  // The guard keeps library[0] from being read for rows that expect no entries; the copy must then
  // match its source byte for byte.
  if (c.result == MediaSaveResult::kCopied && !c.library.empty()) {
    EXPECT_EQ(ReadWholeFile(app_.path() + "\\" + c.library[0]), ReadWholeFile(source));
  }
  // A duplicate must leave the older file's content unchanged.
  if (c.existing == Existing::kFile) EXPECT_EQ(ReadWholeFile(target), "the older file");
}

// The row name becomes the test name suffix, so each name must be a distinct identifier made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SaveMediaCopyTest, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// ---- message boxes -------------------------------------------------------------------------------

using support::MessageBoxWatcher;

// ---- MediaTitleWindow ----------------------------------------------------------------------------

class MediaTitleWindowTest : public MediaImportTest {
 protected:
  void TearDown() override {
    // IsWindow skips windows that the save and close tests have already destroyed.
    if (IsWindow(window_)) DestroyWindow(window_);
    MediaImportTest::TearDown();
  }
  void Open(const std::string& sourcePath = std::string()) {
    // The default empty source lets the layout test open the window without choosing a file.
    window_ = CreateMediaTitleWindow(nullptr, app_.path(), sourcePath);
    ASSERT_NE(window_, nullptr);
  }
  HWND Control(MediaTitleControl control) const { return MediaTitleControlWindow(window_, control); }
  // Sets the edit text directly, with no keystrokes, so Save is exercised without focus or
  // keyboard input.
  void Type(const std::string& title) { SetWindowTextA(Control(MediaTitleControl::TitleBox), title.c_str()); }
  // BM_CLICK is sent rather than posted, and the tests check the outcome, including a destroyed
  // window, right after it returns.
  void ClickSave() { SendMessageA(Control(MediaTitleControl::Save), BM_CLICK, 0, 0); }

  HWND window_ = nullptr;
};

TEST_F(MediaTitleWindowTest, HasItsCaptionSizeAndThreeControls) {
  Open();
  EXPECT_EQ(TextOf(window_), "图片视频保存标题");
  RECT frame;
  GetWindowRect(window_, &frame);
  // GetWindowRect gives the outer size including the frame, not the client area.
  EXPECT_EQ(frame.right - frame.left, 353);
  EXPECT_EQ(frame.bottom - frame.top, 69);

  const struct {
    MediaTitleControl control;
    const char* windowClass;
    const char* text;
    RECT box;  // left, top, right, bottom in the client area
  } expected[] = {{MediaTitleControl::Label, "Static", "保存的标题：", {10, 10, 81, 26}},
                  {MediaTitleControl::TitleBox, "Edit", "", {85, 8, 274, 30}},
                  {MediaTitleControl::Save, "Button", "保存", {291, 8, 331, 28}}};
  for (const auto& e : expected) {
    HWND control = Control(e.control);
    ASSERT_NE(control, nullptr) << e.text;
    char windowClass[64] = {};
    GetClassNameA(control, windowClass, sizeof windowClass);
    EXPECT_STREQ(windowClass, e.windowClass);
    EXPECT_EQ(TextOf(control), e.text);
    RECT box;
    GetWindowRect(control, &box);
    // With a null source, MapWindowPoints converts the screen rectangle, treated as two POINTs,
    // into window_'s client coordinates, so it compares with the client-area boxes in the table.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, e.box.left) << e.text;
    EXPECT_EQ(box.top, e.box.top) << e.text;
    EXPECT_EQ(box.right, e.box.right) << e.text;
    EXPECT_EQ(box.bottom, e.box.bottom) << e.text;
    LOGFONTA font = {};
    // WM_GETFONT returns the control's font and GetObjectA reads its LOGFONT. Without a set font,
    // the zeroed LOGFONT fails every check below.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "微软雅黑");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  }
  // The title box must hold the focus as soon as the window opens.
  EXPECT_EQ(GetFocus(), Control(MediaTitleControl::TitleBox));
}

TEST_F(MediaTitleWindowTest, SaveCopiesUnderTheTitleAndCloses) {
  Open(Chosen("片段.mp4"));
  Type("开场");
  ClickSave();
  // A successful save destroys the window before ClickSave returns.
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(ReadWholeFile(PictureFolder() + "开场.mp4"), "content of 片段.mp4");
}

TEST_F(MediaTitleWindowTest, EnterInTheTitleBoxSavesLikeTheButton) {
  Open(Chosen("x.png"));
  Type("回车保存");
  // A real key press reaches only the focused control of the foreground window, so the test waits
  // for both before pressing Enter.
  ASSERT_TRUE(BringToForeground(window_, 5000));
  ASSERT_TRUE(WaitUntil([&] { return GetFocus() == Control(MediaTitleControl::TitleBox); }));
  SendKey(VK_RETURN, KeyMode::kTap);
  // The key goes through the input queue, so the close is waited for instead of checked at once.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window_); }));
  EXPECT_TRUE(FileExists(PictureFolder() + "回车保存.png"));
}

struct StaysOpenCase {
  const char* name;
  const char* source;
  const char* title;
};

void PrintTo(const StaysOpenCase& c, std::ostream* os) { *os << c.name; }

class MediaTitleStaysOpen : public MediaTitleWindowTest, public testing::WithParamInterface<StaysOpenCase> {};

// Nothing is copied and nothing is said; the window and the chosen path wait for another try.
TEST_P(MediaTitleStaysOpen, WithoutMessageOrCopy) {
  // The chosen file exists in every row, so the window stays open because of the extension or the
  // title alone.
  const std::string chosen = Chosen(GetParam().source);
  Open(chosen);
  Type(GetParam().title);
  // Watching starts after Open, so only message boxes raised by the save are recorded.
  MessageBoxWatcher watch;
  ClickSave();
  EXPECT_TRUE(IsWindow(window_));
  // The window keeps the chosen path, so another try needs no new file choice.
  EXPECT_EQ(MediaTitleSourcePath(window_), chosen);
  EXPECT_TRUE(watch.Texts().empty());
  EXPECT_EQ(TreeOf(app_.path()), LibraryWith({}));
}

// "A.JPEG" fails on its extension, not its case. The other rows break the title rules with an
// empty title, parent steps or a drive colon.
INSTANTIATE_TEST_SUITE_P(Table, MediaTitleStaysOpen,
                         testing::Values(StaysOpenCase{"UnacceptedExtension", "A.JPEG", "大写"},
                                         StaysOpenCase{"EmptyTitle", "a.png", ""},
                                         StaysOpenCase{"TitleClimbingOut", "a.png", "..\\..\\..\\逃出"},
                                         StaysOpenCase{"TitleWithColon", "a.mp4", "d:视频"}),
                         [](const testing::TestParamInfo<StaysOpenCase>& info) { return std::string(info.param.name); });

// An existing file and an existing folder, both named with .png, must be reported the same way.
TEST_F(MediaTitleWindowTest, ExistingTargetIsReportedAndTheWindowWaitsForAnotherTitle) {
  WriteWholeFile(PictureFolder() + "重复.png", "the older file");
  CreateDirectoryA((PictureFolder() + "文件夹.png").c_str(), nullptr);
  const std::string chosen = Chosen("new.png");
  Open(chosen);
  MessageBoxWatcher watch;
  // Each title is refused, the window stays open and the chosen path is kept; one watcher collects
  // both refusals.
  for (const char* title : {"重复", "文件夹"}) {
    Type(title);
    ClickSave();
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(MediaTitleSourcePath(window_), chosen);
  }
  // Exactly two boxes appear, one per refused title, each with kDuplicateTitleMessage.
  EXPECT_EQ(watch.Texts(), std::vector<std::string>(2, kDuplicateTitleMessage));
  EXPECT_EQ(ReadWholeFile(PictureFolder() + "重复.png"), "the older file");

  // A free title then saves on the same window, so a refusal leaves the window usable.
  Type("新标题");
  ClickSave();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(ReadWholeFile(PictureFolder() + "新标题.png"), "content of new.png");
}

TEST_F(MediaTitleWindowTest, CloseBoxCopiesNothing) {
  Open(Chosen("a.gif"));
  Type("不保存");
  // SC_CLOSE takes the system-command path that the close box uses, rather than a direct
  // DestroyWindow.
  SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(TreeOf(app_.path()), LibraryWith({}));
}

TEST_F(MediaTitleWindowTest, EachShowingStartsWithAnEmptyTitle) {
  Open(Chosen("a.png"));
  Type("上一次");
  // The first window is destroyed here; window_ then holds the second one, which TearDown cleans
  // up.
  DestroyWindow(window_);
  Open(Chosen("a.png"));
  EXPECT_EQ(TextOf(Control(MediaTitleControl::TitleBox)), "");
}

// The modal run: its owner is disabled while the window is up and enabled again afterwards.
struct ModalDriver {
  // A function-local static holds the driver, because the timer callback has no user data to reach
  // it through.
  static ModalDriver*& Current() {
    static ModalDriver* current = nullptr;
    return current;
  }
  // Runs from RunMediaTitleWindow's modal loop through a thread timer. It finds the window by
  // class name, acts once, and does nothing on later ticks.
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* driver = Current();
    HWND window = FindWindowA("ChatDockMediaTitleWindow", nullptr);
    // Returns while the window does not exist yet, and after the first action, so Save is clicked
    // only once.
    if (!driver || !window || driver->done) return;
    driver->done = true;
    // Read while the window is up, which is when the owner must be disabled.
    driver->ownerEnabledMeanwhile = IsWindowEnabled(driver->owner) != FALSE;
    driver->ownerOfWindow = GetWindow(window, GW_OWNER);
    SetWindowTextA(MediaTitleControlWindow(window, MediaTitleControl::TitleBox), driver->title);
    // The click saves and closes the window, which lets RunMediaTitleWindow return.
    SendMessageA(MediaTitleControlWindow(window, MediaTitleControl::Save), BM_CLICK, 0, 0);
  }
  HWND owner = nullptr;
  const char* title = "";
  bool done = false;
  bool ownerEnabledMeanwhile = true;
  HWND ownerOfWindow = nullptr;
};

TEST_F(MediaImportTest, ModalRunDisablesTheOwnerUntilTheWindowHasClosed) {
  // A popup that is never shown is enough to act as the owner.
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  const std::string chosen = Chosen("m.mp4");
  ModalDriver driver;
  driver.owner = owner;
  driver.title = "模态";
  ModalDriver::Current() = &driver;
  // A timer with a null window is dispatched every 30 ms by any message loop on this thread,
  // including the modal one inside RunMediaTitleWindow.
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, ModalDriver::OnTimer);
  const bool copied = RunMediaTitleWindow(owner, app_.path(), chosen);
  // The timer and the pointer are cleared before driver, a local, goes out of scope.
  KillTimer(nullptr, timer);
  ModalDriver::Current() = nullptr;

  EXPECT_TRUE(driver.done);
  // The flag starts true, so this fails both when the owner stayed enabled and when the check
  // never ran.
  EXPECT_FALSE(driver.ownerEnabledMeanwhile);
  EXPECT_EQ(driver.ownerOfWindow, owner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(copied);
  EXPECT_TRUE(FileExists(PictureFolder() + "模态.mp4"));
  DestroyWindow(owner);
}

// ---- ChooseFile ----------------------------------------------------------------------------------

// Answers the open-file dialog of this thread from a timer: records what it shows, then types a
// file name and presses OK, or cancels.
struct DialogDriver {
  // Same role as in ModalDriver: the timer callback reaches the driver only through this static.
  static DialogDriver*& Current() {
    static DialogDriver* current = nullptr;
    return current;
  }
  // Called every 50 ms while ChooseFile's dialog runs. Each call does at most one step: record the
  // dialog, type one answer and press OK, or cancel.
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* driver = Current();
    // The dialog is found by the standard dialog class together with the title passed to
    // ChooseFile.
    HWND dialog = FindWindowA("#32770", kChooseFileTitle);
    if (!driver || !dialog) return;
    // After the last answer the driver only waits. If the dialog is still there 100 ticks later,
    // about five seconds at 50 ms, it cancels and sets stuck.
    if (driver->answered) {
      // An answer the dialog did not take: cancel rather than hang the test.
      if (++driver->ticksAfterAnswer == 100) {
        driver->stuck = true;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      }
      return;
    }
    // The dialog is found while it is still being set up; act once its file types are in.
    if (SendDlgItemMessageA(dialog, 0x470, CB_GETCOUNT, 0, 0) <= 0) return;
    // The owner and the shown file type are recorded once, on the first tick where the type list
    // is filled.
    if (driver->firstFilter.empty()) {
      driver->owner = GetWindow(dialog, GW_OWNER);
      driver->firstFilter = TextOf(GetDlgItem(dialog, 0x470));  // the file type shown
    }
    // Once all answers are typed, the run is marked answered and cancels only if asked; otherwise
    // the last OK is expected to close the dialog.
    if (driver->typed == driver->answer.size()) {
      driver->answered = true;
      if (driver->cancelAtEnd) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      }
      return;
    }
    // Each step is typed into the file name box and confirmed: a folder opens it (as the user
    // browsing there would), a file is chosen.
    HWND name = GetDlgItem(dialog, 0x47C);  // cmb13, the file name box
    // CBEM_GETEDITCONTROL gives the edit inside a ComboBoxEx; for a plain box the text is set on
    // the box itself.
    HWND edit = reinterpret_cast<HWND>(SendMessageA(name, CBEM_GETEDITCONTROL, 0, 0));
    // typed advances before OK is posted, so the next tick types the next answer.
    SetWindowTextA(edit ? edit : name, driver->answer[driver->typed++].c_str());
    // Posted rather than sent, so this callback returns first and the dialog's own loop handles
    // OK.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }
  std::vector<std::string> answer;  // typed one per tick, then done; nothing typed: cancel
  std::size_t typed = 0;
  bool cancelAtEnd = false;
  bool answered = false;
  int ticksAfterAnswer = 0;
  bool stuck = false;
  HWND owner = nullptr;
  std::string firstFilter;
};

class ChooseFileTest : public MediaImportTest {
 protected:
  void SetUp() override {
    MediaImportTest::SetUp();
    GetCurrentDirectoryA(MAX_PATH, savedDirectory_);
    // The current directory is moved into the program folder, so the tests can show that
    // ChooseFile leaves it there after browsing elsewhere.
    SetCurrentDirectoryA(app_.path().c_str());
    owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  }
  // Restores the directory saved in SetUp so later tests start where they did.
  void TearDown() override {
    DestroyWindow(owner_);
    SetCurrentDirectoryA(savedDirectory_);
    MediaImportTest::TearDown();
  }
  // The timer reaches the driver only during the ChooseFile call; the timer is killed and the
  // pointer cleared before returning.
  std::string Run(DialogDriver& driver) {
    DialogDriver::Current() = &driver;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, DialogDriver::OnTimer);
    // The first argument after the owner is empty. kMediaFilter supplies the file type the driver
    // reads as firstFilter.
    const std::string chosen = ChooseFile(owner_, "", kChooseFileTitle, kMediaFilter);
    KillTimer(nullptr, timer);
    DialogDriver::Current() = nullptr;
    return chosen;
  }
  std::string CurrentDirectory() {
    char directory[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, directory);
    return directory;
  }
  char savedDirectory_[MAX_PATH] = {};
  HWND owner_ = nullptr;
};

TEST_F(ChooseFileTest, ChosenFileComesBackAndTheCurrentDirectoryStays) {
  const std::string path = Chosen("选中的视频.mp4");
  DialogDriver driver;
  // The folder is typed and confirmed first, which moves the dialog into chosen_. The file name is
  // then chosen there.
  driver.answer = {chosen_.path(), "选中的视频.mp4"};
  EXPECT_EQ(Run(driver), path);
  EXPECT_EQ(driver.typed, 2u);
  EXPECT_FALSE(driver.stuck);
  EXPECT_EQ(driver.owner, owner_);
  EXPECT_EQ(driver.firstFilter, "图片或视频(*.jpg/gif/png/bmp/mp4)");
  // Browsing into chosen_ must not change the process's current directory.
  EXPECT_EQ(CurrentDirectory(), app_.path());
}

TEST_F(ChooseFileTest, CancelGivesNothingAndTheCurrentDirectoryStays) {
  DialogDriver driver;
  // The dialog moves into chosen_ before cancelling, so the directory check covers a dialog that
  // has browsed away.
  driver.answer = {chosen_.path()};
  driver.cancelAtEnd = true;
  EXPECT_EQ(Run(driver), "");
  EXPECT_TRUE(driver.answered);
  EXPECT_EQ(CurrentDirectory(), app_.path());
}

}  // namespace
