// Start-up and shutdown of ChatDock.exe, seen from outside: the ProfileWindow appears, without the
// libraries only a user's action needs; Esc and the close box end the program with exit code 0,
// and a database that cannot be opened is reported once without stopping the program.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/driver.h"
#include "platform/database.h"

namespace {

using e2e::ChatDockRun;

constexpr DWORD kExitTimeoutMs = 10000;

TEST(Startup, ShowsTheProfileWindowWithEmptyBoxes) {
  ChatDockRun run;
  ASSERT_TRUE(run.folder().ok());
  ASSERT_TRUE(run.Start());
  HWND window = run.WaitForProfileWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(e2e::MessageBoxes(run.process().id()).empty());
  EXPECT_TRUE(run.process().running());
  EXPECT_TRUE(e2e::Responds(window));
  for (ProfileBox box : {ProfileBox::Md5, ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile,
                         ProfileBox::NoteInput, ProfileBox::Log}) {
    ASSERT_NE(run.Box(box), nullptr);
    EXPECT_EQ(run.BoxText(box), "");
  }
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window, &rect));
  EXPECT_EQ(rect.right - rect.left, 325);
  EXPECT_EQ(rect.bottom - rect.top, 559);
}

// The names of the modules loaded in a process, in lower case; empty when they cannot be read.
std::vector<std::string> LoadedModules(DWORD processId) {
  std::vector<std::string> names;
  const HANDLE raw = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (raw == INVALID_HANDLE_VALUE) return names;
  const std::unique_ptr<void, decltype(&CloseHandle)> snapshot(raw, &CloseHandle);
  MODULEENTRY32 module = {};
  module.dwSize = sizeof module;
  for (BOOL more = Module32First(snapshot.get(), &module); more; more = Module32Next(snapshot.get(), &module)) {
    std::string name = module.szModule;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

// A program that only shows its windows and follows the chats does not carry what a file dialog,
// the recycle bin, a picture's decoding or the team store's sign-in need: those libraries come at
// their first call (Wine's secur32 alone brings Kerberos and its libraries along).
TEST(Startup, LeavesLibrariesOnlyAUsersActionNeedsUnloaded) {
  ChatDockRun run;
  ASSERT_TRUE(run.Start());
  HWND window = run.WaitForProfileWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(e2e::WaitForTopLevelWindow(run.process().id(), "快捷输入"), nullptr);
  ASSERT_TRUE(e2e::Responds(window));
  const std::vector<std::string> modules = LoadedModules(run.process().id());
  ASSERT_NE(std::find(modules.begin(), modules.end(), "user32.dll"), modules.end()) << "the modules were not read";
  for (const char* later : {"secur32.dll", "comdlg32.dll", "shell32.dll", "oleaut32.dll"}) {
    EXPECT_EQ(std::find(modules.begin(), modules.end(), later), modules.end()) << later;
  }
}

struct EscCase {
  const char* name;
  ProfileBox box;
};

void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

const EscCase kEscCases[] = {
    {"InRemarkBox", ProfileBox::Remark},
    {"InNoteInputBox", ProfileBox::NoteInput},
    {"InReadOnlyLogBox", ProfileBox::Log},
};

class EscEndsProgram : public testing::TestWithParam<EscCase> {};

TEST_P(EscEndsProgram, WithExitCodeZero) {
  ChatDockRun run;
  ASSERT_TRUE(run.Start());
  ASSERT_NE(run.WaitForProfileWindow(), nullptr);
  ASSERT_TRUE(e2e::ClickIntoControl(run.Box(GetParam().box)));
  e2e::PressKey(VK_ESCAPE);
  ASSERT_TRUE(run.process().WaitForExit(kExitTimeoutMs));
  EXPECT_EQ(run.process().exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EscEndsProgram, testing::ValuesIn(kEscCases),
                         [](const testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

struct CloseCase {
  const char* name;
  UINT message;
  WPARAM wParam;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase kCloseCases[] = {
    {"CloseMessage", WM_CLOSE, 0},
    {"CloseBoxCommand", WM_SYSCOMMAND, SC_CLOSE},
};

class CloseEndsProgram : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseEndsProgram, WithExitCodeZero) {
  ChatDockRun run;
  ASSERT_TRUE(run.Start());
  HWND window = run.WaitForProfileWindow();
  ASSERT_NE(window, nullptr);
  PostMessageA(window, GetParam().message, GetParam().wParam, 0);
  ASSERT_TRUE(run.process().WaitForExit(kExitTimeoutMs));
  EXPECT_EQ(run.process().exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseEndsProgram, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The first page of an Access (Jet 4) file: something at the database path that is no SQLite file.
std::string JetFileStart() {
  std::string page(4096, '\0');
  const char header[] = "\x00\x01\x00\x00Standard Jet DB\x00\x01";
  page.replace(0, sizeof header - 1, header, sizeof header - 1);
  return page;
}

struct BrokenStoreCase {
  const char* name;
  bool fileThere;
  std::string bytes;
  const char* schema = nullptr;  // else a SQLite database made with this statement
};

void PrintTo(const BrokenStoreCase& c, std::ostream* os) { *os << c.name; }

const BrokenStoreCase kBrokenStores[] = {
    {"MissingFile", false, ""},
    {"JetFile", true, JetFileStart()},
    {"TextFile", true, "not a database\r\n"},
    {"SqliteWithoutProfileTable", true, "", "create table 其他 (x text)"},
    {"SqliteKeyNotUnique", true, "",
     "create table 用户画像 (绝对识别值 text, 备注 text, 姓名 text, 手机 text, 记录 text)"},
};

class BrokenStore : public testing::TestWithParam<BrokenStoreCase> {};

TEST_P(BrokenStore, IsReportedOnceAndTheProgramGoesOn) {
  const BrokenStoreCase& c = GetParam();
  ChatDockRun run(false);
  ASSERT_TRUE(run.folder().ok());
  const std::string path = run.folder().databasePath();
  if (c.schema) {
    ASSERT_TRUE(DbCreateDatabase(path, c.schema));
  } else if (c.fileThere) {
    ASSERT_TRUE(e2e::WriteWholeFile(path, c.bytes));
  }
  const std::string before = e2e::ReadWholeFile(path);
  ASSERT_TRUE(run.Start());
  const DWORD pid = run.process().id();

  HWND box = e2e::WaitForMessageBox(pid, 20000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(e2e::MessageBoxText(box), "连接数据库失败！");
  EXPECT_EQ(e2e::MessageBoxes(pid).size(), 1u);
  // The window opens once the message has been answered.
  HWND early = e2e::FindTopLevelWindow(pid, "用户画像");
  EXPECT_TRUE(early == nullptr || !IsWindowVisible(early));
  ASSERT_TRUE(e2e::DismissMessageBox(box));

  HWND window = run.WaitForProfileWindow();
  ASSERT_NE(window, nullptr);
  // Start-up is over once the window shows: no second message came, and the program runs on.
  EXPECT_TRUE(e2e::MessageBoxes(pid).empty());
  EXPECT_TRUE(run.process().running());
  EXPECT_TRUE(e2e::Responds(window));

  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(run.process().WaitForExit(kExitTimeoutMs));
  EXPECT_EQ(run.process().exitCode(), 0u);
  // What lay at the database path is left as it was.
  EXPECT_EQ(e2e::FileExists(path), c.fileThere);
  if (c.fileThere) EXPECT_EQ(e2e::ReadWholeFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(Databases, BrokenStore, testing::ValuesIn(kBrokenStores),
                         [](const testing::TestParamInfo<BrokenStoreCase>& info) { return std::string(info.param.name); });

}  // namespace
