/*
 * Builds the popup that asks for a title and copies a chosen picture or video under it. Each
 * window carries a heap MediaTitleState that is attached at creation and deleted at WM_NCDESTROY.
 * The Save button and Enter in the title box both call SaveTitledMedia, which runs SaveMediaCopy
 * and closes the window once a copy is made or fails. RunMediaTitleWindow wraps this in a modal
 * loop that disables the owner and reports the copy flag.
 */
#include "delivery/media_title_window.h"

#include <commctrl.h>

#include <memory>

#include "delivery/media_rules.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/window_kit.h"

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

// One row per control, in MediaTitleControl order, with positions inside the 353 by 69 window.
const ControlLayout kLayout[] = {
    {MediaTitleControl::Label, "STATIC", "保存的标题：", SS_LEFTNOWORDWRAP, 0, 10, 10, 71, 16},
    {MediaTitleControl::TitleBox, "EDIT", "", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 85, 8, 189, 22},
    {MediaTitleControl::Save, "BUTTON", "保存", WS_TABSTOP | BS_PUSHBUTTON, 0, 291, 8, 40, 20},
};

// What one window keeps: the file chosen for import, where it is copied to, where to note that
// it was (the modal run's flag outlives the window), and the font of the controls.
struct MediaTitleState {
  std::string appDir;
  std::string sourcePath;
  // Null for a window made by CreateMediaTitleWindow. In a modal run it points at a local of
  // RunMediaTitleWindow that lives until the window is gone.
  bool* copiedFlag = nullptr;
  ScopedFont font;
};

// Label, TitleBox and Save get ids 1001, 1002 and 1003, which GetDlgItem and WM_COMMAND match
// against.
int ControlId(MediaTitleControl control) { return 1001 + static_cast<int>(control); }

MediaTitleState* StateOf(HWND window) { return WindowState<MediaTitleState>(window); }

// The title box's key press with key code 13 saves; the character it would then get is dropped,
// so the box does not beep.
LRESULT CALLBACK TitleBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    // The save may destroy the parent, and this box with it, so the box is not touched afterwards.
    SaveTitledMedia(GetParent(box));
    return 0;
  }
  if (message == WM_CHAR && wParam == '\r') return 0;
  return DefSubclassProc(box, message, wParam, lParam);
}

bool CreateControls(HWND window, HFONT font) {
  for (const ControlLayout& layout : kLayout) {
    HWND control = CreateChildControl(window, ControlId(layout.control), layout.windowClass, layout.text,
                                      WS_CLIPSIBLINGS | layout.style, layout.exStyle, layout.left, layout.top,
                                      layout.width, layout.height, font);
    if (!control) return false;
  }
  // If the subclass fails, creation fails too, and CreateTitleWindow then destroys the window.
  return SetWindowSubclass(MediaTitleControlWindow(window, MediaTitleControl::TitleBox), TitleBoxProc, kEnterSubclass, 0) != FALSE;
}

LRESULT CALLBACK MediaTitleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // WM_NCCREATE is the first message that carries the creation data, so the state is attached
      // before any handler calls StateOf.
      AttachWindowState(window, lParam);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == ControlId(MediaTitleControl::Save) && HIWORD(wParam) == BN_CLICKED) SaveTitledMedia(window);
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == MediaTitleControlWindow(window, MediaTitleControl::Label)) {
        return TransparentLabelColours(reinterpret_cast<HDC>(wParam));
      }
      break;
    case WM_NCDESTROY:
      // Frees the state, and with it the ScopedFont the controls used. The pointer is then
      // cleared, so a later StateOf gives null.
      delete StateOf(window);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateTitleWindow(HWND owner, const std::string& appDir, const std::string& sourcePath, bool* copiedFlag) {
  if (!RegisterWindowClassOnce(kWindowClass, MediaTitleProc)) return nullptr;
  // The unique_ptr owns the state until CreateWindowWithState takes it over.
  auto state = std::make_unique<MediaTitleState>();
  state->appDir = appDir;
  state->sourcePath = sourcePath;
  state->copiedFlag = copiedFlag;
  state->font.reset(CreateUiFont());
  const HFONT font = state->font.get();
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // Centred on the primary screen: on a 1920 by 1080 screen the window starts at (783, 505).
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  HWND window = CreateWindowWithState(std::move(state), WS_EX_DLGMODALFRAME, kWindowClass, kCaption, style, left, top,
                                      kWindowWidth, kWindowHeight, owner);
  if (!window) return nullptr;
  if (!CreateControls(window, font)) {
    // Destroying the window runs WM_NCDESTROY, which frees the state and font here too.
    DestroyWindow(window);
    return nullptr;
  }
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(MediaTitleControlWindow(window, MediaTitleControl::TitleBox));
  return window;
}

}  // namespace

HWND CreateMediaTitleWindow(HWND owner, const std::string& appDir, const std::string& sourcePath) {
  return CreateTitleWindow(owner, appDir, sourcePath, nullptr);
}

bool RunMediaTitleWindow(HWND owner, const std::string& appDir, const std::string& sourcePath) {
  bool copied = false;
  HWND window = CreateTitleWindow(owner, appDir, sourcePath, &copied);
  if (!window) return false;
  // An owner that was already disabled is left disabled afterwards.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  MSG message;
  while (IsWindow(window)) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // A return of 0 means GetMessageA consumed a WM_QUIT. Posting it again lets the caller's
      // loop end as well.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // A return of -1 is a GetMessageA failure, and the loop stops rather than spin.
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The owner comes back before this window goes, so the activation returns to it.
  if (disableOwner) EnableWindow(owner, TRUE);
  // The window is still alive here only after a quit or a GetMessageA failure.
  if (IsWindow(window)) DestroyWindow(window);
  return copied;
}

HWND MediaTitleControlWindow(HWND window, MediaTitleControl control) {
  return window ? GetDlgItem(window, ControlId(control)) : nullptr;
}

MediaSaveResult SaveMediaCopy(const std::string& appDir, const std::string& title, const std::string& sourcePath) {
  const std::string target = MediaTargetPath(appDir, title, sourcePath);
  if (target.empty()) return MediaSaveResult::kNothing;
  // Any existing file or folder at the target counts as a duplicate.
  if (KindOfPath(target) != PathKind::kNothing) return MediaSaveResult::kDuplicate;
  return CopyFileNoOverwrite(sourcePath, target) ? MediaSaveResult::kCopied : MediaSaveResult::kCopyFailed;
}

void SaveTitledMedia(HWND window) {
  MediaTitleState* state = StateOf(window);
  if (!state) return;
  const std::string title = WindowText(MediaTitleControlWindow(window, MediaTitleControl::TitleBox));
  switch (SaveMediaCopy(state->appDir, title, state->sourcePath)) {
    case MediaSaveResult::kDuplicate:
      ShowMessage(kDuplicateTitleMessage);
      break;
    case MediaSaveResult::kCopied:
      // Only the modal run passes a flag, so a window made by CreateMediaTitleWindow reports
      // nothing.
      if (state->copiedFlag) *state->copiedFlag = true;
      DestroyWindow(window);
      break;
    case MediaSaveResult::kCopyFailed:
      DestroyWindow(window);
      break;
    case MediaSaveResult::kNothing:
      // An unusable title shows no message and leaves the window open for another try.
      break;
  }
}

std::string MediaTitleSourcePath(HWND window) {
  const MediaTitleState* state = StateOf(window);
  return state ? state->sourcePath : std::string();
}
