// The ProfileStore on a team's PostgreSQL server (the test server, reached over TLS with its CA
// checked in full): values stored verbatim, two agents at once, changes of others told, a lost
// connection that keeps every edit, and a server that cannot be reached.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/text_convert.h"
#include "store/profile_store.h"
#include "store/team_profiles.h"
#include "support/files.h"
#include "support/message_box_watcher.h"
#include "support/team_server.h"
#include "support/wait.h"

namespace {

constexpr int kAgentBudgetMs = 10000;

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A thread joined on every way out of a test, a failed assertion's included (a thread still
// joinable when destroyed ends the whole program).
struct JoinedThread {
  std::thread thread;
  ~JoinedThread() {
    if (thread.joinable()) thread.join();
  }
};

class TeamStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!support::TeamServerRuns()) GTEST_SKIP() << support::kNoTeamServer;
    ASSERT_TRUE(support::ResetTeamTable());
    support::MessageBoxWatcher watcher;
    ASSERT_TRUE(OpenTeamStore(support::AgentConnection(0)));
    EXPECT_TRUE(watcher.Texts().empty());
    ASSERT_TRUE(other_.Open(10));
  }
  void TearDown() override { CloseStore(); }

  // Agent 1, beside the program's store (agent 0).
  TeamProfiles other_{support::AgentConnection(1), kAgentBudgetMs};
};

TEST_F(TeamStoreTest, AwkwardValuesAreStoredVerbatimAndTheOtherAgentReadsThem) {
  const std::string values[] = {
      "O'Brien",          "C:\\客户\\文件",  "'); drop table 用户画像; --", "$1 $$ %s \\x00",
      "多行\r\n第二行",   std::string(70000, 'x') + "尾",
  };
  const std::string key = "键'\\\"; --";
  ASSERT_EQ(InsertKey(key), InsertResult::kAdded);
  EXPECT_EQ(InsertKey(key), InsertResult::kKnown);
  for (const std::string& value : values) {
    for (ProfileField field : {ProfileField::kRemark, ProfileField::kName, ProfileField::kMobile}) {
      ASSERT_TRUE(UpdateField(key, field, value));
      EXPECT_EQ(ReadField(key, field), value);
    }
    const TeamRow row = other_.Read(key);
    ASSERT_TRUE(row.found);
    EXPECT_EQ(row.fields[0], value);
    EXPECT_EQ(row.fields[2], value);
  }
  std::size_t count = 0;
  ASSERT_TRUE(CountProfiles(&count));
  EXPECT_EQ(count, 1u);
  EXPECT_FALSE(HasPendingEdits());
}

TEST_F(TeamStoreTest, KeysCompareLettersRegardlessOfCase) {
  ASSERT_EQ(InsertKey("abcdef0123"), InsertResult::kAdded);
  EXPECT_EQ(InsertKey("ABCDEF0123"), InsertResult::kKnown);
  ASSERT_TRUE(UpdateField("ABCDEF0123", ProfileField::kName, "张三"));
  EXPECT_EQ(ReadField("abcdef0123", ProfileField::kName), "张三");
}

TEST_F(TeamStoreTest, NotesTwoAgentsAddAtTheSameMomentAreAllKept) {
  const std::string key = "同一个客户";
  ASSERT_EQ(InsertKey(key), InsertResult::kAdded);
  constexpr int kRounds = 20;
  JoinedThread otherAgent{std::thread([this, &key] {
    std::string log;
    for (int i = 0; i < kRounds; ++i) other_.AppendToLog(key, "乙的记录" + std::to_string(i) + "\r\n", &log);
  })};
  std::string shown;
  for (int i = 0; i < kRounds; ++i) {
    const LogAppend append = AppendToLog(key, "甲的记录" + std::to_string(i) + "\r\n", shown);
    ASSERT_TRUE(append.stored);
    // What shows is the server's log: every entry of this agent so far is in it.
    EXPECT_EQ(CountOf(append.log, "甲的记录"), static_cast<std::size_t>(i + 1));
    shown = append.log;
  }
  otherAgent.thread.join();
  const std::string log = other_.Read(key).fields[3];
  EXPECT_EQ(CountOf(log, "甲的记录"), static_cast<std::size_t>(kRounds));
  EXPECT_EQ(CountOf(log, "乙的记录"), static_cast<std::size_t>(kRounds));
}

TEST_F(TeamStoreTest, ChangesOfTheOtherAgentToTheContactOnShowAreToldAndNothingElse) {
  ASSERT_EQ(InsertKey("shown"), InsertResult::kAdded);
  ASSERT_EQ(InsertKey("elsewhere"), InsertResult::kAdded);
  // Starting to listen tells the contact once: a change just before may have gone unheard.
  EXPECT_EQ(TakeStoreChanges("shown").keys, std::vector<std::string>{"shown"});
  EXPECT_TRUE(TakeStoreChanges("shown").keys.empty());
  EXPECT_EQ(ReadField("shown", ProfileField::kRemark), "");  // read once, so it would be kept
  ASSERT_TRUE(UpdateField("shown", ProfileField::kName, "自己改的"));
  ASSERT_TRUE(other_.Update("elsewhere", ProfileField::kRemark, "别处改的"));
  ASSERT_TRUE(other_.Update("shown", ProfileField::kRemark, "别人改的"));
  std::vector<std::string> told;
  ASSERT_TRUE(support::WaitUntil([&] {
    const StoreChanges changes = TakeStoreChanges("shown");
    told.insert(told.end(), changes.keys.begin(), changes.keys.end());
    return !told.empty();
  }, 1000));
  // One change of the other agent's, told after the one of another contact committed before it
  // would have been: neither this agent's own nor one of another contact.
  EXPECT_EQ(told, std::vector<std::string>{"shown"});
  EXPECT_EQ(ReadField("shown", ProfileField::kRemark), "别人改的");
}

TEST_F(TeamStoreTest, ALostConnectionKeepsEditsAndWritesThemInOrderOnceItIsBack) {
  const std::string key = "断线的客户";
  ASSERT_EQ(InsertKey(key), InsertResult::kAdded);
  ASSERT_TRUE(UpdateField(key, ProfileField::kRemark, "旧备注"));
  // The server ends the program's connection, as a restart or a network fault would.
  ASSERT_EQ(support::TeamQueryValue("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                    "where application_name = 'ChatDock' and usename = current_user and pid <> pg_backend_pid()"),
            "1");
  EXPECT_FALSE(UpdateField(key, ProfileField::kRemark, "离线时的备注"));
  const LogAppend append = AppendToLog(key, "离线时的记录\r\n", "");
  EXPECT_FALSE(append.stored);
  EXPECT_EQ(append.log, "离线时的记录\r\n");
  EXPECT_TRUE(StoreIsOffline());
  EXPECT_TRUE(HasPendingEdits());
  // Meanwhile the contact reads as the edits have it.
  EXPECT_EQ(ReadField(key, ProfileField::kRemark), "离线时的备注");
  bool everything = false;
  ASSERT_TRUE(support::WaitUntil([&] {
    everything = TakeStoreChanges("").everything || everything;
    RetryPendingEdits();
    return !StoreIsOffline() && !HasPendingEdits();
  }, 5000));
  EXPECT_TRUE(everything);
  const TeamRow row = other_.Read(key);
  EXPECT_EQ(row.fields[0], "离线时的备注");
  EXPECT_EQ(row.fields[3], "离线时的记录\r\n");
}

TEST_F(TeamStoreTest, AStoppedServerKeepsEditsUntilItRunsAgain) {
  const std::string key = "服务器停了";
  ASSERT_EQ(InsertKey(key), InsertResult::kAdded);
  ASSERT_TRUE(support::StopTeamServer());
  EXPECT_FALSE(UpdateField(key, ProfileField::kName, "李四"));
  const std::string newcomer = "停机时的新客户";
  EXPECT_EQ(InsertKey(newcomer), InsertResult::kFailed);
  EXPECT_TRUE(UpdateField(newcomer, ProfileField::kMobile, "13800000000") || HasPendingEdits());
  // Trying again while the server is down waits for nothing.
  for (int i = 0; i < 20; ++i) {
    TakeStoreChanges("");
    EXPECT_FALSE(RetryPendingEdits());
  }
  EXPECT_TRUE(StoreIsOffline());
  ASSERT_TRUE(support::StartTeamServer());
  ASSERT_TRUE(support::WaitUntil([] {
    TakeStoreChanges("");
    RetryPendingEdits();
    return !HasPendingEdits();
  }, 5000));
  ASSERT_TRUE(other_.Open(10));
  EXPECT_EQ(other_.Read(key).fields[1], "李四");
  EXPECT_EQ(other_.Read(newcomer).fields[2], "13800000000");
}

TEST_F(TeamStoreTest, AtTheEndWaitingEditsReachAServerThatIsBackAndAreWrittenDownWhenItIsNot) {
  const std::string key = "下班前的客户";
  ASSERT_EQ(InsertKey(key), InsertResult::kAdded);
  support::TempFolder folder("team-end");
  const std::string record = folder / "未保存的修改.txt";

  ASSERT_TRUE(support::StopTeamServer());
  EXPECT_FALSE(UpdateField(key, ProfileField::kRemark, "没存上的备注"));
  EXPECT_FALSE(AppendToLog(key, "没存上的记录\r\n", "").stored);
  EXPECT_EQ(FinishPendingEdits(300, record), 2);
  const std::string written = Utf8ToGbk(support::ReadWholeFile(record));  // the record is UTF-8
  EXPECT_NE(written.find("备注\r\n没存上的备注"), std::string::npos) << written;
  EXPECT_NE(written.find("记录（追加）\r\n没存上的记录"), std::string::npos) << written;

  EXPECT_FALSE(UpdateField(key, ProfileField::kMobile, "13900000000"));
  ASSERT_TRUE(support::StartTeamServer());
  EXPECT_EQ(FinishPendingEdits(5000, record), 0);
  ASSERT_TRUE(other_.Open(10));
  EXPECT_EQ(other_.Read(key).fields[2], "13900000000");
}

TEST(TeamStoreRefusal, AServerThatCannotBeTrustedOrEnteredShowsTheMessageOnly) {
  if (!support::TeamServerRuns()) GTEST_SKIP() << support::kNoTeamServer;
  const struct {
    const char* what;
    std::string connection;
  } cases[] = {
      {"wrong password", support::AgentConnection(0, " password=wrong")},
      {"certificate signed by another CA", support::AgentConnection(0, " sslrootcert=" + support::Quoted(support::ForeignCaPath()))},
      {"no such database", support::AgentConnection(0, " dbname=nothing_here")},
      {"nothing listens", "host=127.0.0.1 port=1 connect_timeout=2"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::MessageBoxWatcher watcher;
    EXPECT_FALSE(OpenTeamStore(c.connection));
    EXPECT_EQ(watcher.Texts(), std::vector<std::string>{"连接数据库失败！"});
    EXPECT_EQ(InsertKey("k"), InsertResult::kFailed);
    EXPECT_FALSE(HasPendingEdits());
    CloseStore();
  }
}

}  // namespace
