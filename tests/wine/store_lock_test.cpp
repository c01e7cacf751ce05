// The ProfileStore beside another connection that holds the database's write lock, as another
// program would: edits wait and are written in order once the lock is gone, nothing is lost at the
// end of the program, and a contact first seen meanwhile gets its row. Also the store's backups.
#include "store/profile_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/text_convert.h"
#include "store_fixture.h"
#include "support/files.h"

namespace {

using store_test::TempResourceDir;

// A connection of its own to the database; Lock() takes the write lock and keeps it until Unlock().
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& path) {
    sqlite3_open_v2(GbkToUtf8(path).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~OtherConnection() {
    Unlock();
    sqlite3_close(db_);
  }
  bool Lock() { return Run("begin exclusive"); }
  void Unlock() { Run("commit"); }
  bool Run(const std::string& gbk) { return sqlite3_exec(db_, GbkToUtf8(gbk).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The stored text of a field, "<none>" without a row, "<null>" for NULL.
  std::string Field(const std::string& key, const std::string& field) {
    sqlite3_stmt* query = nullptr;
    const std::string sql = "select " + field + " from 用户画像 where 绝对识别值 = '" + key + "'";
    if (sqlite3_prepare_v2(db_, GbkToUtf8(sql).c_str(), -1, &query, nullptr) != SQLITE_OK) return "<error>";
    std::string value = "<none>";
    if (sqlite3_step(query) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(query, 0);
      value = text ? Utf8ToGbk(reinterpret_cast<const char*>(text)) : "<null>";
    }
    sqlite3_finalize(query);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

class StoreLockTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProfileDatabase(dir_.Path()));
    ASSERT_TRUE(OpenStore(dir_.Path()));
    ASSERT_EQ(InsertKey("老客户"), InsertResult::kAdded);
  }
  void TearDown() override { CloseStore(); }

  TempResourceDir dir_;
};

TEST_F(StoreLockTest, EditsMadeDuringALockAreStoredInOrderOnceItIsGone) {
  OtherConnection other(dir_.Path());
  ASSERT_TRUE(other.Lock());

  EXPECT_FALSE(UpdateField("老客户", ProfileField::kRemark, "V"));
  EXPECT_FALSE(UpdateField("老客户", ProfileField::kRemark, "VIP"));  // newest wins
  EXPECT_FALSE(UpdateField("老客户", ProfileField::kLog, "记一笔\r\n2026-12-13/17:14\r\n"));
  EXPECT_EQ(InsertKey("新客户"), InsertResult::kFailed);
  EXPECT_FALSE(UpdateField("新客户", ProfileField::kName, "张三"));
  EXPECT_TRUE(HasPendingEdits());
  EXPECT_FALSE(RetryPendingEdits());
  // Coming back to a contact shows its pending edits, not the stale stored values.
  EXPECT_EQ(ReadField("老客户", ProfileField::kRemark), "VIP");
  EXPECT_EQ(ReadField("新客户", ProfileField::kName), "张三");
  // A contact whose row is still to be added stays behind the lock too.
  EXPECT_EQ(InsertKey("新客户"), InsertResult::kFailed);

  other.Unlock();
  EXPECT_TRUE(RetryPendingEdits());
  EXPECT_FALSE(HasPendingEdits());
  EXPECT_EQ(other.Field("老客户", "备注"), "VIP");
  EXPECT_EQ(other.Field("老客户", "记录"), "记一笔\r\n2026-12-13/17:14\r\n");
  EXPECT_EQ(other.Field("新客户", "姓名"), "张三");
  EXPECT_EQ(other.Field("新客户", "备注"), "<null>");  // its row exists
  EXPECT_EQ(InsertKey("新客户"), InsertResult::kKnown);
}

TEST_F(StoreLockTest, AnEditAfterTheLockWritesTheWaitingOnesFirst) {
  OtherConnection other(dir_.Path());
  ASSERT_TRUE(other.Lock());
  EXPECT_FALSE(UpdateField("老客户", ProfileField::kName, "李四"));
  other.Unlock();
  EXPECT_TRUE(UpdateField("老客户", ProfileField::kMobile, "13800000000"));
  EXPECT_FALSE(HasPendingEdits());
  EXPECT_EQ(other.Field("老客户", "姓名"), "李四");
  EXPECT_EQ(other.Field("老客户", "手机"), "13800000000");
}

TEST_F(StoreLockTest, EditsStillLockedOutAtTheEndAreRecordedForThePerson) {
  OtherConnection other(dir_.Path());
  ASSERT_TRUE(other.Lock());
  EXPECT_EQ(InsertKey("新客户"), InsertResult::kFailed);
  EXPECT_FALSE(UpdateField("老客户", ProfileField::kRemark, "仍未保存"));
  EXPECT_FALSE(UpdateField("老客户", ProfileField::kLog, "第一行\r\n第二行"));

  const std::string record = dir_.Path("未保存的修改.txt");
  ASSERT_TRUE(support::WriteWholeFile(record, GbkToUtf8("earlier\r\n")));
  EXPECT_EQ(FinishPendingEdits(300, record), 3);
  EXPECT_FALSE(HasPendingEdits());
  const std::string text = Utf8ToGbk(support::ReadWholeFile(record));
  EXPECT_EQ(text.rfind("earlier\r\n", 0), 0u) << "appended, not replaced";
  for (const char* part : {"绝对识别值 新客户", "绝对识别值 老客户  备注\r\n仍未保存\r\n", "记录\r\n第一行\r\n第二行\r\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  other.Unlock();
  EXPECT_EQ(other.Field("老客户", "备注"), "<null>");
}

TEST_F(StoreLockTest, NothingPendingMeansNothingRecorded) {
  EXPECT_TRUE(UpdateField("老客户", ProfileField::kRemark, "x"));
  const std::string record = dir_.Path("未保存的修改.txt");
  EXPECT_EQ(FinishPendingEdits(300, record), 0);
  EXPECT_FALSE(support::FileExists(record));
}

TEST_F(StoreLockTest, BackupsAreCopiesOfTheStoreAndOnlyTheNewestAreKept) {
  ASSERT_TRUE(UpdateField("老客户", ProfileField::kRemark, "备份前"));
  const std::string folder = dir_.Path("备份");
  const char* const stamps[] = {"20261213-0900", "20261213-1300", "20261212-2300", "20261213-1700"};
  for (const char* stamp : stamps) ASSERT_TRUE(BackUpStore(folder, stamp, 3)) << stamp;
  EXPECT_EQ(support::CollectFiles(folder), (std::vector<std::string>{"用户画像-20261213-0900.db", "用户画像-20261213-1300.db",
                                                                     "用户画像-20261213-1700.db"}));
  EXPECT_FALSE(BackUpStore(folder, "20261213-1700", 3)) << "an existing copy is never overwritten";

  // A copy opens as a profile database with what the store held.
  CloseStore();
  ASSERT_TRUE(OpenStore(folder + "\\用户画像-20261213-1700.db"));
  EXPECT_EQ(ReadField("老客户", ProfileField::kRemark), "备份前");
}

TEST(StoreOpen, KeyMadeUniqueByAPrimaryKeyOpens) {
  TempResourceDir dir;
  ASSERT_TRUE(DbCreateDatabase(dir.Path(),
                               "create table 用户画像 (绝对识别值 text primary key, 备注 text, 姓名 text, 手机 text, 记录 text)"));
  EXPECT_TRUE(OpenStore(dir.Path()));
  EXPECT_EQ(InsertKey("k"), InsertResult::kAdded);
  EXPECT_EQ(InsertKey("k"), InsertResult::kKnown);
  CloseStore();
}

}  // namespace
