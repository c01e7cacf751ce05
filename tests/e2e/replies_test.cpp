// Replies that know the customer, seen from outside: ChatDock.exe beside a stand-in WeChat and a
// stand-in of another program. Placeholders are filled with the contact on show when a reply is
// delivered; F2 in the messenger leads to the keyword box, and the keys lead from there back into
// the chat. Keys are real keyboard input; one ChatDock run serves every check.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/quick_input_window.h"
#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "platform/text_convert.h"
#include "support/pixels.h"
#include "support/standin_control.h"

namespace {

const std::string kGreeting = "您好，请问有什么可以帮您？";
const std::string kRegistered = "您好{姓名|亲}，您的手机{手机}已登记";
const std::string kToday = "今天是{日期}，现在{时间}";
const std::string kHours = "营业时间9:00-18:00";

std::string DateToday(SYSTEMTIME* time = nullptr) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (time) *time = now;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

std::string ClockOf(const SYSTEMTIME& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", time.wHour, time.wMinute);
  return text;
}

int SelectedRowOf(HWND list) {
  DWORD_PTR row = static_cast<DWORD_PTR>(-1);
  SendMessageTimeoutA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, SMTO_ABORTIFHUNG, 2000, &row);
  return static_cast<int>(static_cast<INT_PTR>(row));
}

bool LogHas(const standin::Process& process, const std::string& line) {
  const std::vector<std::string> lines = process.LogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RepliesRun : public testing::Test {
 protected:
  static void SetUpTestSuite() { shared_ = new Shared; }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  // ChatDock with a small library, a stand-in WeChat taken as the chat window, and a stand-in of a
  // program that is no messenger.
  struct Shared {
    Shared() {
      if (!run.folder().ok() || programs.path().empty()) return;
      const std::string texts = run.folder().textDir();
      if (!e2e::WriteWholeFile(texts + "\\问候.txt", GbkToUtf8(kGreeting)) ||
          !e2e::WriteWholeFile(texts + "\\登记.txt", GbkToUtf8(kRegistered)) ||
          !e2e::WriteWholeFile(texts + "\\今天.txt", GbkToUtf8(kToday)) ||
          !e2e::WriteWholeFile(texts + "\\营业时间.txt", GbkToUtf8(kHours))) {
        return;
      }
      standin::Options chatOptions;
      chatOptions.title = "微信";
      chatOptions.width = 560;
      if (!chat.Start(programs.path(), chatOptions)) return;
      standin::Options otherOptions;
      otherOptions.exeName = "Notepad.exe";
      otherOptions.className = "Notepad";
      otherOptions.title = "记事本";
      otherOptions.y = 400;
      otherOptions.width = 400;
      otherOptions.color = 0xD0E0F0;
      if (!other.Start(programs.path(), otherOptions)) return;
      if (!run.Start()) return;
      profile = run.WaitForProfileWindow();
      quick = e2e::WaitForTopLevelWindow(run.process().id(), "快捷输入");
      input = FindWindowExA(chat.window(), nullptr, "Edit", nullptr);
      ready = profile && quick && input;
    }
    e2e::ChatDockRun run;
    standin::TempFolder programs;
    standin::Process chat;
    standin::Process other;
    HWND profile = nullptr;
    HWND quick = nullptr;
    HWND input = nullptr;
    bool ready = false;
  };

  void SetUp() override {
    ASSERT_NE(shared_, nullptr);
    ASSERT_TRUE(shared_->ready);
    SetTicked(QuickControl::DirectSend, false);
    SetTicked(QuickControl::Following, true);
    e2e::WriteText(shared_->input, "");
  }

  HWND Control(QuickControl control) const { return e2e::FindControl(shared_->quick, QuickInputControlId(control)); }
  void SetTicked(QuickControl box, bool ticked) const {
    SendMessageA(Control(box), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  std::string InputText() const { return e2e::ReadText(shared_->input); }
  std::string ContentBox() const { return e2e::ReadText(Control(QuickControl::ContentBox)); }
  std::string KeyOnShow() const { return shared_->run.BoxText(ProfileBox::Md5); }
  HWND Chat() const { return shared_->chat.window(); }

  // The pointer rests on the chat in the stand-in's current colour until its contact is on show
  // and the ProfileWindow has docked beside it.
  bool PointAtChat() const {
    POINT over = {100, 40};
    ClientToScreen(Chat(), &over);
    e2e::MovePointer(over.x, over.y);
    RECT chat = {};
    GetWindowRect(Chat(), &chat);
    return e2e::WaitUntil([&] {
      RECT profile = {};
      GetWindowRect(shared_->profile, &profile);
      return profile.left == chat.right && !KeyOnShow().empty();
    }) && e2e::WaitForTicks(shared_->profile);
  }

  bool DoubleClickRow(QuickControl list, const std::string& title) const {
    const e2e::RemoteList remote(Control(list), shared_->run.process().id());
    const int row = remote.RowTitled(title);
    if (row < 0) return false;
    const POINT centre = remote.RowCentre(row);
    e2e::ClickAt(centre.x, centre.y, 2);
    return true;
  }

  // With the chat in front, F2 (real keyboard input) once ChatDock holds it: true when the
  // keyword box has the focus in the QuickInputWindow in front.
  bool PressF2InChat() const {
    if (!e2e::BringToFront(Chat())) return false;
    if (!e2e::WaitUntil([] { return e2e::HotKeyTaken(VK_F2); })) return false;
    e2e::PressKey(VK_F2);
    return e2e::WaitUntil([&] {
      return GetForegroundWindow() == shared_->quick && e2e::FocusOf(shared_->quick) == Control(QuickControl::SearchBox);
    });
  }

  // Types a keyword of letters into the focused keyword box and waits for its search to list `title`.
  bool TypeKeyword(const std::string& letters, const std::string& title) const {
    for (char letter : letters) e2e::PressKey(static_cast<WORD>(letter - 'a' + 'A'));
    const e2e::RemoteList results(Control(QuickControl::SearchList), shared_->run.process().id());
    return e2e::WaitUntil([&] {
      return e2e::ReadText(Control(QuickControl::SearchBox)) == letters && results.RowTitled(title) >= 0;
    });
  }

  static Shared* shared_;
};

RepliesRun::Shared* RepliesRun::shared_ = nullptr;

TEST_F(RepliesRun, PlaceholdersAreFilledWithTheContactOnShowAndTheBoxKeepsTheBraces) {
  ASSERT_TRUE(PointAtChat());
  ASSERT_TRUE(e2e::WriteText(shared_->run.Box(ProfileBox::Name), "张三"));
  ASSERT_TRUE(e2e::WriteText(shared_->run.Box(ProfileBox::Mobile), "13800000000"));
  const std::string filled = "您好张三，您的手机13800000000已登记";
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "登记"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return InputText() == filled; })) << InputText();
  EXPECT_EQ(e2e::ClipboardBlock(CF_TEXT), filled + std::string(1, '\0'));
  EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kRegistered; })) << ContentBox();

  // Another contact, whose name and mobile are empty: the fallback, and nothing for the mobile.
  const std::string firstKey = KeyOnShow();
  ASSERT_TRUE(shared_->chat.SetColor(0xE0F0E0));
  ASSERT_TRUE(PointAtChat());
  ASSERT_NE(KeyOnShow(), firstKey);
  ASSERT_EQ(shared_->run.BoxText(ProfileBox::Name), "");
  e2e::WriteText(shared_->input, "");
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "登记"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return InputText() == "您好亲，您的手机已登记"; })) << InputText();
  EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kRegistered; })) << ContentBox();
}

TEST_F(RepliesRun, DateAndTimeAreTheMomentOfTheDelivery) {
  ASSERT_TRUE(PointAtChat());
  SYSTEMTIME before;
  const std::string date = DateToday(&before);
  ASSERT_TRUE(DoubleClickRow(QuickControl::MainList, "今天"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return !InputText().empty(); }))
      << "title box: " << e2e::ReadText(Control(QuickControl::TitleBox)) << ", clipboard: " << e2e::ClipboardBlock(CF_TEXT)
      << ", chat in front: " << (GetForegroundWindow() == Chat());
  SYSTEMTIME after;
  DateToday(&after);
  const std::string typed = InputText();
  EXPECT_TRUE(typed == "今天是" + date + "，现在" + ClockOf(before) || typed == "今天是" + date + "，现在" + ClockOf(after))
      << typed;
  EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kToday; }));
}

TEST_F(RepliesRun, F2InTheChatLeadsToTheKeywordAndDownEnterPastesIntoTheChat) {
  ASSERT_TRUE(PointAtChat());
  HWND keywordBox = Control(QuickControl::SearchBox);
  ASSERT_TRUE(e2e::WriteText(keywordBox, "旧词"));
  ASSERT_TRUE(PressF2InChat());
  // The old keyword is selected whole (two characters), so typing replaces it.
  DWORD_PTR selection = 0;
  SendMessageTimeoutA(keywordBox, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selection);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_GE(HIWORD(selection), 2);
  // The hot key took F2: the chat never saw it.
  EXPECT_FALSE(LogHas(shared_->chat, "key F2"));

  ASSERT_TRUE(TypeKeyword("wh", "问候"));
  HWND results = Control(QuickControl::SearchList);
  e2e::PressKey(VK_DOWN);
  ASSERT_TRUE(e2e::WaitUntil([&] { return SelectedRowOf(results) == 0; }));
  EXPECT_EQ(e2e::FocusOf(shared_->quick), keywordBox);
  e2e::PressKey(VK_RETURN);
  EXPECT_TRUE(e2e::WaitUntil([&] { return InputText() == kGreeting; })) << InputText();
  EXPECT_TRUE(e2e::WaitUntil([&] { return GetForegroundWindow() == Chat(); }));
  EXPECT_TRUE(e2e::WaitUntil([&] { return ContentBox() == kGreeting; }));
}

TEST_F(RepliesRun, DownAndUpWalkTheMainListWhileTheKeywordIsEmpty) {
  ASSERT_TRUE(PointAtChat());
  ASSERT_TRUE(e2e::WriteText(Control(QuickControl::SearchBox), ""));
  ASSERT_TRUE(PressF2InChat());
  HWND mainList = Control(QuickControl::MainList);
  const e2e::RemoteList rows(mainList, shared_->run.process().id());
  ASSERT_EQ(rows.Count(), 4);
  const int hours = rows.RowTitled("营业时间");
  ASSERT_GE(hours, 0);
  // Down past the end stays on the last row; Up walks back to 营业时间.
  for (int i = 0; i < 5; ++i) e2e::PressKey(VK_DOWN);
  for (int i = hours; i < 3; ++i) e2e::PressKey(VK_UP);
  ASSERT_TRUE(e2e::WaitUntil([&] { return SelectedRowOf(mainList) == hours; }));
  SetTicked(QuickControl::DirectSend, true);
  e2e::PressKey(VK_RETURN);
  EXPECT_TRUE(e2e::WaitUntil([&] { return LogHas(shared_->chat, "sent " + kHours); }));
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadText(Control(QuickControl::TitleBox)) == "营业时间"; }));
  EXPECT_TRUE(e2e::WaitUntil([&] { return GetForegroundWindow() == Chat(); }));
}

TEST_F(RepliesRun, EscGoesBackToTheChatWithoutPasting) {
  ASSERT_TRUE(PointAtChat());
  ASSERT_TRUE(e2e::PutTextOnClipboard("earlier"));
  ASSERT_TRUE(PressF2InChat());
  ASSERT_TRUE(TypeKeyword("yysj", "营业时间"));
  e2e::PressKey(VK_DOWN);
  ASSERT_TRUE(e2e::WaitUntil([&] { return SelectedRowOf(Control(QuickControl::SearchList)) == 0; }));
  e2e::PressKey(VK_ESCAPE);
  ASSERT_TRUE(e2e::WaitUntil([&] { return GetForegroundWindow() == Chat(); }));
  // Two whole ticks of ChatDock later, nothing has been delivered or typed.
  ASSERT_TRUE(e2e::WaitForTicks(shared_->profile));
  EXPECT_EQ(InputText(), "");
  EXPECT_EQ(e2e::ClipboardBlock(CF_TEXT), std::string("earlier") + '\0');
  EXPECT_EQ(GetForegroundWindow(), Chat());
}

TEST_F(RepliesRun, F2ReachesAProgramThatIsNoMessenger) {
  ASSERT_TRUE(PointAtChat());
  HWND other = shared_->other.window();
  ASSERT_TRUE(e2e::BringToFront(other));
  ASSERT_TRUE(e2e::WaitUntil([] { return !e2e::HotKeyTaken(VK_F2); }));
  e2e::PressKey(VK_F2);
  EXPECT_TRUE(e2e::WaitUntil([&] { return LogHas(shared_->other, "key F2"); }));
  EXPECT_EQ(GetForegroundWindow(), other);
}

}  // namespace
