#include "app/profile_window.h"

#include <commctrl.h>

#include "app/profile_controls.h"
#include "app/profile_panel.h"
#include "common/app_dir.h"
#include "common/program_state.h"
#include "library/quick_input_window.h"
#include "store/profile_store.h"
#include "tracking/chat_tracker.h"

namespace {

const char kWindowClass[] = "ChatDockProfileWindow";
const char kCaption[] = "用户画像";
constexpr int kOuterWidth = 325;
constexpr int kOuterHeight = 559;
constexpr UINT_PTR kTrackingTimer = 1;  // 时钟1
constexpr UINT kTrackingPeriod = 100;
constexpr UINT_PTR kSubclassId = 1;
constexpr int kBoxCount = 6;

// The window and its controls; one ProfileWindow exists at a time.
struct ProfileWindowParts {
  HWND window = nullptr;
  HWND boxes[kBoxCount] = {};
  HWND labels[3] = {};
  HWND screenshot = nullptr;
  HFONT font = nullptr;
  HWND lastFocus = nullptr;
  void (*onDestroyed)() = nullptr;
  // While code sets a box's text, the box's own EN_CHANGE (sent or not, depending on the system
  // and the box kind) is ignored: the code then runs the handler exactly once itself.
  int settingFromCode[kBoxCount] = {};
  bool ticking = false;
};

ProfileWindowParts g_parts;

int BoxIndex(ProfileBox box) { return static_cast<int>(box); }

HWND& BoxSlot(ProfileBox box) { return g_parts.boxes[BoxIndex(box)]; }

int BoxIndexOf(HWND control) {
  if (control == nullptr) return -1;
  for (int i = 0; i < kBoxCount; ++i) {
    if (g_parts.boxes[i] == control) return i;
  }
  return -1;
}

bool IsLabel(HWND control) {
  for (HWND label : g_parts.labels) {
    if (label != nullptr && label == control) return true;
  }
  return false;
}

// Text-changed handling of a box (Md5 and the note box have none).
void BoxTextChanged(ProfileBox box) {
  switch (box) {
    case ProfileBox::Remark: OnRemarkBoxChanged(); break;
    case ProfileBox::Name: OnNameBoxChanged(); break;
    case ProfileBox::Mobile: OnMobileBoxChanged(); break;
    case ProfileBox::Log: OnLogBoxChanged(); break;
    case ProfileBox::Md5:
    case ProfileBox::NoteInput: break;
  }
}

class SettingFromCode {
 public:
  explicit SettingFromCode(ProfileBox box) : index_(BoxIndex(box)) { ++g_parts.settingFromCode[index_]; }
  ~SettingFromCode() { --g_parts.settingFromCode[index_]; }
  SettingFromCode(const SettingFromCode&) = delete;
  SettingFromCode& operator=(const SettingFromCode&) = delete;

 private:
  int index_;
};

unsigned HeldModifiers() {
  unsigned held = 0;
  if (GetKeyState(VK_SHIFT) < 0) held |= kModifierShift;
  if (GetKeyState(VK_CONTROL) < 0) held |= kModifierCtrl;
  if (GetKeyState(VK_MENU) < 0) held |= kModifierAlt;
  return held;
}

void CloseProfileWindow() {
  if (g_parts.window != nullptr) SendMessageA(g_parts.window, WM_CLOSE, 0, 0);
}

// Keys of every edit box. Subclassing the boxes themselves makes Esc and Enter work whichever
// message loop dispatches the key: the main loop, a message box's or the 100 ms wait of a log entry.
LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  const bool noteInput = box == BoxSlot(ProfileBox::NoteInput);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_ESCAPE && message == WM_KEYDOWN) {
        CloseProfileWindow();
        return 0;
      }
      if (wParam == VK_RETURN && noteInput) {
        // The Enter is taken by the log entry, so the next note starts in an empty box.
        OnNoteInputKeyDown(VK_RETURN, HeldModifiers());
        return 0;
      }
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      // The characters of an Enter already taken (CR, or LF with Ctrl).
      if (noteInput && (wParam == '\r' || wParam == '\n')) return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, BoxProc, kSubclassId);
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

// The group boxes hold edit boxes: their notifications and colour requests go on to the window,
// which handles those of every box alike.
LRESULT CALLBACK GroupProc(HWND group, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
      return SendMessageA(GetParent(group), message, wParam, lParam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(group, GroupProc, kSubclassId);
      break;
  }
  return DefSubclassProc(group, message, wParam, lParam);
}

HWND AddControl(HWND parent, int id, const char* className, const char* text, DWORD style, DWORD exStyle, int left,
                int top, int width, int height) {
  HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | style, left, top, width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_parts.font), FALSE);
  return control;
}

HWND AddLabel(HWND parent, int id, const char* text, int left, int top) {
  // Three characters are a pixel wider than the label: clip the last one rather than wrap it away.
  return AddControl(parent, id, "STATIC", text, WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, left, top, 35, 20);
}

HWND AddGroup(HWND parent, int id, const char* caption, int left, int top, int width, int height) {
  // Clipping its children keeps the group box's painting off the edit boxes inside it.
  HWND group = AddControl(parent, id, "BUTTON", caption, WS_VISIBLE | WS_CLIPCHILDREN | BS_GROUPBOX, 0, left, top,
                          width, height);
  if (group != nullptr) SetWindowSubclass(group, GroupProc, kSubclassId, 0);
  return group;
}

void AddBox(ProfileBox box, HWND parent, DWORD style, int left, int top, int width, int height) {
  HWND edit = AddControl(parent, ProfileBoxControlId(box), "EDIT", "", style, WS_EX_CLIENTEDGE, left, top, width,
                         height);
  BoxSlot(box) = edit;
  if (edit == nullptr) return;
  SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // 0: as much as the box can hold
  SetWindowSubclass(edit, BoxProc, kSubclassId, 0);
}

void BuildControls(HWND window) {
  g_parts.font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "微软雅黑");
  const DWORD singleLine = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD multiLine = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;

  g_parts.labels[0] = AddLabel(window, kRemarkLabelId, "备注：", 5, 2);
  AddBox(ProfileBox::Remark, window, singleLine | ES_LEFT, 40, 2, 272, 21);
  g_parts.labels[1] = AddLabel(window, kNameLabelId, "姓名：", 5, 25);
  AddBox(ProfileBox::Name, window, singleLine | ES_CENTER, 40, 25, 96, 21);
  g_parts.labels[2] = AddLabel(window, kMobileLabelId, "手机：", 142, 26);
  AddBox(ProfileBox::Mobile, window, singleLine | ES_CENTER, 174, 25, 137, 21);

  HWND noteGroup = AddGroup(window, kNoteGroupId, "记录输入", 2, 48, 316, 96);
  AddBox(ProfileBox::NoteInput, noteGroup, multiLine | ES_WANTRETURN, 5, 15, 305, 73);

  HWND logGroup = AddGroup(window, kLogGroupId, "记录查看", 3, 146, 316, 358);
  AddBox(ProfileBox::Log, logGroup, multiLine | ES_READONLY, 5, 15, 305, 335);
  // Hidden; the tracking cycle puts each captured region here. The control keeps its size.
  g_parts.screenshot =
      AddControl(logGroup, kScreenshotBoxId, "STATIC", "", SS_BITMAP | SS_REALSIZECONTROL, 0, 5, 224, 296, 72);

  AddBox(ProfileBox::Md5, window, ES_AUTOHSCROLL, 19, 531, 272, 20);  // hidden
}

// Colours of the boxes and labels, whichever window the request reached first.
bool ControlColours(HDC dc, HWND control, LRESULT* brush) {
  if (BoxIndexOf(control) >= 0) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    *brush = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    return true;
  }
  if (IsLabel(control)) {
    SetBkMode(dc, TRANSPARENT);
    *brush = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  }
  return false;
}

void OnBoxCommand(HWND control, WORD code) {
  const int index = BoxIndexOf(control);
  if (index < 0) return;
  if (code == EN_SETFOCUS) {
    g_parts.lastFocus = control;
  } else if (code == EN_CHANGE && g_parts.settingFromCode[index] == 0) {
    BoxTextChanged(static_cast<ProfileBox>(index));
  }
}

void OnTrackingTimer() {
  // A tick that dispatches messages must not start another one inside it.
  if (g_parts.ticking) return;
  g_parts.ticking = true;
  ChatTrackerTick();
  g_parts.ticking = false;
}

// Creation handler: runs once, when the window and all its controls exist.
void OnProfileWindowCreated() {
  // A store that cannot be opened has shown its message by now; start-up goes on all the same.
  OpenStore(AppDir() + "\\资源\\用户画像.mdb");
  LoadQuickInputWindow();  // non-modal, without owner
}

LRESULT CALLBACK ProfileWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_parts.window = window;
      g_state.profileWindow = window;
      BuildControls(window);
      SetTimer(window, kTrackingTimer, kTrackingPeriod, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam == kTrackingTimer) {
        OnTrackingTimer();
        return 0;
      }
      break;
    case WM_COMMAND:
      OnBoxCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      LRESULT brush = 0;
      if (ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), &brush)) return brush;
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        CloseProfileWindow();
        return 0;
      }
      break;
    case WM_SETFOCUS: {
      // Activation gives the focus back to the box that had it, the remark box at first.
      HWND target = g_parts.lastFocus != nullptr && IsWindow(g_parts.lastFocus) ? g_parts.lastFocus
                                                                                 : BoxSlot(ProfileBox::Remark);
      if (target != nullptr) SetFocus(target);
      return 0;
    }
    case WM_HELP:
      return TRUE;  // F1 does nothing
    case WM_DESTROY:
      KillTimer(window, kTrackingTimer);
      if (g_parts.onDestroyed != nullptr) g_parts.onDestroyed();
      return 0;
    case WM_NCDESTROY: {
      HFONT font = g_parts.font;
      g_parts = ProfileWindowParts();
      if (g_state.profileWindow == window) g_state.profileWindow = nullptr;
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      if (font != nullptr) DeleteObject(font);  // the controls are gone by now
      return result;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterProfileWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ProfileWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HWND CreateProfileWindow(HINSTANCE instance, void (*onDestroyed)()) {
  if (!RegisterProfileWindowClass(instance)) return nullptr;
  g_parts.onDestroyed = onDestroyed;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kOuterWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kOuterHeight) / 2;
  // Fixed frame with caption, system menu and close box only; its own taskbar button.
  HWND window = CreateWindowExA(WS_EX_APPWINDOW, kWindowClass, kCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                left, top, kOuterWidth, kOuterHeight, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    g_parts = ProfileWindowParts();
    return nullptr;
  }
  // The window shows once the creation handler is done, after any message of the store.
  OnProfileWindowCreated();
  if (!IsWindow(window)) return nullptr;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

HWND ProfileBoxWindow(ProfileBox box) {
  const int index = BoxIndex(box);
  return index >= 0 && index < kBoxCount ? g_parts.boxes[index] : nullptr;
}

HWND ProfileScreenshotBox() { return g_parts.screenshot; }

std::string GetBoxText(ProfileBox box) {
  HWND edit = ProfileBoxWindow(box);
  if (edit == nullptr) return std::string();
  const int length = GetWindowTextLengthA(edit);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(edit, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

void SetBoxText(ProfileBox box, const std::string& text) {
  HWND edit = ProfileBoxWindow(box);
  if (edit == nullptr) return;
  {
    SettingFromCode quiet(box);
    SetWindowTextA(edit, text.c_str());
  }
  BoxTextChanged(box);
}

void AppendBoxText(ProfileBox box, const std::string& text) {
  HWND edit = ProfileBoxWindow(box);
  if (edit == nullptr) return;
  {
    SettingFromCode quiet(box);
    // A position past the end is taken as the end, whether the box counts bytes or characters.
    const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthA(edit));
    SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  }
  BoxTextChanged(box);
}

// Used by the tracking cycle for a field that could not be read: shown, but never stored over
// the value in the database.
void SetBoxTextWithoutStoring(ProfileBox box, const std::string& text) {
  HWND edit = ProfileBoxWindow(box);
  if (edit == nullptr) return;
  SettingFromCode quiet(box);
  SetWindowTextA(edit, text.c_str());
}
