#pragma once
// The desktop as the user and the other programs see it: processes, top-level windows, controls
// and their texts (also those of other processes), list views of other processes, message boxes,
// and the real keyboard and pointer. Every message to another process has a timeout.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace support {

// A started process, killed when the object goes if it still runs.
class Process {
 public:
  Process() = default;
  ~Process() { Kill(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts `exePath` with `arguments` in `workDir` (the exe's folder when empty).
  bool Start(const std::string& exePath, const std::string& arguments = std::string(),
             const std::string& workDir = std::string());
  DWORD id() const { return id_; }
  HANDLE handle() const { return handle_; }
  bool running() const;
  // True when the process ended within the time.
  bool WaitForExit(DWORD timeoutMs = 10000) const;
  // The exit code once it has ended; STILL_ACTIVE while it runs.
  DWORD exitCode() const;
  // Ends the process (if it runs) and waits for it to be gone.
  void Kill();

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// Top-level windows of a process, optionally only those of a class and/or with a caption.
std::vector<HWND> TopLevelWindows(DWORD processId, const char* className = nullptr, const char* caption = nullptr);
HWND FindTopLevelWindow(DWORD processId, const std::string& caption, const char* className = nullptr);
// Waits for a top-level window of the process with that caption (visible, unless said otherwise).
HWND WaitForTopLevelWindow(DWORD processId, const std::string& caption, DWORD timeoutMs = 20000,
                           bool mustBeVisible = true);

// A control with that id at any depth below `top`.
HWND FindControl(HWND top, int controlId);
// The text of a window or control of any process (WM_GETTEXT, with a timeout against a hung target).
std::string ReadText(HWND window);
bool WriteText(HWND window, const std::string& text);
// Whether the window's thread still answers messages.
bool Responds(HWND window);

// A list view of another process, read through memory of that process; every message has a
// timeout against a hung target.
class RemoteList {
 public:
  RemoteList(HWND list, DWORD processId);
  ~RemoteList();
  RemoteList(const RemoteList&) = delete;
  RemoteList& operator=(const RemoteList&) = delete;

  // The number of rows; -1 when the list does not answer.
  int Count() const;
  // The text of a cell; empty when there is none or it cannot be read.
  std::string Cell(int row, int column) const;
  // The first row whose title column (1) is `title`; -1 when there is none.
  int RowTitled(const std::string& title) const;
  // The kind column (2) of the row titled `title`; empty when there is none.
  std::string KindOfTitle(const std::string& title) const;
  // The middle of the row's label cell, in screen coordinates; {-1, -1} when unknown.
  POINT RowCentre(int row) const;

 private:
  HWND list_;
  HANDLE process_ = nullptr;
  void* memory_ = nullptr;
};

// Message boxes of a process (caption "信息：").
std::vector<HWND> MessageBoxes(DWORD processId);
HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs = 10000);
std::string MessageBoxText(HWND box);
// Presses the box's button (OK unless said otherwise) and waits until the box is gone.
bool DismissMessageBox(HWND box, int buttonId = IDOK);

// Keyboard and pointer, as the user's. Keys go to the foreground window's focus.
bool BringToFront(HWND top, DWORD timeoutMs = 5000);
HWND FocusOf(HWND top);  // the focused control of the window's thread
void ClickAt(int screenX, int screenY, int clicks = 1);  // 2: a double-click
// Two left clicks in a row at the point, quick enough for a double-click.
void DoubleClickAt(int screenX, int screenY);
// Two clicks at the point in quick succession: a double-click.
void DoubleClickAt(POINT point);
// Brings the control's window to the front, clicks into the control and waits until it has the focus.
bool ClickIntoControl(HWND control, DWORD timeoutMs = 5000);
// Presses `key` with `modifiers` held; everything is released again in reverse order.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Whether some program holds `virtualKey` (without modifiers) as a hot key: this thread could not take it.
bool HotKeyTaken(UINT virtualKey);
void MovePointer(int screenX, int screenY);

// The common file dialogs (open and save) of another process: the text of the file name box, and
// typing a path there and pressing the dialog's OK button (true once the dialog is gone).
std::string FileDialogName(HWND dialog);
bool ChooseInFileDialog(HWND dialog, const std::string& path);

}  // namespace support
