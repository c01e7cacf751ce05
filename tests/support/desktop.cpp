/*
 * Lets a test drive other processes and the real desktop. Process starts a program, falling back
 * to an elevated shell launch when CreateProcessA asks for elevation, and owns its handle until
 * Kill. Window lookups enumerate top-level windows and filter by process id, class and caption,
 * and the waiting variants poll them through WaitUntil. Every text and list-view query goes
 * through SendMessageTimeoutA with SMTO_ABORTIFHUNG, so a hung target gives an empty result
 * instead of blocking. RemoteList passes list-view structures through one block allocated inside
 * the target process, and the input helpers send real events with SendInput, so they act on
 * whatever window is in front.
 */
#include "support/desktop.h"

#include <commctrl.h>
#include <shellapi.h>

#include "support/wait.h"

namespace support {

namespace {

constexpr DWORD kElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED, missing from mingw's headers
// Upper bound for every cross-process SendMessageTimeoutA here; with SMTO_ABORTIFHUNG a target the
// system judges hung fails sooner.
constexpr UINT kMessageTimeoutMs = 5000;

// Carries the match criteria through EnumWindows' LPARAM; a null className or caption means that
// criterion is not checked, and matches are appended to the caller's vector.
struct WindowFilter {
  DWORD processId;
  const char* className;
  const char* caption;
  std::vector<HWND>* found;
};

// Always returns TRUE, so the enumeration never stops early and every matching window of the
// process is collected, in EnumWindows order.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  const auto* filter = reinterpret_cast<const WindowFilter*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != filter->processId) return TRUE;
  if (filter->className != nullptr) {
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    // The comparison is exact and case-sensitive, e.g. "#32770" for standard dialog boxes.
    if (lstrcmpA(className, filter->className) != 0) return TRUE;
  }
  if (filter->caption != nullptr) {
    // The caption the system keeps for a window of another process: no message, so no wait on
    // a busy target.
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (lstrcmpA(caption, filter->caption) != 0) return TRUE;
  }
  filter->found->push_back(window);
  return TRUE;
}

struct ControlSearch {
  int id;
  HWND found;
};

// Returning FALSE stops EnumChildWindows at the first descendant with the id, at any depth, so
// with duplicate ids the first one in enumeration order wins.
BOOL CALLBACK MatchControlId(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

// Sends one key event carrying both the virtual-key code and the scan code MapVirtualKeyA gives
// for it; flags 0 is a press, KEYEVENTF_KEYUP a release.
void KeyEvent(WORD key, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

}  // namespace

bool Process::Start(const std::string& exePath, const std::string& arguments, const std::string& workDir) {
  // Any process this object already holds is killed first, so one object owns at most one process
  // handle.
  Kill();
  // The folder defaults to the exe's folder: "C:\\app\\x.exe" gives "C:\\app", and a bare "x.exe"
  // gives ".".
  std::string dir = workDir;
  if (dir.empty()) {
    const std::size_t slash = exePath.find_last_of('\\');
    dir = slash == std::string::npos ? std::string(".") : exePath.substr(0, slash);
  }
  // The exe path is quoted as the first token because the command line is parsed with argv[0]
  // included; the arguments are appended unchanged.
  std::string commandLine = "\"" + exePath + "\"" + (arguments.empty() ? std::string() : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &startup,
                     &info)) {
    // Only the process handle is kept, for waiting, the exit code and Kill; the thread handle is
    // not needed.
    CloseHandle(info.hThread);
    handle_ = info.hProcess;
    id_ = info.dwProcessId;
    return true;
  }
  // ChatDock's manifest asks for administrator rights; an unelevated runner on Windows goes
  // through the shell, which asks for them.
  if (GetLastError() != kElevationRequired) return false;
  SHELLEXECUTEINFOA execute = {};
  execute.cbSize = sizeof execute;
  // NOCLOSEPROCESS makes the shell return a process handle and NOASYNC makes the call complete
  // before returning; the id is then taken from that handle.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  execute.lpVerb = "runas";
  execute.lpFile = exePath.c_str();
  execute.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
  execute.lpDirectory = dir.c_str();
  execute.nShow = SW_SHOWNORMAL;
  // A launch that yields no process handle counts as failure, since there would be nothing to wait
  // on or kill.
  if (!ShellExecuteExA(&execute) || execute.hProcess == nullptr) return false;
  handle_ = execute.hProcess;
  id_ = GetProcessId(handle_);
  return true;
}

// A zero-timeout wait: WAIT_TIMEOUT means the process object is not yet signalled, so it still
// runs; no handle or a failed wait reads as not running.
bool Process::running() const { return handle_ != nullptr && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

bool Process::WaitForExit(DWORD timeoutMs) const {
  return handle_ != nullptr && WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0;
}

DWORD Process::exitCode() const {
  DWORD code = STILL_ACTIVE;
  // STILL_ACTIVE comes back while the process runs, when no handle is held and when the query
  // fails, so this value alone does not tell these cases apart.
  if (handle_ == nullptr || !GetExitCodeProcess(handle_, &code)) return STILL_ACTIVE;
  return code;
}

// Terminates with the fixed code 0xDEAD only if the process still runs, then waits up to 10 s
// before closing the handle and resetting the object; a second call returns at once.
void Process::Kill() {
  if (handle_ == nullptr) return;
  if (running()) TerminateProcess(handle_, 0xDEAD);
  WaitForSingleObject(handle_, 10000);
  CloseHandle(handle_);
  handle_ = nullptr;
  id_ = 0;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const char* className, const char* caption) {
  std::vector<HWND> found;
  WindowFilter filter = {processId, className, caption, &found};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&filter));
  return found;
}

HWND FindTopLevelWindow(DWORD processId, const std::string& caption, const char* className) {
  const std::vector<HWND> found = TopLevelWindows(processId, className, caption.c_str());
  return found.empty() ? nullptr : found.front();
}

// Polls until a window of the process with exactly this caption exists and, when mustBeVisible, is
// visible; the class is not checked. The result stays null on timeout because it is set only
// inside a successful check.
HWND WaitForTopLevelWindow(DWORD processId, const std::string& caption, DWORD timeoutMs, bool mustBeVisible) {
  HWND window = nullptr;
  WaitUntil(
      [&] {
        for (HWND candidate : TopLevelWindows(processId, nullptr, caption.c_str())) {
          if (!mustBeVisible || IsWindowVisible(candidate)) {
            window = candidate;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return window;
}

HWND FindControl(HWND top, int controlId) {
  ControlSearch search = {controlId, nullptr};
  // A null top gives null without enumerating anything.
  if (top != nullptr) EnumChildWindows(top, MatchControlId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ReadText(HWND window) {
  if (window == nullptr) return std::string();
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length)) {
    return std::string();
  }
  // Two round trips: the length first, then a buffer one larger for the terminator. The text can
  // change in between, so the result is cut to the count actually copied; e.g. length 5 gives a
  // 6-char buffer and 5 copied gives 5 characters. A timeout gives an empty string, like an empty
  // text.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                           kMessageTimeoutMs, &copied)) {
    return std::string();
  }
  text.resize(copied < text.size() ? static_cast<std::size_t>(copied) : text.size() - 1);
  return text;
}

bool WriteText(HWND window, const std::string& text) {
  DWORD_PTR result = 0;
  // True only when the message arrived and the target returned nonzero, which WM_SETTEXT does when
  // the text was set.
  return window != nullptr && SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                                  SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result) &&
         result != 0;
}

// WM_NULL does nothing in the target, so an answer within the timeout shows only that its thread
// still handles messages; a destroyed window fails IsWindow before any message is sent.
bool Responds(HWND window) {
  DWORD_PTR result = 0;
  return window != nullptr && IsWindow(window) &&
         SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result);
}

// List-view messages carry pointers that must be valid in the list's own process, hence one
// 4096-byte block there, opened with just the rights to allocate, read and write it. If either
// step fails, the members stay null and Cell and RowCentre return their empty values.
RemoteList::RemoteList(HWND list, DWORD processId) : list_(list) {
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process_) memory_ = VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteList::~RemoteList() {
  // The block is freed before the process handle that VirtualFreeEx needs is closed.
  if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

int RemoteList::Count() const {
  DWORD_PTR count = 0;
  // LVM_GETITEMCOUNT carries no pointer, so it needs no remote memory.
  if (!SendMessageTimeoutA(list_, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &count)) return -1;
  return static_cast<int>(count);
}

std::string RemoteList::Cell(int row, int column) const {
  if (!memory_) return std::string();
  // The item at the start of the block, its text buffer behind it.
  char* remoteText = static_cast<char*>(memory_) + 1024;
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = remoteText;
  // Offset 1024 plus 2048 chars ends at 3072, inside the 4096-byte block, and the LVITEMA fits in
  // the first 1024 bytes.
  item.cchTextMax = 2048;
  if (!WriteProcessMemory(process_, memory_, &item, sizeof item, nullptr)) return std::string();
  DWORD_PTR length = 0;
  // A reported length of 0 is treated like a failure, so an empty cell and an unreadable one both
  // give an empty string.
  if (!SendMessageTimeoutA(list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory_),
                           SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length) ||
      length == 0) {
    return std::string();
  }
  std::string text(2048, '\0');
  if (!ReadProcessMemory(process_, remoteText, &text[0], text.size(), nullptr)) return std::string();
  // The whole 2048-byte buffer is read back whatever the length was, so the text is cut at its
  // first NUL.
  return text.substr(0, text.find('\0'));
}

int RemoteList::RowTitled(const std::string& title) const {
  // Linear scan with one Cell call per row, each a remote write, a message and a remote read; a
  // Count of -1 scans nothing and gives -1.
  for (int row = 0, rows = Count(); row < rows; ++row) {
    if (Cell(row, 1) == title) return row;
  }
  return -1;
}

std::string RemoteList::KindOfTitle(const std::string& title) const {
  const int row = RowTitled(title);
  return row < 0 ? std::string() : Cell(row, 2);
}

POINT RemoteList::RowCentre(int row) const {
  RECT rect = {};
  // LVM_GETITEMRECT reads the wanted part from rect.left and overwrites the RECT with client
  // coordinates, so the RECT goes to the remote block and is read back.
  rect.left = LVIR_LABEL;
  POINT centre = {-1, -1};
  if (!memory_ || !WriteProcessMemory(process_, memory_, &rect, sizeof rect, nullptr)) return centre;
  DWORD_PTR found = 0;
  if (!SendMessageTimeoutA(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory_),
                           SMTO_ABORTIFHUNG, kMessageTimeoutMs, &found) ||
      !found) {
    return centre;
  }
  if (!ReadProcessMemory(process_, memory_, &rect, sizeof rect, nullptr)) return centre;
  // E.g. left 10, right 110, top 20, bottom 40 gives the client point (60, 30) before
  // ClientToScreen.
  centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list_, &centre);
  return centre;
}

// Windows of the standard dialog class whose caption is exactly this string; dialogs with another
// caption are not counted.
std::vector<HWND> MessageBoxes(DWORD processId) { return TopLevelWindows(processId, "#32770", "信息："); }

// Only a visible box counts; null on timeout.
HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs) {
  HWND box = nullptr;
  WaitUntil(
      [&] {
        for (HWND candidate : MessageBoxes(processId)) {
          if (IsWindowVisible(candidate)) {
            box = candidate;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return box;
}

std::string MessageBoxText(HWND box) {
  // A message box shows its text in the static control with id 0xFFFF.
  return ReadText(GetDlgItem(box, 0xFFFF));
}

bool DismissMessageBox(HWND box, int buttonId) {
  if (box == nullptr || !IsWindow(box)) return false;
  // Posted rather than sent, so this thread never waits on the box's message loop; the button's
  // handle goes in lParam as with a real click. Success means the box's window is destroyed within
  // WaitUntil's timeout.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
  return WaitUntil([box] { return !IsWindow(box); });
}

bool BringToFront(HWND top, DWORD timeoutMs) {
  // Activation is asynchronous under Wine: ask again until it has happened.
  return WaitUntil(
      [top] {
        // False when the window is still not in front at the timeout.
        if (GetForegroundWindow() == top) return true;
        SetForegroundWindow(top);
        return false;
      },
      timeoutMs);
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(top, nullptr);
  // Reads the focus of the thread owning top from outside; null when that thread is gone or holds
  // no focus.
  if (thread == 0 || !GetGUIThreadInfo(thread, &info)) return nullptr;
  return info.hwndFocus;
}

void MovePointer(int screenX, int screenY) { SetCursorPos(screenX, screenY); }

// Forwards to the POINT overload.
void DoubleClickAt(int screenX, int screenY) { DoubleClickAt(POINT{screenX, screenY}); }

void ClickAt(int screenX, int screenY, int clicks) {
  // The pointer moves first because the mouse events carry no coordinates, so each down/up pair
  // lands at the current cursor position.
  MovePointer(screenX, screenY);
  for (int click = 0; click < clicks; ++click) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof inputs[0]);
  }
}

void DoubleClickAt(POINT point) {
  MovePointer(point.x, point.y);
  INPUT inputs[4] = {};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = inputs[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // All four events go in one SendInput call, so they are inserted in a row with no other input
  // between them.
  SendInput(4, inputs, sizeof inputs[0]);
}

bool ClickIntoControl(HWND control, DWORD timeoutMs) {
  HWND top = GetAncestor(control, GA_ROOT);
  // Fails without clicking when the control has no root window or the window cannot be brought to
  // the front.
  if (top == nullptr || !BringToFront(top, timeoutMs)) return false;
  // The window's own focus handling on activation may still be on its way and take the focus
  // back from the click: the activation settles first, and a lost click is given again.
  WaitUntil([&] { HWND focus = FocusOf(top); return focus == top || IsChild(top, focus); }, timeoutMs / 4);
  RECT rect;
  if (!GetWindowRect(control, &rect)) return false;
  // The earlier wait takes a quarter of the timeout and its result is ignored, and each of three
  // clicks at the control's middle waits up to a third, so the total can exceed timeoutMs.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    if (WaitUntil([&] { return FocusOf(top) == control; }, timeoutMs / 3)) return true;
  }
  return false;
}

bool HotKeyTaken(UINT virtualKey) {
  constexpr int kProbeId = 0xBFFF;
  // With a null window the hot key belongs to this thread; a failed registration is read as the
  // key being taken, and a successful probe is released at once so the key stays free.
  if (!RegisterHotKey(nullptr, kProbeId, 0, virtualKey)) return true;
  UnregisterHotKey(nullptr, kProbeId);
  return false;
}

// E.g. {VK_CONTROL, VK_SHIFT}: Ctrl down, Shift down, key down and up, Shift up, Ctrl up. The
// reverse loop decrements before use because end() is past the last element.
void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  for (WORD modifier : modifiers) KeyEvent(modifier, 0);
  KeyEvent(key, 0);
  KeyEvent(key, KEYEVENTF_KEYUP);
  for (auto it = modifiers.end(); it != modifiers.begin();) {
    --it;
    KeyEvent(*it, KEYEVENTF_KEYUP);
  }
}

// The file name box of the common file dialogs: a combo box (cmb13) or an edit box (edt1).
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;

std::string FileDialogName(HWND dialog) {
  // Only a visible box counts; the combo id is tried before the edit id.
  for (int id : {kFileNameCombo, kFileNameEdit}) {
    HWND box = FindControl(dialog, id);
    if (box != nullptr && IsWindowVisible(box)) return ReadText(box);
  }
  return std::string();
}

bool ChooseInFileDialog(HWND dialog, const std::string& path) {
  bool typed = false;
  for (int id : {kFileNameCombo, kFileNameEdit}) {
    HWND box = FindControl(dialog, id);
    // The path goes into every visible file name box, not just the first, and it counts as typed
    // if any write took.
    if (box != nullptr && IsWindowVisible(box)) typed = WriteText(box, path) || typed;
  }
  if (!typed) return false;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  // If the dialog stays open, for instance because it rejected the path, the result is false.
  return WaitUntil([dialog] { return !IsWindow(dialog); });
}

}  // namespace support
