#pragma once
// Fixtures of the tracking tick's tests and benchmark: a profile database of their own opened as
// the store, a folder for stand-in messengers, a ProfileView without a window that records what
// the tick shows, and a real ProfileWindow whose own timer is stopped.
#include <windows.h>

#include <string>
#include <vector>

#include "app/profile_window.h"
#include "platform/database.h"
#include "store/profile_store.h"
#include "support/files.h"
#include "support/message_box_watcher.h"
#include "support/wait.h"
#include "tracking/chat_tracker.h"

namespace tracking_test {

// The pointer over the window's client point (100, 90), outside every capture region of the
// stand-ins, until the system agrees.
inline bool PointIntoClient(HWND window) {
  POINT point = {100, 90};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  return support::WaitUntil([&] {
    POINT now;
    GetCursorPos(&now);
    return now.x == point.x && now.y == point.y && WindowFromPoint(now) == window;
  });
}

class TrackerHarness {
 public:
  bool Open() {
    if (folder_.path().empty()) return false;
    databasePath_ = folder_.path() + "\\用户画像.mdb";
    return CreateProfileDatabase(databasePath_) && OpenStore(databasePath_);
  }
  ~TrackerHarness() {
    DbSetStatementObserver(nullptr);
    CloseStore();
  }
  const std::string& databasePath() const { return databasePath_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  support::TempFolder folder_{"chatdock-tracking"};
  std::string databasePath_;
};

// What the tick showed, in order, and what is on show now.
class RecordingView final : public ProfileView {
 public:
  std::string key;
  std::string fields[4];
  std::string picture;
  int pictures = 0;                // how many times a picture was shown
  std::vector<std::string> shown;  // "key K" and "<field> T" in the order they were shown

  std::string KeyOnShow() const override { return key; }
  void ShowKey(const std::string& value) override {
    key = value;
    shown.push_back("key " + value);
  }
  void ShowField(ProfileField field, const std::string& text) override {
    fields[static_cast<int>(field)] = text;
    shown.push_back(std::string(FieldName(field)) + " " + text);
  }
  void ShowScreenshot(const std::string& bytes) override {
    picture = bytes;
    ++pictures;
  }
};

// A ProfileWindow of this process, without a store of its own, whose timer is stopped: a tick runs
// only when RunTrackingTick is called. Made once per process and kept: under Wine without a
// window manager each top-level window that goes away costs two seconds.
inline HWND SharedProfileWindow() {
  static HWND window = nullptr;
  if (!window || !IsWindow(window)) {
    window = CreateProfileWindow(ProfileWindowLinks());
    if (window) KillTimer(window, 1);
  }
  return window;
}

}  // namespace tracking_test
