#pragma once
// What the QuickInputWindow keeps for reaching a reply from the keyboard: F2 registered as a hot
// key while a messenger window is in front, and the window to go back to.
#include <windows.h>

struct ReplyKeysState {
  bool hotKeyRegistered = false;
  // The foreground window at the last check and what it was found to be: a new process snapshot
  // is taken only when another window has come to the front.
  HWND foreground = nullptr;
  DWORD foregroundProcess = 0;
  bool messengerInFront = false;
  // The messenger window that was in front when F2 was pressed.
  HWND returnTo = nullptr;
};
