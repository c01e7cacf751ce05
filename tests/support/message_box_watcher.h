#pragma once
// Finds this process's message boxes (caption "信息："), notes their text and presses OK, so a
// test can count the boxes a call shows while the call waits for them.
//
// The boxes come up on the test's own thread, which sits in their modal loop or in the call that
// shows them; the watcher never sends a message to any window, so it cannot wait on that thread:
// texts are read with InternalGetWindowText and the box is answered with a posted WM_COMMAND.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/text_convert.h"

namespace support {

// The window's text as stored with the window, without asking the window's thread.
inline std::string StoredWindowText(HWND window) {
  wchar_t text[256] = {};
  InternalGetWindowText(window, text, sizeof text / sizeof text[0]);
  return WideToGbk(text);
}

class MessageBoxWatcher {
 public:
  struct Box {
    std::string text;
    bool yesNo;  // Yes and No buttons; otherwise an OK button alone
  };

  // `onBox`, if given, runs on the watcher's thread for every box before it is answered.
  explicit MessageBoxWatcher(std::function<void(HWND box)> onBox = nullptr) : MessageBoxWatcher(IDOK, std::move(onBox)) {}
  // Answers a box with Yes and No buttons with `yesNoAnswer` (IDYES or IDNO), any other with OK.
  explicit MessageBoxWatcher(int yesNoAnswer, std::function<void(HWND box)> onBox = nullptr)
      : yesNoAnswer_(yesNoAnswer), onBox_(std::move(onBox)), thread_([this] { Run(); }) {}
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // The boxes answered so far, in order.
  std::vector<Box> Boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const Box& box : Boxes()) texts.push_back(box.text);
    return texts;
  }

 private:
  static BOOL CALLBACK CollectBox(HWND window, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != GetCurrentProcessId()) return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32770" && IsWindowVisible(window) && StoredWindowText(window) == "信息：") {
      reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
  }

  static BOOL CALLBACK FindText(HWND child, LPARAM param) {
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    const std::string text = StoredWindowText(child);
    if (text.empty()) return TRUE;
    *reinterpret_cast<std::string*>(param) = text;
    return FALSE;
  }

  void Run() {
    while (!stop_) {
      std::vector<HWND> boxes;
      EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&boxes));
      for (HWND box : boxes) {
        std::string text;
        EnumChildWindows(box, FindText, reinterpret_cast<LPARAM>(&text));
        const bool yesNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && !GetDlgItem(box, IDOK);
        if (onBox_) onBox_(box);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          boxes_.push_back({text, yesNo});
        }
        const int button = yesNo ? yesNoAnswer_ : IDOK;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        // Counted once: wait for this box to go before looking again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (IsWindow(box) && std::chrono::steady_clock::now() < deadline) Sleep(5);
      }
      Sleep(10);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Box> boxes_;
  const int yesNoAnswer_;
  const std::function<void(HWND)> onBox_;
  std::thread thread_;
};

}  // namespace support
