// A workday beside real chats, seen from outside: ChatDock.exe with stand-in WeChat windows on the
// 1280 x 1024 screen. Both windows stay inside the work area wherever the chat is, typing stays
// with the contact it started on, nothing can be typed before a contact is on show, the bottom
// band and the caption show whose profile it is, and a chat's child window stands for the chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/profile_controls.h"
#include "app/quick_input_window.h"
#include "e2e/driver.h"
#include "e2e/driver_tracking.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/text_convert.h"
#include "support/standin_control.h"
#include "tracking/dock_rules.h"

namespace {

const DockSize kProfileSize = {325, 559};
const DockSize kQuickSize = {388, 800};
// WeChat's capture region inside the chat's client area.
constexpr int kRegionX = 315;
constexpr int kRegionY = 5;
constexpr int kRegionWidth = 400;
constexpr int kRegionHeight = 50;
// A point of the screen no stand-in covers when ChatDock starts.
constexpr POINT kNowhere = {1275, 900};

DockRect RectOf(HWND window) {
  const RECT rect = e2e::WindowRectOf(window);
  return DockRect{rect.left, rect.top, rect.right, rect.bottom};
}

DockRect WorkArea() {
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return DockRect{work.left, work.top, work.right, work.bottom};
}

bool Inside(const DockRect& inner, const DockRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool SameCorner(const DockRect& rect, DockPoint corner) { return rect.left == corner.left && rect.top == corner.top; }

// The chat's capture strip on screen.
DockRect StripOf(HWND chat) {
  POINT origin = {kRegionX, kRegionY};
  ClientToScreen(chat, &origin);
  return DockRect{origin.x, origin.y, origin.x + kRegionWidth, origin.y + kRegionHeight};
}

std::string KeyOf(HWND chat) { return Md5Hex(CaptureRegion(chat, kRegionX, kRegionY, kRegionWidth, kRegionHeight)); }

using e2e::PointAt;
using standin::WeChatAt;

class Workday : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.folder().ok());
    ASSERT_FALSE(programs_.path().empty());
  }

  // Each stand-in in a folder of its own.
  bool StartChat(standin::Process& chat, const standin::Options& options) {
    const std::string folder = programs_.path() + "\\" + std::to_string(++chats_);
    return CreateDirectoryA(folder.c_str(), nullptr) && chat.Start(folder, options);
  }

  // The pointer first goes where no chat is: nothing is recognised until a test points at a chat.
  bool StartChatDock() {
    e2e::MovePointer(kNowhere.x, kNowhere.y);
    if (!run_.Start()) return false;
    profile_ = run_.WaitForProfileWindow();
    quick_ = e2e::WaitForTopLevelWindow(run_.process().id(), "快捷输入");
    return profile_ && quick_;
  }

  HWND QuickControlOf(QuickControl control) const {
    return e2e::FindControl(quick_, QuickInputControlId(control));
  }

  // The docking the rules ask for beside `chat`, reached by both windows.
  bool DockedTo(HWND chat) const {
    DockScene scene;
    scene.workArea = WorkArea();
    scene.chat = RectOf(chat);
    scene.strip = StripOf(chat);
    const DockRect profile = RectOf(profile_);
    if (!SameCorner(profile, PlaceProfileWindow(scene, kProfileSize)) || !e2e::IsTopmost(profile_)) return false;
    return SameCorner(RectOf(quick_), PlaceQuickInputWindow(scene.workArea, scene.strip, profile, kQuickSize));
  }

  std::string Md5Box() const { return run_.BoxText(ProfileBox::Md5); }
  std::string Caption() const { return e2e::ReadText(profile_); }
  std::vector<e2e::ProfileRow> Rows() { return e2e::ProfileRows(run_.folder().databasePath()); }

  e2e::ChatDockRun run_;
  standin::TempFolder programs_;
  HWND profile_ = nullptr;
  HWND quick_ = nullptr;
  int chats_ = 0;
};

struct Placement {
  const char* name;
  int x;
  int y;
  bool stripFree;  // whether both windows must leave the strip free there
};

// Chat placements the 740 x 170 stand-in takes in turn; a maximised one follows.
const Placement kPlacements[] = {
    {"left", 0, 100, true},
    {"right", 540, 100, true},
    {"bottom", 270, 854, true},
    {"bottom right", 540, 854, false},  // no place beside the ProfileWindow may be free of it
};

TEST_F(Workday, BothWindowsStayInsideTheWorkAreaWhereverTheChatIs) {
  standin::Process chat;
  ASSERT_TRUE(StartChat(chat, WeChatAt(0, 780, 0xE0C090)));
  ASSERT_TRUE(StartChatDock());
  const DockRect work = WorkArea();

  // Before any chat: side by side at the work area's right edge.
  const DockRect profileAtStart = RectOf(profile_);
  const DockRect quickAtStart = RectOf(quick_);
  EXPECT_TRUE(Inside(profileAtStart, work));
  EXPECT_TRUE(Inside(quickAtStart, work));
  EXPECT_EQ(quickAtStart.right, work.right);
  EXPECT_EQ(quickAtStart.left, profileAtStart.right);
  EXPECT_EQ(profileAtStart.top, work.top);
  EXPECT_EQ(quickAtStart.top, work.top);

  ASSERT_TRUE(PointAt(chat.window(), 100, 60));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == KeyOf(chat.window()); })) << Md5Box();
  // The pointer rests where no placement of the chat reaches.
  e2e::MovePointer(1275, 600);

  for (const Placement& place : kPlacements) {
    SCOPED_TRACE(place.name);
    ASSERT_TRUE(SetWindowPos(chat.window(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(e2e::WaitUntil([&] { return DockedTo(chat.window()); }));
    const DockRect profile = RectOf(profile_);
    const DockRect quick = RectOf(quick_);
    EXPECT_TRUE(Inside(profile, work));
    EXPECT_TRUE(Inside(quick, work));
    EXPECT_FALSE(Overlap(profile, quick));
    EXPECT_FALSE(Overlap(profile, StripOf(chat.window())));
    if (place.stripFree) EXPECT_FALSE(Overlap(quick, StripOf(chat.window())));
  }

  // A maximised chat, its frame past the screen's edges. It opens under the pointer: the pointer
  // waits on the ProfileWindow, which stays on top, until the new chat has painted.
  const DockRect docked = RectOf(profile_);
  e2e::MovePointer((docked.left + docked.right) / 2, (docked.top + docked.bottom) / 2);
  standin::Process maximised;
  standin::Options options = WeChatAt(0, 0, 0x4080C0);
  options.maximized = true;
  ASSERT_TRUE(StartChat(maximised, options));
  const DockRect maximisedRect = RectOf(maximised.window());
  ASSERT_TRUE(maximisedRect.left < work.left && maximisedRect.right > work.right) << "the stand-in is not maximised";
  ASSERT_TRUE(PointAt(maximised.window(), 100, 300));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == KeyOf(maximised.window()); })) << Md5Box();
  ASSERT_TRUE(e2e::WaitUntil([&] { return DockedTo(maximised.window()); }));
  const DockRect profile = RectOf(profile_);
  const DockRect quick = RectOf(quick_);
  EXPECT_TRUE(Inside(profile, work));
  EXPECT_TRUE(Inside(quick, work));
  EXPECT_FALSE(Overlap(profile, quick));
  EXPECT_FALSE(Overlap(profile, StripOf(maximised.window())));
  EXPECT_FALSE(Overlap(quick, StripOf(maximised.window())));
  EXPECT_EQ(Rows().size(), 2u);  // each chat once: no capture ever read a ChatDock window
}

// Two chats low on the screen, clear of where ChatDock opens; the QuickInputWindow stays put.
TEST_F(Workday, TypingStaysWithTheContactItStartedOn) {
  standin::Process first;
  standin::Process second;
  ASSERT_TRUE(StartChat(first, WeChatAt(0, 600, 0xE0C090)));
  ASSERT_TRUE(StartChat(second, WeChatAt(0, 800, 0x4080C0)));
  // The first chat's face: two colours side by side across its strip.
  constexpr unsigned kLeftHalf = 0xC03020;
  constexpr unsigned kRightHalf = 0x2040C0;
  ASSERT_TRUE(first.SetRect(kRegionX, kRegionY, kRegionWidth / 2, kRegionHeight, kLeftHalf));
  ASSERT_TRUE(first.SetRect(kRegionX + kRegionWidth / 2, kRegionY, kRegionWidth / 2, kRegionHeight, kRightHalf));
  const std::string firstKey = KeyOf(first.window());
  const std::string secondKey = KeyOf(second.window());
  e2e::ProfileRow known;
  known.key = secondKey;
  known.remark = "老客户";
  ASSERT_TRUE(e2e::InsertProfileRow(run_.folder().databasePath(), known));
  ASSERT_TRUE(StartChatDock());
  SendMessageA(QuickControlOf(QuickControl::Following), BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageA(QuickControlOf(QuickControl::Following), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // Before any contact the boxes take no typing, and nothing reaches the database.
  for (ProfileBox box : {ProfileBox::Remark, ProfileBox::NoteInput}) {
    EXPECT_TRUE(GetWindowLongA(run_.Box(box), GWL_STYLE) & ES_READONLY);
    ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(box)));
    for (WORD key : {'V', 'I', 'P'}) e2e::PressKey(key, {VK_SHIFT});
    e2e::PressKey(VK_RETURN);
  }
  ASSERT_TRUE(e2e::WaitForTicks(profile_));
  EXPECT_EQ(run_.BoxText(ProfileBox::Remark), "");
  EXPECT_EQ(run_.BoxText(ProfileBox::NoteInput), "");
  EXPECT_EQ(run_.BoxText(ProfileBox::Log), "");
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].remark, "老客户");
  EXPECT_EQ(Rows()[0].log, "");

  // The known contact: its remark in the caption.
  ASSERT_TRUE(PointAt(second.window(), 100, 60));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == secondKey; })) << Md5Box();
  EXPECT_TRUE(e2e::WaitUntil([&] { return Caption() == "用户画像 - 老客户"; })) << Caption();
  EXPECT_FALSE(GetWindowLongA(run_.Box(ProfileBox::Remark), GWL_STYLE) & ES_READONLY);

  // The new contact, once the user is back in a chat: its face in the bottom band, the two
  // colours where the strip has them.
  ASSERT_TRUE(e2e::BringToFront(first.window()));
  ASSERT_TRUE(PointAt(first.window(), 100, 60));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == firstKey; })) << Md5Box();
  EXPECT_TRUE(e2e::WaitUntil([&] { return Caption() == "用户画像"; })) << Caption();
  HWND face = e2e::FindControl(profile_, kScreenshotBoxId);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(face) != FALSE; }));
  // The band's pixels as the screen shows them, read through the ProfileWindow.
  RECT faceRect = {};
  GetWindowRect(face, &faceRect);
  MapWindowPoints(HWND_DESKTOP, profile_, reinterpret_cast<POINT*>(&faceRect), 2);
  const int faceWidth = faceRect.right - faceRect.left;
  const int faceHeight = faceRect.bottom - faceRect.top;
  EXPECT_EQ(faceWidth * kRegionHeight, faceHeight * kRegionWidth) << "the strip's proportions";
  const int middle = faceRect.top + faceHeight / 2;
  EXPECT_EQ(standin::ClientPixel(profile_, faceRect.left + faceWidth / 4, middle), kLeftHalf);
  EXPECT_EQ(standin::ClientPixel(profile_, faceRect.left + faceWidth * 3 / 4, middle), kRightHalf);

  // Typing into the remark while the pointer rests on the other chat: every key stays here.
  ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(ProfileBox::Remark)));
  ASSERT_TRUE(PointAt(second.window(), 100, 60));
  ASSERT_TRUE(e2e::WaitForTicks(profile_));
  e2e::PressKey(VK_SPACE);
  for (WORD key : {'V', 'I', 'P'}) {
    e2e::PressKey(key, {VK_SHIFT});
    ASSERT_TRUE(e2e::WaitForTicks(profile_));
  }
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Remark) == " VIP"; }));
  EXPECT_EQ(Md5Box(), firstKey);
  std::vector<e2e::ProfileRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_NE(e2e::FindRow(rows, firstKey), nullptr);
  EXPECT_EQ(e2e::FindRow(rows, firstKey)->remark, " VIP");
  ASSERT_NE(e2e::FindRow(rows, secondKey), nullptr);
  EXPECT_EQ(e2e::FindRow(rows, secondKey)->remark, "老客户");
  EXPECT_EQ(Caption(), "用户画像 -  VIP");

  // Back in the other chat, its profile shows.
  ASSERT_TRUE(e2e::BringToFront(second.window()));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == secondKey; })) << Md5Box();
  EXPECT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Remark) == "老客户"; }));
}

TEST_F(Workday, ChatsInputBoxStandsForTheChatWindow) {
  const std::string greeting = "您好，请问有什么可以帮您？";
  ASSERT_TRUE(e2e::WriteWholeFile(run_.folder().textDir() + "\\问候.txt", GbkToUtf8(greeting)));
  standin::Process chat;
  ASSERT_TRUE(StartChat(chat, WeChatAt(0, 780, 0xE0C090)));
  const std::string key = KeyOf(chat.window());
  ASSERT_TRUE(StartChatDock());
  // Before any chat: typing into the boxes leaves them and the database empty.
  for (ProfileBox box : {ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile, ProfileBox::NoteInput}) {
    ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(box)));
    for (WORD letter : {'A', 'B', '1'}) e2e::PressKey(letter);
    e2e::PressKey(VK_RETURN);
  }
  ASSERT_TRUE(e2e::WaitForTicks(profile_));
  for (ProfileBox box : {ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile, ProfileBox::NoteInput,
                         ProfileBox::Log}) {
    EXPECT_EQ(run_.BoxText(box), "");
  }
  EXPECT_TRUE(Rows().empty());

  SendMessageA(QuickControlOf(QuickControl::DirectSend), BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageA(QuickControlOf(QuickControl::Following), BM_GETCHECK, 0, 0), BST_CHECKED);

  HWND input = FindWindowExA(chat.window(), nullptr, "Edit", nullptr);
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(PointAt(input, 20, 10));
  ASSERT_TRUE(e2e::WaitUntil([&] {
    POINT now;
    GetCursorPos(&now);
    return WindowFromPoint(now) == input;
  }));
  ASSERT_TRUE(e2e::WaitUntil([&] { return Md5Box() == key; })) << Md5Box();
  ASSERT_TRUE(e2e::WaitUntil([&] { return DockedTo(chat.window()); }));
  ASSERT_TRUE(e2e::WaitForTicks(profile_, 3));
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].key, key);
  // Recognised, the boxes take typing.
  ASSERT_TRUE(e2e::ClickIntoControl(run_.Box(ProfileBox::Mobile)));
  for (WORD digit : {'1', '3', '8'}) e2e::PressKey(digit);
  // Each key stores the box at once; the database is read only once the last one is in.
  ASSERT_TRUE(e2e::WaitUntil([&] { return run_.BoxText(ProfileBox::Mobile) == "138"; }));
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].mobile, "138");

  const e2e::RemoteList list(QuickControlOf(QuickControl::MainList), run_.process().id());
  const int row = list.RowTitled("问候");
  ASSERT_GE(row, 0);
  const POINT centre = list.RowCentre(row);
  e2e::DoubleClickAt(centre.x, centre.y);
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const std::vector<std::string> lines = chat.LogLines();
    return std::find(lines.begin(), lines.end(), "sent " + greeting) != lines.end();
  }));
  EXPECT_EQ(Rows().size(), 1u);
}

}  // namespace
