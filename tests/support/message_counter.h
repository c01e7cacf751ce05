#pragma once
// Proof that nothing happened, by counting: a MessageCounter counts the messages of one kind that a
// window of this thread handles, and WaitForTimerTicks lets a reference timer of a given period
// tick a number of times while the thread's messages are dispatched. "The window's own timer
// ticked three times and it did not move" holds however slow the machine is.
#include <windows.h>

namespace support {

class MessageCounter {
 public:
  // Counts `message` reaching `window`; with `id` non-zero, only a WM_TIMER of that timer id or a
  // WM_COMMAND of that command id.
  MessageCounter(HWND window, UINT message, UINT_PTR id = 0);
  ~MessageCounter();
  MessageCounter(const MessageCounter&) = delete;
  MessageCounter& operator=(const MessageCounter&) = delete;

  int count() const { return count_; }
  void Reset() { count_ = 0; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
  HWND window_;
  UINT message_;
  UINT_PTR id_;
  int count_ = 0;
};

// Dispatches this thread's messages until a thread timer of `periodMs` has ticked `ticks` times
// (false when that took longer than `timeoutMs`).
bool WaitForTimerTicks(int ticks, unsigned periodMs, unsigned timeoutMs = 10000);

}  // namespace support
