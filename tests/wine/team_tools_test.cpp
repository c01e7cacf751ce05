// The tools against a team's server: MakeProfileDb creates the table once, MoveProfiles merges a
// program's SQLite profiles into it by key without ever overwriting a filled field.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/database.h"
#include "store/profile_store.h"
#include "store/team_profiles.h"
#include "support/team_server.h"
#include "wine/store_fixture.h"

namespace {

using store_test::Quoted;
using store_test::RunTool;
using store_test::TempResourceDir;
using store_test::ToolRun;

// Builds one command-line argument: a leading space, then the text converted by GbkToWide inside
// double quotes, so a connection string full of blanks reaches the tool as a single argument.
std::wstring Argument(const std::string& text) { return L" \"" + GbkToWide(text) + L"\""; }

// Collects every row on the server by key, through agent 1's connection with a 30 s budget. A
// failed Open or ForEach is only an EXPECT, so the test goes on comparing whatever was read. The
// map keeps one profile per key and orders them by key.
std::map<std::string, StoredProfile> ServerProfiles() {
  std::map<std::string, StoredProfile> profiles;
  TeamProfiles server(support::AgentConnection(1), 30000);
  EXPECT_TRUE(server.Open(10));
  EXPECT_TRUE(server.ForEach([&](const StoredProfile& profile) {
    profiles[profile.key] = profile;
    return true;
  }));
  return profiles;
}

// Skips every test when no team server runs, and requires ResetTeamTable before each test so row
// counts start from the same state.
class TeamTools : public testing::Test {
 protected:
  void SetUp() override {
    if (!support::TeamServerRuns()) GTEST_SKIP() << support::kNoTeamServer;
    ASSERT_TRUE(support::ResetTeamTable());
  }
};

TEST_F(TeamTools, MakeProfileDbCreatesTheTableOnceAndRefusesAfterwards) {
  // Drops the table, its 关注 companion and the notify function, so the tool finds none of them and
  // must create all three; the cascade on the function also takes the trigger, which must come
  // back exactly once.
  ASSERT_TRUE(support::TeamExecute("drop table 用户画像 cascade"));
  ASSERT_TRUE(support::TeamExecute("drop table 用户画像_关注"));
  ASSERT_TRUE(support::TeamExecute("drop function 用户画像_通知() cascade"));
  // The run must end within 60 s; finished is false when it did not, and the output is printed on
  // a wrong exit code.
  const ToolRun made = RunTool(L"MakeProfileDb.exe", Argument(support::AgentConnection(0)), 60000);
  ASSERT_TRUE(made.finished);
  EXPECT_EQ(made.exitCode, 0u) << made.output;
  EXPECT_EQ(support::TeamQueryValue("select count(*) from 用户画像"), "0");
  EXPECT_EQ(support::TeamQueryValue("select count(*) from pg_trigger where tgname = '用户画像_通知'"), "1");
  // A row written after the first run, so the second run can be seen to leave an existing table
  // alone: exit code 1 and the remark still there.
  ASSERT_EQ(support::TeamQueryValue("insert into 用户画像 (绝对识别值, 备注) values ('k', '留着') returning 备注"), "留着");

  const ToolRun again = RunTool(L"MakeProfileDb.exe", Argument(support::AgentConnection(0)), 60000);
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.exitCode, 1u);
  EXPECT_EQ(support::TeamQueryValue("select 备注 from 用户画像"), "留着");
  // Whatever went wrong, the password is never printed.
  const ToolRun refused = RunTool(L"MakeProfileDb.exe", Argument(support::AgentConnection(0, " password=秘密口令")), 60000);
  ASSERT_TRUE(refused.finished);
  EXPECT_EQ(refused.exitCode, 1u);
  EXPECT_EQ(refused.output.find("秘密口令"), std::string::npos) << refused.output;
}

TEST_F(TeamTools, MoveProfilesMergesTenThousandProfilesAndASecondRunChangesNothing) {
  TempResourceDir dir;
  const std::string source = dir.Path("用户画像.db");
  ASSERT_TRUE(CreateProfileDatabase(source));
  ASSERT_TRUE(DbOpen(source));
  // One transaction around the 10000 inserts, so they commit together.
  ASSERT_TRUE(DbExecute("begin"));
  constexpr int kProfiles = 10000;
  for (int i = 0; i < kProfiles; ++i) {
    const std::string n = std::to_string(i);
    // Row n holds key "keyn", remark "备注n", a name whose doubled quote stores as one ("姓名'n"), a
    // mobile of "138n" unless n is a multiple of 3 (n = 4 gives "1384", n = 3 gives empty), and a
    // log with a backslash and CRLF.
    ASSERT_TRUE(DbExecute("insert into 用户画像 values ('key" + n + "', '备注" + n + "', '姓名''" + n + "', '" +
                          (i % 3 ? "138" + n : "") + "', '记录\\" + n + "\r\n')"));
  }
  ASSERT_TRUE(DbExecute("commit"));
  DbClose();
  // Already on the server: one filled remark (kept), an empty name (filled in).
  ASSERT_EQ(support::TeamQueryValue("insert into 用户画像 (绝对识别值, 备注, 姓名) values ('KEY7', '服务器上的', '') "
                                    "returning 备注"),
            "服务器上的");

  const ToolRun first = RunTool(L"MoveProfiles.exe", Quoted(source) + Argument(support::AgentConnection(0)), 600000);
  ASSERT_TRUE(first.finished);
  EXPECT_EQ(first.exitCode, 0u) << first.output;
  // key7 meets the server's KEY7 and merges; the other 9999 keys are new. The line must match
  // exactly, CRLF included.
  EXPECT_EQ(first.output, "MoveProfiles: 9999 moved, 1 merged, 0 skipped\r\n");
  const std::map<std::string, StoredProfile> moved = ServerProfiles();
  ASSERT_EQ(moved.size(), static_cast<std::size_t>(kProfiles));
  for (int i = 0; i < kProfiles; ++i) {
    const std::string n = std::to_string(i);
    // Row 7 keeps the key as the server spelled it, its remark stays the server's, and its empty
    // name is filled from the source.
    const auto found = moved.find(i == 7 ? "KEY7" : "key" + n);
    ASSERT_NE(found, moved.end()) << n;
    const StoredProfile& profile = found->second;
    EXPECT_EQ(profile.fields[0], i == 7 ? "服务器上的" : "备注" + n);
    EXPECT_EQ(profile.fields[1], "姓名'" + n);
    EXPECT_EQ(profile.fields[2], i % 3 ? "138" + n : "");
    EXPECT_EQ(profile.fields[3], "记录\\" + n + "\r\n");
  }

  // Every key is now present with nothing left to fill, so all 10000 count as skipped, the rows
  // whose mobile is empty on both sides included. Afterwards all four fields of every profile must
  // be unchanged.
  const ToolRun second = RunTool(L"MoveProfiles.exe", Quoted(source) + Argument(support::AgentConnection(0)), 600000);
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.output, "MoveProfiles: 0 moved, 0 merged, 10000 skipped\r\n");
  const std::map<std::string, StoredProfile> again = ServerProfiles();
  ASSERT_EQ(again.size(), moved.size());
  for (const auto& [key, profile] : moved) {
    for (int f = 0; f < 4; ++f) EXPECT_EQ(again.at(key).fields[f], profile.fields[f]) << key;
  }
}

}  // namespace
