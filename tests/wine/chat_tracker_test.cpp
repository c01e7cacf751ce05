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
             unsigned color = 0xE0C090, bool plain = false, int y = 0) {
    const std::string folder = harness_.folder() + "\\" + std::to_string(++standins_);
    standin::Options options;
    options.exeName = exeName;
    options.className = className;
    options.title = title;
    options.x = 340;
    options.y = y;
    options.width = 740;
    options.height = 170;
    options.color = color;
    options.plain = plain;
    return CreateDirectoryA(folder.c_str(), nullptr) && process.Start(folder, options);
  }

  static bool PointAt(HWND window) { return tracking_test::PointIntoClient(window); }

  static std::string WeChatKey(HWND window) { return Md5Hex(CaptureRegion(window, 315, 5, 400, 50)); }

  DockPlacement Tick() {
    placement_ = TrackChat(tracking_, view_);
    return placement_;
  }

  // The tick docks to this chat window: its rectangle, its monitor's work area.
  bool DockedBeside(HWND chat) const {
    RECT chatRect;
    GetWindowRect(chat, &chatRect);
    const DockRect& docked = placement_.scene.chat;
    return placement_.dock && docked.left == chatRect.left && docked.top == chatRect.top &&
           docked.right == chatRect.right && docked.bottom == chatRect.bottom && !placement_.scene.workArea.Empty();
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
  EXPECT_TRUE(placement_.scene.strip.Empty());
  const DockPoint corner = PlaceProfileWindow(placement_.scene, DockSize{325, 559});
  EXPECT_EQ(corner.left, 0);
  EXPECT_EQ(corner.top, 0);

  // An empty key on show is no exception: the MD5 of no bytes is never a contact.
  ShowContact("");
  Tick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsContact(""));
}

// A chat window that shows no contact identifies no one: one painting a single colour, and one
// that is hidden or minimised (a window found by its title may be either while its process's
// other window is under the pointer).
TEST_F(ChatTracker, WindowShowingNoContactAddsNoRow) {
  standin::Process black;
  ASSERT_TRUE(Start(black, "WeChat.exe", "WeChatMainWndForPC", "微信", 0x000000, /*plain=*/true));
  ShowContact("previous");
  ASSERT_TRUE(PointAt(black.window()));
  g_statements.clear();
  Tick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(ShowsContact("previous"));
  EXPECT_EQ(tracking_.chatWindow, black.window());  // still the paste target

  standin::Process chat;
  standin::Process other;
  ASSERT_TRUE(Start(chat, "AliIM.exe", "StandardFrame", "阿里旺旺 - 张三", 0xE0C090, false, 200));
  ASSERT_TRUE(Start(other, "AliIM.exe", "StandardFrame", "阿里旺旺", 0x808080, false, 400));
  ASSERT_TRUE(PointAt(other.window()));
  for (int hide : {SW_HIDE, SW_MINIMIZE}) {
    ShowWindow(chat.window(), hide);
    ASSERT_TRUE(standin::WaitUntil([&] { return !IsWindowVisible(chat.window()) || IsIconic(chat.window()); }));
    g_statements.clear();
    Tick();
    EXPECT_EQ(tracking_.chatWindow, chat.window()) << hide;
    EXPECT_TRUE(g_statements.empty()) << hide;
    EXPECT_TRUE(ShowsContact("previous")) << hide;
  }
  // Shown again, it is its contact's window once more.
  ShowWindow(chat.window(), SW_RESTORE);
  ASSERT_TRUE(standin::WaitUntil([&] { return IsWindowVisible(chat.window()) && !IsIconic(chat.window()); }));
  ASSERT_TRUE(PointAt(other.window()));
  ASSERT_TRUE(standin::WaitUntil([&] {
    Tick();
    return view_.key != "previous";
  }));
  EXPECT_EQ(g_statements.front(), InsertStatement(kTable, kKeyField, view_.key));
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

// The stand-in's input box is a child window: the chat window is the window it belongs to, for
// the key, the capture and the docking alike.
TEST_F(ChatTracker, ChildUnderThePointerStandsForItsTopLevelWindow) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  HWND input = FindWindowExA(wechat.window(), nullptr, "Edit", nullptr);
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(PointAt(wechat.window()));
  Tick();
  const std::string key = view_.key;
  ASSERT_EQ(key, WeChatKey(wechat.window()));

  POINT point = {20, 10};
  ClientToScreen(input, &point);
  SetCursorPos(point.x, point.y);
  ASSERT_TRUE(standin::WaitUntil([&] {
    POINT now;
    GetCursorPos(&now);
    return WindowFromPoint(now) == input;
  }));
  g_statements.clear();
  view_.shown.clear();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(view_.shown.empty());
  EXPECT_EQ(view_.key, key);
  EXPECT_EQ(tracking_.chatWindow, wechat.window());
  EXPECT_TRUE(DockedBeside(wechat.window()));
}

// The strip a capture-keyed contact is told by, in screen pixels, for the windows to leave free.
TEST_F(ChatTracker, DockingKnowsTheCaptureStripAndTheWorkArea) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ASSERT_TRUE(PointAt(wechat.window()));
  Tick();
  POINT origin = {0, 0};
  ClientToScreen(wechat.window(), &origin);
  const DockRect& strip = placement_.scene.strip;
  EXPECT_EQ(strip.left, origin.x + 315);
  EXPECT_EQ(strip.top, origin.y + 5);
  EXPECT_EQ(strip.Width(), 400);
  EXPECT_EQ(strip.Height(), 50);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(placement_.scene.workArea.left, work.left);
  EXPECT_EQ(placement_.scene.workArea.top, work.top);
  EXPECT_EQ(placement_.scene.workArea.right, work.right);
  EXPECT_EQ(placement_.scene.workArea.bottom, work.bottom);
}

// The strip and the work area are looked up again when the chat moves, and after the screen's work
// areas changed (a stale area planted here stands for the one a moved taskbar leaves behind).
TEST_F(ChatTracker, DockingSceneFollowsAMovedChatAndAChangedWorkArea) {
  standin::Process wechat;
  ASSERT_TRUE(Start(wechat, "WeChat.exe", "WeChatMainWndForPC", "微信"));
  ASSERT_TRUE(PointAt(wechat.window()));
  Tick();
  ASSERT_TRUE(SetWindowPos(wechat.window(), nullptr, 300, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(PointAt(wechat.window()));
  Tick();
  POINT origin = {0, 0};
  ClientToScreen(wechat.window(), &origin);
  EXPECT_EQ(placement_.scene.strip.left, origin.x + 315);
  EXPECT_EQ(placement_.scene.strip.top, origin.y + 5);
  EXPECT_TRUE(DockedBeside(wechat.window()));

  const DockRect stale = {1, 2, 3, 4};
  tracking_.scene.workArea = stale;
  Tick();
  EXPECT_EQ(placement_.scene.workArea.right, stale.right);  // an unmoved chat is not looked up again
  ForgetDockScene(tracking_);
  Tick();
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(placement_.scene.workArea.right, work.right);
  EXPECT_EQ(placement_.scene.workArea.bottom, work.bottom);
}

// While the user types into the profile on show, another chat under the pointer changes nothing:
// no capture, no switch, and the docking stays with the chat window the contact came from.
TEST_F(ChatTracker, KeptContactIsNeitherSwitchedNorLeft) {
  standin::Process first;
  standin::Process second;
  ASSERT_TRUE(Start(first, "WeChat.exe", "WeChatMainWndForPC", "微信", 0xE0C090));
  ASSERT_TRUE(Start(second, "WeChat.exe", "WeChatMainWndForPC", "微信", 0x4080C0));
  ASSERT_TRUE(SetWindowPos(second.window(), nullptr, 340, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(PointAt(first.window()));
  Tick();
  const std::string firstKey = view_.key;
  ASSERT_TRUE(PointAt(second.window()));
  g_statements.clear();
  view_.shown.clear();
  const int pictures = view_.pictures;

  placement_ = TrackChat(tracking_, view_, true);

  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(view_.shown.empty());
  EXPECT_EQ(view_.pictures, pictures);
  EXPECT_EQ(view_.key, firstKey);
  EXPECT_EQ(tracking_.chatWindow, first.window());
  EXPECT_TRUE(DockedBeside(first.window()));

  // Let go, the next tick takes the chat under the pointer.
  Tick();
  EXPECT_EQ(view_.key, WeChatKey(second.window()));
  EXPECT_EQ(tracking_.chatWindow, second.window());
}

TEST_F(ChatTracker, BeforeAnyMessengerNothingDocks) {
  SetCursorPos(5, 5);  // the desktop: no messenger's process
  EXPECT_FALSE(Tick().dock);
  EXPECT_TRUE(g_statements.empty());
  EXPECT_TRUE(tracking_.messenger.empty());
}

}  // namespace
