#pragma once
// A ProfileWindow in this process over a profile database of its own, for running the tracking
// tick by hand (the Wine tests of the tick and its benchmark). Its own timer is stopped, so a
// tick runs only when the test calls it.
#include <windows.h>

#include <atomic>
#include <string>

#include "../e2e/standin/standin_control.h"
#include "app/profile_window.h"
#include "common/program_state.h"
#include "message_box_watcher.h"
#include "platform/capture.h"
#include "platform/database.h"
#include "store/profile_store.h"

namespace tracking_test {

inline void KeepWindowAfterDestruction() {}

// The ProfileWindow is made once per process and kept: under Wine without a window manager each
// top-level window that goes away costs two seconds. Every harness opens a database of its own.
class TrackerHarness {
 public:
  // The timer id of 时钟1 in the ProfileWindow.
  static constexpr UINT_PTR kTrackingTimerId = 1;

  bool Open() {
    if (folder_.path().empty()) return false;
    databasePath_ = folder_.path() + "\\用户画像.mdb";
    if (!DbCreateProfileDatabase(databasePath_)) return false;
    g_state.currentMessenger.clear();
    g_state.currentChatWindow = nullptr;
    HWND& window = SharedWindow();
    // Another test may have made (and destroyed) a ProfileWindow of its own since.
    if (!window || !IsWindow(window) || g_state.profileWindow != window) {
      // The creation handler reports the missing database beside the test program: answered with OK.
      winhelp::MessageBoxWatcher answerer;
      window = CreateProfileWindow(GetModuleHandleA(nullptr), KeepWindowAfterDestruction);
    }
    if (!window) return false;
    KillTimer(window, kTrackingTimerId);
    // Nobody on show, no picture: as the program starts.
    for (ProfileBox box : {ProfileBox::Md5, ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile,
                           ProfileBox::NoteInput, ProfileBox::Log}) {
      SetBoxTextWithoutStoring(box, std::string());
    }
    ShowRegionPicture(ProfileScreenshotBox(), std::string());
    // Centred and not on top, as the program starts.
    RECT rect;
    GetWindowRect(window, &rect);
    SetWindowPos(window, HWND_NOTOPMOST, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return OpenStore(databasePath_);
  }

  ~TrackerHarness() {
    DbSetStatementObserver(nullptr);
    CloseStore();
    g_state.currentMessenger.clear();
    g_state.currentChatWindow = nullptr;
    // Out of the way of the windows of later tests, into the bottom right corner: hidden, or
    // wholly off the screen (which Wine takes for hidden), it would cost two seconds again.
    HWND window = SharedWindow();
    if (window && IsWindow(window)) {
      SetWindowPos(window, HWND_NOTOPMOST, GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) - 40, 0,
                   0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }

  HWND window() const { return SharedWindow(); }
  const std::string& databasePath() const { return databasePath_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  static HWND& SharedWindow() {
    static HWND window = nullptr;
    return window;
  }

  standin::TempFolder folder_;
  std::string databasePath_;
};

}  // namespace tracking_test
