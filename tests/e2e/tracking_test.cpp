// The tracking cycle of ChatDock.exe seen from outside, for each of the four messengers: stand-in
// messenger processes under the real pointer, the rows of the profile database, the texts of the
// ProfileWindow's boxes, its place beside the chat window and its topmost state.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/profile_controls.h"
#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "support/standin_control.h"
#include "platform/capture.h"
#include "platform/hash.h"

namespace {

using e2e::ProfileRow;

struct Region {
  int x;
  int y;
  int width;
  int height;
};

// A contact as a stand-in shows it: the colour of its chat window, or for QQ its title.
struct Contact {
  unsigned color;
  const char* qqTitle;
  const char* qqKey;
};

const Contact kKnownContact = {0xE0C090, "李四等3个会话", "李四"};
const Contact kNewContact = {0x4080C0, "王五", "王五"};

struct MessengerCase {
  const char* name;
  const char* exeName;
  const char* chatClass;
  const char* chatTitle;    // once the chat window is there to be found (QQ: from the contact)
  const char* hiddenTitle;  // the chat's first title, lacking the title part; null: chatTitle at once
  // Another window of the messenger's program: under the pointer all along (AliWangWang and
  // DingTalk find their chat window anywhere), or for QQ a window of another class.
  const char* decoyClass;
  const char* decoyTitle;
  bool pointerOnDecoy;
  const char* strangerExe;  // a program that is no messenger
  const char* strangerClass;
  bool keyedByTitle;
  Region region;
};

void PrintTo(const MessengerCase& c, std::ostream* os) { *os << c.name; }

const MessengerCase kMessengers[] = {
    {"QQ", "QQ.exe", "TXGuiFoundation", nullptr, nullptr, "TXMenuWindow", "赵六", false, "qq.exe", "TXGuiFoundation",
     true, {0, 0, 0, 0}},
    {"WeChat", "WeChat.exe", "WeChatMainWndForPC", "微信", nullptr, nullptr, nullptr, false, "Notepad.exe", "Notepad",
     false, {315, 5, 400, 50}},
    {"AliWangWang", "AliIM.exe", "StandardFrame", "阿里旺旺 - 张三", "阿里旺旺", "StandardFrame", "阿里旺旺", true,
     "Notepad.exe", "Notepad", false, {175, 20, 250, 40}},
    {"DingTalk", "DingTalk.exe", "StandardFrame_DingTalk", "张三 - 钉钉", "工作台", "StandardFrame", "钉钉", true,
     "Notepad.exe", "Notepad", false, {320, 30, 300, 55}},
};

const ProfileRow kKnownFields = {"", "老客户", "李四", "13800138000", "第一次联系\r\n2024-1-2/03:04\r\n"};

// Places on the desktop: the chat window low on the screen, the others above it; all clear of
// where ChatDock's two windows open (side by side at the right edge of the screen), so no capture
// ever reads one of them, and with room for the ProfileWindow at the chat window's right edge.
constexpr int kLeft = 200;
constexpr int kChatTop = 780;
constexpr int kDecoyTop = 190;
constexpr int kStrangerTop = 330;
constexpr int kMovedChatTop = 400;
// The ProfileWindow's height: it rises as far as it must to stay on the 1024-pixel screen.
constexpr int kProfileHeight = 559;

POINT ClientPoint(HWND window, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(window, &point);
  return point;
}

void PointAt(POINT point) { e2e::MovePointer(point.x, point.y); }

bool IsMd5Text(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool SameRows(const std::vector<ProfileRow>& a, const std::vector<ProfileRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].remark != b[i].remark || a[i].name != b[i].name || a[i].mobile != b[i].mobile ||
        a[i].log != b[i].log) {
      return false;
    }
  }
  return true;
}

class TrackingOf : public ::testing::TestWithParam<MessengerCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.folder().ok());
    ASSERT_FALSE(programs_.path().empty());
    database_ = run_.folder().databasePath();
  }

  // Each stand-in in a folder of its own: QQ.exe and qq.exe are one file name to the system.
  bool StartStandin(standin::Process& process, const char* role, const standin::Options& options) {
    const std::string folder = programs_.path() + "\\" + role;
    return CreateDirectoryA(folder.c_str(), nullptr) && process.Start(folder, options);
  }

  bool Show(const Contact& contact) {
    return GetParam().keyedByTitle ? chat_.SetTitle(contact.qqTitle) : chat_.SetColor(contact.color);
  }

  // The key ChatDock should find for what the chat window shows now.
  std::string KeyShown(const Contact& contact) {
    const MessengerCase& c = GetParam();
    if (c.keyedByTitle) return contact.qqKey;
    return Md5Hex(CaptureRegion(chat_.window(), c.region.x, c.region.y, c.region.width, c.region.height));
  }

  std::string Md5Box() { return run_.BoxText(ProfileBox::Md5); }

  bool BoxesShow(const ProfileRow& fields) {
    return run_.BoxText(ProfileBox::Remark) == fields.remark && run_.BoxText(ProfileBox::Name) == fields.name &&
           run_.BoxText(ProfileBox::Mobile) == fields.mobile && run_.BoxText(ProfileBox::Log) == fields.log;
  }

  // At the chat window's right edge, tops level as far as the screen allows.
  bool DockedBesideChat() {
    const RECT chat = e2e::WindowRectOf(chat_.window());
    const RECT profile = e2e::WindowRectOf(run_.profileWindow());
    const LONG top = std::min<LONG>(chat.top, GetSystemMetrics(SM_CYSCREEN) - kProfileHeight);
    return profile.left == chat.right && profile.top == top && e2e::IsTopmost(run_.profileWindow());
  }

  std::vector<ProfileRow> Rows() { return e2e::ProfileRows(database_); }

  e2e::ChatDockRun run_;
  standin::TempFolder programs_;
  std::string database_;
  standin::Process chat_;
  standin::Process decoy_;
  standin::Process stranger_;
};

TEST_P(TrackingOf, IdentifiesLoadsStoresAndDocks) {
  const MessengerCase& c = GetParam();

  standin::Options chatOptions;
  chatOptions.exeName = c.exeName;
  chatOptions.className = c.chatClass;
  chatOptions.title = c.keyedByTitle ? kKnownContact.qqTitle : c.chatTitle;
  chatOptions.x = kLeft;
  chatOptions.y = kChatTop;
  chatOptions.width = 740;
  chatOptions.height = 170;
  chatOptions.color = kKnownContact.color;
  ASSERT_TRUE(StartStandin(chat_, "chat", chatOptions));
  if (c.decoyClass) {
    standin::Options decoyOptions = chatOptions;
    decoyOptions.className = c.decoyClass;
    decoyOptions.title = c.decoyTitle;
    decoyOptions.y = kDecoyTop;
    decoyOptions.width = 400;
    decoyOptions.height = 120;
    decoyOptions.color = 0x808080;
    ASSERT_TRUE(StartStandin(decoy_, "decoy", decoyOptions));
  }
  standin::Options strangerOptions;
  strangerOptions.exeName = c.strangerExe;
  strangerOptions.className = c.strangerClass;
  strangerOptions.title = "张三";
  strangerOptions.x = kLeft;
  strangerOptions.y = kStrangerTop;
  strangerOptions.width = 400;
  strangerOptions.height = 120;
  strangerOptions.color = 0x30A030;
  ASSERT_TRUE(StartStandin(stranger_, "stranger", strangerOptions));

  // The known contact was seen on an earlier day; the new one never.
  const std::string knownKey = KeyShown(kKnownContact);
  ASSERT_TRUE(Show(kNewContact));
  const std::string newKey = KeyShown(kNewContact);
  ASSERT_TRUE(Show(kKnownContact));
  ASSERT_FALSE(knownKey.empty());
  ASSERT_NE(knownKey, newKey);
  ProfileRow known = kKnownFields;
  known.key = knownKey;
  ASSERT_TRUE(e2e::InsertProfileRow(database_, known));

  ASSERT_TRUE(run_.Start());
  const HWND profile = run_.WaitForProfileWindow();
  ASSERT_NE(profile, nullptr);
  const POINT chatSpot = ClientPoint(chat_.window(), 100, 90);  // outside every capture region
  const POINT strangerSpot = ClientPoint(stranger_.window(), 50, 50);
  const POINT messengerSpot = c.pointerOnDecoy ? ClientPoint(decoy_.window(), 50, 50) : chatSpot;

  // Before any messenger is recognised the window is not kept on top and stays where it is,
  // over other programs (qq.exe is not QQ) and over ChatDock's own windows alike.
  const RECT opened = e2e::WindowRectOf(profile);
  std::vector<POINT> idleSpots = {strangerSpot, POINT{opened.left + 60, opened.top + 300}};
  const HWND quickInput = e2e::FindTopLevelWindow(run_.process().id(), "快捷输入");
  if (quickInput) {
    const RECT quick = e2e::WindowRectOf(quickInput);
    idleSpots.push_back(POINT{(quick.left + quick.right) / 2, (quick.top + quick.bottom) / 2});
  }
  for (POINT spot : idleSpots) {
    PointAt(spot);
    ASSERT_TRUE(e2e::WaitForTicks(profile));
    EXPECT_FALSE(e2e::IsTopmost(profile));
    const RECT now = e2e::WindowRectOf(profile);
    EXPECT_EQ(now.left, opened.left);
    EXPECT_EQ(now.top, opened.top);
    EXPECT_EQ(Md5Box(), "");
    EXPECT_EQ(Rows().size(), 1u);
  }

  // A known contact is loaded, not inserted; the window docks at the chat window's right edge.
  PointAt(messengerSpot);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == knownKey; })) << "key box: " << Md5Box();
  EXPECT_TRUE(e2e::WaitUntil([&] { return BoxesShow(kKnownFields); }));
  EXPECT_TRUE(e2e::WaitUntil([&] { return DockedBesideChat(); }));
  EXPECT_EQ(Rows().size(), 1u);
  // Whose profile it is: the remark in the caption, and in the bottom band the title key (QQ)
  // or the captured face.
  EXPECT_EQ(e2e::ReadText(profile), "用户画像 - 老客户");
  const HWND faceText = e2e::FindControl(profile, kFaceTextId);
  const HWND facePicture = e2e::FindControl(profile, kScreenshotBoxId);
  EXPECT_EQ(IsWindowVisible(faceText) != FALSE, c.keyedByTitle);
  EXPECT_EQ(IsWindowVisible(facePicture) != FALSE, !c.keyedByTitle);
  if (c.keyedByTitle) EXPECT_EQ(e2e::ReadText(faceText), knownKey);

  // A new contact: exactly one row, and the four boxes emptied (and stored so, under it).
  ASSERT_TRUE(Show(kNewContact));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == newKey; })) << "key box: " << Md5Box();
  EXPECT_TRUE(e2e::WaitUntil([&] { return BoxesShow(ProfileRow{}); }));
  std::vector<ProfileRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_NE(e2e::FindRow(rows, newKey), nullptr);
  EXPECT_EQ(e2e::FindRow(rows, newKey)->remark, "");
  EXPECT_EQ(e2e::FindRow(rows, knownKey)->name, "李四");

  // A name typed into the box lands in the row of the contact on show, not the previous one.
  ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(ProfileBox::Name)));
  for (WORD key : {'W', 'A', 'N', 'G'}) e2e::PressKey(key);
  // Each key stores the box at once; the database is read only once the last one is in.
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Name) == "wang"; }))
      << "name box: " << run_.BoxText(ProfileBox::Name);
  rows = Rows();
  ASSERT_NE(e2e::FindRow(rows, newKey), nullptr);
  EXPECT_EQ(e2e::FindRow(rows, newKey)->name, "wang");
  ASSERT_NE(e2e::FindRow(rows, knownKey), nullptr);
  EXPECT_EQ(e2e::FindRow(rows, knownKey)->name, "李四");
  // Done typing: tracking goes on once another window is in front.
  ASSERT_TRUE(e2e::BringToFront(stranger_.window()));

  // Away and back to the known contact: its stored fields come back; identical pixels (or
  // title) give the same contact again, with what was typed for it.
  PointAt(strangerSpot);
  ASSERT_TRUE(Show(kKnownContact));
  ASSERT_TRUE(e2e::WaitForTicks(profile));
  EXPECT_EQ(Md5Box(), newKey);  // nothing is looked at while the pointer is elsewhere
  PointAt(messengerSpot);
  EXPECT_TRUE(e2e::WaitUntil([&] { return Md5Box() == knownKey && BoxesShow(kKnownFields); }));
  ASSERT_TRUE(Show(kNewContact));
  ProfileRow typed;
  typed.name = "wang";
  EXPECT_TRUE(e2e::WaitUntil([&] { return Md5Box() == newKey && BoxesShow(typed); }));
  EXPECT_EQ(Rows().size(), 2u);

  // The smallest change is another contact: one pixel of the strip, or the title.
  std::vector<ProfileRow> before = Rows();
  std::vector<std::string> otherKeys;
  if (c.keyedByTitle) {
    // Quotes and statement text in a title are a name like any other.
    const struct {
      const char* title;
      const char* key;
    } titles[] = {{"O'Brien等3个会话", "O'Brien"}, {"'); delete from 用户画像; --", "'); delete from 用户画像; --"}};
    for (const auto& title : titles) {
      ASSERT_TRUE(chat_.SetTitle(title.title));
      otherKeys.push_back(title.key);
      ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == otherKeys.back(); })) << "key box: " << Md5Box();
      ASSERT_TRUE(e2e::WaitForTicks(profile, 1));  // the tick that switched has stored everything
    }
  } else {
    ASSERT_TRUE(chat_.SetDot(c.region.x + c.region.width / 2, c.region.y + c.region.height / 2,
                             kNewContact.color ^ 0x000001));
    otherKeys.push_back(KeyShown(kNewContact));
    ASSERT_TRUE(IsMd5Text(otherKeys.back()));
    ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == otherKeys.back(); })) << "key box: " << Md5Box();
    ASSERT_TRUE(e2e::WaitForTicks(profile, 1));
  }
  EXPECT_TRUE(BoxesShow(ProfileRow{}));
  rows = Rows();
  ASSERT_EQ(rows.size(), before.size() + otherKeys.size());
  rows.resize(before.size());
  EXPECT_TRUE(SameRows(rows, before)) << "earlier rows changed";
  for (const std::string& key : otherKeys) EXPECT_NE(e2e::FindRow(Rows(), key), nullptr) << key;

  // Over other programs, ChatDock's own window and (QQ) a QQ window of another class nothing
  // changes, whatever the chat window shows meanwhile; the window stays docked beside it.
  PointAt(strangerSpot);
  ASSERT_TRUE(e2e::WaitForTicks(profile));
  before = Rows();
  const std::string shownKey = Md5Box();
  ASSERT_TRUE(Show(kKnownContact));
  const RECT docked = e2e::WindowRectOf(profile);
  std::vector<POINT> awaySpots = {strangerSpot, POINT{docked.left + 60, docked.top + 300}};
  if (c.keyedByTitle) awaySpots.push_back(ClientPoint(decoy_.window(), 50, 50));
  for (POINT spot : awaySpots) {
    PointAt(spot);
    ASSERT_TRUE(e2e::WaitForTicks(profile));
    EXPECT_EQ(Md5Box(), shownKey);
    EXPECT_TRUE(BoxesShow(ProfileRow{}));
    EXPECT_TRUE(SameRows(Rows(), before));
    EXPECT_TRUE(DockedBesideChat());
  }

  // Docking follows the chat window wherever it goes.
  ASSERT_TRUE(SetWindowPos(chat_.window(), nullptr, kLeft, kMovedChatTop, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_TRUE(e2e::WaitUntil([&] { return DockedBesideChat(); }));
  EXPECT_EQ(e2e::WindowRectOf(profile).top, kMovedChatTop);

  // A messenger process whose titled chat window cannot be found is recognised (docking goes to
  // the screen's corner for want of a chat window), but nobody is identified.
  if (c.hiddenTitle) {
    ASSERT_TRUE(chat_.SetTitle(c.hiddenTitle));
    PointAt(messengerSpot);
    ASSERT_TRUE(e2e::WaitUntil([&] {
      const RECT now = e2e::WindowRectOf(profile);
      return now.left == 0 && now.top == 0 && e2e::IsTopmost(profile);
    }));
    ASSERT_TRUE(e2e::WaitForTicks(profile));
    EXPECT_EQ(Md5Box(), shownKey);
    EXPECT_TRUE(BoxesShow(ProfileRow{}));
    EXPECT_TRUE(SameRows(Rows(), before));
  }
  // A closed chat window sends it to the corner, still on top.
  chat_.Stop();
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const RECT now = e2e::WindowRectOf(profile);
    return now.left == 0 && now.top == 0 && e2e::IsTopmost(profile);
  }));
  EXPECT_TRUE(SameRows(Rows(), before));
}

INSTANTIATE_TEST_SUITE_P(Messengers, TrackingOf, ::testing::ValuesIn(kMessengers),
                         [](const ::testing::TestParamInfo<MessengerCase>& info) { return info.param.name; });

}  // namespace
