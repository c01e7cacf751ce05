#pragma once
// Sees every key event on the desktop, synthesised ones included, through a low-level keyboard
// hook run by a thread of its own: the tests tell by it whether any key was typed at all, into
// whatever window. The hook runs while the key is being injected, so an event has been recorded
// by the time keybd_event returns.
#include <windows.h>

#include <mutex>
#include <vector>

namespace support {

struct KeyEvent {
  DWORD virtualKey;
  bool up;
  LONGLONG counter = 0;  // QueryPerformanceCounter when the hook saw it
};

inline bool operator==(const KeyEvent& a, const KeyEvent& b) { return a.virtualKey == b.virtualKey && a.up == b.up; }

class KeyRecorder {
 public:
  KeyRecorder() {
    instance_ = this;
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 5000);
  }
  ~KeyRecorder() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(ready_);
    instance_ = nullptr;
  }
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  bool ok() const { return hooked_; }
  std::vector<KeyEvent> events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && instance_) {
      const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      LARGE_INTEGER now;
      QueryPerformanceCounter(&now);
      std::lock_guard<std::mutex> lock(instance_->mutex_);
      instance_->events_.push_back({key->vkCode, wParam == WM_KEYUP || wParam == WM_SYSKEYUP, now.QuadPart});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static DWORD WINAPI Run(void* self) {
    KeyRecorder* recorder = static_cast<KeyRecorder*>(self);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, Hook, GetModuleHandleA(nullptr), 0);
    recorder->hooked_ = hook != nullptr;
    SetEvent(recorder->ready_);
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    if (hook) UnhookWindowsHookEx(hook);
    return 0;
  }

  static inline KeyRecorder* instance_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<KeyEvent> events_;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  bool hooked_ = false;
};

}  // namespace support
