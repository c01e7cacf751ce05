#pragma once
// End-to-end driver: runs ChatDock.exe in a temporary program folder of its own and watches it
// from outside, as the user and the other programs on the desktop see it: top-level windows,
// control texts, message boxes, keys and the exit code. Everything waits on conditions with a
// timeout; nothing sleeps a fixed time.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/profile_window.h"

namespace e2e {

// Polls `condition` until it holds or `timeoutMs` has passed, with short waits in between
// (dispatching this thread's own messages). True when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000);

// The folder of the test program; ChatDock.exe and the helper programs are built beside it.
std::string TestProgramDir();

// Whole-file helpers for fixtures and checks (paths in code page 936).
bool WriteWholeFile(const std::string& path, const std::string& bytes);
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

// A fresh folder under the temporary directory, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A program folder: a copy of ChatDock.exe and its resource folders 资源\文本, 资源\图片,
// 资源\视频 and, unless asked not to, a fresh profile database 资源\用户画像.mdb.
class ProgramFolder {
 public:
  explicit ProgramFolder(bool withDatabase = true);
  bool ok() const { return ok_; }
  const std::string& path() const { return folder_.path(); }
  std::string exePath() const { return path() + "\\ChatDock.exe"; }
  std::string resourceDir() const { return path() + "\\资源"; }
  std::string databasePath() const { return resourceDir() + "\\用户画像.mdb"; }
  std::string textDir() const { return resourceDir() + "\\文本"; }
  std::string pictureDir() const { return resourceDir() + "\\图片"; }
  std::string videoDir() const { return resourceDir() + "\\视频"; }

 private:
  TempFolder folder_;
  bool ok_ = false;
};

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
void ClickAt(int screenX, int screenY);
// Brings the control's window to the front, clicks into the control and waits until it has the focus.
bool ClickIntoControl(HWND control, DWORD timeoutMs = 5000);
// Presses `key` with `modifiers` held; everything is released again in reverse order.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
void MovePointer(int screenX, int screenY);

// ChatDock.exe run in a program folder of its own. The process is killed before the folder
// is removed, whatever the test did.
class ChatDockRun {
 public:
  explicit ChatDockRun(bool withDatabase = true) : folder_(withDatabase) {}
  ProgramFolder& folder() { return folder_; }
  Process& process() { return process_; }

  bool Start() { return folder_.ok() && process_.Start(folder_.exePath()); }
  // The ProfileWindow ("用户画像") once it is shown.
  HWND WaitForProfileWindow(DWORD timeoutMs = 20000);
  HWND profileWindow() const { return profileWindow_; }
  // An edit box of the ProfileWindow.
  HWND Box(ProfileBox box) const;
  std::string BoxText(ProfileBox box) const { return ReadText(Box(box)); }

 private:
  ProgramFolder folder_;
  Process process_;
  HWND profileWindow_ = nullptr;
};

}  // namespace e2e
