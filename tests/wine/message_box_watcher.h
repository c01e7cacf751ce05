/*
 * A background thread, started by the constructor, polls about every 10 ms for matching boxes. It
 * records each box's first non-empty Static text in texts_ under mutex_, and Texts hands a test a
 * copy under the same lock. The destructor sets stop_ and joins, so recording ends before the
 * members go. The join may first wait out a box that has not yet closed.
 */
#pragma once
// Finds this process's message boxes (caption "信息："), notes their text and presses OK, so a
// test can count the boxes a call shows while the call waits for them.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace winhelp {

class MessageBoxWatcher {
 public:
  MessageBoxWatcher() : thread_([this] { Run(); }) {}
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  // #32770 is the window class of standard dialogs, message boxes among them; the process, caption
  // and visibility checks narrow it to this process's own shown boxes. Returning TRUE keeps
  // EnumWindows going over every top-level window.
  static BOOL CALLBACK CollectBox(HWND window, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char className[64] = {};
    char caption[64] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    if (pid == GetCurrentProcessId() && std::string(className) == "#32770" && std::string(caption) == "信息：" &&
        IsWindowVisible(window)) {
      reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
  }

  static BOOL CALLBACK FindText(HWND child, LPARAM param) {
    char className[64] = {};
    char text[256] = {};
    GetClassNameA(child, className, sizeof className);
    GetWindowTextA(child, text, sizeof text);
    if (lstrcmpiA(className, "Static") == 0 && text[0] != '\0') {
      *reinterpret_cast<std::string*>(param) = text;
      // FALSE stops the enumeration at the first non-empty Static child; a box without one is
      // recorded as an empty string.
      return FALSE;
    }
    return TRUE;
  }

  void Run() {
    while (!stop_) {
      std::vector<HWND> boxes;
      EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&boxes));
      for (HWND box : boxes) {
        std::string text;
        EnumChildWindows(box, FindText, reinterpret_cast<LPARAM>(&text));
        {
          std::lock_guard<std::mutex> lock(mutex_);
          texts_.push_back(text);
        }
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        // Counted once: wait for this box to go before looking again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (IsWindow(box) && std::chrono::steady_clock::now() < deadline) Sleep(5);
      }
      Sleep(10);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> texts_;
  // Declared last because members are built in declaration order, so stop_, mutex_ and texts_
  // exist before Run starts on this thread.
  std::thread thread_;
};

}  // namespace winhelp
