// One tracking tick at a time, in this process, with stand-in messengers under the pointer: the
// statements the tick hands to the database, the boxes it writes and where it docks.
#include "tracking/chat_tracker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "app/profile_window.h"
#include "common/program_state.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "store/statements.h"
#include "wine/tracking_fixture.h"

namespace {

std::vector<std::string> g_statements;
void KeepStatement(const std::string& statement) { g_statements.push_back(statement); }

const char* const kFields[] = {"备注", "姓名", "手机", "记录"};
const ProfileBox kFieldBoxes[] = {ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile, ProfileBox::Log};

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

  static bool DockedBeside(HWND chat) {
    RECT chatRect;
    RECT profileRect;
    GetWindowRect(chat, &chatRect);
    GetWindowRect(g_state.profileWindow, &profileRect);
    return profileRect.left == chatRect.right && profileRect.top == chatRect.top && IsTopmost();
  }

  static bool IsTopmost() { return (GetWindowLongA(g_state.profileWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

  static HBITMAP ShownPicture() {
    return reinterpret_cast<HBITMAP>(SendMessageA(ProfileScreenshotBox(), STM_GETIMAGE, IMAGE_BITMAP, 0));
  }

  // A contact on show whose texts the tick must leave alone; nothing is stored meanwhile.
  static void ShowUnstoredContact(const std::string& key) {
    SetBoxTextWithoutStoring(ProfileBox::Md5, key);
    for (std::size_t i = 0; i < 4; ++i) SetBoxTextWithoutStoring(kFieldBoxes[i], std::string("shown ") + kFields[i]);
  }

  static bool ShowsUnstoredContact(const std::string& key) {
    if (GetBoxText(ProfileBox::Md5) != key) return false;
    for (std::size_t i = 0; i < 4; ++i) {
      if (GetBoxText(kFieldBoxes[i]) != std::string("shown ") + kFields[i]) return false;
    }
    return true;
  }

  tracking_test::TrackerHarness harness_;
  int standins_ = 0;
};

std::vector<std::string> Statements(std::initializer_list<std::string> list) { return list; }

TEST_F(ChatTracker, NewContactIsInsertedOnceAndItsBoxesEmptiedUnderItsKey) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ShowUnstoredContact("previous");
  ASSERT_TRUE(PointAt(wechat.window()));
  const std::string key = WeChatKey(wechat.window());
  ASSERT_EQ(key.size(), 32u);

  ChatTrackerTick();

  // The key box is written first, so every emptied box is stored under the new contact.
  std::vector<std::string> expected = {InsertStatement(kProfileTable, kProfileKeyField, key)};
  for (const char* field : kFields) expected.push_back(UpdateStatement(kProfileTable, field, kProfileKeyField, key, ""));
  EXPECT_EQ(g_statements, expected);
  EXPECT_EQ(GetBoxText(ProfileBox::Md5), key);
  for (ProfileBox box : kFieldBoxes) EXPECT_EQ(GetBoxText(box), "");
  EXPECT_EQ(g_state.currentMessenger, "微信");
  EXPECT_EQ(g_state.currentChatWindow, wechat.window());
  EXPECT_TRUE(DockedBeside(wechat.window()));
  const HBITMAP first = ShownPicture();
  ASSERT_NE(first, nullptr);
  BITMAP description = {};
  GetObjectA(first, sizeof description, &description);
  EXPECT_EQ(description.bmWidth, 400);
  EXPECT_EQ(description.bmHeight, 50);

  // The same contact again: no database work at all, but a fresh picture.
  g_statements.clear();
  ChatTrackerTick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_NE(ShownPicture(), nullptr);
  EXPECT_NE(ShownPicture(), first);
  EXPECT_EQ(GetBoxText(ProfileBox::Md5), key);
}

TEST_F(ChatTracker, KnownContactIsLoadedAndWrittenBackUnderItsKey) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ASSERT_TRUE(PointAt(wechat.window()));
  const std::string key = WeChatKey(wechat.window());
  const char* const stored[] = {"老客户 'VIP'", "李四", "13800138000", "第一次\r\n2024-1-2/03:04\r\n"};
  ASSERT_TRUE(InsertKey(kProfileTable, kProfileKeyField, key));
  for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(UpdateField(kProfileTable, kFields[i], kProfileKeyField, key, stored[i]));
  ShowUnstoredContact("previous");
  g_statements.clear();

  ChatTrackerTick();

  std::vector<std::string> expected = {InsertStatement(kProfileTable, kProfileKeyField, key)};
  for (std::size_t i = 0; i < 4; ++i) {
    expected.push_back(SelectStatement(kProfileTable, kProfileKeyField, key));
    expected.push_back(UpdateStatement(kProfileTable, kFields[i], kProfileKeyField, key, stored[i]));
  }
  EXPECT_EQ(g_statements, expected);
  EXPECT_EQ(GetBoxText(ProfileBox::Md5), key);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(GetBoxText(kFieldBoxes[i]), stored[i]);
}

TEST_F(ChatTracker, FieldThatCouldNotBeReadIsShownButNeverWrittenBack) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ASSERT_TRUE(PointAt(wechat.window()));
  const std::string key = WeChatKey(wechat.window());
  CloseStore();  // every statement now fails to run: the insert, and each read ("0")
  g_statements.clear();

  ChatTrackerTick();

  const std::string select = SelectStatement(kProfileTable, kProfileKeyField, key);
  EXPECT_EQ(g_statements, Statements({InsertStatement(kProfileTable, kProfileKeyField, key), select, select, select, select}));
  EXPECT_EQ(GetBoxText(ProfileBox::Md5), key);
  for (ProfileBox box : kFieldBoxes) EXPECT_EQ(GetBoxText(box), "0");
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
  ShowUnstoredContact("0123456789abcdef0123456789abcdef");
  ASSERT_TRUE(PointAt(messenger.window()));
  g_statements.clear();

  ChatTrackerTick();

  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsUnstoredContact("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(g_state.currentMessenger, c.messenger);
  EXPECT_EQ(g_state.currentChatWindow, nullptr);
  EXPECT_EQ(ShownPicture(), nullptr);
  RECT profile;
  GetWindowRect(g_state.profileWindow, &profile);
  EXPECT_EQ(profile.left, 0);
  EXPECT_EQ(profile.top, 0);
  EXPECT_TRUE(IsTopmost());

  // An empty key box is no exception: the MD5 of no bytes is never a contact.
  ShowUnstoredContact("");
  ChatTrackerTick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsUnstoredContact(""));
}

INSTANTIATE_TEST_SUITE_P(Messengers, ChatTrackerWithoutChatWindow, ::testing::ValuesIn(kUntitledCases),
                         [](const ::testing::TestParamInfo<UntitledCase>& info) { return info.param.name; });

TEST_F(ChatTracker, QqTitleWithEmptyKeyIdentifiesNobodyButIsTheChatWindow) {
  standin::Process qq;
  ASSERT_TRUE(Start(qq, "QQ.exe", "TXGuiFoundation", "个会话等"));
  ShowUnstoredContact("张三");
  ASSERT_TRUE(PointAt(qq.window()));
  g_statements.clear();

  ChatTrackerTick();

  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsUnstoredContact("张三"));
  EXPECT_EQ(g_state.currentMessenger, "QQ");
  EXPECT_EQ(g_state.currentChatWindow, qq.window());
  EXPECT_TRUE(DockedBeside(qq.window()));

  // A group title keys on the name before "等"; QQ never touches the picture.
  ASSERT_TRUE(qq.SetTitle("李四等3个会话"));
  ChatTrackerTick();
  EXPECT_EQ(GetBoxText(ProfileBox::Md5), "李四");
  ASSERT_FALSE(g_statements.empty());
  EXPECT_EQ(g_statements.front(), InsertStatement(kProfileTable, kProfileKeyField, "李四"));
  EXPECT_EQ(ShownPicture(), nullptr);
}

}  // namespace
