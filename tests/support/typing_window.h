#pragma once
// A window to type into: one edit box (id 1) that takes the focus whenever the window is
// activated, as a messenger's input box does. Run on a thread of its own it stands for another
// program's window.
#include <windows.h>

namespace support {

// Created on the calling thread, 300 x 120 at (left, top); shown and activated unless `activate`
// is false.
HWND CreateTypingWindow(const char* title, int left, int top, bool activate = true);

class TypingWindowThread {
 public:
  TypingWindowThread(const char* title, int left, int top, bool activate = true);
  ~TypingWindowThread();
  TypingWindowThread(const TypingWindowThread&) = delete;
  TypingWindowThread& operator=(const TypingWindowThread&) = delete;

  HWND window() const { return window_; }
  HWND box() const { return GetDlgItem(window_, 1); }
  // Closes the window and waits for its thread to end.
  void Close();

 private:
  static DWORD WINAPI Run(void* self);
  const char* title_;
  int left_, top_;
  bool activate_;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace support
