#include "app/chatdock.h"

#include "app/customer_list_window.h"
#include "app/profile_window.h"
#include "app/quick_input_window.h"
#include "platform/app_dir.h"
#include "platform/files.h"
#include "platform/program.h"
#include "store/profile_store.h"

namespace {

void EndProgram() { EndProgramNow(0); }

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
  links.onDestroyed = EndProgram;
  CreateQuickInputWindow(links);
}

// "客户列表": a double-clicked row's profile goes into the ProfileWindow as if its chat were under
// the pointer.
void OnCustomerList(HWND profileWindow) {
  CustomerListLinks links;
  links.onOpenProfile = [profileWindow](const std::string& key) { ShowProfileOf(profileWindow, key); };
  ShowCustomerListWindow(links);
}

}  // namespace

int RunChatDock() {
  StartProgramServices();
  SetCurrentFolder(AppDir());
  ProfileWindowLinks links;
  links.onCreated = OnProfileWindowCreated;
  links.onDestroyed = EndProgram;
  links.onCustomerList = OnCustomerList;
  if (!CreateProfileWindow(links)) return 1;
  return RunMessageLoop();
}
