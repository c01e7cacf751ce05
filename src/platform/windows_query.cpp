#include "platform/windows_query.h"

#include <windows.h>

#include "common/gbk_text.h"
#include "platform/scoped.h"

HWND WindowUnderCursor() {
  POINT point = {0, 0};
  GetCursorPos(&point);
  return WindowFromPoint(point);
}

// GetAncestor answers null for a window that is gone: no IsWindow first, which under Wine is a
// round trip to its server process on every tick.
HWND RootWindowOf(HWND window) { return window ? GetAncestor(window, GA_ROOT) : nullptr; }

unsigned long WindowProcessId(HWND window) {
  DWORD processId = 0;
  if (window) GetWindowThreadProcessId(window, &processId);
  return processId;
}

std::string WindowClassName(HWND window) {
  char name[50] = {};
  const int length = GetClassNameA(window, name, sizeof name);
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

std::string WindowTitle(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return std::string();
  std::string title(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, &title[0], length + 1);
  title.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return title;
}

HWND FindTitledWindow(const std::string& className, const std::string& titlePart) {
  const std::string foldedPart = FoldAsciiCase(titlePart);
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, className.c_str(), nullptr)) != nullptr) {
    if (ContainsOnCharBoundary(FoldAsciiCase(WindowTitle(window)), foldedPart)) return window;
  }
  return nullptr;
}

WindowBox GetWindowBox(HWND window) {
  WindowBox box;
  RECT rect;
  if (!window || !GetWindowRect(window, &rect)) return box;
  box.left = rect.left;
  box.top = rect.top;
  box.width = rect.right - rect.left;
  box.height = rect.bottom - rect.top;
  return box;
}

ScreenPoint ClientOriginOf(HWND window) {
  ScreenPoint origin;
  POINT point = {0, 0};
  if (!window || !IsWindow(window) || !ClientToScreen(window, &point)) return origin;
  origin.x = point.x;
  origin.y = point.y;
  return origin;
}

WindowBox WorkAreaOf(HWND window) {
  MONITORINFO info;
  info.cbSize = sizeof info;
  const HMONITOR monitor = window && IsWindow(window) ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                                     : MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
  RECT area;
  if (monitor && GetMonitorInfoA(monitor, &info)) {
    area = info.rcWork;
  } else if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
    area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  WindowBox box;
  box.left = area.left;
  box.top = area.top;
  box.width = area.right - area.left;
  box.height = area.bottom - area.top;
  return box;
}

bool IsLiveWindow(HWND window) { return window && IsWindow(window); }

bool IsShowingWindow(HWND window) {
  // The style answers in one question to the system, where IsWindow, IsWindowVisible and IsIconic
  // are four under Wine: a window that is gone has no style, a hidden one lacks WS_VISIBLE.
  if (!window) return false;
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  if ((style & WS_VISIBLE) == 0 || (style & WS_MINIMIZE) != 0) return false;
  // A child shows only while the windows above it show too.
  return (style & WS_CHILD) == 0 || IsWindowVisible(window);
}

bool IsForegroundWindow(HWND window) { return IsLiveWindow(window) && GetForegroundWindow() == window; }

bool IsRunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
