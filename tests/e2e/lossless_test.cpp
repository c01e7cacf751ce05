// Nothing typed is lost, seen from outside: another program holds the profile database's write
// lock while the user types a remark, adds a note and meets a new contact; a lock that outlasts
// the program leaves the edits in 资源\未保存的修改.txt; a value the code page cannot hold survives
// being loaded; and a backup of the store appears at start-up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/text_convert.h"
#include "support/standin_control.h"

namespace {

constexpr unsigned kFirstColor = 0xE0C090;
constexpr unsigned kSecondColor = 0x4080C0;
constexpr char kPendingMark[] = "（未保存）";

bool SaysPending(HWND profile) { return e2e::ReadText(profile).find(kPendingMark) != std::string::npos; }

// DbLocker.exe holding the database's write lock until Release().
class Locker {
 public:
  Locker(const std::string& database, const std::string& folder) : release_(folder + "\\release-lock") {
    started_ = process_.Start(e2e::TestProgramDir() + "\\DbLocker.exe", "\"" + database + "\" \"" + release_ + "\"");
  }
  ~Locker() { Release(); }
  bool Locked() const {
    return started_ && e2e::WaitUntil([this] { return e2e::FileExists(release_ + ".ready"); }, 10000);
  }
  bool Release() {
    if (!started_) return false;
    e2e::WriteWholeFile(release_, "");
    return process_.WaitForExit(10000) && process_.exitCode() == 0;
  }

 private:
  std::string release_;
  e2e::Process process_;
  bool started_ = false;
};

class Lossless : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.folder().ok());
    standin::Options options;
    // Low on the screen, clear of where ChatDock's windows open: a capture reads what covers it.
    options.x = 200;
    options.y = 780;
    options.width = 740;
    options.height = 170;
    options.color = kFirstColor;
    ASSERT_TRUE(chat_.Start(programs_.path(), options));
    firstKey_ = KeyOnScreen();
    ASSERT_TRUE(chat_.SetColor(kSecondColor));
    secondKey_ = KeyOnScreen();
    ASSERT_TRUE(chat_.SetColor(kFirstColor));
  }

  std::string KeyOnScreen() const { return Md5Hex(CaptureRegion(chat_.window(), 315, 5, 400, 50)); }

  void PointAtChat() {
    POINT point = {100, 90};
    ClientToScreen(chat_.window(), &point);
    e2e::MovePointer(point.x, point.y);
  }

  bool Shows(const std::string& key) {
    return e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Md5) == key; });
  }

  HWND StartAndShowFirstContact() {
    if (!run_.Start()) return nullptr;
    HWND profile = run_.WaitForProfileWindow();
    if (!profile) return nullptr;
    PointAtChat();
    return Shows(firstKey_) ? profile : nullptr;
  }

  void TypeInto(ProfileBox box, const std::vector<WORD>& keys) {
    ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(box)));
    for (WORD key : keys) e2e::PressKey(key);
  }

  const e2e::ProfileRow* Row(const std::vector<e2e::ProfileRow>& rows, const std::string& key) {
    return e2e::FindRow(rows, key);
  }

  e2e::ChatDockRun run_;
  standin::TempFolder programs_;
  standin::Process chat_;
  std::string firstKey_;
  std::string secondKey_;
};

TEST_F(Lossless, EditsMadeWhileAnotherProgramLocksTheDatabaseAreStoredAfterwards) {
  const HWND profile = StartAndShowFirstContact();
  ASSERT_NE(profile, nullptr);
  Locker locker(run_.folder().databasePath(), programs_.path());
  ASSERT_TRUE(locker.Locked());
  const double lockedAt = e2e::Now();

  TypeInto(ProfileBox::Remark, {'V', 'I', 'P'});
  EXPECT_TRUE(e2e::WaitUntil([&] { return SaysPending(profile); })) << "caption: " << e2e::ReadText(profile);
  TypeInto(ProfileBox::NoteInput, {'A', 'B'});
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::NoteInput) == "ab"; }))
      << run_.BoxText(ProfileBox::NoteInput);
  e2e::PressKey(VK_RETURN);
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Log).rfind("ab\r\n", 0) == 0; }))
      << run_.BoxText(ProfileBox::Log);
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::NoteInput).empty(); }));
  // A contact seen for the first time while the lock holds (tracking resumes once the user has
  // left the ProfileWindow).
  ASSERT_TRUE(e2e::BringToFront(chat_.window()));
  ASSERT_TRUE(chat_.SetColor(kSecondColor));
  PointAtChat();
  ASSERT_TRUE(Shows(secondKey_));
  EXPECT_EQ(run_.BoxText(ProfileBox::Remark), "");
  // Five seconds of lock in all, the program answering throughout.
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Now() - lockedAt >= 5.0 && e2e::Responds(profile); }, 20000));
  EXPECT_TRUE(SaysPending(profile));

  ASSERT_TRUE(locker.Release());
  ASSERT_TRUE(e2e::WaitUntil([&] { return !SaysPending(profile); }, 10000)) << "caption: " << e2e::ReadText(profile);
  const std::vector<e2e::ProfileRow> rows = e2e::ProfileRows(run_.folder().databasePath());
  ASSERT_NE(Row(rows, firstKey_), nullptr);
  EXPECT_EQ(Row(rows, firstKey_)->remark, "vip");
  EXPECT_EQ(Row(rows, firstKey_)->log.rfind("ab\r\n", 0), 0u) << Row(rows, firstKey_)->log;
  ASSERT_NE(Row(rows, secondKey_), nullptr) << "the contact met during the lock has no row";

  // Back at the first contact, the stored edits show.
  ASSERT_TRUE(chat_.SetColor(kFirstColor));
  PointAtChat();
  ASSERT_TRUE(Shows(firstKey_));
  EXPECT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Remark) == "vip"; }));
}

TEST_F(Lossless, EditsStillLockedOutAtTheEndAreWrittenDownAndTheUserIsTold) {
  const HWND profile = StartAndShowFirstContact();
  ASSERT_NE(profile, nullptr);
  Locker locker(run_.folder().databasePath(), programs_.path());
  ASSERT_TRUE(locker.Locked());
  TypeInto(ProfileBox::Name, {'Z', 'S'});
  ASSERT_TRUE(e2e::WaitUntil([&] { return SaysPending(profile); }));

  PostMessageA(profile, WM_CLOSE, 0, 0);
  const HWND box = e2e::WaitForMessageBox(run_.process().id(), 20000);
  ASSERT_NE(box, nullptr);
  const std::string record = run_.folder().resourceDir() + "\\未保存的修改.txt";
  EXPECT_NE(e2e::MessageBoxText(box).find(record), std::string::npos) << e2e::MessageBoxText(box);
  ASSERT_TRUE(e2e::DismissMessageBox(box));
  ASSERT_TRUE(run_.process().WaitForExit(10000));

  const std::string text = Utf8ToGbk(e2e::ReadWholeFile(record));
  EXPECT_NE(text.find("绝对识别值 " + firstKey_ + "  姓名\r\nzs\r\n"), std::string::npos) << text;
  ASSERT_TRUE(locker.Release());
  const std::vector<e2e::ProfileRow> rows = e2e::ProfileRows(run_.folder().databasePath());
  ASSERT_NE(Row(rows, firstKey_), nullptr);
  EXPECT_EQ(Row(rows, firstKey_)->name, "");
}

// The remark as UTF-8 bytes, straight from the file.
std::string StoredRemarkBytes(const std::string& database, const std::string& key) {
  sqlite3* db = nullptr;
  std::string bytes = "<unreadable>";
  if (sqlite3_open_v2(GbkToUtf8(database).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    const std::string sql = GbkToUtf8("select 备注 from 用户画像 where 绝对识别值 = '" + key + "'");
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(query, 0);
      bytes = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return bytes;
}

TEST_F(Lossless, AValueTheCodePageCannotHoldSurvivesBeingLoaded) {
  // "VIP 김철수 😀" written by another tool: Korean and an emoji, outside code page 936.
  const std::string remark = "VIP \xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98 \xF0\x9F\x98\x80";
  ASSERT_TRUE(e2e::InsertProfileRow(run_.folder().databasePath(), {firstKey_, "", "张三", "", ""}));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(GbkToUtf8(run_.folder().databasePath()).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  const std::string update =
      GbkToUtf8("update 用户画像 set 备注 = '") + remark + GbkToUtf8("' where 绝对识别值 = '" + firstKey_ + "'");
  ASSERT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  const HWND profile = StartAndShowFirstContact();
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Name) == "张三"; }));
  // Away to another contact and back: two loads, no write.
  ASSERT_TRUE(chat_.SetColor(kSecondColor));
  ASSERT_TRUE(Shows(secondKey_));
  ASSERT_TRUE(chat_.SetColor(kFirstColor));
  ASSERT_TRUE(Shows(firstKey_));
  ASSERT_TRUE(e2e::WaitForTicks(profile));
  EXPECT_EQ(StoredRemarkBytes(run_.folder().databasePath(), firstKey_), remark);
}

TEST_F(Lossless, ABackupOfTheStoreAppearsAtStartUpAndOpensWithTheSameProfiles) {
  ASSERT_TRUE(e2e::InsertProfileRow(run_.folder().databasePath(), {"备份客户", "老客户", "李四", "138", "记录\r\n"}));
  ASSERT_TRUE(run_.Start());
  ASSERT_NE(run_.WaitForProfileWindow(), nullptr);
  const std::string folder = run_.folder().resourceDir() + "\\备份";
  std::vector<std::string> copies;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    copies = e2e::CollectFiles(folder);
    return copies.size() == 1;
  }));
  EXPECT_EQ(copies[0].rfind("用户画像-", 0), 0u) << copies[0];
  EXPECT_EQ(copies[0].size(), std::string("用户画像-YYYYMMDD-HHMM.db").size()) << copies[0];
  // Restoring is putting the copy in the database's place: it holds what the store held.
  const std::vector<e2e::ProfileRow> restored = e2e::ProfileRows(folder + "\\" + copies[0]);
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0].key, "备份客户");
  EXPECT_EQ(restored[0].remark, "老客户");
  EXPECT_EQ(restored[0].log, "记录\r\n");
}

}  // namespace
