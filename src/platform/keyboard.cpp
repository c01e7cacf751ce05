#include "platform/keyboard.h"

#include <windows.h>

#include "platform/message_pump.h"

HWND GetForegroundFocus() {
  HWND foreground = GetForegroundWindow();
  if (!foreground) return nullptr;
  const DWORD own = GetCurrentThreadId();
  const DWORD target = GetWindowThreadProcessId(foreground, nullptr);
  if (target == own) return GetFocus();
  AttachThreadInput(target, own, TRUE);
  HWND focus = GetFocus();
  AttachThreadInput(target, own, FALSE);
  return focus;
}

void SendKey(unsigned char virtualKey, KeyMode mode) {
  if (mode != KeyMode::kUp) keybd_event(virtualKey, 0, 0, 0);
  if (mode == KeyMode::kTap) PumpMessagesOnce();
  if (mode != KeyMode::kDown) keybd_event(virtualKey, 0, KEYEVENTF_KEYUP, 0);
}

namespace {

// Waits for `window` to be the foreground window; with `askAgain`, repeats the request every
// 100 ms, in case an earlier one was dropped while another activation was under way.
bool AwaitForeground(HWND window, unsigned timeoutMs, bool askAgain) {
  if (!window || !IsWindow(window)) return false;
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG deadline = start + timeoutMs;
  ULONGLONG nextAsk = start + 100;
  for (;;) {
    if (GetForegroundWindow() == window) return true;
    PumpMessagesOnce();
    if (!IsWindow(window)) return false;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return GetForegroundWindow() == window;
    if (askAgain && now >= nextAsk) {
      SetForegroundWindow(window);
      nextAsk = now + 100;
    }
    // Activation posts no message to this thread, so look again at least every 10 ms.
    const ULONGLONG left = deadline - now;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < 10 ? left : 10), QS_ALLINPUT);
  }
}

}  // namespace

bool WaitForForeground(HWND window, unsigned timeoutMs) { return AwaitForeground(window, timeoutMs, false); }

void WaitForFocusInside(HWND window, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    // Read without attaching to the window's input: attaching and detaching again can take the
    // foreground away from it.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus &&
        (info.hwndFocus == window || IsChild(window, info.hwndFocus))) {
      return;
    }
    if (GetTickCount64() >= deadline || GetForegroundWindow() != window) return;
    PumpMessagesOnce();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

bool WaitForInputTakenIn(HWND window, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (int answer = 0; answer < 2; ++answer) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline || !IsWindow(window)) break;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(deadline - now), &result)) break;
    PumpMessagesOnce();
    if (answer == 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return GetForegroundWindow() == window;
}

bool BringToForeground(HWND window, unsigned timeoutMs) {
  if (!window || !IsWindow(window)) return false;
  SetForegroundWindow(window);
  return AwaitForeground(window, timeoutMs, true);
}
