// Program entry: COM for the GUI thread, AppDir as the current directory, the ProfileWindow,
// then the message loop. The program ends when the ProfileWindow (or the QuickInputWindow) goes.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "app/profile_window.h"
#include "common/app_dir.h"

namespace {

// Nothing is saved at exit: every edit was stored when it was made.
void EndProgram() { ExitProcess(0); }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The database interface needs COM on the GUI thread. Never uninitialised: the process ends
  // from inside the destruction handler.
  OleInitialize(nullptr);
  SetCurrentDirectoryA(AppDir().c_str());

  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  // The program-wide state (g_state) starts with its start-up values by its definition.
  if (CreateProfileWindow(instance, EndProgram) == nullptr) return 1;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
