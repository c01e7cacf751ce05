#include "tracking/chat_tracker.h"

#include <string>

#include "platform/capture.h"
#include "platform/hash.h"
#include "tracking/messengers.h"
#include "tracking/title_key.h"

namespace {

// The contact's key from a fresh capture of the chat window; empty when the capture or the hash
// failed, which identifies no one.
std::string CaptureKey(WindowHandle chat, const CaptureArea& region) {
  const std::string picture = CaptureRegion(chat, region.x, region.y, region.width, region.height);
  return picture.empty() ? std::string() : Md5Hex(picture);
}

// Shows a field and stores it under the key on show, as one step of a profile switch.
void ShowAndStore(ProfileView& view, ProfileField field, const std::string& text) {
  view.ShowField(field, text);
  UpdateField(view.KeyOnShow(), field, text);
}

// The view already shows the new key. A new contact gets empty fields; a known one (or a row that
// could not be inserted) gets its stored fields. Each shown field is stored again under the key on
// show, except a field that could not be read: it is shown but never written over the stored value.
void SwitchProfile(const ChatTracking& tracking, const Messenger& messenger, ProfileView& view) {
  if (InsertKey(view.KeyOnShow())) {
    for (ProfileField field : kProfileFields) ShowAndStore(view, field, std::string());
    return;
  }
  if (messenger.keyedByCapture) {
    const std::string recaptured = CaptureKey(tracking.chatWindow, messenger.region);
    if (!recaptured.empty()) view.ShowKey(recaptured);
  }
  for (ProfileField field : kProfileFields) {
    const FieldRead read = ReadFieldChecked(view.KeyOnShow(), field);
    if (read.ok) {
      ShowAndStore(view, field, read.text);
    } else {
      view.ShowField(field, read.text);
    }
  }
}

void TrackTitledChat(ChatTracking& tracking, const Messenger& messenger, ProfileView& view) {
  const WindowHandle window = WindowUnderCursor();
  if (WindowClassName(window) != messenger.className) return;
  tracking.chatWindow = window;
  const std::string key = TitleKey(WindowTitle(window));
  if (key.empty() || key == view.KeyOnShow()) return;
  view.ShowKey(key);
  SwitchProfile(tracking, messenger, view);
}

void TrackCapturedChat(ChatTracking& tracking, const Messenger& messenger, ProfileView& view) {
  const CaptureArea& region = messenger.region;
  // The picture follows every tick, contact changed or not.
  view.ShowScreenshot(CaptureRegion(tracking.chatWindow, region.x, region.y, region.width, region.height));
  const std::string value = CaptureKey(tracking.chatWindow, region);
  if (value.empty() || value == view.KeyOnShow()) return;
  const std::string key = CaptureKey(tracking.chatWindow, region);
  if (key.empty()) return;
  view.ShowKey(key);
  SwitchProfile(tracking, messenger, view);
}

// The executable of the window under the pointer; the last tick's answer while the window and its
// process are the same.
std::string ExeUnderCursor(ChatTracking& tracking, WindowHandle underCursor) {
  const unsigned long processId = WindowProcessId(underCursor);
  const bool same = processId != 0 && underCursor == tracking.lastUnderCursor &&
                    processId == tracking.lastProcessId && !tracking.lastExeName.empty();
  if (!same) {
    tracking.lastUnderCursor = underCursor;
    tracking.lastProcessId = processId;
    tracking.lastExeName = processId == 0 ? std::string() : ProcessExeName(underCursor);
  }
  return tracking.lastExeName;
}

DockPlacement Dock(ChatTracking& tracking) {
  DockPlacement placement;
  if (!IsMessengerName(tracking.messenger)) return placement;
  tracking.lastBox = GetWindowBox(tracking.chatWindow);
  placement.dock = true;
  placement.left = tracking.lastBox.left + tracking.lastBox.width;
  placement.top = tracking.lastBox.top;
  return placement;
}

}  // namespace

DockPlacement TrackChat(ChatTracking& tracking, ProfileView& view) {
  const WindowHandle underCursor = WindowUnderCursor();
  const Messenger* messenger = MessengerOfExe(ExeUnderCursor(tracking, underCursor));
  if (messenger) {
    tracking.messenger = messenger->name;
    switch (messenger->rule) {
      case ChatWindowRule::kUnderCursorOfClass:
        TrackTitledChat(tracking, *messenger, view);
        break;
      case ChatWindowRule::kUnderCursor:
        tracking.chatWindow = underCursor;
        TrackCapturedChat(tracking, *messenger, view);
        break;
      case ChatWindowRule::kFirstTitled:
        tracking.chatWindow = FindTitledWindow(messenger->className, messenger->titlePart);
        TrackCapturedChat(tracking, *messenger, view);
        break;
    }
  }
  return Dock(tracking);
}
