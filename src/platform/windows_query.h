#pragma once
// Window and process queries of the tracking cycle: the window under the pointer, the executable
// of its process, class names, titles and rectangles. Texts are code page 936.
#include <cstdint>
#include <string>

#include "platform/window_handle.h"

// A window's rectangle in screen pixels; all zero when the window is null or closed.
struct WindowBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The window under the pointer as WindowFromPoint gives it: possibly a child, never climbed.
WindowHandle WindowUnderCursor();

// The top-level window a window belongs to (GetAncestor GA_ROOT): the window itself when it is
// one; null for null or a closed window.
WindowHandle RootWindowOf(WindowHandle window);

// File name (no directory) of the executable of the process owning the window, from a process
// snapshot; empty when the window is null or no process matches. The name is remembered per
// process (id and creation time), so only a process not seen before costs a snapshot.
std::string ProcessExeName(WindowHandle window);

// The id of the process that owns the window; 0 for a null or closed window.
unsigned long WindowProcessId(WindowHandle window);

// How many process snapshots ProcessExeName has taken in this process so far.
unsigned ProcessSnapshotsTaken();

// At most 49 characters, as a 50-byte buffer holds them; empty for a null or closed window.
std::string WindowClassName(WindowHandle window);

std::string WindowTitle(WindowHandle window);

// First top-level window of the class whose title contains `titlePart`, ASCII case ignored on
// both sides and matches only on character boundaries; null when none does.
WindowHandle FindTitledWindow(const std::string& className, const std::string& titlePart);

// left, top, width, height of the window rectangle; all zero when the window is null or closed.
WindowBox GetWindowBox(WindowHandle window);

// Screen position of the top-left corner of the window's client area; 0, 0 when there is none.
struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
ScreenPoint ClientOriginOf(WindowHandle window);

// The work area (the screen without the taskbar and docked bars) of the monitor that shows most
// of the window, or of the primary monitor for a null or closed window.
WindowBox WorkAreaOf(WindowHandle window);

// Whether `window` names a window that exists now.
bool IsLiveWindow(WindowHandle window);
// A live window that is visible and not minimised.
bool IsShowingWindow(WindowHandle window);

// Whether `window` is the foreground window now (keys typed now would reach it).
bool IsForegroundWindow(WindowHandle window);

// True when the program runs under Wine (ntdll exports wine_get_version there).
bool IsRunningUnderWine();
