/*
 * Helpers for ANSI Win32 windows: registering a window class once, making the UI font and child
 * controls, reading a control's text, and small pieces of message handling. AttachWindowState
 * takes the LPARAM of a creation message, stores the hand-over's state pointer in GWLP_USERDATA
 * and sets taken. PrimeListRowMetrics paints a list view once into an off-screen DC.
 */
#include "platform/window_kit.h"

#include <commctrl.h>

#include "platform/scoped.h"

bool RegisterWindowClassOnce(const char* className, WNDPROC procedure) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // A class already registered for this module is left as it is, so a procedure passed on a later
  // call is not used.
  if (GetClassInfoExA(instance, className, &windowClass)) return true;
  // The structure went through the lookup, so cbSize is set again before the fields are filled for
  // registering.
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Win32 takes a system colour index plus one in place of a brush handle here.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  // A class that another caller registered between the lookup and this call also counts as
  // success.
  return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HFONT CreateUiFont() {
  // Height -12 asks for a character height of 12 pixels rather than a cell height.
  return CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "微软雅黑");
}

HWND CreateChildControl(HWND parent, int id, const char* className, const char* text, DWORD style, DWORD exStyle,
                        int left, int top, int width, int height, HFONT font) {
  HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
  // FALSE asks the control not to redraw at once; it draws with the font when it next paints.
  if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

std::string WindowText(HWND window) {
  // The length query and the read are two messages; a text that grew in between is read again.
  for (;;) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return std::string();
    // The buffer holds length + 2, so WM_GETTEXT copies at most length + 1 characters.
    std::string text(static_cast<std::size_t>(length) + 2, '\0');
    const LRESULT copied = SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    if (copied <= 0) return std::string();
    // With length 5 the buffer is 7 bytes: 5 copied means the whole text was read, and 6 means it
    // grew, so the loop reads again with the new length.
    if (static_cast<std::size_t>(copied) < text.size() - 1) {
      text.resize(static_cast<std::size_t>(copied));
      return text.substr(0, text.find('\0'));
    }
  }
}

bool IsTicked(HWND checkBox) { return checkBox && SendMessageA(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

LRESULT TransparentLabelColours(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  // The null brush returned paints no background, and transparent mode leaves the text's
  // background unfilled.
  return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

void AttachWindowState(HWND window, LPARAM createStruct) {
  const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(createStruct);
  auto* handOver = static_cast<WindowStateHandOver*>(create->lpCreateParams);
  // Without a hand-over no state is attached.
  if (!handOver) return;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handOver->state));
  // taken shows that the window now holds the state pointer.
  handOver->taken = true;
}

void PrimeListRowMetrics(HWND list) {
  const ScopedMemoryDc unseen(CreateCompatibleDC(nullptr));
  if (!unseen.get()) return;
  // One row is set, so painting the client area has a row to lay out. The flags ask for no repaint
  // or scroll on this change.
  SendMessageA(list, LVM_SETITEMCOUNT, 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(unseen.get()), PRF_CLIENT);
  // The count goes back to 0, so the list is left with no rows.
  SendMessageA(list, LVM_SETITEMCOUNT, 0, 0);
}
