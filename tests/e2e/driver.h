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
#include "support/desktop.h"
#include "support/files.h"
#include "support/program_folder.h"
#include "support/wait.h"

namespace e2e {

using namespace support;

using support::ProgramFolder;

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
