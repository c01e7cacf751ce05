#pragma once
// The ChatTracker: one tracking cycle per tick of the ProfileWindow's timer 时钟1 (every 100 ms).
// It looks at the window under the pointer, recognises the messenger by its process, identifies
// the contact on show there, switches the profile when the contact changed, and says where the
// ProfileWindow should dock. It reaches the window only through the ProfileView the window gives it.
#include <string>

#include "platform/window_handle.h"
#include "platform/windows_query.h"
#include "store/profile_store.h"
#include "tracking/dock_rules.h"

// What the tracker needs of the window that shows the profile.
class ProfileView {
 public:
  // The key (IdentificationValue) of the contact on show; empty before the first one.
  virtual std::string KeyOnShow() const = 0;
  virtual void ShowKey(const std::string& key) = 0;
  // Shows a field's text. Showing stores nothing: the tracker stores explicitly.
  virtual void ShowField(ProfileField field, const std::string& text) = 0;
  // The captured region picture (empty bytes empty the picture).
  virtual void ShowScreenshot(const std::string& picture) = 0;

 protected:
  ~ProfileView() = default;
};

// What the tracker keeps from one tick to the next.
struct ChatTracking {
  WindowHandle chatWindow = nullptr;  // the paste target; may name a window that has closed since
  std::string messenger;              // "", "QQ", "微信", "阿里旺旺" or "钉钉"; never cleared
  WindowBox lastBox;                  // of chatWindow, at the last docking
  DockScene scene;                    // what the last docking looked at
  // The scene's work area and strip follow from the chat window's box: they are looked up again
  // only when the box, the chat window or its messenger changed, or after ForgetDockScene.
  bool sceneKnown = false;
  WindowHandle sceneChat = nullptr;
  std::string sceneMessenger;
  // The last picture that identified a contact and its key: a resting chat is not hashed again.
  std::string hashedPicture;
  std::string hashedKey;
  // The window under the pointer at the last tick and its process's executable: while the window
  // stays the same the executable is not looked up again.
  WindowHandle lastUnderCursor = nullptr;
  std::string lastExeName;
  // The window the pointer was on at the last tick (a child, perhaps) and its top-level window.
  WindowHandle lastHit = nullptr;
  WindowHandle lastHitRoot = nullptr;
};

// What the ProfileWindow docks to after a tick.
struct DockPlacement {
  bool dock = false;  // false: no messenger recognised yet; not on top, not moved
  DockScene scene;    // the chat window, its capture strip and its monitor's work area
};

// One tick. The chat window is always a top-level window: a child under the pointer (an input
// box, say) stands for the window it belongs to. With `keepContact` (the user is typing into the
// profile on show) the tick neither looks under the pointer nor switches anything: it only docks
// to the chat window it has.
DockPlacement TrackChat(ChatTracking& tracking, ProfileView& view, bool keepContact = false);

// The screen's work areas changed (a taskbar moved, a monitor came or went): the next docking
// looks them up again.
void ForgetDockScene(ChatTracking& tracking);

// Shows the profile of `key` as a tick shows a contact whose chat comes under the pointer (a key
// with no row gets one), without a chat window. It stays on show until a tick finds another
// contact under the pointer.
void ShowProfileOfKey(ProfileView& view, const std::string& key);
