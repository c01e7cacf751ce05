/*
 * Sets up the GUI thread, runs its messages and ends the process. StartProgramServices comes
 * first. RunMessageLoop then dispatches messages, including the WM_TIMER messages through which
 * tasks registered with RepeatOnThisThread run.
 */
#include "platform/program.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

void StartProgramServices() {
  // The database interface and the clipboard's pictures need COM on the GUI thread.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
}

int RunMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // After WM_QUIT, wParam holds the exit code. A return of -1 from GetMessageA also ends the loop.
  return static_cast<int>(message.wParam);
}

namespace {

// The thread timers' tasks, by timer id.
struct RepeatedTask {
  UINT_PTR timer;
  void (*task)();
};
// Four slots; once they are full, RepeatOnThisThread registers nothing.
RepeatedTask g_repeated[4] = {};

void CALLBACK RunRepeatedTask(HWND, UINT, UINT_PTR timer, DWORD) {
  for (const RepeatedTask& repeated : g_repeated) {
    if (repeated.timer == timer && repeated.task) repeated.task();
  }
}

}  // namespace

void RepeatOnThisThread(unsigned periodMs, void (*task)()) {
  for (RepeatedTask& repeated : g_repeated) {
    if (repeated.task) continue;
    // A timer with no window gets its id from SetTimer, and RunRepeatedTask matches that id
    // against the slots. If SetTimer fails, the slot stays free and no other slot is tried.
    repeated.timer = SetTimer(nullptr, 0, periodMs, RunRepeatedTask);
    if (repeated.timer) repeated.task = task;
    return;
  }
}

void EndProgramNow(int exitCode) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
  ExitProcess(static_cast<UINT>(exitCode));  // not reached
}
