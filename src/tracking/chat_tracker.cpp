#include "tracking/chat_tracker.h"

#include <string>

#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/region_picture.h"
#include "tracking/messengers.h"
#include "tracking/title_key.h"

namespace {

// The contact's key from a fresh capture of the chat window. Empty, which identifies no one, when
// the capture or the hash failed, when the window was no longer showing when its capture ended
// (hidden, minimised or gone: what was read is not its contact), or when the strip is one colour
// (a window painting nothing shows no contact). The picture hashed last is not hashed again.
std::string CaptureKey(ChatTracking& tracking, WindowHandle chat, const CaptureArea& region) {
  std::string picture = CaptureRegion(chat, region.x, region.y, region.width, region.height);
  if (picture.empty() || !IsShowingWindow(chat)) return std::string();
  if (!tracking.hashedKey.empty() && picture == tracking.hashedPicture) return tracking.hashedKey;
  if (IsOneColourPicture(picture)) return std::string();
  std::string key = Md5Hex(picture);
  if (!key.empty()) {
    tracking.hashedPicture = std::move(picture);
    tracking.hashedKey = key;
  }
  return key;
}

// A contact seen for the first time gets its empty row and empty fields. Showing never writes:
// only the user's edits are stored, so a value the code page cannot hold stays in the store as it
// is. False for a known contact, or one whose row is still to be added.
bool ShowNewContact(ProfileView& view) {
  if (InsertKey(view.KeyOnShow()) != InsertResult::kAdded) return false;
  for (ProfileField field : kProfileFields) view.ShowField(field, std::string());
  return true;
}

// A known contact's fields as stored, or as its pending edits have them. A field that could not
// be read shows empty, never a failure's text.
void ShowStoredFields(ProfileView& view) {
  for (ProfileField field : kProfileFields) {
    const FieldRead read = ReadFieldChecked(view.KeyOnShow(), field);
    view.ShowField(field, read.ok ? read.text : std::string());
  }
}

// The view already shows the new key: the capture that found the change, confirmed by a second one.
void SwitchProfile(ProfileView& view) {
  if (!ShowNewContact(view)) ShowStoredFields(view);
}

void TrackTitledChat(ChatTracking& tracking, const Messenger& messenger, ProfileView& view) {
  const WindowHandle window = RootWindowOf(WindowUnderCursor());
  if (WindowClassName(window) != messenger.className) return;
  tracking.chatWindow = window;
  const std::string key = TitleKey(WindowTitle(window));
  if (key.empty() || key == view.KeyOnShow()) return;
  view.ShowKey(key);
  SwitchProfile(view);
}

void TrackCapturedChat(ChatTracking& tracking, const Messenger& messenger, ProfileView& view) {
  const CaptureArea& region = messenger.region;
  // The picture follows every tick, contact changed or not.
  view.ShowScreenshot(CaptureRegion(tracking.chatWindow, region.x, region.y, region.width, region.height));
  const std::string value = CaptureKey(tracking, tracking.chatWindow, region);
  if (value.empty() || value == view.KeyOnShow()) return;
  // A second capture must find the same contact: a window that changed, closed or hid meanwhile
  // switches nothing this tick, and the key written is the one that found the change.
  if (CaptureKey(tracking, tracking.chatWindow, region) != value) return;
  view.ShowKey(value);
  SwitchProfile(view);
}

bool SameBox(const WindowBox& a, const WindowBox& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

DockRect RectOfBox(const WindowBox& box) { return DockRect{box.left, box.top, box.left + box.width, box.top + box.height}; }

// The capture strip of the chat window in screen pixels; empty for a chat keyed by its title or
// a window that is gone.
DockRect CaptureStrip(WindowHandle chat, const Messenger* messenger) {
  if (!messenger || !messenger->keyedByCapture || !IsLiveWindow(chat)) return DockRect();
  const ScreenPoint origin = ClientOriginOf(chat);
  const CaptureArea& region = messenger->region;
  return DockRect{origin.x + region.x, origin.y + region.y, origin.x + region.x + region.width,
                  origin.y + region.y + region.height};
}

// The executable of the window under the pointer; the last tick's answer while the window is the
// same (a window never changes its process, and a handle names one window until it is gone).
std::string ExeUnderCursor(ChatTracking& tracking, WindowHandle underCursor) {
  if (underCursor && underCursor == tracking.lastUnderCursor && !tracking.lastExeName.empty()) {
    return tracking.lastExeName;
  }
  const unsigned long processId = WindowProcessId(underCursor);
  tracking.lastUnderCursor = underCursor;
  tracking.lastExeName = processId == 0 ? std::string() : ProcessExeName(underCursor);
  return tracking.lastExeName;
}

// The top-level window under the pointer; while the pointer stays on the same window, the last
// tick's answer (a handle names one window until it is gone, and a window that is moved to another
// parent under a resting pointer is found again once the pointer leaves it).
WindowHandle RootUnderCursor(ChatTracking& tracking) {
  const WindowHandle hit = WindowUnderCursor();
  if (!hit || hit != tracking.lastHit) {
    tracking.lastHit = hit;
    tracking.lastHitRoot = RootWindowOf(hit);
  }
  return tracking.lastHitRoot;
}

DockPlacement Dock(ChatTracking& tracking) {
  DockPlacement placement;
  if (!IsMessengerName(tracking.messenger)) return placement;
  const WindowBox box = GetWindowBox(tracking.chatWindow);
  // A chat that has not moved stays in its work area, its strip where it was.
  const bool unchanged = tracking.sceneKnown && tracking.sceneChat == tracking.chatWindow &&
                         tracking.sceneMessenger == tracking.messenger && SameBox(box, tracking.lastBox);
  tracking.lastBox = box;
  if (!unchanged) {
    tracking.scene.chat = RectOfBox(box);
    tracking.scene.workArea = RectOfBox(WorkAreaOf(tracking.chatWindow));
    tracking.scene.strip = CaptureStrip(tracking.chatWindow, MessengerNamed(tracking.messenger));
    tracking.sceneKnown = true;
    tracking.sceneChat = tracking.chatWindow;
    tracking.sceneMessenger = tracking.messenger;
  }
  placement.dock = true;
  placement.scene = tracking.scene;
  return placement;
}

}  // namespace

DockPlacement TrackChat(ChatTracking& tracking, ProfileView& view, bool keepContact) {
  if (keepContact) return Dock(tracking);
  const WindowHandle underCursor = RootUnderCursor(tracking);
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

void ForgetDockScene(ChatTracking& tracking) { tracking.sceneKnown = false; }

void ShowProfileOfKey(ProfileView& view, const std::string& key) {
  view.ShowKey(key);
  if (!ShowNewContact(view)) ShowStoredFields(view);
}
