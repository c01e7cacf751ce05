// The profile database of ChatDock.exe across the end of the program: an edit the program has
// taken is on disk whether ChatDock ends normally or is killed right after the keystroke, the
// database is whole either way, and after a normal end it is one file again (no log beside it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "platform/text_convert.h"
#include "support/standin_control.h"

namespace {

struct Ending {
  const char* name;
  bool killed;  // killed outright (TerminateProcess) instead of closing its window
};

void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.name; }

const Ending kEndings[] = {{"KilledRightAfterTheKeystroke", true}, {"ClosedNormally", false}};

// What PRAGMA integrity_check answers, through a connection of the test's own that may write (it
// recovers a log left behind); empty when the database cannot be opened.
std::string IntegrityCheck(const std::string& databasePath) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open_v2(GbkToUtf8(databasePath).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return answer;
}

// The names of the files in the database's folder.
std::vector<std::string> FilesBeside(const std::string& databasePath) {
  std::vector<std::string> names;
  for (const std::string& name : e2e::CollectFiles(databasePath.substr(0, databasePath.find_last_of('\\')))) {
    if (name.find('\\') == std::string::npos) names.push_back(name);
  }
  return names;
}

class StoreAcrossTheEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(StoreAcrossTheEnd, KeepsTheEditWholeAndLeavesOneFileAfterANormalEnd) {
  e2e::ChatDockRun run;
  standin::TempFolder programs;
  ASSERT_TRUE(run.folder().ok());
  standin::Options options;
  options.title = "微信";
  // Low on the screen, clear of where ChatDock's windows open: a capture reads what covers it.
  options.x = 200;
  options.y = 780;
  options.width = 740;
  options.height = 170;
  options.color = 0xE0C090;
  standin::Process chat;
  ASSERT_TRUE(chat.Start(programs.path(), options));
  const std::string database = run.folder().databasePath();

  ASSERT_TRUE(run.Start());
  ASSERT_NE(run.WaitForProfileWindow(), nullptr);
  POINT onChat = {100, 90};
  ClientToScreen(chat.window(), &onChat);
  e2e::MovePointer(onChat.x, onChat.y);
  ASSERT_TRUE(e2e::WaitUntil([&] { return run.BoxText(ProfileBox::Md5).size() == 32; }));
  const std::string key = run.BoxText(ProfileBox::Md5);
  // The keys go to the remark box while the pointer rests on the chat, as the user types them.
  ASSERT_TRUE(e2e::ClickIntoControl(run.Box(ProfileBox::Remark)));
  e2e::MovePointer(onChat.x, onChat.y);
  for (WORD letter : {'V', 'I', 'P'}) e2e::PressKey(letter);
  // The box answers only once the last key's handling, its store included, has ended.
  ASSERT_TRUE(e2e::WaitUntil([&] { return run.BoxText(ProfileBox::Remark) == "vip"; }))
      << "remark box: " << run.BoxText(ProfileBox::Remark);

  if (GetParam().killed) {
    ASSERT_TRUE(TerminateProcess(run.process().handle(), 9));
    ASSERT_TRUE(run.process().WaitForExit());
    // The edit went through the log, which the next opening of the database takes in.
    EXPECT_TRUE(e2e::FileExists(database + "-wal"));
  } else {
    EXPECT_TRUE(e2e::FileExists(database + "-wal")) << "the log is in use while ChatDock runs";
    PostMessageA(run.profileWindow(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process().WaitForExit());
    EXPECT_EQ(run.process().exitCode(), 0u);
    EXPECT_EQ(FilesBeside(database), std::vector<std::string>{"用户画像.mdb"});
  }
  const std::vector<e2e::ProfileRow> rows = e2e::ProfileRows(database);
  const e2e::ProfileRow* row = e2e::FindRow(rows, key);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->remark, "vip");
  EXPECT_EQ(IntegrityCheck(database), "ok");
}

INSTANTIATE_TEST_SUITE_P(Endings, StoreAcrossTheEnd, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

}  // namespace
