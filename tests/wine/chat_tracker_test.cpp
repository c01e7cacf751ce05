// One tracking tick at a time, in this process, with stand-in messengers under the pointer and a
// ProfileView without a window: the statements the tick hands to the database, what it shows, in
// which order, and where it says the ProfileWindow docks.
#include "tracking/chat_tracker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/region_picture.h"
#include "store/statements.h"
#include "support/standin_control.h"
#include "support/tracking_fixture.h"

namespace {

std::vector<std::string> g_statements;
void KeepStatement(const std::string& statement) { g_statements.push_back(statement); }

const char kTable[] = "用户画像";
const char kKeyField[] = "绝对识别值";

class ChatTracker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.Open());
    g_statements.clear();
    DbSetStatementObserver(KeepStatement);
  }

  // A stand-in in a folder of its own, at the top of the screen, clear of the ProfileWindow.
  bool Start(standin::Process& process, const char* exeName, const char* className, const char* title,
             unsigned color = 0xE0C090) {
    const std::string folder = harness_.folder() + "\\" + std::to_string(++standins_);
    standin::Options options;
    options.exeName = exeName;
    options.className = className;
    options.title = title;
    options.x = 340;
    options.y = 0;
    options.width = 740;
    options.height = 170;
    options.color = color;
    return CreateDirectoryA(folder.c_str(), nullptr) && process.Start(folder, options);
  }

  // The pointer over the window, outside every capture region, until the system agrees.
  static bool PointAt(HWND window) {
    POINT point = {100, 90};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    return standin::WaitUntil([&] {
      POINT now;
      GetCursorPos(&now);
      return now.x == point.x && now.y == point.y && WindowFromPoint(now) == window;
    });
  }

  static std::string WeChatKey(HWND window) { return Md5Hex(CaptureRegion(window, 315, 5, 400, 50)); }

  DockPlacement Tick() {
    placement_ = TrackChat(tracking_, view_);
    return placement_;
  }

  bool DockedBeside(HWND chat) const {
    RECT chatRect;
    GetWindowRect(chat, &chatRect);
    return placement_.dock && placement_.left == chatRect.right && placement_.top == chatRect.top;
  }

  // A contact on show whose texts the tick must leave alone.
  void ShowContact(const std::string& key) {
    view_.key = key;
    for (ProfileField field : kProfileFields) view_.fields[static_cast<int>(field)] = std::string("shown ") + FieldName(field);
    view_.shown.clear();
  }

  bool ShowsContact(const std::string& key) const {
    if (view_.key != key || !view_.shown.empty()) return false;
    for (ProfileField field : kProfileFields) {
      if (view_.fields[static_cast<int>(field)] != std::string("shown ") + FieldName(field)) return false;
    }
    return true;
  }

  std::vector<std::string> FieldsOnShow() const { return {view_.fields, view_.fields + 4}; }

  tracking_test::TrackerHarness harness_;
  tracking_test::RecordingView view_;
  ChatTracking tracking_;
  DockPlacement placement_;
  int standins_ = 0;
};

std::vector<std::string> Statements(std::initializer_list<std::string> list) { return list; }

std::string Shown(ProfileField field, const std::string& text) { return std::string(FieldName(field)) + " " + text; }

TEST_F(ChatTracker, NewContactGetsItsEmptyRowAndEmptyFields) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ShowContact("previous");
  ASSERT_TRUE(PointAt(wechat.window()));
  const std::string key = WeChatKey(wechat.window());
  ASSERT_EQ(key.size(), 32u);

  Tick();

  // The row is the only write: the emptied fields are shown, not stored.
  EXPECT_EQ(g_statements, Statements({InsertStatement(kTable, kKeyField, key)}));
  std::vector<std::string> shown = {"key " + key};
  for (ProfileField field : kProfileFields) shown.push_back(Shown(field, ""));
  EXPECT_EQ(view_.shown, shown);
  EXPECT_EQ(tracking_.messenger, "微信");
  EXPECT_EQ(tracking_.chatWindow, wechat.window());
  EXPECT_TRUE(DockedBeside(wechat.window()));
  EXPECT_EQ(view_.pictures, 1);
  EXPECT_EQ(ReadLe32(view_.picture, 18), 400u);
  EXPECT_EQ(ReadLe32(view_.picture, 22), 50u);

  // The same contact again: nothing shown or stored, but a fresh picture.
  g_statements.clear();
  view_.shown.clear();
  Tick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(view_.shown.empty());
  EXPECT_EQ(view_.pictures, 2);
  EXPECT_EQ(view_.key, key);
}

TEST_F(ChatTracker, KnownContactIsLoadedWithoutAnyWrite) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ASSERT_TRUE(PointAt(wechat.window()));
  const std::string key = WeChatKey(wechat.window());
  const char* const stored[] = {"老客户 'VIP'", "李四", "13800138000", "第一次\r\n2024-1-2/03:04\r\n"};
  ASSERT_EQ(InsertKey(key), InsertResult::kAdded);
  for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(UpdateField(key, kProfileFields[i], stored[i]));
  ShowContact("previous");
  g_statements.clear();

  Tick();

  // The refused insert is told from a failed one by looking the key up; then each field is read.
  const std::string select = SelectStatement(kTable, kKeyField, key);
  EXPECT_EQ(g_statements,
            Statements({InsertStatement(kTable, kKeyField, key), select, select, select, select, select}));
  EXPECT_EQ(view_.key, key);
  EXPECT_EQ(FieldsOnShow(), std::vector<std::string>(stored, stored + 4));
}

TEST_F(ChatTracker, FieldsThatCouldNotBeReadShowEmptyAndAreNeverWritten) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ASSERT_TRUE(PointAt(wechat.window()));
  const std::string key = WeChatKey(wechat.window());
  CloseStore();  // every statement now fails to run: the insert, the lookup and each read
  g_statements.clear();

  Tick();

  const std::string select = SelectStatement(kTable, kKeyField, key);
  EXPECT_EQ(g_statements,
            Statements({InsertStatement(kTable, kKeyField, key), select, select, select, select, select}));
  EXPECT_EQ(view_.key, key);
  EXPECT_EQ(FieldsOnShow(), std::vector<std::string>(4, ""));  // never a failure's text
}

struct UntitledCase {
  const char* name;
  const char* exeName;
  const char* className;
  const char* title;
  const char* messenger;
};

void PrintTo(const UntitledCase& c, std::ostream* os) { *os << c.name; }

const UntitledCase kUntitledCases[] = {
    {"AliWangWangTitleWithoutItsPart", "AliIM.exe", "StandardFrame", "阿里旺旺", "阿里旺旺"},
    {"AliWangWangPartInAnotherClass", "AliIM.exe", "StandardFrame_X", "阿里旺旺 - 张三", "阿里旺旺"},
    {"DingTalkTitleWithoutItsPart", "DingTalk.exe", "StandardFrame_DingTalk", "工作台", "钉钉"},
    {"DingTalkPartInAnotherClass", "DingTalk.exe", "StandardFrame", "张三 - 钉钉", "钉钉"},
};

class ChatTrackerWithoutChatWindow : public ChatTracker, public ::testing::WithParamInterface<UntitledCase> {};

// No chat window means no capture: nobody is identified, the profile on show stays, and the
// window docks at the screen's corner for want of a chat window.
TEST_P(ChatTrackerWithoutChatWindow, IdentifiesNobodyAndDocksAtTheCorner) {
  const UntitledCase& c = GetParam();
  standin::Process messenger;
  ASSERT_TRUE(Start(messenger, c.exeName, c.className, c.title));
  ShowContact("0123456789abcdef0123456789abcdef");
  ASSERT_TRUE(PointAt(messenger.window()));
  g_statements.clear();

  Tick();

  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsContact("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(tracking_.messenger, c.messenger);
  EXPECT_EQ(tracking_.chatWindow, nullptr);
  EXPECT_EQ(view_.pictures, 1);
  EXPECT_TRUE(view_.picture.empty());
  EXPECT_TRUE(placement_.dock);
  EXPECT_EQ(placement_.left, 0);
  EXPECT_EQ(placement_.top, 0);

  // An empty key on show is no exception: the MD5 of no bytes is never a contact.
  ShowContact("");
  Tick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsContact(""));
}

INSTANTIATE_TEST_SUITE_P(Messengers, ChatTrackerWithoutChatWindow, ::testing::ValuesIn(kUntitledCases),
                         [](const ::testing::TestParamInfo<UntitledCase>& info) { return info.param.name; });

TEST_F(ChatTracker, QqTitleWithEmptyKeyIdentifiesNobodyButIsTheChatWindow) {
  standin::Process qq;
  ASSERT_TRUE(Start(qq, "QQ.exe", "TXGuiFoundation", "个会话等"));
  ShowContact("张三");
  ASSERT_TRUE(PointAt(qq.window()));
  g_statements.clear();

  Tick();

  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsContact("张三"));
  EXPECT_EQ(tracking_.messenger, "QQ");
  EXPECT_EQ(tracking_.chatWindow, qq.window());
  EXPECT_TRUE(DockedBeside(qq.window()));

  // A group title keys on the name before "等"; QQ never touches the picture.
  ASSERT_TRUE(qq.SetTitle("李四等3个会话"));
  Tick();
  EXPECT_EQ(view_.key, "李四");
  ASSERT_FALSE(g_statements.empty());
  EXPECT_EQ(g_statements.front(), InsertStatement(kTable, kKeyField, "李四"));
  EXPECT_EQ(view_.pictures, 0);
}

TEST_F(ChatTracker, BeforeAnyMessengerNothingDocks) {
  SetCursorPos(5, 5);  // the desktop: no messenger's process
  EXPECT_FALSE(Tick().dock);
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(tracking_.messenger.empty());
}

}  // namespace
