// The ProfileStore against real SQLite files in a temporary folder with a Chinese path, the way
// the program finds its database: a folder 资源 holding 用户画像.mdb.
#include "store/profile_store.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "support/message_box_watcher.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "store_fixture.h"

namespace {

using store_test::Exists;
using store_test::Insert;
using store_test::JetFileBytes;
using store_test::kConnectFailed;
using store_test::kFields;
using store_test::Load;
using store_test::Read;
using store_test::Row;
using store_test::RowCount;
using store_test::Store;
using store_test::TempResourceDir;
using store_test::Quoted;
using store_test::RunTool;
using store_test::ToolRun;
using store_test::Update;
using store_test::WriteBytes;

// ---- files -------------------------------------------------------------------------------------

bool IsFolder(const std::string& path) {
  // The GBK path is converted with GbkToWide so the wide API sees the Chinese names.
  const DWORD attributes = GetFileAttributesW(GbkToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The names in the folder that holds `path`.
std::vector<std::string> NamesBeside(const std::string& path) {
  // The folder is everything before the last backslash; a path without one is taken whole as the
  // folder, since substr up to npos keeps it all.
  const std::wstring folder = GbkToWide(path.substr(0, path.find_last_of('\\')));
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  ScopedFind find(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!find) return names;
  do {
    const std::wstring name = found.cFileName;
    // The . and .. entries are skipped, so a folder holding only the database lists exactly one
    // name.
    if (name != L"." && name != L"..") names.push_back(WideToGbk(name));
  } while (FindNextFileW(find.get(), &found));
  return names;
}

std::string ReadBytes(const std::string& path) {
  // Sharing read and write lets it read a file the store still has open. A missing path or a
  // folder fails to open and reads as an empty string.
  ScopedHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (!file) return bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

// ---- the store ---------------------------------------------------------------------------------

std::vector<std::string> g_seenStatements;
// Appends each statement the store reports; the test that uses it clears g_seenStatements first,
// and TearDown unhooks it.
void NoteStatement(const std::string& statement) { g_seenStatements.push_back(statement); }

// Rows that every hostile statement must leave alone.
const Row kNeighbours[] = {
    {"0123456789abcdef0123456789abcdef", "老客户", "张三", "13800138000", "2024-05-01 10:00\r\n问发货时间\r\n"},
    {"李四", "O'Brien 的朋友", "李四", "139", "x"},
    {"fedcba9876543210fedcba9876543210", "", "", "", ""},
};

class ProfileStoreTest : public testing::Test {
 protected:
  // Each test gets a new database file and an open store; the store is one connection shared by
  // the whole process, so TearDown must close it before the next test.
  void SetUp() override {
    ASSERT_TRUE(CreateProfileDatabase(path_));
    ASSERT_TRUE(OpenStore(path_));
  }
  // The observer is unhooked before closing so nothing more reaches it, and any message box seen
  // during the test fails it.
  void TearDown() override {
    DbSetStatementObserver(nullptr);
    CloseStore();
    EXPECT_TRUE(watcher_.Texts().empty()) << "a message box came up";
  }

  static void StoreNeighbours() {
    for (const Row& row : kNeighbours) Store(row);
  }

  // Declared first, so it is built before and destroyed after the others and sees boxes from SetUp
  // through TearDown; path_ follows dir_ because it is initialised from it.
  support::MessageBoxWatcher watcher_;
  TempResourceDir dir_;
  const std::string path_ = dir_.Path();
};


TEST_F(ProfileStoreTest, InsertKeyAcceptsAKeyOnceRegardlessOfAsciiLetterCase) {
  struct KeyPair {
    std::string first, second;
    bool secondAccepted;
  };
  const KeyPair pairs[] = {
      {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
      {"张三", "张三", false},
      {"王五x", "王五X", false},
      {"客户a", "客户b", true},
      {"赵六 ", "赵六", true},  // a trailing blank is part of the key
      {"", "", false},
  };
  // Every first key is new, so seven are accepted, plus the two seconds marked true: nine rows.
  for (const KeyPair& pair : pairs) {
    EXPECT_TRUE(Insert(pair.first)) << pair.first;
    EXPECT_EQ(Insert(pair.second), pair.secondAccepted) << pair.first << " then " << pair.second;
  }
  EXPECT_EQ(RowCount(), "9");
}

TEST_F(ProfileStoreTest, KeyLooksUpRowRegardlessOfAsciiLetterCase) {
  ASSERT_TRUE(Insert("abcdef"));
  // The row is found by the upper-case spelling and read back by two others.
  ASSERT_TRUE(Update("ABCDEF", ProfileField::kName, "赵六"));
  EXPECT_EQ(Read("abcdef", ProfileField::kName), "赵六");
  EXPECT_EQ(Read("AbCdEf", ProfileField::kName), "赵六");
}

TEST_F(ProfileStoreTest, NewRowReadsEmptyFieldsWithoutRowsOrErrorsTurningIntoZero) {
  ASSERT_TRUE(Insert("新客户"));
  for (ProfileField field : kFields) {
    // ok separates a readable empty value from a failed read; a new row's fields and a missing row
    // both give "" with ok set.
    const FieldRead read = ReadFieldChecked("新客户", field);
    EXPECT_EQ(read.text, "") << FieldName(field);  // NULL until the boxes store their texts
    EXPECT_TRUE(read.ok) << FieldName(field);
  }
  const FieldRead missingRow = ReadFieldChecked("没有这个人", ProfileField::kRemark);
  EXPECT_EQ(missingRow.text, "");
  EXPECT_TRUE(missingRow.ok);
  EXPECT_EQ(ReadField("没有这个人", ProfileField::kRemark), "");
}

TEST_F(ProfileStoreTest, FieldMissingFromTheTableIsAnUnreadableEmptyValueAndCannotBeStored) {
  ASSERT_TRUE(Insert("k"));
  ASSERT_TRUE(DbExecute("alter table 用户画像 drop column 手机"));
  // With the column gone the read fails yet still gives "", while other fields of the row stay
  // writable.
  const FieldRead read = ReadFieldChecked("k", ProfileField::kMobile);
  EXPECT_EQ(read.text, "");
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(UpdateField("k", ProfileField::kMobile, "x"));
  EXPECT_TRUE(UpdateField("k", ProfileField::kRemark, "x"));
}

TEST_F(ProfileStoreTest, RejectedStatementsFailAsStated) {
  ASSERT_TRUE(Insert("k"));
  ASSERT_TRUE(DbExecute("drop table 用户画像"));
  EXPECT_EQ(InsertKey("k"), InsertResult::kFailed);
  EXPECT_FALSE(UpdateField("k", ProfileField::kRemark, "x"));
  const FieldRead read = ReadFieldChecked("k", ProfileField::kRemark);
  // A failed read gives "0" with ok cleared, unlike a missing row's empty text.
  EXPECT_EQ(read.text, "0");
  EXPECT_FALSE(read.ok);
}

TEST_F(ProfileStoreTest, ClosedStoreFailsEveryOperation) {
  ASSERT_TRUE(Insert("k"));
  CloseStore();
  EXPECT_FALSE(Insert("other"));
  EXPECT_FALSE(Update("k", ProfileField::kRemark, "x"));
  const FieldRead read = ReadFieldChecked("k", ProfileField::kRemark);
  // A closed store fails reads the same way as a missing table: "0" and no ok.
  EXPECT_EQ(read.text, "0");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(Read("k", ProfileField::kRemark), "0");
}

TEST_F(ProfileStoreTest, UpdateWithoutMatchingRowSucceedsAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StoreNeighbours());
  // Updating no row counts as success; the three neighbours and the count stay as stored, and the
  // absent key still reads empty.
  EXPECT_TRUE(Update("没有这个人", ProfileField::kRemark, "新备注"));
  EXPECT_EQ(RowCount(), "3");
  for (const Row& row : kNeighbours) EXPECT_EQ(Load(row.key), row);
  EXPECT_EQ(Read("没有这个人", ProfileField::kRemark), "");
}

TEST_F(ProfileStoreTest, ChineseTextAndLineBreaksComeBackVerbatim) {
  std::string log;
  // Grows the log line by line until it reaches 6000 bytes, so the stored value is long as well as
  // full of Chinese punctuation, quotes and CR LF pairs.
  for (int day = 1; log.size() < 6000; ++day) {
    log += "2024-05-" + std::to_string(day) + " 09:30:00\r\n客户询问“发货时间”，已答复：明天发顺丰；备注 O'Brien ‘引号’\r\n";
  }
  const Row row = {"张三等3个会话", "老客户，爱砍价", "张三\r\n李四", "138-0013-8000", log};
  Store(row);
  EXPECT_EQ(Load(row.key), row);
}

TEST_F(ProfileStoreTest, ValuesWithQuotesAreStoredVerbatimAndTouchNoOtherRow) {
  const std::string hostile[] = {
      "O'Brien",
      "x'); delete from 用户画像; --",
      "x' or '1'='1",
      "x' where 1 --",
      "x', 姓名 ='y",
      "'",
      "''",
      "张三'李四''王五",
      "\x81\x5C'",  // 乗 ends in the byte of a backslash
  };
  ASSERT_NO_FATAL_FAILURE(StoreNeighbours());
  // Starts at the three neighbours; each of the nine values adds one row, so the count ends at 12.
  int rows = 3;
  for (const std::string& value : hostile) {
    // The value as a key, and as every field of its row and of a neighbour's row.
    ASSERT_TRUE(Insert(value)) << value;
    ++rows;
    // A second insert of the same value must be refused, which shows the quoted key matched
    // itself.
    EXPECT_FALSE(Insert(value)) << value;
    const Row row = {value, value, value, value, value};
    for (ProfileField field : kFields) EXPECT_TRUE(Update(value, field, value)) << value;
    EXPECT_EQ(Load(value), row);
    EXPECT_EQ(RowCount(), std::to_string(rows));
    for (const Row& neighbour : kNeighbours) EXPECT_EQ(Load(neighbour.key), neighbour) << "after " << value;
  }
  // A where clause hidden in a neighbour's remark must land only in 李四's row; the first neighbour
  // is checked unchanged.
  EXPECT_TRUE(Update("李四", ProfileField::kRemark, "x' where 1 --"));
  EXPECT_EQ(Read("李四", ProfileField::kRemark), "x' where 1 --");
  EXPECT_EQ(Load(kNeighbours[0].key), kNeighbours[0]);
}

TEST_F(ProfileStoreTest, MalformedDoubleByteTextIsRefusedAndTouchesNothing) {
  // A lead byte without its trail byte would take the next byte with it on the way to UTF-8:
  // a quote after it would vanish and the rest of the value would become statement.
  ASSERT_NO_FATAL_FAILURE(StoreNeighbours());
  EXPECT_FALSE(Update(" --", ProfileField::kRemark, "\x81"));       // would drop the where clause
  EXPECT_FALSE(Update("李四", ProfileField::kRemark, "\x81' where 1 --"));
  EXPECT_FALSE(Insert("\x81'), ('x"));
  // Malformed text is refused even for a read: the result is "0", the failure value, not an empty
  // field.
  EXPECT_EQ(Read("\x81", ProfileField::kRemark), "0");
  EXPECT_EQ(RowCount(), "3");
  for (const Row& row : kNeighbours) EXPECT_EQ(Load(row.key), row);
}

TEST_F(ProfileStoreTest, ObserverSeesExactlyTheStatementsRun) {
  g_seenStatements.clear();
  DbSetStatementObserver(NoteStatement);
  Insert("张三");
  Read("张三", ProfileField::kRemark);
  Update("张三", ProfileField::kRemark, "老客户");
  DbSetStatementObserver(nullptr);
  Read("张三", ProfileField::kName);
  // The three statements made while observed, spacing included; the Read after unhooking adds
  // none.
  const std::vector<std::string> expected = {
      "insert into 用户画像 (绝对识别值) values ('张三')",
      "select * from 用户画像 where 绝对识别值='张三'",
      "update 用户画像 set 备注 ='老客户' where 绝对识别值 ='张三'",
  };
  EXPECT_EQ(g_seenStatements, expected);
}

TEST_F(ProfileStoreTest, EditIsOnDiskWhenTheCallReturns) {
  ASSERT_TRUE(Insert("张三"));
  ASSERT_TRUE(Update("张三", ProfileField::kMobile, "13800138000"));
  // A second connection of its own sees only what has been committed.
  sqlite3* other = nullptr;
  // sqlite3_open_v2 takes a UTF-8 file name, hence GbkToUtf8; read-only so this check cannot
  // change the file.
  ASSERT_EQ(sqlite3_open_v2(GbkToUtf8(path_).c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, GbkToUtf8("select 手机 from 用户画像 where 绝对识别值='张三'").c_str(), -1, &query,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "13800138000");
  sqlite3_finalize(query);
  sqlite3_close(other);
  // Only the database file may remain: a journal or write-ahead file beside it would fail this.
  EXPECT_EQ(NamesBeside(path_), std::vector<std::string>{"用户画像.mdb"}) << "a journal was left behind";
}

TEST_F(ProfileStoreTest, TrailingStatementIsRefusedUnrun) {
  ASSERT_TRUE(Insert("k"));
  // A second statement after the semicolon makes the whole call fail unrun, as the count of 1
  // later shows. Trailing blanks and CR LF after a single statement are accepted.
  EXPECT_FALSE(DbExecute("update 用户画像 set 备注 ='a' where 绝对识别值 ='k'; delete from 用户画像"));
  EXPECT_FALSE(DbQueryFirstRowField("select * from 用户画像; delete from 用户画像", "备注").ran);
  EXPECT_TRUE(DbExecute("update 用户画像 set 备注 ='b' where 绝对识别值 ='k' \r\n"));
  EXPECT_EQ(Read("k", ProfileField::kRemark), "b");
  EXPECT_EQ(RowCount(), "1");
}

// ---- opening failures --------------------------------------------------------------------------

struct UnusableDatabase {
  const char* name;
  void (*make)(const std::string& path);
  // Another program holding the file open, with the sharing it grants; kNotHeld for none.
  DWORD heldWithSharing;
};

// 0 is a real sharing mode, exclusive, so the no-holder marker must be a value no case uses.
const DWORD kNotHeld = 0xFFFFFFFF;

// make builds the unusable file at the path; the last four are SQLite files without 用户画像, without
// its 记录 column, or without a key unique by itself.
const UnusableDatabase kUnusableDatabases[] = {
    {"MissingFile", [](const std::string&) {}, kNotHeld},
    {"JetDatabase", [](const std::string& path) { WriteBytes(path, JetFileBytes()); }, kNotHeld},
    {"EmptyFile", [](const std::string& path) { WriteBytes(path, ""); }, kNotHeld},
    {"TextFile", [](const std::string& path) { WriteBytes(path, "SQLite format 2\nnot a database\n"); }, kNotHeld},
    {"SqliteHeaderOnly", [](const std::string& path) { WriteBytes(path, std::string("SQLite format 3\0", 16)); },
     kNotHeld},
    {"DamagedSqliteFile",
     [](const std::string& path) {
       // Keeps the first 16 bytes of a real database and overwrites every later byte i with 0xA5 ^
       // i cut to a byte: byte 16 becomes 0xB5, byte 256 becomes 0xA5.
       CreateProfileDatabase(path);
       std::string bytes = ReadBytes(path);
       for (std::size_t i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
       WriteBytes(path, bytes);
     },
     kNotHeld},
    {"Folder", [](const std::string& path) { CreateDirectoryW(GbkToWide(path).c_str(), nullptr); }, kNotHeld},
    {"LockedAgainstWriting", [](const std::string& path) { CreateProfileDatabase(path); }, FILE_SHARE_READ},
    {"LockedExclusively", [](const std::string& path) { CreateProfileDatabase(path); }, 0},
    // SQLite files that are not a profile database: edits would go nowhere, or a known contact's
    // insert would pass and every later load of it find the first row of many.
    {"NoProfileTable", [](const std::string& path) { DbCreateDatabase(path, "create table 其他 (x text)"); }, kNotHeld},
    {"ProfileTableWithoutLog",
     [](const std::string& path) {
       DbCreateDatabase(path, "create table 用户画像 (绝对识别值 text unique, 备注 text, 姓名 text, 手机 text)");
     },
     kNotHeld},
    {"KeyNotUnique",
     [](const std::string& path) {
       DbCreateDatabase(path, "create table 用户画像 (绝对识别值 text, 备注 text, 姓名 text, 手机 text, 记录 text)");
     },
     kNotHeld},
    {"KeyUniqueOnlyWithAnotherField",
     [](const std::string& path) {
       DbCreateDatabase(path, "create table 用户画像 (绝对识别值 text, 备注 text, 姓名 text, 手机 text, 记录 text, "
                              "unique (绝对识别值, 姓名))");
     },
     kNotHeld},
};

// An AssertionResult so a failure reports the two sizes rather than dumping both files.
testing::AssertionResult SameBytes(const std::string& now, const std::string& before) {
  if (now == before) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the file changed: " << before.size() << " bytes before, " << now.size()
                                     << " now";
}

void PrintTo(const UnusableDatabase& c, std::ostream* os) { *os << c.name; }

class ProfileStoreOpenFailure : public testing::TestWithParam<UnusableDatabase> {};

TEST_P(ProfileStoreOpenFailure, ShowsTheMessageOnceAndLeavesEveryOperationFailing) {
  TempResourceDir dir;
  const std::string path = dir.Path();
  GetParam().make(path);
  // Captured before opening, so the MissingFile case can show OpenStore never created the file.
  const bool existed = Exists(path);
  const std::string before = ReadBytes(path);
  ScopedHandle holder;
  if (GetParam().heldWithSharing != kNotHeld) {
    // Held with the case's sharing mode through the whole open attempt, so the store meets a file
    // another handle already holds.
    holder.reset(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ, GetParam().heldWithSharing, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
  }
  {
    // Scoped so the watcher's thread is joined before the holder is released and the file re-read.
    support::MessageBoxWatcher watcher;
    EXPECT_FALSE(OpenStore(path));
    EXPECT_EQ(watcher.Texts(), std::vector<std::string>{kConnectFailed});
    EXPECT_FALSE(DbIsOpen());

    // Only kAdded is ruled out; the failed store may report the key as failed or known.
    EXPECT_NE(InsertKey("张三"), InsertResult::kAdded);
    EXPECT_FALSE(UpdateField("张三", ProfileField::kRemark, "x"));
    EXPECT_EQ(ReadField("张三", ProfileField::kRemark), "0");
    EXPECT_FALSE(ReadFieldChecked("张三", ProfileField::kRemark).ok);
    // Still one box: the failed operations must fail without a message.
    EXPECT_EQ(watcher.Texts().size(), 1u) << "the operations showed a message";
  }
  // Released first, since an exclusive holder would make ReadBytes see an empty file.
  holder.reset();
  EXPECT_EQ(Exists(path), existed);  // never created
  EXPECT_TRUE(SameBytes(ReadBytes(path), before));
}

INSTANTIATE_TEST_SUITE_P(ProfileDatabaseFiles, ProfileStoreOpenFailure, testing::ValuesIn(kUnusableDatabases),
                         [](const testing::TestParamInfo<UnusableDatabase>& info) { return std::string(info.param.name); });

TEST(ProfileStoreOpen, FailedOpenDropsAnEarlierConnection) {
  TempResourceDir dir;
  ASSERT_TRUE(CreateProfileDatabase(dir.Path()));
  support::MessageBoxWatcher watcher;
  ASSERT_TRUE(OpenStore(dir.Path()));
  EXPECT_TRUE(watcher.Texts().empty());
  // The failed second open leaves no connection, so reading afterwards fails with "0".
  EXPECT_FALSE(OpenStore(dir.Path("没有.mdb")));
  EXPECT_EQ(watcher.Texts().size(), 1u);
  EXPECT_EQ(ReadField("k", ProfileField::kRemark), "0");
}

// ---- MakeProfileDb.exe -------------------------------------------------------------------------

ToolRun RunMakeProfileDb(const std::wstring& arguments) { return RunTool(L"MakeProfileDb.exe", arguments, 30000); }

// True when the text holds something other than line breaks and its first \n comes after that:
// "usage\r\n" passes, while "a\nb" and "\r\n" fail.
bool IsOneLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of("\r\n");
  return end != std::string::npos && text.find('\n') >= end + 1;
}

TEST(ProfileDbTool, CreatesAnEmptyProfileDatabaseTheStoreOpens) {
  TempResourceDir dir;
  // Exit code 0 with no output, and the folder holds only the new file.
  const ToolRun run = RunMakeProfileDb(Quoted(dir.Path()));
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(NamesBeside(dir.Path()), std::vector<std::string>{"用户画像.mdb"});

  support::MessageBoxWatcher watcher;
  ASSERT_TRUE(OpenStore(dir.Path()));
  // The new table starts empty, takes a key only once and has every field the store writes.
  EXPECT_EQ(DbQueryFirstRowField("select count(*) as n from 用户画像", "n").value, "0");
  EXPECT_EQ(InsertKey("张三"), InsertResult::kAdded);
  EXPECT_EQ(InsertKey("张三"), InsertResult::kKnown);
  for (ProfileField field : kFields) EXPECT_TRUE(UpdateField("张三", field, "x"));
  CloseStore();
  EXPECT_TRUE(watcher.Texts().empty());
}

TEST(ProfileDbTool, RefusesAnythingAlreadyThereAndLeavesItUnchanged) {
  struct Existing {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Existing existing[] = {
      {"Jet database", [](const std::string& path) { WriteBytes(path, JetFileBytes()); }},
      {"empty file", [](const std::string& path) { WriteBytes(path, ""); }},
      {"profile database", [](const std::string& path) { CreateProfileDatabase(path); }},
      {"folder", [](const std::string& path) { CreateDirectoryW(GbkToWide(path).c_str(), nullptr); }},
  };
  for (const Existing& thing : existing) {
    SCOPED_TRACE(thing.what);
    TempResourceDir dir;
    const std::string path = dir.Path();
    thing.make(path);
    // Folder-ness and bytes are recorded so the tool and CreateProfileDatabase can both be shown
    // to leave the thing as it was.
    const bool folder = IsFolder(path);
    const std::string before = ReadBytes(path);
    const ToolRun run = RunMakeProfileDb(Quoted(path));
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0u);
    EXPECT_TRUE(IsOneLine(run.output)) << run.output;
    EXPECT_EQ(IsFolder(path), folder);
    EXPECT_TRUE(SameBytes(ReadBytes(path), before));
    // CreateProfileDatabase refuses an existing path the same way.
    EXPECT_FALSE(CreateProfileDatabase(path));
    EXPECT_TRUE(SameBytes(ReadBytes(path), before));
  }
}

TEST(ProfileDbTool, WithoutOnePathItShowsUsageAndCreatesNothing) {
  TempResourceDir dir;
  // No argument, one empty quoted argument, and two paths: each must be refused with a one-line
  // message.
  const std::wstring arguments[] = {L"", L" \"\"", Quoted(dir.Path("a.mdb")) + Quoted(dir.Path("b.mdb"))};
  for (const std::wstring& argument : arguments) {
    const ToolRun run = RunMakeProfileDb(argument);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0u);
    EXPECT_TRUE(IsOneLine(run.output)) << run.output;
  }
  EXPECT_FALSE(Exists(dir.Path("a.mdb")));
  EXPECT_FALSE(Exists(dir.Path("b.mdb")));
}

TEST(ProfileDbTool, FolderThatDoesNotExistIsAnErrorNotAFolderCreated) {
  TempResourceDir dir;
  const std::string path = dir.Path("没有的文件夹\\用户画像.mdb");
  const ToolRun run = RunMakeProfileDb(Quoted(path));
  ASSERT_TRUE(run.finished);
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_TRUE(IsOneLine(run.output)) << run.output;
  // The missing folder must not be created along the way.
  EXPECT_FALSE(Exists(dir.Path("没有的文件夹")));
}

}  // namespace
