#include "tracking/chat_tracker.h"

#include <windows.h>

#include <string>

#include "app/profile_window.h"
#include "common/program_state.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/windows_query.h"
#include "store/profile_store.h"
#include "tracking/title_key.h"

namespace {

// How a messenger's chat window is found once its process is under the pointer.
enum class ChatWindowRule {
  UnderCursorOfClass,  // the window under the pointer, when its class is className
  UnderCursor,         // the window under the pointer, whatever it is
  FirstTitled,         // the first window of className whose title contains titlePart
};

struct CaptureArea {
  int x;
  int y;
  int width;
  int height;
};

struct Messenger {
  const char* exeName;
  const char* name;  // what CurrentMessenger becomes
  ChatWindowRule rule;
  const char* className;
  const char* titlePart;
  bool keyedByCapture;  // false: keyed by the chat window's title
  CaptureArea region;   // from the client area's top-left corner
};

// Tested in this order; executable names compare exactly, letter case included.
const Messenger kMessengers[] = {
    {"QQ.exe", "QQ", ChatWindowRule::UnderCursorOfClass, "TXGuiFoundation", "", false, {0, 0, 0, 0}},
    {"WeChat.exe", "微信", ChatWindowRule::UnderCursor, "", "", true, {315, 5, 400, 50}},
    {"AliIM.exe", "阿里旺旺", ChatWindowRule::FirstTitled, "StandardFrame", "阿里旺旺 - ", true, {175, 20, 250, 40}},
    {"DingTalk.exe", "钉钉", ChatWindowRule::FirstTitled, "StandardFrame_DingTalk", "钉钉", true, {320, 30, 300, 55}},
};

struct FieldBox {
  ProfileBox box;
  const char* field;
};

// Emptied and loaded in this order.
const FieldBox kFieldBoxes[] = {
    {ProfileBox::Remark, "备注"},
    {ProfileBox::Name, "姓名"},
    {ProfileBox::Mobile, "手机"},
    {ProfileBox::Log, "记录"},
};

bool IsKnownMessengerName(const std::string& name) {
  for (const Messenger& messenger : kMessengers) {
    if (name == messenger.name) return true;
  }
  return false;
}

// The contact's key from a fresh capture of the chat window; empty when the capture or the hash
// failed, which identifies no one.
std::string CaptureKey(const CaptureArea& region) {
  const std::string picture =
      CaptureRegion(g_state.currentChatWindow, region.x, region.y, region.width, region.height);
  return picture.empty() ? std::string() : Md5Hex(picture);
}

// The key box already holds the new key. A new contact gets empty boxes; a known one (or a row
// that could not be inserted) gets its stored fields. Each box write is stored by the box's own
// change handler under the key box's text, except a field that could not be read: it is shown
// but never written over the stored value.
void SwitchProfile(const Messenger& messenger) {
  if (InsertKey(kProfileTable, kProfileKeyField, GetBoxText(ProfileBox::Md5))) {
    for (const FieldBox& fieldBox : kFieldBoxes) SetBoxText(fieldBox.box, std::string());
    return;
  }
  if (messenger.keyedByCapture) {
    const std::string recaptured = CaptureKey(messenger.region);
    if (!recaptured.empty()) SetBoxText(ProfileBox::Md5, recaptured);
  }
  for (const FieldBox& fieldBox : kFieldBoxes) {
    const FieldRead read = ReadFieldChecked(kProfileTable, kProfileKeyField, GetBoxText(ProfileBox::Md5), fieldBox.field);
    if (read.ok) {
      SetBoxText(fieldBox.box, read.text);
    } else {
      SetBoxTextWithoutStoring(fieldBox.box, read.text);
    }
  }
}

void TrackTitledChat(const Messenger& messenger) {
  const HWND window = WindowUnderCursor();
  if (WindowClassName(window) != messenger.className) return;
  g_state.currentChatWindow = window;
  const std::string key = TitleKey(WindowTitle(window));
  if (key.empty() || key == GetBoxText(ProfileBox::Md5)) return;
  SetBoxText(ProfileBox::Md5, key);
  SwitchProfile(messenger);
}

void TrackCapturedChat(const Messenger& messenger) {
  const CaptureArea& region = messenger.region;
  // The hidden picture box follows every tick, contact changed or not.
  ShowRegionPicture(ProfileScreenshotBox(),
                    CaptureRegion(g_state.currentChatWindow, region.x, region.y, region.width, region.height));
  const std::string value = CaptureKey(region);
  if (value.empty() || value == GetBoxText(ProfileBox::Md5)) return;
  const std::string key = CaptureKey(region);
  if (key.empty()) return;
  SetBoxText(ProfileBox::Md5, key);
  SwitchProfile(messenger);
}

void Dock() {
  const HWND profileWindow = g_state.profileWindow;
  if (!profileWindow) return;
  if (!IsKnownMessengerName(g_state.currentMessenger)) {
    SetWindowPos(profileWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  const WindowBox box = GetWindowBox(g_state.currentChatWindow);
  g_state.lastWindowBox = box;
  SetWindowPos(profileWindow, HWND_TOPMOST, box.left + box.width, box.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void ChatTrackerTick() {
  const HWND underCursor = WindowUnderCursor();
  const std::string exeName = ProcessExeName(underCursor);
  for (const Messenger& messenger : kMessengers) {
    if (exeName != messenger.exeName) continue;
    g_state.currentMessenger = messenger.name;
    switch (messenger.rule) {
      case ChatWindowRule::UnderCursorOfClass:
        TrackTitledChat(messenger);
        break;
      case ChatWindowRule::UnderCursor:
        g_state.currentChatWindow = underCursor;
        TrackCapturedChat(messenger);
        break;
      case ChatWindowRule::FirstTitled:
        g_state.currentChatWindow = FindTitledWindow(messenger.className, messenger.titlePart);
        TrackCapturedChat(messenger);
        break;
    }
    break;
  }
  Dock();
}
