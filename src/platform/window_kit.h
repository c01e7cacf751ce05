#pragma once
// What the program's windows share: class registration, the "微软雅黑" font of every control,
// child controls, texts, check boxes, and the state each window keeps behind its handle.
#include <windows.h>

#include <memory>
#include <string>

// Registers a class with the arrow cursor, the application icon and the dialog colour as
// background; true also when the class exists already.
bool RegisterWindowClassOnce(const char* className, WNDPROC procedure);

// "微软雅黑" at height -12 (characters 12 pixels high), normal weight, GB2312 character set.
HFONT CreateUiFont();

// A visible child control with the font.
HWND CreateChildControl(HWND parent, int id, const char* className, const char* text, DWORD style, DWORD exStyle,
                        int left, int top, int width, int height, HFONT font);

// The whole text of a window or control (WM_GETTEXT, so it works from any thread; texts of any
// length are read whole).
std::string WindowText(HWND window);

bool IsTicked(HWND checkBox);

// For a virtual list view (LVS_OWNERDATA) just made, before it has rows: Wine's list view works out
// the size of its rows at its first paint with a row in it, and sets its scroll bars there, drawing
// each at once (20 ms and more inside that paint). One row painted unseen does it now.
void PrimeListRowMetrics(HWND list);

// Labels with a transparent background: answers WM_CTLCOLORSTATIC for them.
LRESULT TransparentLabelColours(HDC dc);

// The state a window keeps behind its handle. CreateWindowWithState hands it over as the creation
// parameter; the window procedure calls AttachWindowState at WM_NCCREATE, reads it back with
// WindowState and deletes it at WM_NCDESTROY. A window that never got as far as WM_NCCREATE
// leaves the state to CreateWindowWithState, which frees it.
struct WindowStateHandOver {
  void* state;
  bool taken;
};
void AttachWindowState(HWND window, LPARAM createStruct);

template <typename State>
State* WindowState(HWND window) {
  return window ? reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

template <typename State>
HWND CreateWindowWithState(std::unique_ptr<State> state, DWORD exStyle, const char* className, const char* caption,
                           DWORD style, int left, int top, int width, int height, HWND owner) {
  WindowStateHandOver handOver = {state.get(), false};
  HWND window = CreateWindowExA(exStyle, className, caption, style, left, top, width, height, owner, nullptr,
                                GetModuleHandleA(nullptr), &handOver);
  if (handOver.taken) state.release();
  return window;
}
