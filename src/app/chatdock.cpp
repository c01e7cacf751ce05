#include "app/chatdock.h"

#include "app/profile_window.h"
#include "app/quick_input_window.h"
#include "platform/app_dir.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/windows_query.h"
#include "store/profile_store.h"

namespace {

void EndProgram() { EndProgramNow(0); }

// Before any chat, both windows open side by side at the right edge of the primary work area.
StartPlaces StartingPlaces() {
  const WindowBox work = WorkAreaOf(nullptr);
  return PlaceAtStart(DockRect{work.left, work.top, work.left + work.width, work.top + work.height},
                      ProfileWindowSize(), QuickInputWindowSize());
}

// The creation handler of the ProfileWindow: the store, then the QuickInputWindow, non-modal and
// without owner. A store that cannot be opened has shown its message by then; start-up goes on.
void OnProfileWindowCreated(HWND profileWindow) {
  OpenStore(ResourceDir() + "\\用户画像.mdb");
  QuickInputLinks links;
  links.appDir = AppDir();
  links.dockTo = profileWindow;
  links.chatWindow = [profileWindow]() -> WindowHandle {
    const ChatTracking* tracking = ProfileTracking(profileWindow);
    return tracking ? tracking->chatWindow : nullptr;
  };
  links.captureStrip = [profileWindow]() -> DockRect {
    const ChatTracking* tracking = ProfileTracking(profileWindow);
    return tracking ? tracking->scene.strip : DockRect();
  };
  links.onDestroyed = EndProgram;
  links.start = StartingPlaces().quick;
  CreateQuickInputWindow(links);
}

}  // namespace

int RunChatDock() {
  StartProgramServices();
  SetCurrentFolder(AppDir());
  ProfileWindowLinks links;
  links.onCreated = OnProfileWindowCreated;
  links.onDestroyed = EndProgram;
  links.start = StartingPlaces().profile;
  if (!CreateProfileWindow(links)) return 1;
  return RunMessageLoop();
}
