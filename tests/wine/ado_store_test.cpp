// The ProfileStore over a Jet database of an earlier installation, through the ADO engine. Wine
// has no Jet provider, so the calls go to the stand-in ADO server (AdoStandin.dll), which serves
// a SQLite twin of the Jet file and logs every call it gets.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ado_standin_registry.h"
#include "platform/text_convert.h"
#include "support/message_box_watcher.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "store/profile_store.h"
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
using store_test::Quoted;
using store_test::RunTool;
using store_test::ToolRun;
using store_test::Update;
using store_test::WriteBytes;

// Its folder is named apart from the other store tests' ones.
class TempResourceDir : public store_test::TempResourceDir {
 public:
  // Hands the base a folder name in Chinese, so each path built from this directory carries
  // non-ASCII characters; the call-order test expects such a path verbatim inside the connection
  // string.
  TempResourceDir() : store_test::TempResourceDir("旧画像") {}
};

// VT_ERROR holding DISP_E_PARAMNOTFOUND is how COM marks an optional argument that was left out;
// the expected Execute lines use it for their second argument.
const char kMissingArgument[] = "VT_ERROR 0x80020004";

// A Jet file at `path` whose rows the stand-in keeps in "<path>.standin".
bool MakeStandinJetDatabase(const std::string& path) {
  // Both files must be written: the Jet bytes give the file its Jet form, while the twin beside it
  // is a SQLite profile database holding the rows.
  return WriteBytes(path, JetFileBytes()) && CreateProfileDatabase(path + ".standin");
}

// The log with each object named by its kind and its order of appearance (Recordset#1, ...),
// so that expectations do not depend on how many objects earlier tests made.
std::vector<std::string> Renumbered(const std::vector<std::string>& log) {
  // names maps each original object name to its new one, and perKind counts the objects of each
  // kind seen so far. For example, "Connection#12 created" followed by "Recordset#40.Open
  // call(..., VT_DISPATCH Connection#12)" becomes Connection#1 and Recordset#1, and both mentions
  // of Connection#12 read Connection#1.
  std::map<std::string, std::string> names;
  std::map<std::string, int> perKind;
  std::vector<std::string> out;
  for (const std::string& line : log) {
    std::string renamed;
    std::size_t i = 0;
    while (i < line.size()) {
      // Text up to the kind's first letter is copied unchanged; text after the last '#' is
      // appended as it stands.
      const std::size_t hash = line.find('#', i);
      if (hash == std::string::npos) {
        renamed += line.substr(i);
        break;
      }
      // The kind is the run of letters just before the '#'. "Fields#3" therefore has the kind
      // "Fields" and is counted apart from "Field".
      std::size_t kindStart = hash;
      while (kindStart > i && isalpha(static_cast<unsigned char>(line[kindStart - 1]))) --kindStart;
      std::size_t end = hash + 1;
      while (end < line.size() && isdigit(static_cast<unsigned char>(line[end]))) ++end;
      const std::string kind = line.substr(kindStart, hash - kindStart);
      const std::string name = line.substr(kindStart, end - kindStart);
      // Only a name's first appearance takes the next number for its kind; later mentions reuse
      // that number.
      if (!names.count(name)) names[name] = kind + "#" + std::to_string(++perKind[kind]);
      renamed += line.substr(i, kindStart - i) + names[name];
      // Scanning resumes after the digits, so the next '#' in the same line is looked up from
      // there.
      i = end;
    }
    out.push_back(renamed);
  }
  return out;
}

// The first key is the 32-character key that the insert test also uses; the second row's remark
// holds a single quote. Tests check that these rows stay intact.
const Row kNeighbours[] = {
    {"0123456789abcdef0123456789abcdef", "老客户", "张三", "13800138000", "2024-05-01 10:00\r\n问发货时间\r\n"},
    {"李四", "O'Brien 的朋友", "李四", "139", "x"},
};

class AdoStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ado_.ok());
    ASSERT_TRUE(MakeStandinJetDatabase(path_));
    ado_.ClearLog();
    ASSERT_TRUE(OpenStore(path_)) << testing::PrintToString(ado_.Log());
  }
  // The store is closed before the counts are checked, so any ADO object it still held counts as
  // left unreleased. A message box shown anywhere in the test fails it.
  void TearDown() override {
    CloseStore();
    EXPECT_TRUE(watcher_.Texts().empty()) << "a message box came up";
    EXPECT_EQ(ado_.LiveObjects(), 0) << "ADO objects left unreleased";
  }

  // Members are built in this order and destroyed in reverse. COM is therefore still initialised
  // while ado_'s destructor runs CoFreeUnusedLibraries, and dir_ exists before path_ reads its
  // path.
  ScopedCom com_;
  support::AdoRegistration ado_;
  support::MessageBoxWatcher watcher_;
  TempResourceDir dir_;
  const std::string path_ = dir_.Path();
};

// The upper-case copy of the first key is expected to be refused as well, so keys that differ only
// in letter case count as one key; the row count stays at two.
TEST_F(AdoStoreTest, InsertKeyAcceptsAKeyOnce) {
  EXPECT_TRUE(Insert("0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(Insert("0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(Insert("张三"));
  EXPECT_FALSE(Insert("张三"));
  EXPECT_FALSE(Insert("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_EQ(RowCount(), "2");
}

// A new row's empty fields and a row that does not exist both read as empty with ok set. A column
// the table lacks also reads empty, but the query is reported as run and the read as not done.
TEST_F(AdoStoreTest, NullFieldsAndMissingRowsReadEmptyAndUnreadableFieldsReadEmptyUnchecked) {
  ASSERT_TRUE(Insert("新客户"));
  for (ProfileField field : kFields) {
    const FieldRead read = ReadFieldChecked("新客户", field);
    EXPECT_EQ(read.text, "") << FieldName(field);
    EXPECT_TRUE(read.ok) << FieldName(field);
  }
  const FieldRead missingRow = ReadFieldChecked("没有这个人", ProfileField::kRemark);
  EXPECT_EQ(missingRow.text, "");
  EXPECT_TRUE(missingRow.ok);
  // 地址 is not among the five columns the store's opening probe names.
  const DbFieldResult unknownField = DbQueryFirstRowField("select * from 用户画像 where 绝对识别值='新客户'", "地址");
  EXPECT_TRUE(unknownField.ran);
  EXPECT_EQ(unknownField.value, "");
  EXPECT_FALSE(unknownField.readOk);
}

// An update that matches no row counts as success.
TEST_F(AdoStoreTest, UpdateWithoutMatchingRowSucceedsAndChangesNothing) {
  for (const Row& row : kNeighbours) ASSERT_NO_FATAL_FAILURE(Store(row));
  EXPECT_TRUE(Update("没有这个人", ProfileField::kRemark, "新备注"));
  EXPECT_EQ(RowCount(), "2");
  for (const Row& row : kNeighbours) EXPECT_EQ(Load(row.key), row);
}

// Each statement names a missing table or column, or chains a second statement after ';'. The
// count of one row shows that the chained delete never ran.
TEST_F(AdoStoreTest, RejectedStatementsFailAsStated) {
  ASSERT_TRUE(Insert("k"));
  EXPECT_FALSE(DbExecute("insert into 没有的表 (绝对识别值) values ('k')"));
  EXPECT_FALSE(DbExecute("update 用户画像 set 地址 ='x' where 绝对识别值 ='k'"));
  EXPECT_FALSE(DbQueryFirstRowField("select * from 没有的表 where 绝对识别值='k'", "备注").ran);
  EXPECT_FALSE(DbExecute("update 用户画像 set 备注 ='a' where 绝对识别值 ='k'; delete from 用户画像"));
  EXPECT_EQ(RowCount(), "1");
  // A read after a rejected one still works: the record set was left closed, not half open.
  EXPECT_EQ(Read("k", ProfileField::kRemark), "");
}

// The loop appends one dated line per day until the text exceeds 6000 bytes, so the last value is
// far longer than the others.
TEST_F(AdoStoreTest, ChineseTextLineBreaksAndQuotesComeBackVerbatimAndTouchNoOtherRow) {
  std::string log;
  for (int day = 1; log.size() < 6000; ++day) {
    log += "2024-05-" + std::to_string(day) + " 09:30:00\r\n客户询问“发货时间”，已答复：明天发顺丰；O'Brien\r\n";
  }
  // The values hold single and doubled quotes and SQL fragments. One also holds the byte pair 0x81
  // 0x5C, whose trail byte equals a backslash, ahead of a quote.
  const std::string hostile[] = {
      "O'Brien", "x'); delete from 用户画像; --", "x' or '1'='1", "x', 姓名 ='y", "'", "''", "张三'李四''王五",
      "\x81\x5C'", log,
  };
  for (const Row& row : kNeighbours) ASSERT_NO_FATAL_FAILURE(Store(row));
  int rows = 2;
  // For each value, the test inserts it once as a key, expects a second insert to be refused,
  // writes the value into every field of its own row, and reads it back. It then checks that the
  // row count grew by one and that both neighbours are unchanged.
  for (const std::string& value : hostile) {
    ASSERT_TRUE(Insert(value)) << value;
    ++rows;
    EXPECT_FALSE(Insert(value));
    for (ProfileField field : kFields) EXPECT_TRUE(Update(value, field, value));
    EXPECT_EQ(Load(value), (Row{value, value, value, value, value}));
    EXPECT_EQ(RowCount(), std::to_string(rows));
    for (const Row& neighbour : kNeighbours) EXPECT_EQ(Load(neighbour.key), neighbour) << "after " << value;
  }
}

TEST_F(AdoStoreTest, MalformedDoubleByteTextNeverReachesAdo) {
  for (const Row& row : kNeighbours) ASSERT_NO_FATAL_FAILURE(Store(row));
  ado_.ClearLog();
  EXPECT_FALSE(Update(" --", ProfileField::kRemark, "\x81"));
  EXPECT_FALSE(Update("李四", ProfileField::kRemark, "\x81' where 1 --"));
  EXPECT_FALSE(Insert("\x81'), ('x"));
  EXPECT_EQ(Read("\x81", ProfileField::kRemark), "0");
  EXPECT_EQ(ado_.Log(), std::vector<std::string>{});
  for (const Row& row : kNeighbours) EXPECT_EQ(Load(row.key), row);
}

// The duplicate insert is attempted because the expected log shows what a refused insert costs: a
// second Execute followed by a lookup of the key field.
TEST_F(AdoStoreTest, CallsFollowAdoRulesFromOpenToClose) {
  ASSERT_TRUE(Insert("张三"));
  ASSERT_FALSE(Insert("张三"));
  ASSERT_EQ(Read("张三", ProfileField::kRemark), "");
  ASSERT_TRUE(Update("张三", ProfileField::kRemark, "老客户"));
  ASSERT_EQ(Read("张三", ProfileField::kRemark), "老客户");
  ASSERT_EQ(Read("没有", ProfileField::kRemark), "");
  CloseStore();
  // path_ goes into the connection string as it stands, and every Recordset.Open shares the same
  // last four arguments.
  const std::string connection = "VT_BSTR \"Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" + path_ + "\"";
  const std::string select = "VT_BSTR \"select * from 用户画像 where 绝对识别值='";
  const std::string openTail = ", VT_DISPATCH Connection#1, VT_I4 3, VT_I4 3, VT_I4 1)";
  // Each read runs State get, Close, CursorLocation put, Open and EOF get, and goes on to Fields,
  // Item and Value only when a row came back, as the last read of 没有 shows. The first State get
  // comes before any Open and is followed by no Close. Every read gets a new Fields object.
  const std::vector<std::string> expected = {
      "Connection#1 created",
      "Recordset#1 created",
      "Connection#1.Open call(" + connection + ", VT_BSTR \"\", VT_BSTR \"\")",
      "Recordset#1.ActiveConnection putref(VT_DISPATCH Connection#1)",
      // The store checks that the table holds its key and four fields.
      "Recordset#1.State get()",
      "Recordset#1.CursorLocation put(VT_I4 3)",
      "Recordset#1.Open call(VT_BSTR \"select 绝对识别值, 备注, 姓名, 手机, 记录 from 用户画像 where 1 = 0\"" + openTail,
      "Recordset#1.EOF get()",
      "Connection#1.Execute call(VT_BSTR \"insert into 用户画像 (绝对识别值) values ('张三')\", " +
          std::string(kMissingArgument) + ", VT_I4 1)",
      "Connection#1.Execute call(VT_BSTR \"insert into 用户画像 (绝对识别值) values ('张三')\", " +
          std::string(kMissingArgument) + ", VT_I4 1)",
      // A refused insert: is the contact known, or did the insert fail?
      "Recordset#1.State get()",
      "Recordset#1.Close call()",
      "Recordset#1.CursorLocation put(VT_I4 3)",
      "Recordset#1.Open call(" + select + "张三'\"" + openTail,
      "Recordset#1.EOF get()",
      "Recordset#1.Fields get()",
      "Fields#1.Item call|get(VT_BSTR \"绝对识别值\")",
      "Field#1.Value get()",
      "Recordset#1.State get()",
      "Recordset#1.Close call()",
      "Recordset#1.CursorLocation put(VT_I4 3)",
      "Recordset#1.Open call(" + select + "张三'\"" + openTail,
      "Recordset#1.EOF get()",
      "Recordset#1.Fields get()",
      "Fields#2.Item call|get(VT_BSTR \"备注\")",
      "Field#2.Value get()",
      "Connection#1.Execute call(VT_BSTR \"update 用户画像 set 备注 ='老客户' where 绝对识别值 ='张三'\", " +
          std::string(kMissingArgument) + ", VT_I4 1)",
      "Recordset#1.State get()",
      "Recordset#1.Close call()",
      "Recordset#1.CursorLocation put(VT_I4 3)",
      "Recordset#1.Open call(" + select + "张三'\"" + openTail,
      "Recordset#1.EOF get()",
      "Recordset#1.Fields get()",
      "Fields#3.Item call|get(VT_BSTR \"备注\")",
      "Field#3.Value get()",
      "Recordset#1.State get()",
      "Recordset#1.Close call()",
      "Recordset#1.CursorLocation put(VT_I4 3)",
      "Recordset#1.Open call(" + select + "没有'\"" + openTail,
      "Recordset#1.EOF get()",
      "Recordset#1.State get()",
      "Recordset#1.Close call()",
      "Connection#1.Close call()",
  };
  EXPECT_EQ(Renumbered(ado_.Log()), expected);
  // CloseStore has already run, so every object listed in the log must be released by now.
  EXPECT_EQ(ado_.LiveObjects(), 0);
}

// The lambda captures nothing and reaches the vector through a static pointer instead. The
// observer is removed before `seen` goes out of scope.
TEST_F(AdoStoreTest, ObserverSeesTheSameStatementsAsWithSqlite) {
  std::vector<std::string> seen;
  static std::vector<std::string>* sink;
  sink = &seen;
  DbSetStatementObserver([](const std::string& statement) { sink->push_back(statement); });
  Insert("张三");
  Read("张三", ProfileField::kRemark);
  Update("张三", ProfileField::kRemark, "老客户");
  DbSetStatementObserver(nullptr);
  // Only the three statements the calls issue appear. The column probe ran during SetUp, before
  // the observer was set, and the insert succeeded, so no key lookup followed it.
  const std::vector<std::string> expected = {
      "insert into 用户画像 (绝对识别值) values ('张三')",
      "select * from 用户画像 where 绝对识别值='张三'",
      "update 用户画像 set 备注 ='老客户' where 绝对识别值 ='张三'",
  };
  EXPECT_EQ(seen, expected);
}

// ---- opening failures --------------------------------------------------------------------------

enum class Server { kStandin, kUnserved, kSystems };

// name becomes the instance's test name, server chooses the registration, and make writes the file
// at the given path.
struct UnusableSetup {
  const char* name;
  Server server;
  bool (*make)(const std::string& path);
};

// The cases are: ProgIDs naming unserved classes; no registration at all, leaving whatever ADO the
// system has; a Jet file without its twin; a non-Jet file that has a twin; and a file with an ACE
// header.
const UnusableSetup kUnusableSetups[] = {
    {"JetFileWithoutAnyAdoServer", Server::kUnserved, MakeStandinJetDatabase},
    {"JetFileWithTheSystemsAdo", Server::kSystems, MakeStandinJetDatabase},
    {"JetFileTheProviderCannotRead", Server::kStandin,
     [](const std::string& path) { return WriteBytes(path, JetFileBytes()); }},
    {"FileNeitherSqliteNorJet", Server::kStandin,
     [](const std::string& path) {
       // The Jet signature text sits at the file's start, not at its place, while the twin exists;
       // only the file's form can make the open fail.
       return WriteBytes(path, "Standard Jet DB, but not at its place\r\n") &&
              CreateProfileDatabase(path + ".standin");
     }},
    {"AccessTwoThousandSevenFile", Server::kStandin,
     [](const std::string& path) {
       std::string bytes = JetFileBytes();
       // The 15 bytes from offset 4 are exactly the length of "Standard ACE DB", so the file keeps
       // its size and differs only there.
       bytes.replace(4, 15, "Standard ACE DB");
       return WriteBytes(path, bytes) && CreateProfileDatabase(path + ".standin");
     }},
};

// Lets googletest print a parameter by its name.
void PrintTo(const UnusableSetup& setup, std::ostream* os) { *os << setup.name; }

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version, while Windows' ntdll does not.
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

class AdoStoreOpenFailure : public testing::TestWithParam<UnusableSetup> {};

TEST_P(AdoStoreOpenFailure, ShowsTheMessageOnceAndLeavesEveryOperationFailing) {
  // On Windows, the system's own ADO might open the Jet file and succeed, which would defeat the
  // case.
  if (GetParam().server == Server::kSystems && !UnderWine()) GTEST_SKIP() << "the system may have a Jet provider";
  ScopedCom com;
  std::unique_ptr<support::AdoRegistration> ado;
  if (GetParam().server != Server::kSystems) ado.reset(new support::AdoRegistration(GetParam().server == Server::kStandin));
  if (ado && GetParam().server == Server::kStandin) {
    ASSERT_TRUE(ado->ok());
    ado->ClearLog();
  }
  TempResourceDir dir;
  ASSERT_TRUE(GetParam().make(dir.Path()));
  {
    support::MessageBoxWatcher watcher;
    EXPECT_FALSE(OpenStore(dir.Path()));
    EXPECT_EQ(watcher.Texts(), std::vector<std::string>{kConnectFailed});
    EXPECT_FALSE(DbIsOpen());
    EXPECT_NE(InsertKey("张三"), InsertResult::kAdded);
    EXPECT_FALSE(UpdateField("张三", ProfileField::kRemark, "x"));
    // A read on a store that is not open gives "0", not an empty string.
    EXPECT_EQ(ReadField("张三", ProfileField::kRemark), "0");
    EXPECT_FALSE(ReadFieldChecked("张三", ProfileField::kRemark).ok);
    EXPECT_EQ(watcher.Texts().size(), 1u) << "the operations showed a message";
  }
  // Called after a failed open, CloseStore must leave no ADO object alive.
  CloseStore();
  if (ado && GetParam().server == Server::kStandin) {
    EXPECT_EQ(ado->LiveObjects(), 0);
    // No statement was executed and the recordset was never opened, not even for the column probe:
    // the failure came before any of that.
    for (const std::string& line : ado->Log()) {
      EXPECT_EQ(line.find("Execute"), std::string::npos) << line;
      EXPECT_EQ(line.find("Recordset#1.Open"), std::string::npos) << line;
    }
  }
}

// Each instance is named after its setup.
INSTANTIATE_TEST_SUITE_P(OldProfileDatabases, AdoStoreOpenFailure, testing::ValuesIn(kUnusableSetups),
                         [](const testing::TestParamInfo<UnusableSetup>& info) { return std::string(info.param.name); });

TEST(AdoStoreEngines, SqliteFileBesideARegisteredAdoNeverTouchesAdo) {
  ScopedCom com;
  support::AdoRegistration ado;
  ASSERT_TRUE(ado.ok());
  TempResourceDir dir;
  ASSERT_TRUE(CreateProfileDatabase(dir.Path()));
  const long created = ado.CreatedObjects();
  support::MessageBoxWatcher watcher;
  ASSERT_TRUE(OpenStore(dir.Path()));
  EXPECT_EQ(InsertKey("张三"), InsertResult::kAdded);
  EXPECT_EQ(ReadField("张三", ProfileField::kRemark), "");
  CloseStore();
  // An unchanged count means opening the SQLite file created no ADO object at all.
  EXPECT_EQ(ado.CreatedObjects(), created);
  EXPECT_TRUE(watcher.Texts().empty());
}

// ---- MoveProfiles.exe --------------------------------------------------------------------------

ToolRun RunMoveProfiles(const std::wstring& arguments) { return RunTool(L"MoveProfiles.exe", arguments, 60000); }

// Profiles of an earlier installation, in the stand-in's twin of the Jet file.
const Row kOldProfiles[] = {
    {"0123456789abcdef0123456789abcdef", "老客户", "张三", "13800138000", "2019-05-01 10:00\r\n问发货时间\r\n"},
    {"O'Brien 的群", "引号 ' 和 '' 两个", "O'Brien", "", ""},
    {"只有钥匙", "", "", "", ""},
    {"\x81\x5C", "乗", "x', 姓名 ='y", "139", std::string(9000, 'x')},
};

// SetUp fills the twin directly through the SQLite engine and closes it again before any test runs
// the tool in its own process.
class MoveProfilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ado_.ok());
    ASSERT_TRUE(MakeStandinJetDatabase(source_));
    ASSERT_TRUE(DbOpen(source_ + ".standin"));  // the twin is a SQLite file
    for (const Row& row : kOldProfiles) ASSERT_NO_FATAL_FAILURE(Store(row));
    DbClose();
  }
  // FailuresLeaveNoTargetAndNothingChanged ends with 已有.db still open, and this closes it.
  void TearDown() override { DbClose(); }

  ScopedCom com_;
  support::AdoRegistration ado_;
  TempResourceDir dir_;
  const std::string source_ = dir_.Path("用户画像.mdb");
  const std::string target_ = dir_.Path("新画像.db");
};

// The tool's whole output is one fixed line. Reopening the target through the store checks each
// row field by field, and the refused insert shows the new database still holds keys as unique.
TEST_F(MoveProfilesTest, EveryProfileArrivesInANewSqliteDatabaseTheStoreOpens) {
  const ToolRun run = RunMoveProfiles(Quoted(source_) + Quoted(target_));
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(run.output, "MoveProfiles: 4 profiles moved\r\n");
  support::MessageBoxWatcher watcher;
  ASSERT_TRUE(OpenStore(target_));
  EXPECT_EQ(RowCount(), "4");
  for (const Row& row : kOldProfiles) EXPECT_EQ(Load(row.key), row);
  EXPECT_FALSE(Insert(kOldProfiles[0].key));
  CloseStore();
  EXPECT_TRUE(watcher.Texts().empty());
  EXPECT_EQ(ado_.LiveObjects(), 0);
}

// For every case, the test expects a nonzero exit code, exactly one line of output, and no target_
// afterwards.
TEST_F(MoveProfilesTest, FailuresLeaveNoTargetAndNothingChanged) {
  struct Case {
    const char* what;
    std::wstring arguments;
    bool targetExistsAfter;
  };
  ASSERT_TRUE(CreateProfileDatabase(dir_.Path("已有.db")));
  ASSERT_TRUE(WriteBytes(dir_.Path("文本.mdb"), "not a database\r\n"));
  const Case cases[] = {
      {"existing target", Quoted(source_) + Quoted(dir_.Path("已有.db")), true},
      {"source neither SQLite nor Jet", Quoted(dir_.Path("文本.mdb")) + Quoted(target_), false},
      {"missing source", Quoted(dir_.Path("没有.mdb")) + Quoted(target_), false},
      {"target folder missing", Quoted(source_) + Quoted(dir_.Path("没有的文件夹\\新.db")), false},
      {"one argument", Quoted(source_), false},
      {"empty target", Quoted(source_) + L" \"\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = RunMoveProfiles(c.arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0u);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(Exists(target_));
  }
  // The existing target that the first case named still has no rows, so the tool wrote nothing
  // into it.
  ASSERT_TRUE(DbOpen(dir_.Path("已有.db")));
  EXPECT_EQ(RowCount(), "0");
}

// Without any ADO server the tool must end with exit code 1 and create no target. The registration
// is made after the Jet file and loads no DLL, because serve is false.
TEST(MoveProfiles, WithoutAnAdoServerNothingIsCreated) {
  ScopedCom com;
  TempResourceDir dir;
  ASSERT_TRUE(MakeStandinJetDatabase(dir.Path()));
  support::AdoRegistration unserved(false);
  const ToolRun run = RunMoveProfiles(Quoted(dir.Path()) + Quoted(dir.Path("新画像.db")));
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 1u) << run.output;
  EXPECT_FALSE(Exists(dir.Path("新画像.db")));
}

}  // namespace
