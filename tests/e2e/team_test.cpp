// Two agents on one team server, seen from outside: two ChatDock.exe, each in a program folder of
// its own whose 资源\团队数据库.txt names the test server (as agent_a and agent_b), beside one
// stand-in WeChat chat. One agent's remark shows in the other's box; notes both add at the same
// moment are all kept; a server that stops keeps the edits made meanwhile and the window answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/profile_controls.h"
#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "store/team_profiles.h"
#include "support/response_probe.h"
#include "support/standin_control.h"
#include "support/team_server.h"

namespace {

// WeChat's capture region inside the chat's client area.
constexpr int kRegionX = 315;
constexpr int kRegionY = 5;
constexpr int kRegionWidth = 400;
constexpr int kRegionHeight = 50;
constexpr POINT kNowhere = {1275, 900};

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

using e2e::PointAt;

// A ChatDock whose program folder names the team server, as agent 0 or 1.
struct Agent {
  explicit Agent(int number) : run(false) {
    ok = run.folder().ok() &&
         e2e::WriteWholeFile(run.folder().resourceDir() + "\\团队数据库.txt", support::AgentConnection(number) + "\r\n");
  }
  bool Start() {
    if (!ok || !run.Start()) return false;
    window = run.WaitForProfileWindow();
    return window != nullptr;
  }
  std::string Text(ProfileBox box) const { return run.BoxText(box); }
  // Sets a box's text as a paste into it would: the box tells the window of the change.
  void SetText(ProfileBox box, const std::string& text) const {
    SendMessageA(run.Box(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void PressEnterInNote() const { PostMessageA(run.Box(ProfileBox::NoteInput), WM_KEYDOWN, VK_RETURN, 0x001C0001); }

  e2e::ChatDockRun run;
  HWND window = nullptr;
  bool ok = false;
};

class TeamAgents : public testing::Test {
 protected:
  void SetUp() override {
    if (!support::TeamServerRuns()) GTEST_SKIP() << support::kNoTeamServer;
    ASSERT_TRUE(support::ResetTeamTable());
    const std::string folder = programs_.path() + "\\wechat";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(chat_.Start(folder, standin::WeChatAt(0, 600, 0xE0C090)));
    key_ = Md5Hex(CaptureRegion(chat_.window(), kRegionX, kRegionY, kRegionWidth, kRegionHeight));
    e2e::MovePointer(kNowhere.x, kNowhere.y);
    ASSERT_TRUE(a_.Start());
    ASSERT_TRUE(b_.Start());
    // Both agents have the contact on show.
    ASSERT_TRUE(e2e::BringToFront(chat_.window()));
    ASSERT_TRUE(PointAt(chat_.window(), 100, 60));
    ASSERT_TRUE(e2e::WaitUntil([&] { return a_.Text(ProfileBox::Md5) == key_ && b_.Text(ProfileBox::Md5) == key_; }));
  }

  // The contact's field as the server holds it (the key is hexadecimal: safe in the statement).
  std::string Stored(const char* field) const {
    return support::TeamQueryValue(std::string("select coalesce(") + field + ", '') from 用户画像 where 绝对识别值 = '" +
                                   key_ + "'");
  }

  standin::TempFolder programs_;
  standin::Process chat_;
  std::string key_;
  Agent a_{0};
  Agent b_{1};
};

TEST_F(TeamAgents, ARemarkShowsAtTheOtherAgentAndNotesAddedAtOnceAreAllKept) {
  // Typed by the user into agent A's remark box (both windows dock at the same place: A's comes
  // to the front first).
  ASSERT_TRUE(e2e::BringToFront(a_.window));
  ASSERT_TRUE(e2e::ClickIntoControl(a_.run.Box(ProfileBox::Remark)));
  for (WORD key : {'V', 'I', 'P'}) e2e::PressKey(key, {VK_SHIFT});
  ASSERT_TRUE(e2e::WaitUntil([&] { return a_.Text(ProfileBox::Remark) == "VIP"; }));
  EXPECT_TRUE(e2e::WaitUntil([&] { return b_.Text(ProfileBox::Remark) == "VIP"; }, 1000)) << b_.Text(ProfileBox::Remark);

  // Texts a careless statement would break, stored verbatim and shown at the other agent.
  const std::string awkward[] = {"O'Brien \\ 反斜杠", "'); drop table 用户画像; --"};
  for (const std::string& text : awkward) {
    a_.SetText(ProfileBox::Name, text);
    EXPECT_TRUE(e2e::WaitUntil([&] { return b_.Text(ProfileBox::Name) == text; }, 1000)) << b_.Text(ProfileBox::Name);
    EXPECT_EQ(Stored("姓名"), text);
  }

  // Twenty times, both agents press Enter on a note within the same moment.
  constexpr int kRounds = 20;
  for (int i = 0; i < kRounds; ++i) {
    a_.SetText(ProfileBox::NoteInput, "甲的记录" + std::to_string(i));
    b_.SetText(ProfileBox::NoteInput, "乙的记录" + std::to_string(i));
    a_.PressEnterInNote();
    b_.PressEnterInNote();
    ASSERT_TRUE(e2e::WaitUntil([&] { return a_.Text(ProfileBox::NoteInput).empty() && b_.Text(ProfileBox::NoteInput).empty(); }));
  }
  const std::string log = Stored("记录");
  EXPECT_EQ(CountOf(log, "甲的记录"), static_cast<std::size_t>(kRounds)) << log;
  EXPECT_EQ(CountOf(log, "乙的记录"), static_cast<std::size_t>(kRounds)) << log;
  // Each agent's log box comes to show the server's whole log.
  EXPECT_TRUE(e2e::WaitUntil([&] { return a_.Text(ProfileBox::Log) == log && b_.Text(ProfileBox::Log) == log; }, 2000));
}

TEST_F(TeamAgents, EditsMadeWhileTheServerIsDownAreStoredOnceItRunsAgain) {
  support::ResponseProbe probe(a_.window);
  ASSERT_TRUE(support::StopTeamServer());
  a_.SetText(ProfileBox::Remark, "停机时的备注");
  a_.SetText(ProfileBox::NoteInput, "停机时的记录");
  a_.PressEnterInNote();
  ASSERT_TRUE(e2e::WaitUntil([&] { return a_.Text(ProfileBox::NoteInput).empty(); }));
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadText(a_.window).find("（离线）") != std::string::npos; }, 2000))
      << e2e::ReadText(a_.window);
  ASSERT_TRUE(support::StartTeamServer());
  const ULONGLONG restarted = GetTickCount64();
  // Watched through one connection of the test's own, so the watching costs the machine no
  // login per look while the window's answers are measured.
  TeamProfiles reader(support::AgentConnection(1), 1000);
  EXPECT_TRUE(e2e::WaitUntil([&] {
    reader.KeepConnected();
    const TeamRow row = reader.Read(key_);
    return row.found && row.fields[0] == "停机时的备注" && CountOf(row.fields[3], "停机时的记录") == 1;
  }, 5000));
  std::printf("[ figures  ] stored %llu ms after the restart; longest answer of the window %.0f ms (%d probes)\n",
              GetTickCount64() - restarted, probe.LongestAnswerMs(), probe.answered());
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadText(a_.window).find("（离线）") == std::string::npos; }, 5000));
  EXPECT_LE(probe.LongestAnswerMs(), 100.0);
}

TEST(TeamRefusal, AWrongCaOrPasswordShowsTheMessageAndWritesNothing) {
  if (!support::TeamServerRuns()) GTEST_SKIP() << support::kNoTeamServer;
  ASSERT_TRUE(support::ResetTeamTable());
  const std::string wrong[] = {support::AgentConnection(0, " password=wrong"),
                               support::AgentConnection(0, " sslrootcert=" + support::Quoted(support::ForeignCaPath()))};
  for (const std::string& connection : wrong) {
    e2e::ChatDockRun run(false);
    ASSERT_TRUE(run.folder().ok());
    const std::string file = run.folder().resourceDir() + "\\团队数据库.txt";
    ASSERT_TRUE(e2e::WriteWholeFile(file, connection));
    const std::vector<std::string> before = e2e::CollectFiles(run.folder().path());
    ASSERT_TRUE(run.Start());
    HWND box = e2e::WaitForMessageBox(run.process().id(), 20000);
    ASSERT_NE(box, nullptr);
    // The message alone: nothing of the connection string, its password least of all.
    EXPECT_EQ(e2e::MessageBoxText(box), "连接数据库失败！");
    ASSERT_TRUE(e2e::DismissMessageBox(box));
    ASSERT_NE(run.WaitForProfileWindow(), nullptr);
    PostMessageA(run.profileWindow(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process().WaitForExit(10000));
    // Neither a database file of its own nor a record of edits: nothing was written anywhere.
    EXPECT_EQ(e2e::CollectFiles(run.folder().path()), before);
    EXPECT_EQ(support::TeamQueryValue("select count(*) from 用户画像"), "0");
  }
}

}  // namespace
