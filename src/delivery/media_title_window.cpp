#include "delivery/media_title_window.h"

#include <commctrl.h>

#include <memory>

#include "common/program_state.h"
#include "delivery/media_rules.h"
#include "library/quick_input_window.h"
#include "platform/scoped.h"

namespace {

constexpr char kWindowClass[] = "ChatDockMediaTitleWindow";
constexpr char kCaption[] = "图片视频保存标题";
constexpr int kWindowWidth = 353;
constexpr int kWindowHeight = 69;
constexpr UINT_PTR kEnterSubclass = 1;

struct ControlLayout {
  MediaTitleControl control;
  const char* windowClass;
  const char* text;
  DWORD style;
  DWORD exStyle;
  int left, top, width, height;
};

const ControlLayout kLayout[] = {
    {MediaTitleControl::Label, "STATIC", "保存的标题：", SS_LEFTNOWORDWRAP, 0, 10, 10, 71, 16},
    {MediaTitleControl::TitleBox, "EDIT", "", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 85, 8, 189, 22},
    {MediaTitleControl::Save, "BUTTON", "保存", WS_TABSTOP | BS_PUSHBUTTON, 0, 291, 8, 40, 20},
};

// What one window keeps: where it copies to and the font of its controls.
struct MediaTitleState {
  std::string appDir;
  ScopedFont font;
};

int ControlId(MediaTitleControl control) { return 1001 + static_cast<int>(control); }

MediaTitleState* StateOf(HWND window) {
  return reinterpret_cast<MediaTitleState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text.substr(0, text.find('\0'));
}

// The title box's key press with key code 13 saves; the character it would then get is dropped,
// so the box does not beep.
LRESULT CALLBACK TitleBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    SaveTitledMedia(GetParent(box));
    return 0;
  }
  if (message == WM_CHAR && wParam == '\r') return 0;
  return DefSubclassProc(box, message, wParam, lParam);
}

bool CreateControls(HWND window, HFONT font) {
  for (const ControlLayout& layout : kLayout) {
    HWND control = CreateWindowExA(layout.exStyle, layout.windowClass, layout.text,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | layout.style, layout.left, layout.top,
                                   layout.width, layout.height, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout.control))),
                                   GetModuleHandleA(nullptr), nullptr);
    if (!control) return false;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return SetWindowSubclass(MediaTitleControlWindow(window, MediaTitleControl::TitleBox), TitleBoxProc, kEnterSubclass, 0) != FALSE;
}

LRESULT CALLBACK MediaTitleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == ControlId(MediaTitleControl::Save) && HIWORD(wParam) == BN_CLICKED) SaveTitledMedia(window);
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == MediaTitleControlWindow(window, MediaTitleControl::Label)) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      break;
    case WM_DESTROY:
      // However the window goes (a save, its close box, its owner going), the chosen file is done with.
      g_state.pendingMediaPath.clear();
      return 0;
    case WM_NCDESTROY:
      delete StateOf(window);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterWindowClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExA(GetModuleHandleA(nullptr), kWindowClass, &windowClass)) return true;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = MediaTitleProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

bool TargetExists(const std::string& target) {
  WIN32_FIND_DATAA found;
  ScopedFind search(FindFirstFileA(target.c_str(), &found));
  return static_cast<bool>(search);
}

}  // namespace

HWND CreateMediaTitleWindow(HWND owner, const std::string& appDir) {
  if (!RegisterWindowClass()) return nullptr;
  std::unique_ptr<MediaTitleState> state(new MediaTitleState);
  state->appDir = appDir;
  state->font.reset(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "微软雅黑"));
  const HFONT font = state->font.get();
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  HWND window = CreateWindowExA(WS_EX_DLGMODALFRAME, kWindowClass, kCaption, style, left, top, kWindowWidth,
                                kWindowHeight, owner, nullptr, GetModuleHandleA(nullptr), state.get());
  if (!window) return nullptr;
  state.release();  // the window frees it when it goes
  if (!CreateControls(window, font)) {
    DestroyWindow(window);
    return nullptr;
  }
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(MediaTitleControlWindow(window, MediaTitleControl::TitleBox));
  return window;
}

void RunMediaTitleWindow(HWND owner, const std::string& appDir) {
  HWND window = CreateMediaTitleWindow(owner, appDir);
  if (!window) {
    g_state.pendingMediaPath.clear();
    return;
  }
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  MSG message;
  while (IsWindow(window)) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The owner comes back before this window goes, so the activation returns to it.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (IsWindow(window)) DestroyWindow(window);
}

HWND MediaTitleControlWindow(HWND window, MediaTitleControl control) {
  return window ? GetDlgItem(window, ControlId(control)) : nullptr;
}

MediaSaveResult SaveMediaCopy(const std::string& appDir, const std::string& title, const std::string& sourcePath) {
  const std::string target = MediaTargetPath(appDir, title, sourcePath);
  if (target.empty()) return MediaSaveResult::kNothing;
  if (TargetExists(target)) return MediaSaveResult::kDuplicate;
  CopyFileA(sourcePath.c_str(), target.c_str(), TRUE);
  return MediaSaveResult::kCopied;
}

void SaveTitledMedia(HWND window) {
  const MediaTitleState* state = StateOf(window);
  if (!state) return;
  const std::string title = WindowText(MediaTitleControlWindow(window, MediaTitleControl::TitleBox));
  switch (SaveMediaCopy(state->appDir, title, g_state.pendingMediaPath)) {
    case MediaSaveResult::kDuplicate:
      MessageBoxA(nullptr, kDuplicateTitleMessage, kMessageCaption, MB_OK);
      break;
    case MediaSaveResult::kCopied:
      DestroyWindow(window);
      break;
    case MediaSaveResult::kNothing:
      break;
  }
  RefreshMainList();
}
