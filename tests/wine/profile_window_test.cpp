// The ProfileWindow and its profile panel, in this process: the frame and controls, what the
// store sees of the user's edits and of what the tracking cycle shows, the log entry on Enter and
// Esc closing the window.
#include "app/profile_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/profile_controls.h"
#include "app/profile_panel.h"
#include "app/profile_window_state.h"
#include "platform/app_dir.h"
#include "platform/database.h"
#include "platform/message_pump.h"
#include "store/profile_store.h"
#include "support/desktop.h"
#include "support/files.h"
#include "support/message_box_watcher.h"
#include "support/wait.h"

namespace {

// The key inserted and put on show by SetUp, so it is the row that edits write to unless a test
// shows another key; the hidden key box is expected to hold it too.
const char kKey[] = "0123456789abcdef0123456789abcdef";

// Wraps support::WaitUntil with a five-second default, returning whether the condition came true
// within the time, so callers can ASSERT on it.
bool WaitFor(const std::function<bool()>& condition, unsigned timeoutMs = 5000) {
  return support::WaitUntil(condition, timeoutMs);
}

// Every statement the database observer reports, in order; SetUp clears it after the key insert
// and ShowKey, so only what the test body causes is kept.
std::vector<std::string> g_statements;
void KeepStatement(const std::string& statement) { g_statements.push_back(statement); }

// Builds the exact text expected for one field write, byte for byte, so the spacing (a space
// before '=' and none after) must match the store's; for example, UpdateOf("手机", "13", kKey) gives
// "update 用户画像 set 手机 ='13' where 绝对识别值 ='" followed by kKey and "'".
std::string UpdateOf(const std::string& field, const std::string& value, const std::string& key) {
  return "update 用户画像 set " + field + " ='" + value + "' where 绝对识别值 ='" + key + "'";
}

// Keeps only the statements whose first seven characters are "update " (with its space); anything
// else the observer saw is dropped.
std::vector<std::string> Updates() {
  std::vector<std::string> updates;
  for (const std::string& statement : g_statements) {
    if (statement.compare(0, 7, "update ") == 0) updates.push_back(statement);
  }
  return updates;
}

// Reset in SetUp and raised by the window's onDestroyed link; the close tests expect exactly one
// destruction.
int g_destroyedCount = 0;
void CountDestruction() { ++g_destroyedCount; }

// Key presses through the system's input queue, as from the keyboard: modifiers down, the key,
// then everything up again in reverse order.
void PressKey(WORD key, const std::vector<WORD>& modifiers = {}) {
  // keybd_event feeds the system input queue, so the keys reach only the focused control of the
  // foreground window, and only once its thread pumps; callers therefore Focus first and WaitFor
  // the effect.
  for (WORD modifier : modifiers) keybd_event(static_cast<BYTE>(modifier), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
  // The iterator starts at end and steps back before each use, so {VK_SHIFT, VK_CONTROL} is
  // released Control first; with no modifiers the loop body never runs.
  for (auto it = modifiers.end(); it != modifiers.begin();) {
    --it;
    keybd_event(static_cast<BYTE>(*it), 0, KEYEVENTF_KEYUP, 0);
  }
}

// Uses the same date and time pictures as the log entries, so a Stamp taken before and after a key
// press gives the two stamps an entry can carry; each stamp ends in "\r\n", as the stamp cases
// show.
std::string Stamp(const LocalMoment& moment) { return DateTimeStamp(moment, kLogDatePicture, kLogTimePicture); }

// Whether `log` is `prefix` followed by one entry per note, each stamped at the first or the
// second moment (a minute may turn while the keys go by).
bool IsLogOf(const std::string& log, const std::string& prefix, const std::vector<std::string>& notes,
             const std::string& stampBefore, const std::string& stampAfter) {
  // A log shorter than the prefix compares unequal here, so it fails at once.
  if (log.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t at = prefix.size();
  for (const std::string& note : notes) {
    // An entry is the note, a line break, then the stamp; with prefix "abc", note "d" and stamp
    // "2026-3-6/13:00\r\n", the log must be "abcd\r\n2026-3-6/13:00\r\n".
    const std::string head = note + "\r\n";
    if (log.compare(at, head.size(), head) != 0) return false;
    at += head.size();
    // The earlier stamp is tried first; when both stamps are equal, either branch gives the same
    // step.
    if (log.compare(at, stampBefore.size(), stampBefore) == 0) {
      at += stampBefore.size();
    } else if (log.compare(at, stampAfter.size(), stampAfter) == 0) {
      at += stampAfter.size();
    } else {
      return false;
    }
  }
  // Nothing may follow the last stamp.
  return at == log.size();
}

using support::FindControl;

// Each test gets a fresh database in its own temporary folder and a new window with that store
// open, kKey inserted and on show, and an empty statement list.
class ProfileWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    databasePath_ = folder_.path() + "\\用户画像.mdb";
    // A new database per test means InsertKey below must report the key as new.
    ASSERT_TRUE(CreateProfileDatabase(databasePath_));
    // Zeroed before the window exists, so only destructions during this test are counted.
    g_destroyedCount = 0;
    {
      // The creation handler opens the store beside the test program, where there is none
      // unless someone put one there: its message is answered and the test's store used instead.
      // Whether the ProfileWindow was on show while a box was up.
      std::atomic<bool> visibleDuringBox{false};
      // Runs for each message box that appears while the watcher lives, recording whether the
      // profile window, found by its class name, was already visible.
      support::MessageBoxWatcher watcher([&visibleDuringBox](HWND) {
        HWND shown = FindWindowA("ChatDockProfileWindow", nullptr);
        if (shown && IsWindowVisible(shown)) visibleDuringBox = true;
      });
      ProfileWindowLinks links;
      // The window's creation handler opens the store at its fixed path beside the program; the
      // test's own store is opened after creation.
      links.onCreated = [](HWND) { OpenStore(AppDir() + "\\资源\\用户画像.mdb"); };
      links.onDestroyed = CountDestruction;
      window_ = CreateProfileWindow(links);
      // Read inside the block, while the watcher still exists.
      messages_ = watcher.Texts();
      windowVisibleDuringMessage_ = visibleDuringBox;
    }
    ASSERT_NE(window_, nullptr);
    // Opened only after the window exists, so edits made during the tests go to the temporary
    // database.
    ASSERT_TRUE(OpenStore(databasePath_));
    ASSERT_EQ(InsertKey(kKey), InsertResult::kAdded);
    // With kKey on show, the boxes' edits are written under its row.
    View().ShowKey(kKey);
    // Cleared first and observed after, so the insert and the ShowKey above never appear in
    // g_statements.
    g_statements.clear();
    DbSetStatementObserver(KeepStatement);
  }

  void TearDown() override {
    // The observer is removed before destruction and close, so KeepStatement is not called during
    // teardown.
    DbSetStatementObserver(nullptr);
    // The Esc and close tests have already destroyed the window.
    if (IsWindow(window_)) DestroyWindow(window_);
    // One pass of the message pump runs before the store is closed.
    PumpMessagesOnce();
    CloseStore();
  }

  HWND Box(ProfileBox box) const { return ProfileBoxControl(window_, box); }
  std::string Text(ProfileBox box) const { return ProfileBoxText(window_, box); }
  // Dereferences without a check; once the window is gone ProfileWindowView returns null, so
  // View() must not be used after Esc or close.
  ProfileView& View() const { return *ProfileWindowView(window_); }
  // A text put into a box from outside, as the user's paste would: an edit of the box.
  void Edit(ProfileBox box, const std::string& text) const { SetWindowTextA(Box(box), text.c_str()); }
  // The note box's own key-down handling, as if the key were pressed there.
  void KeyDownInNote(int key) const { SendMessageA(Box(ProfileBox::NoteInput), WM_KEYDOWN, static_cast<WPARAM>(key), 0); }

  // The window in front and the box focused, as after a click into it.
  bool Focus(HWND control) {
    // Keys from PressKey reach only the foreground window, so it is brought forward and the wait
    // confirms it.
    SetForegroundWindow(window_);
    if (!WaitFor([&] { return GetForegroundWindow() == window_; })) return false;
    SetFocus(control);
    // False after the wait times out, so callers ASSERT rather than press keys into the wrong
    // place.
    return WaitFor([&] { return GetFocus() == control; });
  }

  // Reads kKey's row from the store itself, not from the boxes, so it shows what was written.
  std::string Stored(ProfileField field) { return ReadField(kKey, field); }

  support::TempFolder folder_{"profile-window"};
  std::string databasePath_;
  HWND window_ = nullptr;
  std::vector<std::string> messages_;
  // Filled in SetUp from the message-box watcher.
  bool windowVisibleDuringMessage_ = false;
};

// --- The frame -------------------------------------------------------------------------------

TEST_F(ProfileWindowTest, IsAFixedCentredWindowWithCloseBoxOnly) {
  char caption[64] = {};
  GetWindowTextA(window_, caption, sizeof caption);
  EXPECT_STREQ(caption, "用户画像");
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_EQ(GetParent(window_), nullptr);
  EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);

  RECT rect;
  ASSERT_TRUE(GetWindowRect(window_, &rect));
  // GetWindowRect gives the outer frame, so the expected size of 325 by 559 includes the caption
  // and borders.
  EXPECT_EQ(rect.right - rect.left, 325);
  EXPECT_EQ(rect.bottom - rect.top, 559);
  // Centred within one pixel: on a 1024-pixel-wide screen, (1024 - 325) / 2 truncates 349.5 to
  // 349.
  EXPECT_NEAR(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 325) / 2, 1);
  EXPECT_NEAR(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 559) / 2, 1);

  const LONG style = GetWindowLongA(window_, GWL_STYLE);
  // WS_CAPTION is two style bits, so both must be present.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  // Neither a popup nor a child: an overlapped top-level window.
  EXPECT_FALSE(style & (WS_POPUP | WS_CHILD));
  const LONG exStyle = GetWindowLongA(window_, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  EXPECT_FALSE(exStyle & WS_EX_TOPMOST);
}

TEST_F(ProfileWindowTest, MissingStoreIsReportedOnceBeforeTheWindowShows) {
  const std::string besideProgram = AppDir() + "\\资源\\用户画像.mdb";
  // With a database beside the program, the creation handler's open succeeds and no box appears,
  // so the check has nothing to see.
  if (GetFileAttributesA(besideProgram.c_str()) != INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "a database lies beside the test program";
  }
  // Exactly one box, and the window was not yet visible while it was up.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "连接数据库失败！");
  EXPECT_FALSE(windowVisibleDuringMessage_);
}

// --- The controls ----------------------------------------------------------------------------

struct ControlCase {
  const char* name;
  int id;
  int parentId;  // 0: the window itself
  // Position is relative to the parent's client area; width and height are of the whole control.
  int left, top, width, height;
  const char* className;
  const char* text;
  bool visible;
  DWORD styleSet;    // bits that must be set
  DWORD styleClear;  // bits that must be clear
};

// Lets gtest print a case by its name only.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

// Requiring both of these bits to be clear means left alignment, since ES_LEFT has no bit of its
// own.
constexpr DWORD kAlign = ES_CENTER | ES_RIGHT;
// The note box and the log box sit inside their group boxes, so their coordinates are relative to
// the group. The screenshot box and the face text share one hidden rectangle, and the hidden key
// box holds kKey because SetUp showed it.
const ControlCase kControls[] = {
    {"RemarkLabel", kRemarkLabelId, 0, 5, 2, 35, 20, "Static", "备注：", true, 0, 0},
    {"RemarkBox", ProfileBoxControlId(ProfileBox::Remark), 0, 40, 2, 272, 21, "Edit", "", true, ES_AUTOHSCROLL,
     ES_MULTILINE | ES_NOHIDESEL | ES_READONLY | kAlign},
    {"NameLabel", kNameLabelId, 0, 5, 25, 35, 20, "Static", "姓名：", true, 0, 0},
    {"NameBox", ProfileBoxControlId(ProfileBox::Name), 0, 40, 25, 96, 21, "Edit", "", true, ES_CENTER | ES_AUTOHSCROLL,
     ES_MULTILINE | ES_NOHIDESEL | ES_READONLY},
    {"MobileLabel", kMobileLabelId, 0, 142, 26, 35, 20, "Static", "手机：", true, 0, 0},
    {"MobileBox", ProfileBoxControlId(ProfileBox::Mobile), 0, 174, 25, 137, 21, "Edit", "", true,
     ES_CENTER | ES_AUTOHSCROLL, ES_MULTILINE | ES_NOHIDESEL | ES_READONLY},
    {"NoteGroup", kNoteGroupId, 0, 2, 48, 316, 96, "Button", "记录输入", true, BS_GROUPBOX, 0},
    {"NoteInputBox", ProfileBoxControlId(ProfileBox::NoteInput), kNoteGroupId, 5, 15, 305, 73, "Edit", "", true,
     ES_MULTILINE | WS_VSCROLL | ES_WANTRETURN, ES_NOHIDESEL | ES_READONLY | ES_AUTOHSCROLL | WS_HSCROLL},
    {"LogGroup", kLogGroupId, 0, 3, 146, 316, 358, "Button", "记录查看", true, BS_GROUPBOX, 0},
    {"LogBox", ProfileBoxControlId(ProfileBox::Log), kLogGroupId, 5, 15, 305, 335, "Edit", "", true,
     ES_MULTILINE | WS_VSCROLL | ES_READONLY, ES_NOHIDESEL | ES_AUTOHSCROLL | WS_HSCROLL},
    {"ScreenshotBox", kScreenshotBoxId, 0, 3, 506, 237, 22, "Static", "", false, SS_BITMAP | SS_REALSIZECONTROL, 0},
    {"FaceText", kFaceTextId, 0, 3, 506, 237, 22, "Static", "", false, 0, 0},
    {"Md5Box", ProfileBoxControlId(ProfileBox::Md5), 0, 19, 531, 272, 20, "Edit", kKey, false, ES_AUTOHSCROLL,
     ES_MULTILINE | ES_NOHIDESEL},
};

class ProfileControlTest : public ProfileWindowTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ProfileControlTest, StandsWhereTheFormPutsIt) {
  const ControlCase& c = GetParam();
  HWND control = FindControl(window_, c.id);
  ASSERT_NE(control, nullptr);
  // A parent id of 0 stands for the window itself; any other id is looked up as a control.
  HWND parent = c.parentId == 0 ? window_ : FindControl(window_, c.parentId);
  EXPECT_EQ(GetParent(control), parent);

  RECT rect;
  ASSERT_TRUE(GetWindowRect(control, &rect));
  // Converts both corners (the RECT read as two POINTs) from screen coordinates to the parent's
  // client coordinates.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, c.left);
  EXPECT_EQ(rect.top, c.top);
  EXPECT_EQ(rect.right - rect.left, c.width);
  EXPECT_EQ(rect.bottom - rect.top, c.height);

  char className[32] = {};
  GetClassNameA(control, className, sizeof className);
  // Compared without regard to case.
  EXPECT_EQ(lstrcmpiA(className, c.className), 0) << className;
  char text[64] = {};
  GetWindowTextA(control, text, sizeof text);
  EXPECT_STREQ(text, c.text);

  const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  EXPECT_EQ((style & WS_VISIBLE) != 0, c.visible);
  // A styleSet of 0 requires nothing; styleClear demands that every listed bit be off.
  EXPECT_EQ(style & c.styleSet, c.styleSet);
  EXPECT_EQ(style & c.styleClear, 0u);
}

// Test names come from the case names, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Form, ProfileControlTest, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileWindowTest, TextControlsShareOneYaHeiFont) {
  // The remark box's font is the reference; every other listed control except the picture box must
  // return the same handle.
  const HFONT shared = reinterpret_cast<HFONT>(SendMessageA(Box(ProfileBox::Remark), WM_GETFONT, 0, 0));
  ASSERT_NE(shared, nullptr);
  LOGFONTA logFont = {};
  ASSERT_EQ(GetObjectA(shared, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
  EXPECT_STREQ(logFont.lfFaceName, "微软雅黑");
  // A negative height asks for a character height of 12 logical units; a weight of 400 is normal.
  EXPECT_EQ(logFont.lfHeight, -12);
  EXPECT_EQ(logFont.lfWeight, 400);
  EXPECT_EQ(logFont.lfCharSet, GB2312_CHARSET);
  EXPECT_FALSE(logFont.lfItalic || logFont.lfUnderline || logFont.lfStrikeOut);
  for (const ControlCase& c : kControls) {
    if (c.id == kScreenshotBoxId) continue;  // a picture box shows no text
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(FindControl(window_, c.id), WM_GETFONT, 0, 0)), shared) << c.name;
  }
}

TEST_F(ProfileWindowTest, EditBoxesHaveNoLengthLimit) {
  for (ProfileBox box : {ProfileBox::Md5, ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile,
                         ProfileBox::NoteInput, ProfileBox::Log}) {
    // The cast to unsigned lets a limit reported as -1 pass as well as 0x7FFFFFFE.
    EXPECT_GE(static_cast<unsigned>(SendMessageA(Box(box), EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu)
        << ProfileBoxControlId(box);
  }
}

// --- Who is on show ----------------------------------------------------------------------------

// Pixels of a control's client area that differ from its white background, as it shows now.
int MarkedPixels(HWND control) {
  // Any pending paint is done first, so the pixels show the control's present state.
  UpdateWindow(control);
  HDC dc = GetDC(control);
  RECT client;
  GetClientRect(control, &client);
  int marked = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      // Every pixel that is not pure white counts.
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) ++marked;
    }
  }
  ReleaseDC(control, dc);
  return marked;
}

// The boxes the user types into; the key box and the log are left out.
const ProfileBox kTypingBoxes[] = {ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile, ProfileBox::NoteInput};

TEST_F(ProfileWindowTest, WithoutContactTheTypingBoxesRefuseKeysAndShowAGreyHint) {
  // An empty key means no contact is on show.
  View().ShowKey("");
  for (ProfileBox box : kTypingBoxes) {
    SCOPED_TRACE(ProfileBoxControlId(box));
    EXPECT_TRUE(GetWindowLongA(Box(box), GWL_STYLE) & ES_READONLY);
    // More than 20 non-white pixels is taken as a hint being painted.
    EXPECT_GT(MarkedPixels(Box(box)), 20) << "no hint painted";
    ASSERT_TRUE(Focus(Box(box)));
    PressKey('V');
    PressKey('I');
    // No change is expected to wait for, so the queue is simply pumped for 50 ms before the box is
    // checked.
    PumpMessagesFor(50);
    EXPECT_EQ(Text(box), "");
  }
  // Refused keys cause no writes.
  EXPECT_TRUE(g_statements.empty());

  // A contact on show: the boxes take typing, without the hint.
  View().ShowKey(kKey);
  ASSERT_TRUE(Focus(Box(ProfileBox::Remark)));
  PressKey('V');
  // 'V' without Shift types a lower-case "v".
  ASSERT_TRUE(WaitFor([&] { return Text(ProfileBox::Remark) == "v"; }));
  EXPECT_EQ(Stored(ProfileField::kRemark), "v");
  for (ProfileBox box : kTypingBoxes) EXPECT_FALSE(GetWindowLongA(Box(box), GWL_STYLE) & ES_READONLY);
  // Name is empty and without a hint, so its client area is all white.
  EXPECT_EQ(MarkedPixels(Box(ProfileBox::Name)), 0);
}

TEST_F(ProfileWindowTest, CaptionNamesTheRemarkOrElseTheName) {
  auto caption = [this] { return support::ReadText(window_); };
  // With both fields empty the caption is the bare title; a name adds " - name", a remark takes
  // precedence over the name, and clearing the remark falls back to the name.
  View().ShowField(ProfileField::kRemark, "");
  View().ShowField(ProfileField::kName, "");
  EXPECT_EQ(caption(), "用户画像");
  View().ShowField(ProfileField::kName, "李四");
  EXPECT_EQ(caption(), "用户画像 - 李四");
  View().ShowField(ProfileField::kRemark, "老客户");
  EXPECT_EQ(caption(), "用户画像 - 老客户");
  // A user's edit moves the caption the same way a shown value does.
  Edit(ProfileBox::Remark, "VIP 老客户");  // the user's edit
  EXPECT_EQ(caption(), "用户画像 - VIP 老客户");
  Edit(ProfileBox::Remark, "");
  EXPECT_EQ(caption(), "用户画像 - 李四");
}

TEST_F(ProfileWindowTest, ScreenshotBoxIsTheHiddenPictureBox) {
  EXPECT_EQ(ProfileScreenshotControl(window_), FindControl(window_, kScreenshotBoxId));
  EXPECT_FALSE(IsWindowVisible(ProfileScreenshotControl(window_)));
  // Hidden, with no bitmap set yet.
  EXPECT_EQ(SendMessageA(ProfileScreenshotControl(window_), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(ProfileWindowTest, BoxesAreTheControlsTheirIdsName) {
  for (ProfileBox box : {ProfileBox::Md5, ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile,
                         ProfileBox::NoteInput, ProfileBox::Log}) {
    EXPECT_EQ(Box(box), FindControl(window_, ProfileBoxControlId(box))) << ProfileBoxControlId(box);
  }
}

// Edit boxes are black on white; the read-only log box too, which would otherwise be grey.
TEST_F(ProfileWindowTest, VisibleBoxesArePaintedWhite) {
  for (ProfileBox box :
       {ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile, ProfileBox::NoteInput, ProfileBox::Log}) {
    HWND edit = Box(box);
    // All children are invalidated, erased and painted at once before each read, so the centre
    // pixel of the empty box shows its background.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client;
    ASSERT_TRUE(GetClientRect(edit, &client));
    HDC dc = GetDC(edit);
    const COLORREF pixel = GetPixel(dc, client.right / 2, client.bottom / 2);
    ReleaseDC(edit, dc);
    EXPECT_EQ(pixel, RGB(255, 255, 255)) << ProfileBoxControlId(box);
  }
}

// --- What the store sees ----------------------------------------------------------------------

struct StoredBoxCase {
  const char* name;
  ProfileBox box;
  ProfileField field;
};

void PrintTo(const StoredBoxCase& c, std::ostream* os) { *os << c.name; }

// The three boxes that each map to one stored field.
const StoredBoxCase kStoredBoxes[] = {
    {"Remark", ProfileBox::Remark, ProfileField::kRemark},
    {"Name", ProfileBox::Name, ProfileField::kName},
    {"Mobile", ProfileBox::Mobile, ProfileField::kMobile},
};

class StoredBoxTest : public ProfileWindowTest, public testing::WithParamInterface<StoredBoxCase> {};

TEST_P(StoredBoxTest, EachEditStoresTheWholeTextOnce) {
  const StoredBoxCase& c = GetParam();
  // Writing the same text twice gives two updates, and clearing the box writes an empty value, so
  // the stored field ends empty.
  Edit(c.box, "老客户");
  Edit(c.box, "老客户");
  Edit(c.box, "");
  const std::vector<std::string> expected = {UpdateOf(FieldName(c.field), "老客户", kKey),
                                             UpdateOf(FieldName(c.field), "老客户", kKey),
                                             UpdateOf(FieldName(c.field), "", kKey)};
  EXPECT_EQ(Updates(), expected);
  EXPECT_EQ(Stored(c.field), "");
}

TEST_F(ProfileWindowTest, WhatTheTrackingCycleShowsIsNeverStoredByTheBoxes) {
  for (ProfileField field : kProfileFields) {
    // Each value is shown twice, and then another key is shown; none of this produces a statement,
    // since showing a value is not an edit.
    View().ShowField(field, "shown");
    View().ShowField(field, "shown");
    EXPECT_EQ(Text(BoxOfField(field)), "shown") << FieldName(field);
  }
  View().ShowKey("other");
  EXPECT_TRUE(g_statements.empty());
  EXPECT_EQ(View().KeyOnShow(), "other");
}

TEST_P(StoredBoxTest, EditsGoUnderWhateverKeyIsOnShow) {
  const StoredBoxCase& c = GetParam();
  // With an empty key on show, an edit still issues an update whose where clause compares against
  // ''.
  View().ShowKey("");
  Edit(c.box, "a");
  View().ShowKey("other");
  Edit(c.box, "b");
  const std::vector<std::string> expected = {UpdateOf(FieldName(c.field), "a", ""),
                                             UpdateOf(FieldName(c.field), "b", "other")};
  EXPECT_EQ(Updates(), expected);
  EXPECT_EQ(Stored(c.field), "");  // the row of kKey was never written
}

INSTANTIATE_TEST_SUITE_P(Fields, StoredBoxTest, testing::ValuesIn(kStoredBoxes),
                         [](const testing::TestParamInfo<StoredBoxCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileWindowTest, KeyAndNoteBoxesStoreNothing) {
  // The note box's text stays as typed, line break included, and is not written.
  Edit(ProfileBox::NoteInput, "笔记\r\n第二行");
  // Editing the hidden key box changes the key on show, which KeyOnShow reads back.
  Edit(ProfileBox::Md5, "fedcba");
  EXPECT_TRUE(g_statements.empty());
  EXPECT_EQ(Text(ProfileBox::NoteInput), "笔记\r\n第二行");
  EXPECT_EQ(View().KeyOnShow(), "fedcba");
}

TEST_F(ProfileWindowTest, EntryGoesToTheEndOfTheLogWhateverIsSelected) {
  View().ShowField(ProfileField::kLog, "abc");
  // The first two characters of the log are selected before the entry is made.
  SendMessageA(Box(ProfileBox::Log), EM_SETSEL, 0, 2);
  Edit(ProfileBox::NoteInput, "d");
  const std::string before = Stamp(LocalNow());
  // SendMessage returns after the handler runs, so the second stamp is taken after the entry was
  // made.
  KeyDownInNote(VK_RETURN);
  const std::string after = Stamp(LocalNow());
  const std::string log = Text(ProfileBox::Log);
  EXPECT_TRUE(IsLogOf(log, "abc", {"d"}, before, after)) << log;
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(Box(ProfileBox::Log), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The caret ends at the end of the log, with nothing selected.
  EXPECT_EQ(start, static_cast<DWORD>(log.size()));
  EXPECT_EQ(end, static_cast<DWORD>(log.size()));
}

TEST_F(ProfileWindowTest, LongLogIsKeptWhole) {
  std::string log;
  while (log.size() < 70000) log += "2026-3-6/02:05 第 " + std::to_string(log.size()) + " 行\r\n";
  View().ShowField(ProfileField::kLog, log);
  Edit(ProfileBox::NoteInput, "末行");
  KeyDownInNote(VK_RETURN);
  const std::string stored = Stored(ProfileField::kLog);
  // The count of 6 must equal the byte length of the appended note and line break, or the
  // comparison fails.
  EXPECT_EQ(stored.compare(0, log.size() + 6, log + "末行\r\n"), 0);
  EXPECT_EQ(Text(ProfileBox::Log), stored);
}

TEST_F(ProfileWindowTest, TypingStoresTheWholeTextAfterEachKey) {
  ASSERT_TRUE(Focus(Box(ProfileBox::Mobile)));
  const WORD keys[] = {'1', '3', '8'};
  for (std::size_t typed = 1; typed <= 3; ++typed) {
    PressKey(keys[typed - 1]);
    // Each key adds one update that carries the whole text so far, so the count grows to the
    // number of keys typed.
    ASSERT_TRUE(WaitFor([&] { return Updates().size() == typed; })) << typed;
  }
  // 手机 is the mobile field's column name.
  const std::vector<std::string> expected = {UpdateOf("手机", "1", kKey), UpdateOf("手机", "13", kKey),
                                             UpdateOf("手机", "138", kKey)};
  EXPECT_EQ(Updates(), expected);
  EXPECT_EQ(Stored(ProfileField::kMobile), "138");
}

TEST_F(ProfileWindowTest, UserCannotTypeIntoTheLog) {
  View().ShowField(ProfileField::kLog, "记录");
  ASSERT_TRUE(Focus(Box(ProfileBox::Log)));
  PressKey('A');
  PressKey(VK_BACK);
  PressKey(VK_RETURN);
  // A marker key in another box shows that the keys before it have all been handled.
  ASSERT_TRUE(Focus(Box(ProfileBox::Remark)));
  PressKey('Z');
  ASSERT_TRUE(WaitFor([&] { return Text(ProfileBox::Remark) == "z"; }));
  EXPECT_EQ(Text(ProfileBox::Log), "记录");
  // Only the marker key's update appears; the letter, Backspace and Enter in the log wrote nothing
  // and made no entry.
  EXPECT_EQ(Updates(), std::vector<std::string>{UpdateOf("备注", "z", kKey)});
}

// --- Log entries -------------------------------------------------------------------------------

struct StampCase {
  const char* name;
  WORD year, month, day, hour, minute, second;
  const char* stamp;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

// Month and day carry no leading zero; hour and minute are two digits on a 24-hour clock; seconds
// are dropped, so 17:14:59 gives 17:14; and each stamp ends in a line break.
const StampCase kStamps[] = {
    {"HalfPastMidnightIsZeroThirty", 2026, 3, 6, 0, 30, 0, "2026-3-6/00:30\r\n"},
    {"OnePmIsThirteen", 2026, 3, 6, 13, 0, 0, "2026-3-6/13:00\r\n"},
    {"AfternoonCountsOnPastTwelve", 2026, 12, 12, 17, 14, 59, "2026-12-12/17:14\r\n"},
    {"NoonIsTwelve", 2026, 3, 6, 12, 0, 0, "2026-3-6/12:00\r\n"},
    {"MorningHourHasLeadingZero", 2026, 12, 25, 9, 7, 0, "2026-12-25/09:07\r\n"},
    {"LastMinuteOfTheDay", 1999, 1, 1, 23, 59, 30, "1999-1-1/23:59\r\n"},
};

class StampTest : public testing::TestWithParam<StampCase> {};

LocalMoment MomentOf(const StampCase& c) {
  LocalMoment moment;
  moment.year = c.year;
  moment.month = c.month;
  moment.day = c.day;
  moment.hour = c.hour;
  moment.minute = c.minute;
  moment.second = c.second;
  return moment;
}

TEST_P(StampTest, FormatsCalendarFields) {
  EXPECT_EQ(DateTimeStamp(MomentOf(GetParam()), kLogDatePicture, kLogTimePicture), GetParam().stamp);
  // An entry is the note, a line break and the stamp.
  EXPECT_EQ(LogEntry("note", MomentOf(GetParam())), std::string("note\r\n") + GetParam().stamp);
}

INSTANTIATE_TEST_SUITE_P(Moments, StampTest, testing::ValuesIn(kStamps),
                         [](const testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

TEST(DateTimeStamp, MomentOutsideTheCalendarGivesEmptyText) {
  LocalMoment impossible;
  impossible.year = 2026;
  impossible.month = 13;
  impossible.day = 40;
  // Month 13 and day 40 give an empty stamp, so the entry is just the note and its line break.
  EXPECT_EQ(DateTimeStamp(impossible, kLogDatePicture, kLogTimePicture), "");
  EXPECT_EQ(LogEntry("note", impossible), "note\r\n");
}

TEST_F(ProfileWindowTest, EnterHandlerLogsTheNoteAndEmptiesTheBox) {
  View().ShowField(ProfileField::kLog, "旧\r\n");
  Edit(ProfileBox::NoteInput, "第一行\r\n第二行");
  const std::string before = Stamp(LocalNow());
  // A system key-down of Enter makes an entry too, and a note with line breaks goes in as is.
  SendMessageA(Box(ProfileBox::NoteInput), WM_SYSKEYDOWN, VK_RETURN, 0);  // Enter with Alt
  const std::string after = Stamp(LocalNow());
  const std::string log = Text(ProfileBox::Log);
  EXPECT_TRUE(IsLogOf(log, "旧\r\n", {"第一行\r\n第二行"}, before, after)) << log;
  EXPECT_EQ(Text(ProfileBox::NoteInput), "");
  // One update, carrying the whole new log under the 记录 column.
  EXPECT_EQ(Updates(), std::vector<std::string>{UpdateOf("记录", log, kKey)});
}

TEST_F(ProfileWindowTest, OtherKeysLogNothing) {
  Edit(ProfileBox::NoteInput, "note");
  // None of these codes is VK_RETURN (13); 12 and 14 lie on either side of it.
  for (int key : {0, 10, 12, 14, int{'M'}, int{VK_SPACE}}) KeyDownInNote(key);
  EXPECT_EQ(Text(ProfileBox::NoteInput), "note");
  EXPECT_EQ(Text(ProfileBox::Log), "");
  EXPECT_TRUE(g_statements.empty());
}

struct EnterCase {
  const char* name;
  std::vector<WORD> modifiers;
  std::string note;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

// Shift and Ctrl do not stop the entry, and an empty note still gets a line break and a stamp.
const EnterCase kEnters[] = {
    {"Enter", {}, "客户要发票"},
    {"ShiftEnter", {VK_SHIFT}, "客户要发票"},
    {"CtrlEnter", {VK_CONTROL}, "客户要发票"},
    {"EnterOnEmptyNote", {}, ""},
};

class EnterKeyTest : public ProfileWindowTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKeyTest, AppendsNoteAndStampAndLeavesTheBoxEmpty) {
  const EnterCase& c = GetParam();
  View().ShowField(ProfileField::kLog, "旧记录\r\n");
  Edit(ProfileBox::NoteInput, c.note);
  HWND input = Box(ProfileBox::NoteInput);
  // The keys come through the input queue, so the note box must have the focus.
  ASSERT_TRUE(Focus(input));

  const std::string before = Stamp(LocalNow());
  PressKey(VK_RETURN, c.modifiers);
  // The log changes before the box is emptied; both waits must succeed before the second stamp is
  // taken.
  ASSERT_TRUE(WaitFor([&] { return Text(ProfileBox::Log) != "旧记录\r\n"; }));
  ASSERT_TRUE(WaitFor([&] { return Text(ProfileBox::NoteInput).empty(); }));
  const std::string after = Stamp(LocalNow());

  const std::string log = Text(ProfileBox::Log);
  EXPECT_TRUE(IsLogOf(log, "旧记录\r\n", {c.note}, before, after)) << log;
  EXPECT_EQ(Updates(), std::vector<std::string>{UpdateOf("记录", log, kKey)});
  EXPECT_EQ(Stored(ProfileField::kLog), log);
  // The focus stays in the note box after the entry.
  EXPECT_EQ(GetFocus(), input);

  // The Enter was taken by the entry: the next note starts in an empty box.
  PressKey('A');
  // Only "a" arrives, so the Enter left no line break behind in the box.
  ASSERT_TRUE(WaitFor([&] { return !Text(ProfileBox::NoteInput).empty(); }));
  EXPECT_EQ(Text(ProfileBox::NoteInput), "a");
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterKeyTest, testing::ValuesIn(kEnters),
                         [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileWindowTest, SecondEnterDuringTheWaitLogsTheNoteAgain) {
  Edit(ProfileBox::NoteInput, "回访");
  ASSERT_TRUE(Focus(Box(ProfileBox::NoteInput)));
  const std::string before = Stamp(LocalNow());
  PressKey(VK_RETURN);
  PressKey(VK_RETURN);  // queued now, so it arrives inside the first entry's wait
  // The condition is checked between pump passes, so both entries have finished when it holds.
  ASSERT_TRUE(WaitFor([&] { return Text(ProfileBox::NoteInput).empty(); }));
  const std::string after = Stamp(LocalNow());
  const std::string log = Text(ProfileBox::Log);
  // The log starts empty and holds two entries with the same note, one for each Enter.
  EXPECT_TRUE(IsLogOf(log, "", {"回访", "回访"}, before, after)) << log;
  EXPECT_EQ(Text(ProfileBox::NoteInput), "");
  // One update for each entry.
  EXPECT_EQ(Updates().size(), 2u);
}

TEST_F(ProfileWindowTest, EnterAndF1InAFieldBoxChangeNothing) {
  View().ShowField(ProfileField::kRemark, "备注");
  ASSERT_TRUE(Focus(Box(ProfileBox::Remark)));
  PressKey(VK_RETURN);
  PressKey(VK_F1);
  // End moves the caret past the shown text, so Q is appended; Enter and F1 made no change and did
  // not close the window.
  PressKey(VK_END);
  PressKey('Q');
  ASSERT_TRUE(WaitFor([&] { return Text(ProfileBox::Remark) != "备注"; }));
  EXPECT_EQ(Text(ProfileBox::Remark), "备注q");
  EXPECT_EQ(GetFocus(), Box(ProfileBox::Remark));
  EXPECT_TRUE(IsWindow(window_));
  // Only the typed letter wrote; showing the remark did not.
  EXPECT_EQ(Updates(), std::vector<std::string>{UpdateOf("备注", "备注q", kKey)});
}

// --- Esc ---------------------------------------------------------------------------------------

struct EscCase {
  const char* name;
  ProfileBox box;
};

void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

// The five visible boxes, the read-only log among them.
const EscCase kEscBoxes[] = {
    {"Remark", ProfileBox::Remark}, {"Name", ProfileBox::Name},           {"Mobile", ProfileBox::Mobile},
    {"NoteInput", ProfileBox::NoteInput}, {"Log", ProfileBox::Log},
};

class EscKeyTest : public ProfileWindowTest, public testing::WithParamInterface<EscCase> {};

TEST_P(EscKeyTest, ClosesTheWindow) {
  ASSERT_TRUE(Focus(Box(GetParam().box)));
  PressKey(VK_ESCAPE);
  // Esc arrives through the queue, so the test waits for the window to be gone.
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(window_); }));
  EXPECT_EQ(g_destroyedCount, 1);
  // The boxes are gone with their window; whoever still asks for them finds none.
  EXPECT_EQ(ProfileBoxControl(window_, GetParam().box), nullptr);
  EXPECT_EQ(ProfileWindowView(window_), nullptr);
  EXPECT_EQ(ProfileBoxText(window_, GetParam().box), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, EscKeyTest, testing::ValuesIn(kEscBoxes),
                         [](const testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileWindowTest, EscDuringTheWaitOfAnEntryClosesTheWindow) {
  Edit(ProfileBox::NoteInput, "最后一条");
  ASSERT_TRUE(Focus(Box(ProfileBox::NoteInput)));
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);  // arrives inside the entry's wait
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(window_); }));
  EXPECT_EQ(g_destroyedCount, 1);
  // The entry was stored before the wait.
  ASSERT_EQ(Updates().size(), 1u);
  const std::string entryHead = "最后一条\r\n";
  // The log was empty, so the stored log starts with this note's text and line break.
  EXPECT_EQ(Stored(ProfileField::kLog).compare(0, entryHead.size(), entryHead), 0);
}

TEST_F(ProfileWindowTest, CloseCommandDestroysTheWindowOnce) {
  // SendMessage returns after the close is handled, so the window is already destroyed, and
  // destroyed only once.
  SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(g_destroyedCount, 1);
}

}  // namespace
