#include "app/chatdock.h"

#include "app/profile_window.h"
#include "app/quick_input_window.h"
#include "platform/app_dir.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/program.h"
#include "store/profile_store.h"

namespace {

void EndProgram() { EndProgramNow(0); }

// What a reply's placeholders are filled with: the contact on show (none while no key is shown)
// and the moment of the delivery.
ReplyValues ReplyValuesOf(HWND profileWindow) {
  ReplyValues values;
  if (!ProfileBoxText(profileWindow, ProfileBox::Md5).empty()) {
    values.remark = ProfileBoxText(profileWindow, ProfileBox::Remark);
    values.name = ProfileBoxText(profileWindow, ProfileBox::Name);
    values.mobile = ProfileBoxText(profileWindow, ProfileBox::Mobile);
  }
  const LocalMoment now = LocalNow();
  values.year = now.year;
  values.month = now.month;
  values.day = now.day;
  values.hour = now.hour;
  values.minute = now.minute;
  return values;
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
  links.replyValues = [profileWindow] { return ReplyValuesOf(profileWindow); };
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
