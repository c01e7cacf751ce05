#include "support/message_counter.h"

#include <commctrl.h>

#include "support/wait.h"

namespace support {

MessageCounter::MessageCounter(HWND window, UINT message, UINT_PTR id) : window_(window), message_(message), id_(id) {
  SetWindowSubclass(window_, Proc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

MessageCounter::~MessageCounter() {
  if (IsWindow(window_)) RemoveWindowSubclass(window_, Proc, reinterpret_cast<UINT_PTR>(this));
}

LRESULT CALLBACK MessageCounter::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  MessageCounter& counter = *reinterpret_cast<MessageCounter*>(self);
  if (message == counter.message_) {
    const bool idMatches = counter.id_ == 0 || (message == WM_TIMER && wParam == counter.id_) ||
                           (message == WM_COMMAND && LOWORD(wParam) == counter.id_);
    if (idMatches) ++counter.count_;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

namespace {

int g_referenceTicks = 0;

void CALLBACK CountReferenceTick(HWND, UINT, UINT_PTR, DWORD) { ++g_referenceTicks; }

}  // namespace

bool WaitForTimerTicks(int ticks, unsigned periodMs, unsigned timeoutMs) {
  g_referenceTicks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, periodMs, CountReferenceTick);
  const bool ticked = WaitUntil([ticks] { return g_referenceTicks >= ticks; }, timeoutMs);
  KillTimer(nullptr, timer);
  return ticked;
}

}  // namespace support
