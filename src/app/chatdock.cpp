#include "app/chatdock.h"

#include "app/profile_window.h"
#include "app/quick_input_window.h"
#include "platform/app_dir.h"
#include "platform/files.h"
#include "platform/hash.h"
#include "platform/program.h"
#include "store/profile_store.h"

namespace {

// The log of the store is folded back into the database, so it is one file again between runs.
void EndProgram() {
  CloseStore();
  ReleaseHashService();
  EndProgramNow(0);
}

// The creation handler of the ProfileWindow: the store, then the QuickInputWindow, non-modal and
// without owner. A store that cannot be opened has shown its message by then; start-up goes on.
void OnProfileWindowCreated(HWND profileWindow) {
  // Open all day, with a commit on every keystroke: commits go through a write-ahead log.
  OpenStore(ResourceDir() + "\\用户画像.mdb", StoreCommits::kLogged);
  QuickInputLinks links;
  links.appDir = AppDir();
  links.dockTo = profileWindow;
  links.chatWindow = [profileWindow]() -> WindowHandle {
    const ChatTracking* tracking = ProfileTracking(profileWindow);
    return tracking ? tracking->chatWindow : nullptr;
  };
  links.onDestroyed = EndProgram;
  CreateQuickInputWindow(links);
}

}  // namespace

int RunChatDock() {
  StartProgramServices();
  SetCurrentFolder(AppDir());
  ProfileWindowLinks links;
  links.onCreated = OnProfileWindowCreated;
  links.onDestroyed = EndProgram;
  if (!CreateProfileWindow(links)) return 1;
  return RunMessageLoop();
}
