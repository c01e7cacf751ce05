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
#include "platform/capture.h"
#include "platform/database.h"
#include "store/profile_store.h"

namespace tracking_test {

// Answers "信息：" message boxes of this process with OK from a second thread while it lives:
// the ProfileWindow's creation handler reports the missing database beside the test program.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() : thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}
  ~MessageBoxAnswerer() {
    stop_ = true;
    if (!thread_) return;
    // The answerer may be asking a window of this thread for its caption: keep answering.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, 10, QS_SENDMESSAGE) != WAIT_OBJECT_0 &&
           GetTickCount64() < deadline) {
      MSG msg;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(thread_);
  }
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

 private:
  static BOOL CALLBACK Answer(HWND window, LPARAM) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != GetCurrentProcessId()) return TRUE;
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") != 0) return TRUE;
    // Only a dialog is asked for its caption (a message to its thread, which is in its loop).
    char caption[16] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (lstrcmpA(caption, "信息：") == 0) {
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    return TRUE;
  }
  static DWORD WINAPI Run(void* self) {
    auto* answerer = static_cast<MessageBoxAnswerer*>(self);
    while (!answerer->stop_) {
      EnumWindows(Answer, 0);
      Sleep(10);
    }
    return 0;
  }
  std::atomic<bool> stop_{false};
  HANDLE thread_;
};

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
      MessageBoxAnswerer answerer;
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
