#include "platform/message_pump.h"

#include <windows.h>

void PumpMessagesOnce() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PumpMessagesFor(unsigned milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    PumpMessagesOnce();
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

void PumpMessagesIfWaiting() {
  // HIWORD: the kinds of messages in the queue now, sent ones from other threads included (LOWORD
  // holds only those added since the last look, which another look may already have taken).
  if (HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0) PumpMessagesOnce();
}

void PacedMessagePump::Pass() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < interval_) return;
  lastLook_ = now;
  PumpMessagesIfWaiting();
}
