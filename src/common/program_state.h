#pragma once
// The program-wide state: one instance for the whole run. Everything here is used on the GUI
// thread only, except the search flag, which the search worker also reads.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

// A window's rectangle in screen pixels; all zero when the window is null or closed.
struct WindowBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct ProgramState {
  HWND profileWindow = nullptr;
  HWND quickInputWindow = nullptr;
  HWND currentChatWindow = nullptr;  // may name a window that has closed since
  std::string currentMessenger;      // "", "QQ", "微信", "阿里旺旺" or "钉钉"; never cleared
  WindowBox lastWindowBox;
  std::string pendingMediaPath;
  std::atomic<int> searchRunning{0};
  HANDLE searchThread = nullptr;
};

extern ProgramState g_state;
